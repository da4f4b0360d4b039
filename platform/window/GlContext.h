#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace window {

// An SDL window with an OpenGL 3.3 core context, vsync off; GL calls go through epoxy.
class GlContext {
 public:
  // Null, with the reason in error, when there is no display or no such context.
  static std::unique_ptr<GlContext> Create(const std::string& title, int width, int height, bool visible,
                                           std::string* error = nullptr);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_GLContext context() const { return context_; }
  // The drawable size in pixels (may differ from the window's size on high-density screens).
  int width() const;
  int height() const;

  void MakeCurrent();
  void Swap();
  // The back buffer as drawn: RGBA8, top row first, width() * height() * 4 bytes.
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  GlContext(SDL_Window* window, SDL_GLContext context);
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

// What the read framebuffer and read buffer bound now hold: RGBA8, top row first, width * height * 4 bytes.
std::vector<std::uint8_t> ReadBoundPixels(int width, int height);

}  // namespace window
