#pragma once

#include "platform/engine/Object.h"

// A pulse: the object grows to scaleUp and back, for as long as it is enabled.
class ScaleAnimation : public engine::Component {
  KORVIN_COMPONENT(ScaleAnimation, engine::Component)

  float scaleUp = 1.3f;  // the scale at the top of the pulse, on every axis
  float animTime = 0.3f;  // seconds from one end of the pulse to the other

  void OnEnable() override;
  // Stops the pulse and leaves the object at its plain size.
  void OnDisable() override;
};
