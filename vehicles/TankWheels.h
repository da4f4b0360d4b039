#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

namespace carphysics {
class CarWheel;
}

// The tank's moving looks while it is driven: the turret faces where the car camera looks, the
// road wheels roll with the drive wheel, and the track's texture scrolls as far as it has rolled.
class TankWheels : public engine::Component {
  KORVIN_COMPONENT(TankWheels, engine::Component)

  // The turret.
  engine::Handle<engine::GameObject> gun;
  // The visible road wheels, all turned by the one drive wheel below.
  std::vector<engine::Handle<engine::Transform>> tankWheels;
  engine::Handle<carphysics::CarWheel> wheelCollider;
  float wheelRotation = 0;
  // The track; its second material scrolls.
  engine::Handle<engine::Renderer> track;
  // The track's texture runs along its x axis (else along y).
  bool xRotation = false;
  float trackScrollSpeedMultiplier = 1;

  void LateUpdate() override;
};
