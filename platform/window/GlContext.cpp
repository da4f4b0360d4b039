/*
 * Opens an SDL window with a double-buffered OpenGL 3.3 core context and copies rendered pixels
 * back to memory. Creation acquires the video subsystem, the window and the context in that order,
 * and a failure at any step releases what was already held, so an object exists only when it owns
 * all three. Drawing and reading act on the context current on the calling thread, so MakeCurrent
 * has to come before GL work when several contexts exist.
 */
#include "platform/window/GlContext.h"

#include <epoxy/gl.h>

#include <cstring>

#include "platform/window/Display.h"

namespace window {

namespace {

// Call this before any cleanup: SDL_GetError reports the latest SDL error, which later SDL calls
// may replace.
void SetError(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what + ": " + SDL_GetError();
}

}  // namespace

std::unique_ptr<GlContext> GlContext::Create(const std::string& title, int width, int height, bool visible,
                                             std::string* error) {
  // Each context holds one reference on the video part; it is given back in the destructor.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) PreferNamedDisplayDriver();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SetError(error, "no video display");
    return nullptr;
  }
  // SDL applies these attributes when it creates the window and context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window == nullptr) {
    SetError(error, "no window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    SetError(error, "no OpenGL 3.3 core context");
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(0);  // frame pacing is the loop's business, not the driver's
  // epoxy encodes the version as major * 10 + minor, so 3.2 gives 32 and is refused. It queries
  // the current context, hence MakeCurrent above.
  if (epoxy_gl_version() < 33) {
    if (error != nullptr) *error = "OpenGL 3.3 is not available";
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<GlContext>(new GlContext(window, context));
}

GlContext::GlContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}

GlContext::~GlContext() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Measured in pixels, which on a high-DPI display can exceed the window size given to Create.
int GlContext::width() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GlContext::height() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void GlContext::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void GlContext::Swap() { SDL_GL_SwapWindow(window_); }

// Reads the back buffer, so call it after drawing and before Swap, which leaves that buffer's
// contents undefined.
std::vector<std::uint8_t> GlContext::ReadPixels() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return {};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  return ReadBoundPixels(w, h);
}

// The caller binds the framebuffer and selects the read buffer first; both sizes must be
// non-negative.
std::vector<std::uint8_t> ReadBoundPixels(int width, int height) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  // Keeps rows tightly packed: with an alignment of 8, a 3-pixel row of 12 bytes would be padded
  // to 16 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom row first; images are stored top row first.
  std::vector<std::uint8_t> line(row);
  // With height 5, rows 0 and 4 swap, then 1 and 3; the middle row stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* top = pixels.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* bottom = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::memcpy(line.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, line.data(), row);
  }
  return pixels;
}

}  // namespace window
