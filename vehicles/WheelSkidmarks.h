#pragma once

#include "platform/carphysics/Skidmarks.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/WheelCollider.h"

// Leaves tyre marks behind a wheel that slides sideways, in one strip for as long as it slides.
class WheelSkidmarks : public engine::Component {
  KORVIN_COMPONENT(WheelSkidmarks, engine::Component)

  engine::Handle<engine::GameObject> skidCaller;  // the car, whose motion leads the marks
  float startSlipValue = 0.4f;
  engine::Handle<carphysics::Skidmarks> skidmarks;  // the scene's
  int lastSkidmark = -1;
  engine::Handle<physics::WheelCollider> wheel_col;

  void Awake() override;
  void FixedUpdate() override;
  // One step's ground contact of the wheel.
  void Mark(const physics::WheelHit& hit);
};
