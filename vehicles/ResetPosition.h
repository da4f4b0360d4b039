#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace physics {
class Rigidbody;
}

// A prop a vehicle knocked over (a hydrant, a bin): it remembers where it stood when switched
// on and, a while later, stands there again, at rest, and switches itself off. A knocked
// hydrant also sprays: the hub's one water stream moves to it.
class ResetPosition : public engine::Component {
  KORVIN_COMPONENT(ResetPosition, engine::Component)

  // Seconds between the knock and the prop standing again.
  static constexpr float kResetWait = 10;

  // The prop's own body, made kinematic again on the reset.
  engine::Handle<physics::Rigidbody> rigid;
  // The pose the prop had when the component was switched on.
  engine::Vector3 pos;
  engine::Quaternion rot;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Switches the prop's component on, adding one when it has none: a second knock during the
  // wait changes nothing.
  static ResetPosition& EnableOn(engine::GameObject& prop);

 private:
  void SprayWater();
  engine::Routine<> CoReset();
};
