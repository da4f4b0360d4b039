#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// A finger on the screen; positions in pixels from the bottom left, as mouse positions.
struct Touch {
  int fingerId = 0;
  Vector2 position{};
  Vector2 deltaPosition{};  // moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// The input state the game reads: named axes ("Horizontal", "Vertical", "Mouse X", ...), named
// buttons ("Fire1") and keys ("Space", "Escape", "W"). The window, the touch controls and the
// scripted runs write it; edges (down, up) last for the frame after the change.
class Input {
 public:
  float GetAxis(std::string_view axis) const;
  float GetAxisRaw(std::string_view axis) const { return GetAxis(axis); }
  void SetAxis(std::string_view axis, float value);

  bool GetKey(std::string_view key) const;
  bool GetKeyDown(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;
  void SetKey(std::string_view key, bool held);

  // Buttons and keys share one table: a virtual button is held like a key.
  bool GetButton(std::string_view button) const { return GetKey(button); }
  bool GetButtonDown(std::string_view button) const { return GetKeyDown(button); }
  bool GetButtonUp(std::string_view button) const { return GetKeyUp(button); }

  Vector2 mousePosition() const { return mousePosition_; }
  void SetMousePosition(Vector2 position) { mousePosition_ = position; }

  // The fingers on the screen, in the order they came down. A finger that came down shows as
  // began for one frame, one that lifted as ended for one frame (the next, when it lifted in the
  // frame it came down); between, it moved or stood still.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // A default touch for an index outside the list.
  Touch GetTouch(int index) const;
  // Written by the window and the scripted runs; moves and lifts of a finger that is not down are
  // ignored, a finger put down again moves where it is.
  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId);

  // Called by the engine at the end of every frame.
  void EndFrame();

 private:
  std::map<std::string, float, std::less<>> axes_;
  std::set<std::string, std::less<>> held_;
  std::set<std::string, std::less<>> pressedThisFrame_;
  std::set<std::string, std::less<>> releasedThisFrame_;
  Vector2 mousePosition_{};
  struct Finger {
    Touch touch;
    bool liftPending = false;  // lifted in the frame it came down
  };
  std::vector<Finger> touches_;
  Finger* FindFinger(int fingerId);
};

}  // namespace engine
