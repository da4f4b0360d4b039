#pragma once

#include <SDL.h>

#include <array>
#include <set>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {
class Input;
}

namespace window {

// One key or mouse button and what it drives: an axis pushed to `value`, or a button held.
struct InputBinding {
  enum class Device { Key, Mouse };
  Device device;
  int code;  // an SDL_Scancode (where the key sits, whatever the layout prints on it) or SDL_BUTTON_*
  std::string_view name;
  float value;  // for an axis, the way this key pushes it; 0 for a button
};

// The keyboard and mouse as the game reads them. Besides these, every key is also held under
// its own name ("W", "Space", "Escape", "Left Ctrl"), and "Mouse X" and "Mouse Y" are the look:
// the mouse's motion while one of its buttons is held down off the UI (the right button also
// holds the cursor), or a finger's drag off the UI, at kLookPerPixel a pixel, up and right positive,
// plus the keys bound to them.
inline constexpr std::array kInputBindings{
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_D, "Horizontal", 1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_RIGHT, "Horizontal", 1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_A, "Horizontal", -1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_LEFT, "Horizontal", -1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_W, "Vertical", 1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_UP, "Vertical", 1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_S, "Vertical", -1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_DOWN, "Vertical", -1},
    InputBinding{InputBinding::Device::Mouse, SDL_BUTTON_LEFT, "Fire1", 0},  // guns
    InputBinding{InputBinding::Device::Mouse, SDL_BUTTON_LEFT, "Mouse0", 0},  // the drag of a look-around camera
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_LCTRL, "Fire1", 0},
    InputBinding{InputBinding::Device::Mouse, SDL_BUTTON_RIGHT, "Fire2", 0},  // aim
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_LALT, "Fire2", 0},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_E, "Action", 0},  // get into or out of a vehicle
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_C, "Crouch", 0},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_SPACE, "Handbrake", 0},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_LSHIFT, "Boost", 0},
    // The port crane: along its rail and round.
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_A, "movecranehorizontal", -1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_LEFT, "movecranehorizontal", -1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_D, "movecranehorizontal", 1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_RIGHT, "movecranehorizontal", 1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_W, "movecraneVertical", 1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_UP, "movecraneVertical", 1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_S, "movecraneVertical", -1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_DOWN, "movecraneVertical", -1},
    // A plane's thrust, up and down.
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_R, "Thrust", 1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_F, "Thrust", -1},
    // Hover flight: the lift and the yaw are the look's axes, as on the touch screen.
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_R, "Mouse Y", 1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_F, "Mouse Y", -1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_Z, "Mouse X", -1},
    InputBinding{InputBinding::Device::Key, SDL_SCANCODE_X, "Mouse X", 1},
};

// The axes the window writes: a binding's axis, or the look.
bool IsInputAxisName(std::string_view name);
// The keys and buttons the window holds: a binding's button, or a key's own name exactly as
// SDL names it ("Left Ctrl", not "LeftCtrl").
bool IsInputKeyName(std::string_view name);

// Turns the window's keyboard, mouse and touch events into the engine's input. Axes and buttons
// are written only when they change, so values a script sets stay while the player does nothing.
class InputMapper {
 public:
  static constexpr float kLookPerPixel = 0.1f;

  // The window's size in SDL's mouse coordinates and its drawable in pixels (the engine's screen).
  void SetSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  // Between BeginFrame and EndFrame come one frame's events. takenByUi: the UI has the event (a
  // press on a control, a drag of a slider, typing into a field); it then presses nothing here,
  // but still lets go of what was held and moves the mouse position.
  void BeginFrame();
  void HandleEvent(const SDL_Event& event, bool takenByUi, engine::Input& input);
  // Writes this frame's look; a frame without motion looks nowhere.
  void EndFrame(engine::Input& input);

  // Lets go of every key, button and drag (the window lost the focus and will not hear the ups).
  void ReleaseAll(engine::Input& input);

  // The right button is held for looking: the cursor should stay put meanwhile.
  bool wantsRelativeMouse() const;

 private:
  // Who holds a name: a key's scancode, or a mouse button past the last scancode.
  static constexpr int kMouseSource = SDL_NUM_SCANCODES;

  static int SourceOf(InputBinding::Device device, int code);
  void Set(InputBinding::Device device, int code, bool down, engine::Input& input);
  bool Holds(std::string_view name) const;
  void WriteAxis(std::string_view axis, engine::Input& input);
  float KeyAxis(std::string_view axis) const;
  void MoveMouse(int x, int y, engine::Input& input);
  static int FingerOf(const SDL_TouchFingerEvent& finger);
  engine::Vector2 FingerPixel(const SDL_TouchFingerEvent& finger) const;

  int windowWidth_ = 1;
  int windowHeight_ = 1;
  int pixelWidth_ = 1;
  int pixelHeight_ = 1;

  std::set<int> held_;         // the sources down
  std::set<int> lookButtons_;  // mouse buttons pressed off the UI
  float lookX_ = 0;  // this frame's motion, in pixels
  float lookY_ = 0;
  bool looked_ = false;  // the look axes were written non-zero last frame
};

}  // namespace window
