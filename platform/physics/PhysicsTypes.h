#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The values the physics layer trades with game code: masks, modes, hits and contacts.
namespace physics {

class Collider;
class Rigidbody;

// One bit per layer 0-31.
using LayerMask = std::uint32_t;

// The bit of one layer; a layer outside 0-31 gives no bit.
constexpr LayerMask LayerBit(int layer) {
  return (layer >= 0 && layer < 32) ? (LayerMask{1} << layer) : LayerMask{0};
}

inline constexpr int kLayerCount = 32;
// Objects on this layer are skipped by queries that use the default mask.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
inline constexpr LayerMask kDefaultRaycastLayers = ~LayerBit(kIgnoreRaycastLayer);

enum class ForceMode {
  Force,           // newtons, spread over the step
  Acceleration,    // metres per second squared, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Continuous detection sweeps a fast body's motion so it cannot tunnel through thin colliders.
enum class CollisionDetectionMode { Discrete, Continuous };

// Frozen axes of a body, in world axes.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<std::uint32_t>(a) &
                                           static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
}
// Whether every axis of `axes` is frozen in `set`.
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints axes) { return (set & axes) == axes; }

// One point where two colliders touch.
struct ContactPoint {
  engine::Vector3 point;
  engine::Vector3 normal;  // unit, from the other collider towards this one
  float separation = 0;    // negative while the two overlap
  engine::Handle<Collider> thisCollider;
  engine::Handle<Collider> otherCollider;
};

// What a collision handler is told about the other side of a contact.
struct Collision {
  engine::Handle<Collider> collider;    // the other collider
  engine::Handle<Rigidbody> rigidbody;  // its body; missing for a static collider
  // The other side's velocity minus this side's, at the first contact point, as they were before
  // the step resolved the contact (so an impact reads at its full speed). Zero in an exit.
  engine::Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;  // empty in an exit, and in a stay across a small gap

  int contactCount() const { return static_cast<int>(contacts.size()); }
  // The contact at an index; out of range gives an empty contact and a log line.
  ContactPoint GetContact(int index) const;
  // The other collider's object, or nullptr once it is gone.
  engine::GameObject* gameObject() const;
  // The other side's body object when it has a body, else the collider's own; nullptr once gone.
  engine::Transform* transform() const;
};

// The result of a ray or sphere cast.
struct RaycastHit {
  engine::Vector3 point;
  engine::Vector3 normal;
  float distance = 0;  // along the cast, from its origin
  engine::Handle<Collider> collider;
  engine::Handle<Rigidbody> rigidbody;  // the collider's body, missing for a static one

  // The body's object when the collider has a body, else the collider's own; nullptr once gone.
  engine::Transform* transform() const;
};

// How a tyre's grip grows with slip: rising to the extremum, then falling to the asymptote.
struct WheelFrictionCurve {
  float extremumSlip = 0.3f;
  float extremumValue = 1.f;
  float asymptoteSlip = 0.9f;
  float asymptoteValue = 0.7f;
  float stiffness = 1.f;  // scales the whole curve; 0 means no grip

  // The grip factor at a slip (its sign is ignored), stiffness included.
  float Evaluate(float slip) const;
};

// The spring between a wheel and its body.
struct SuspensionSpring {
  float spring = 26000.f;      // newtons per metre of compression
  float damper = 2800.f;       // newtons per metre per second
  float targetPosition = 0.5f;  // rest point along the travel: 0 fully extended, 1 fully compressed
};

// Where a wheel touches the ground, from WheelCollider::GetGroundHit.
struct WheelHit {
  engine::Vector3 point;
  engine::Vector3 normal;
  engine::Vector3 forwardDir;
  engine::Vector3 sidewaysDir;
  float force = 0;         // the suspension's push, newtons
  // Slip along the rolling direction: positive while the tyre spins faster than the ground moves
  // under it (driving), negative while it turns slower (braking).
  float forwardSlip = 0;
  // Slip across the tyre: the sideways speed over the rolling speed (at least 1 m/s).
  float sidewaysSlip = 0;
  engine::Handle<Collider> collider;  // the ground
};

// Vertices and triangles (three indices each) of a mesh collider. Shared between colliders.
struct MeshData {
  std::vector<engine::Vector3> vertices;
  std::vector<int> triangles;
};

}  // namespace physics
