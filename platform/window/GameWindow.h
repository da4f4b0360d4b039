#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

// The game's window: the world seen from the active camera, every canvas over it, the sound of
// every playing source, and the keyboard, mouse and touch fed into the engine's input.
namespace window {

struct WindowOptions {
  std::string title = "Korvin City";
  int width = 1280;
  int height = 720;
  bool visible = true;  // hidden windows draw all the same (for tests and screenshots)
  bool sound = true;    // false: no audio device is opened
  // Keeps a copy of each frame shown, for WriteScreenshot; it costs a few milliseconds a frame
  // in software rendering, so plain play goes without.
  bool screenshots = true;
  // Out of focus or minimised, the game's clock is held and the sound muted until the focus
  // comes back. Runs on the simulated clock turn it off: they play the same whatever the focus.
  bool holdWhenUnfocused = true;
};

class GameWindow {
 public:
  // Null, with the reason in error, when no display or no OpenGL 3.3 context can be had.
  static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string* error = nullptr);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Feeds the events since the last call into the engine's input (and pauses the app while the
  // window is out of focus: saved, told, and, where asked, its clock held and its sound muted). False once the player closed the window.
  bool PumpEvents(engine::Engine& engine);
  // Draws the world and the UI of the loaded scenes, queues this frame's sound and shows it.
  void Present(engine::Engine& engine, float realDelta);
  // A PNG of the frame presented last.
  bool WriteScreenshot(const std::filesystem::path& file, std::string* error = nullptr) const;

  int width() const;
  int height() const;
  // SDL's number for the window, as its events carry it.
  std::uint32_t windowId() const;

 private:
  struct Parts;
  explicit GameWindow(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace window
