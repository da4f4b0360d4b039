#include "platform/window/Display.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace window {

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A value from the environment as it may be shown: printable, and not too long.
std::string Shown(std::string_view value) {
  constexpr std::size_t kLongest = 80;
  std::string shown;
  for (const char c : value.substr(0, kLongest)) shown += c >= 0x20 && c < 0x7f ? c : '?';
  if (value.size() > kLongest) shown += "...";
  return "\"" + shown + "\"";
}

}  // namespace

void PreferNamedDisplayDriver() {
  if (Environment("WAYLAND_DISPLAY").empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

bool DisplayAvailable() {
  // Without a display named or a driver asked for there is nothing to reach.
  if (Environment("DISPLAY").empty() && Environment("WAYLAND_DISPLAY").empty() &&
      Environment("SDL_VIDEODRIVER").empty()) {
    return false;
  }
  const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!wasUp) {
    PreferNamedDisplayDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  }
  // Without a screen SDL falls back to drivers that draw nowhere a player could see.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  const bool visible = !name.empty() && name != "offscreen" && name != "dummy" && name != "evdev";
  if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return visible;
}

std::string NoDisplayReason() {
  const std::string_view wayland = Environment("WAYLAND_DISPLAY");
  if (!wayland.empty()) return "cannot reach the display WAYLAND_DISPLAY=" + Shown(wayland);
  const std::string_view x11 = Environment("DISPLAY");
  if (!x11.empty()) return "cannot reach the display DISPLAY=" + Shown(x11);
  return "no display";
}

}  // namespace window
