#pragma once

#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/PhysicsTypes.h"

namespace physics {

// World-wide settings and queries of the running engine's physics, over every loaded scene.
//
// Queries see the colliders as the last fixed step left them, plus every collider enabled,
// disabled or changed since; a transform moved by hand reaches them at the next step, or at once
// after SyncTransforms(). Disabled colliders and inactive objects are never found, and a cast
// that starts inside a collider does not report it. Non-finite arguments are refused with a log
// line and find nothing.
class Physics {
 public:
  static engine::Vector3 gravity();
  static void SetGravity(const engine::Vector3& gravity);
  // Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The first hit along a ray, within maxDistance.
  static bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction,
                      float maxDistance = engine::mathf::Infinity, LayerMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, RaycastHit& hit,
                      float maxDistance = engine::mathf::Infinity, LayerMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const engine::Ray& ray, RaycastHit& hit, float maxDistance = engine::mathf::Infinity,
                      LayerMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray (its nearest hit each), nearest first.
  static std::vector<RaycastHit> RaycastAll(const engine::Ray& ray, float maxDistance = engine::mathf::Infinity,
                                            LayerMask layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same into a caller's buffer: the nearest hits that fit; returns how many were written.
  static int RaycastNonAlloc(const engine::Ray& ray, std::span<RaycastHit> results,
                             float maxDistance = engine::mathf::Infinity, LayerMask layerMask = kDefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The nearest hit along the ray on anything but `skipped` and the colliders it carries (a car's
  // ground probe from inside its own body): the first of RaycastAll's hits that is not the body's.
  static bool RaycastPast(const engine::Ray& ray, const Rigidbody& skipped, RaycastHit& hit,
                          float maxDistance = engine::mathf::Infinity, LayerMask layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // A sphere swept along a ray; the hit distance is how far its centre travelled.
  static bool SphereCast(const engine::Vector3& origin, float radius, const engine::Vector3& direction,
                         RaycastHit& hit, float maxDistance = engine::mathf::Infinity,
                         LayerMask layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const engine::Ray& ray, float radius, RaycastHit& hit,
                         float maxDistance = engine::mathf::Infinity, LayerMask layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Colliders that overlap a sphere or a box (half extents, turned by orientation), in the order
  // they were created. The buffer forms write as many as fit and return how many they wrote.
  static std::vector<Collider*> OverlapSphere(const engine::Vector3& position, float radius,
                                              LayerMask layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int OverlapSphereNonAlloc(const engine::Vector3& position, float radius, std::span<Collider*> results,
                                   LayerMask layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents,
                                           const engine::Quaternion& orientation = engine::Quaternion::identity(),
                                           LayerMask layerMask = kAllLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int OverlapBoxNonAlloc(const engine::Vector3& center, const engine::Vector3& halfExtents,
                                std::span<Collider*> results,
                                const engine::Quaternion& orientation = engine::Quaternion::identity(),
                                LayerMask layerMask = kAllLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Two colliders that ignore each other neither touch nor report contacts; a wheel ignoring a
  // collider rolls through it. Kept until either collider is destroyed.
  static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
  // The layer collision matrix; layers outside 0-31 are refused with a log line.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Pulls every transform moved by hand into the worlds now rather than at the next step.
  static void SyncTransforms();
};

}  // namespace physics
