/*
 * Passes each step's torques and steer to the WheelCollider on the same object, masked by what
 * this wheel may do, and shows the collider's pose on a visible model. Awake has to find the
 * collider first, and without one Apply, Update and OnDisable change nothing. Grip is worked out
 * from the stiffness stored in Awake, so repeated handbrake pulls do not wear it down.
 */
#include "platform/carphysics/CarWheel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/physics/WheelCollider.h"

namespace carphysics {

physics::WheelCollider* CarWheel::wheelCollider() const { return collider_.get(); }

void CarWheel::Awake() {
  collider_ = gameObject().GetComponent<physics::WheelCollider>();
  if (physics::WheelCollider* wheel = collider_.get()) sidewaysStiffness_ = wheel->sidewaysFriction().stiffness;
}

void CarWheel::Apply(float motorTorque, float brakeTorque, float steerAngle, float handbrake,
                     float handbrakeTorque) {
  physics::WheelCollider* wheel = collider_.get();
  if (!wheel) return;
  if (!canHandbrake) handbrake = 0;
  wheel->SetMotorTorque(canPower ? motorTorque : 0);
  wheel->SetBrakeTorque((canBrake ? brakeTorque : 0) + handbrake * handbrakeTorque);
  wheel->SetSteerAngle(canSteer ? steerAngle : 0);
  SetGrip(handbrake);
}

void CarWheel::SetGrip(float handbrake) {
  physics::WheelCollider* wheel = collider_.get();
  // gripShown_ starts at -1, outside the handbrake's 0..1, so the first call gets through; after
  // that the curve is written only when the share changes.
  if (!wheel || handbrake == gripShown_) return;
  gripShown_ = handbrake;
  physics::WheelFrictionCurve curve = wheel->sidewaysFriction();
  // With handbrakeGrip 0.5, a half-pulled handbrake leaves 0.75 of the stored stiffness, a full
  // pull 0.5.
  curve.stiffness = sidewaysStiffness_ * engine::mathf::Lerp(1, handbrakeGrip, handbrake);
  wheel->SetSidewaysFriction(curve);
}

void CarWheel::Update() {
  engine::Transform* model = wheelModel.get();
  physics::WheelCollider* wheel = collider_.get();
  // Counted before the model is checked, so a wheel with no visible model still rolls: 60 rpm adds
  // 360 degrees a second.
  if (wheel) wheelRotation_ += wheel->rpm() * 6 * engine().time().deltaTime;  // turns a minute to degrees a second
  if (!model || !wheel) return;
  engine::Vector3 position;
  engine::Quaternion rotation;
  wheel->GetWorldPose(position, rotation);
  model->SetPositionAndRotation(position, rotation);
}

void CarWheel::OnDisable() {
  physics::WheelCollider* wheel = collider_.get();
  if (!wheel) return;
  wheel->SetMotorTorque(0);
  wheel->SetBrakeTorque(0);
  wheel->SetSteerAngle(0);
  SetGrip(0);
}

}  // namespace carphysics
