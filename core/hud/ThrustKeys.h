#pragma once

#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// The plane's thrust slider on the keyboard: while the thrust axis is held the slider moves
// that way at a steady rate, as a thumb sliding it would.
class ThrustKeys : public engine::Component {
  KORVIN_COMPONENT(ThrustKeys, engine::Component)

  engine::Handle<engine::Slider> slider;
  std::string axis = "Thrust";
  // Slider units a second at a full push.
  float rate = 1;

  void Update() override;
};
