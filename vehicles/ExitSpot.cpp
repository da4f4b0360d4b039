/*
 * Tries a few places for a character getting out and gives back the first where a box around his
 * body meets no solid collider but his own. FindExitSpot measures him once with BodyOf, then
 * passes each candidate through HasRoom; all but the preferred one first get their feet height
 * from GroundUnder. It only queries the physics and moves nobody.
 */
#include "vehicles/ExitSpot.h"

#include <array>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using engine::Vector3;

namespace {

// The body's room: the capsule's radius and height, with a little to spare round it.
struct Body {
  float radius = 0.3f;
  float height = 1.8f;
};

constexpr float kSpare = 0.05f;
constexpr float kLookFromAbove = 3;   // how far above a spot the ground is looked for
constexpr float kGroundReach = 6;     // and how far down from there
constexpr float kSideGap = 0.3f;      // kept from the vehicle's side when the location is closer

Body BodyOf(const engine::GameObject& character) {
  Body body;
  if (const auto* capsule = character.GetComponent<physics::CapsuleCollider>()) {
    body.radius = capsule->radius();
    // A capsule is never shorter than its two round ends: radius 0.5 with height 0.8 counts as 1
    // high.
    body.height = std::max(capsule->height(), 2 * capsule->radius());
  }
  return body;
}

bool Within(const physics::Collider& collider, const engine::GameObject& root) {
  return collider.transform().IsChildOf(root.transform());
}

// The first solid ground under a spot, the character's own colliders looked through. With
// `onVehicle` false a spot over the vehicle itself has no ground.
std::optional<Vector3> GroundUnder(const Vector3& spot, const Vector3& up, const engine::GameObject& vehicle,
                                   const engine::GameObject& character, bool onVehicle) {
  const engine::Ray ray{spot + up * kLookFromAbove, -up};
  for (const physics::RaycastHit& hit : physics::Physics::RaycastAll(ray, kLookFromAbove + kGroundReach,
                                                                     physics::kAllLayers,
                                                                     physics::QueryTriggerInteraction::Ignore)) {
    const physics::Collider* collider = hit.collider.get();
    // His own colliders are skipped before the vehicle test, since while he is parented to the
    // vehicle they lie within it too.
    if (!collider || Within(*collider, character)) continue;
    // The first hit that is not his decides: a roof above the vehicle gives no top spot, rather
    // than putting him on that roof.
    if (Within(*collider, vehicle) != onVehicle) return std::nullopt;
    return hit.point;
  }
  return std::nullopt;
}

bool HasRoom(const Vector3& feet, const Vector3& up, const Body& body, const engine::GameObject& character) {
  const float half = body.height / 2;
  // Lifted by kSpare, the box of a 1.8 high body spans 0.05 to 1.85 above the feet, so flat ground
  // underfoot is no obstacle.
  const Vector3 centre = feet + up * (half + kSpare);
  const engine::Quaternion turn = engine::Quaternion::FromToRotation(Vector3::up(), up);
  for (physics::Collider* collider :
       physics::Physics::OverlapBox(centre, {body.radius + kSpare, half, body.radius + kSpare}, turn,
                                    physics::kAllLayers, physics::QueryTriggerInteraction::Ignore)) {
    if (!Within(*collider, character)) return false;
  }
  return true;
}

}  // namespace

std::optional<Vector3> FindExitSpot(const engine::GameObject& vehicle, const engine::GameObject& character,
                                    const Vector3& preferred, const Vector3& up) {
  const Body body = BodyOf(character);
  if (HasRoom(preferred, up, body, character)) return preferred;
  const Vector3 centre = vehicle.transform().position();
  Vector3 side = Vector3::ProjectOnPlane(preferred - centre, up);
  // A preferred spot straight above or below the centre leaves no sideways direction to normalize,
  // so the vehicle's right is used.
  if (side.magnitude() < 1e-3f) side = Vector3::ProjectOnPlane(vehicle.transform().right(), up);
  if (side.magnitude() < 1e-3f) return std::nullopt;
  // With radius 0.3 the least distance is 1.6: a preferred spot 1 away is pushed out to 1.6, one
  // 2.5 away stays there.
  const float reach = std::max(side.magnitude(), 1.f + body.radius + kSideGap);
  side = side.normalized() * reach;

  const std::array<Vector3, 2> sides{centre + side, centre - side};
  for (const Vector3& spot : sides) {
    const std::optional<Vector3> ground = GroundUnder(spot, up, vehicle, character, false);
    if (ground && HasRoom(*ground, up, body, character)) return ground;
  }
  const std::optional<Vector3> top = GroundUnder(centre, up, vehicle, character, true);
  if (top && HasRoom(*top, up, body, character)) return top;
  return std::nullopt;
}
