#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

namespace physics {
class WheelCollider;
}

namespace carphysics {

// One wheel of a car: what the controller may do with it (steer, drive, brake, handbrake) and
// the visible wheel that follows the wheel collider on the same object. Switching it off frees
// the wheel: no torque and no steer stay on it.
class CarWheel : public engine::Component {
  KORVIN_COMPONENT(CarWheel, engine::Component)

  bool canSteer = false;
  bool canPower = false;
  bool canBrake = true;
  bool canHandbrake = false;
  // The share of sideways grip a wheel keeps while the handbrake holds it: the rear slides out.
  float handbrakeGrip = 0.5f;
  // The visible wheel; it takes the collider's spin, steer and suspension travel every frame.
  engine::Handle<engine::Transform> wheelModel;

  physics::WheelCollider* wheelCollider() const;
  // Degrees the wheel has rolled since it was made, forwards positive: what scrolls a track.
  float wheelRotation() const { return wheelRotation_; }

  // One physics step's commands: torques in newton-metres, steer in degrees, the handbrake as
  // how hard it is pulled (0..1) and the torque it holds with when fully pulled.
  void Apply(float motorTorque, float brakeTorque, float steerAngle, float handbrake, float handbrakeTorque);

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void SetGrip(float handbrake);
  engine::Handle<physics::WheelCollider> collider_;
  float sidewaysStiffness_ = 1;  // the collider's own grip, before any handbrake
  float gripShown_ = -1;         // the handbrake share last given to the collider
  float wheelRotation_ = 0;
};

}  // namespace carphysics
