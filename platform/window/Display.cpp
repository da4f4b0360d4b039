#include "platform/window/Display.h"

#include <SDL.h>

#include <string_view>

namespace window {

bool DisplayAvailable() {
  const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Without a screen SDL falls back to drivers that draw nowhere a player could see.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  const bool visible = !name.empty() && name != "offscreen" && name != "dummy" && name != "evdev";
  if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return visible;
}

}  // namespace window
