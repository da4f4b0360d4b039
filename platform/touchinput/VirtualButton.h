#pragma once

#include <string>

#include "platform/engine/Ui.h"

namespace touchinput {

// An on-screen control that stands for a key or an axis while a finger (or the mouse) holds it:
// the key is held, or the axis pushed to its value, from the press until the release, and let go
// when the control is switched off meanwhile.
class VirtualButton : public engine::Selectable {
  KORVIN_COMPONENT(VirtualButton, engine::Selectable)

  std::string key;   // held while pressed; empty for an axis button
  std::string axis;  // pushed to axisValue while pressed, back to 0 on release
  float axisValue = 1;

  bool held() const { return held_; }

  // Held only when the control takes input.
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnDisable() override;

 private:
  bool held_ = false;
};

}  // namespace touchinput
