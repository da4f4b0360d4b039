#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// The touch controls of a player: the look pad's drag comes in on two axes and is scaled by the
// look sensitivity, one factor per axis.
namespace touchinput {

class TouchInput : public engine::Component {
  KORVIN_COMPONENT(TouchInput, engine::Component)

  engine::Vector2 lookSensitivity = engine::Vector2::one();
  std::string lookAxisX = "Mouse X";
  std::string lookAxisY = "Mouse Y";

  // This frame's look input, sensitivity applied.
  engine::Vector2 Look() const;
};

}  // namespace touchinput
