#include "platform/window/GameWindow.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "platform/window/AudioMixer.h"
#include "platform/window/GlContext.h"
#include "platform/window/InputMapper.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/Screenshot.h"
#include "platform/window/UiRenderer.h"

namespace window {

namespace {

// A copy of the last frame shown. What the back buffer holds after a swap is up to the driver,
// and reading the front buffer of a hidden window fails on some; a copy made on the card before
// each swap is cheap and always there.
class FrameCopy {
 public:
  FrameCopy() {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
  }
  ~FrameCopy() {
    glDeleteRenderbuffers(1, &colour_);
    glDeleteFramebuffers(1, &framebuffer_);
  }
  FrameCopy(const FrameCopy&) = delete;
  FrameCopy& operator=(const FrameCopy&) = delete;

  // Copies the window's back buffer, as drawn.
  void Take(int width, int height) {
    if (width != width_ || height != height_) {
      glBindRenderbuffer(GL_RENDERBUFFER, colour_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
      glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
      width_ = width;
      height_ = height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    taken_ = true;
  }

  // RGBA8, top row first; empty before the first frame.
  std::vector<std::uint8_t> Read() const {
    if (!taken_) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    std::vector<std::uint8_t> pixels = ReadBoundPixels(width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
  }

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool taken_ = false;
};

}  // namespace

// Declared in the order they are made: the GL users go before their context.
struct GameWindow::Parts {
  std::unique_ptr<GlContext> gl;
  std::unique_ptr<SceneRenderer> world;
  std::unique_ptr<UiRenderer> ui;
  std::unique_ptr<FrameCopy> lastFrame;  // null without screenshots
  std::unique_ptr<AudioMixer> sound;  // null: the game runs silent
  InputMapper input;
  bool unfocused = false;
  bool minimised = false;
  bool paused = false;
  bool holdWhenUnfocused = true;
  bool relativeMouse = false;

  void UpdateSizes(engine::Engine& engine) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(gl->window(), &windowWidth, &windowHeight);
    input.SetSize(windowWidth, windowHeight, gl->width(), gl->height());
    // The engine's screen is the drawable, as the world and the UI are drawn in its pixels.
    auto& screen = engine.Service<engine::ScreenState>();
    screen.width = std::max(gl->width(), 1);
    screen.height = std::max(gl->height(), 1);
  }

  void WindowEvent(const SDL_WindowEvent& event, engine::Engine& engine, bool& closed) {
    if (event.windowID != SDL_GetWindowID(gl->window())) return;
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        closed = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        unfocused = true;
        // The key and button ups go to whoever has the focus now.
        input.ReleaseAll(engine.input());
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        unfocused = false;
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        minimised = true;
        input.ReleaseAll(engine.input());
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        minimised = false;
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        UpdateSizes(engine);
        break;
      default:
        break;
    }
  }
};

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string* error) {
  auto parts = std::make_unique<Parts>();
  parts->gl = GlContext::Create(options.title, options.width, options.height, options.visible, error);
  if (!parts->gl) return nullptr;
  parts->gl->MakeCurrent();
  parts->world = std::make_unique<SceneRenderer>();
  parts->ui = std::make_unique<UiRenderer>(parts->gl->window(), parts->gl->context());
  // The minimap panel shows its camera's view, drawn by the world's renderer into the panel.
  parts->ui->SetViewDrawer([world = parts->world.get()](engine::Engine& engine, const engine::Camera& camera, int x,
                                                         int y, int width, int height) {
    world->DrawView(engine, camera, x, y, width, height);
  });
  parts->ui->SetTextureSource(
      [world = parts->world.get()](const engine::RenderTexture& texture) { return world->TextureOf(texture); });
  parts->holdWhenUnfocused = options.holdWhenUnfocused;
  if (options.screenshots) parts->lastFrame = std::make_unique<FrameCopy>();
  if (options.sound) {
    std::string why;
    parts->sound = AudioMixer::Open(&why);
    if (!parts->sound) engine::Log::Info("no sound device (" + why + "), the game runs silent");
  }
  return std::unique_ptr<GameWindow>(new GameWindow(std::move(parts)));
}

GameWindow::GameWindow(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

GameWindow::~GameWindow() {
  if (parts_->relativeMouse) SDL_SetRelativeMouseMode(SDL_FALSE);
  parts_->gl->MakeCurrent();
}

bool GameWindow::PumpEvents(engine::Engine& engine) {
  Parts& p = *parts_;
  p.UpdateSizes(engine);
  p.input.BeginFrame();
  bool closed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) closed = true;
    if (event.type == SDL_WINDOWEVENT) p.WindowEvent(event.window, engine, closed);
    const bool taken = p.ui->HandleEvent(event);
    p.input.HandleEvent(event, taken, engine.input());
  }
  p.input.EndFrame(engine.input());

  // The app's pause saves the progress; it is told once per change, however many events said so.
  const bool paused = p.unfocused || p.minimised;
  if (paused != p.paused) {
    p.paused = paused;
    if (p.holdWhenUnfocused) engine.SetTimeHeld(paused);
    engine.SetApplicationPaused(paused);
  }
  const bool relative = p.input.wantsRelativeMouse() && !paused;
  if (relative != p.relativeMouse) {
    // Not every display can hold the mouse; looking then works on the moving cursor.
    SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
    p.relativeMouse = relative;
  }
  return !closed;
}

void GameWindow::Present(engine::Engine& engine, float realDelta) {
  Parts& p = *parts_;
  p.gl->MakeCurrent();
  const int w = p.gl->width();
  const int h = p.gl->height();
  // A minimised window may have no pixels at all; the sound goes on.
  if (w > 0 && h > 0) {
    p.world->DrawTargets(engine);
    p.world->Draw(engine, w, h);
    p.ui->Draw(engine, w, h);
    if (p.lastFrame) p.lastFrame->Take(w, h);
    p.gl->Swap();
  }
  if (p.sound) p.sound->Update(engine, realDelta);
}

bool GameWindow::WriteScreenshot(const std::filesystem::path& file, std::string* error) const {
  if (!parts_->lastFrame) {
    if (error != nullptr) *error = "the window was opened without screenshots";
    return false;
  }
  parts_->gl->MakeCurrent();
  const FrameCopy& frame = *parts_->lastFrame;
  std::vector<std::uint8_t> pixels = frame.Read();
  if (pixels.empty()) {
    if (error != nullptr) *error = "no frame has been shown yet";
    return false;
  }
  return WritePng(file, frame.width(), frame.height(), pixels, error);
}

int GameWindow::width() const { return parts_->gl->width(); }
int GameWindow::height() const { return parts_->gl->height(); }
std::uint32_t GameWindow::windowId() const { return SDL_GetWindowID(parts_->gl->window()); }

}  // namespace window
