#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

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

  // Called by the engine at the end of every frame.
  void EndFrame();

 private:
  std::map<std::string, float, std::less<>> axes_;
  std::set<std::string, std::less<>> held_;
  std::set<std::string, std::less<>> pressedThisFrame_;
  std::set<std::string, std::less<>> releasedThisFrame_;
  Vector2 mousePosition_{};
};

}  // namespace engine
