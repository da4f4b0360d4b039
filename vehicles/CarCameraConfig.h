#pragma once

#include "platform/carphysics/CarCamera.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// How the car camera frames this car. Its drive source switches it on when the player gets in,
// and the car camera then takes these values as its own and as its defaults.
class CarCameraConfig : public engine::Component {
  KORVIN_COMPONENT(CarCameraConfig, engine::Component)

  float distance = 6;
  float height = 2;
  float yOffset = 0;
  // Empty: the hub's car camera.
  engine::Handle<carphysics::CarCamera> cam;

  void OnEnable() override;
};
