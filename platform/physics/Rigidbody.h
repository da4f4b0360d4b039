#pragma once

#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/physics/PhysicsTypes.h"

namespace physics {

namespace detail {
struct Access;
struct BodyEntry;
}

// A simulated body. The colliders on its object and below it (down to the next body) make up its
// shape, so a vehicle with several colliders is one body. While it is enabled on an active object
// it lives in the physics world of its scene; the fixed step moves it and writes the pose back to
// the transform, and moving the transform by hand teleports it.
//
// Values are checked on the way in: a non-finite vector or number is refused with a log line and
// changes nothing. Velocities are kept while the body is out of the world (disabled or inactive)
// only when set there; a body that leaves the world forgets its motion.
class Rigidbody final : public engine::Component {
  KORVIN_COMPONENT(Rigidbody, engine::Component)
  static void Describe(engine::ClassBuilder<Rigidbody>& c);

  Rigidbody();

  // Kilograms; must be positive. Ignored while kinematic.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Linear and angular damping per second: 0 keeps the motion, larger values slow it faster.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  // A kinematic body is moved only by its transform or MovePosition; it pushes dynamic bodies and
  // is not pushed. It takes part in triggers but not in collisions with static or kinematic ones.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  bool freezeRotation() const { return HasAll(constraints_, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool freeze);
  CollisionDetectionMode collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  // In the object's local frame; computed from the colliders unless set.
  engine::Vector3 centerOfMass() const;
  void SetCenterOfMass(const engine::Vector3& local);
  void ResetCenterOfMass();
  engine::Vector3 worldCenterOfMass() const;

  // Metres per second, of the centre of mass.
  engine::Vector3 velocity() const;
  void SetVelocity(const engine::Vector3& velocity);
  // Radians per second, in world axes.
  engine::Vector3 angularVelocity() const;
  void SetAngularVelocity(const engine::Vector3& angularVelocity);

  // The body's pose; setting it teleports the body and its transform.
  engine::Vector3 position() const;
  engine::Quaternion rotation() const;
  void SetPosition(const engine::Vector3& position);
  void SetRotation(const engine::Quaternion& rotation);
  // A kinematic body travels there during the next step and pushes what is in the way; a dynamic
  // one is teleported.
  void MovePosition(const engine::Vector3& position);
  void MoveRotation(const engine::Quaternion& rotation);

  // Forces act on dynamic bodies only and wake them.
  void AddForce(const engine::Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const engine::Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const engine::Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const engine::Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const engine::Vector3& force, const engine::Vector3& position,
                          ForceMode mode = ForceMode::Force);

  // The velocity of a point fixed to the body, in world space or in the object's local frame.
  engine::Vector3 GetPointVelocity(const engine::Vector3& worldPoint) const;
  engine::Vector3 GetRelativePointVelocity(const engine::Vector3& localPoint) const;

  // Sleeping stops the body where it is and zeroes its velocities; a touch, a force, a new
  // velocity or WakeUp starts it again, from rest.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Whether the body is in a physics world right now.
  bool isSimulated() const;
  std::uint64_t physicsId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct detail::Access;
  void AddForceInternal(const engine::Vector3& force, ForceMode mode, const char* what);
  void AddTorqueInternal(const engine::Vector3& torque, ForceMode mode, const char* what);

  std::uint64_t id_;
  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
  bool customCenterOfMass_ = false;
  engine::Vector3 centerOfMass_;
  // Motion given while out of the world, applied when the body joins it.
  engine::Vector3 pendingVelocity_;
  engine::Vector3 pendingAngularVelocity_;
  bool registered_ = false;
  detail::BodyEntry* entry_ = nullptr;  // the physics layer's, while registered
};

}  // namespace physics
