#pragma once

#include "platform/physics/Collider.h"

namespace physics {

// A wheel of the body it sits under: a ray down the object's up axis finds the ground, a spring
// and damper carry the body, and the tyre's grip turns motor and brake torque into drive and
// keeps it from sliding sideways. It has no shape of its own: it takes part in neither contacts
// nor queries. The read-outs describe the last fixed step.
//
// The suspension starts at the object's position plus `center` (fully compressed) and travels
// `suspensionDistance` down the object's up axis (fully extended); the ray reaches one radius
// further. A wheel without a body above it does nothing.
class WheelCollider final : public Collider {
  KORVIN_COMPONENT(WheelCollider, Collider)

  engine::Vector3 center() const { return center_; }
  void SetCenter(const engine::Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float suspensionDistance() const { return suspensionDistance_; }
  void SetSuspensionDistance(float distance);
  const SuspensionSpring& suspensionSpring() const { return spring_; }
  void SetSuspensionSpring(const SuspensionSpring& spring);
  // Kilograms of the wheel itself: its inertia decides how fast torque spins it.
  float mass() const { return mass_; }
  void SetMass(float mass);

  // Newton-metres about the axle; positive drives forward.
  float motorTorque() const { return motorTorque_; }
  void SetMotorTorque(float torque);
  // Newton-metres, never negative.
  float brakeTorque() const { return brakeTorque_; }
  void SetBrakeTorque(float torque);
  // Degrees about the object's up axis; positive turns towards its right.
  float steerAngle() const { return steerAngle_; }
  void SetSteerAngle(float degrees);

  const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
  void SetForwardFriction(const WheelFrictionCurve& curve);
  const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
  void SetSidewaysFriction(const WheelFrictionCurve& curve);

  // Turns per minute; positive rolls forward.
  float rpm() const;
  bool isGrounded() const { return grounded_; }
  // The ground under the wheel; false (and the hit untouched) when it is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Where the wheel's centre is and how it is turned (steer and roll), for the visible wheel.
  void GetWorldPose(engine::Vector3& position, engine::Quaternion& rotation) const;

 private:
  friend struct detail::Access;
  detail::ShapeParams shapeParams() const override;
  bool CheckNonNegative(float value, const char* what) const;
  bool CheckPositive(float value, const char* what) const;
  bool CheckCurve(const WheelFrictionCurve& curve, const char* what) const;

  engine::Vector3 center_;
  float radius_ = 0.35f;
  float suspensionDistance_ = 0.25f;
  SuspensionSpring spring_;
  float mass_ = 20.f;
  float motorTorque_ = 0;
  float brakeTorque_ = 0;
  float steerAngle_ = 0;
  WheelFrictionCurve forwardFriction_;
  WheelFrictionCurve sidewaysFriction_{0.25f, 1.f, 0.7f, 0.8f, 1.f};

  // Simulation state, written by the fixed step.
  float angularVelocity_ = 0;  // radians per second about the axle
  float spinDegrees_ = 0;      // roll angle shown by GetWorldPose
  float extension_ = -1;       // current travel below the top; negative until the first step
  bool grounded_ = false;
  WheelHit hit_;
};

}  // namespace physics
