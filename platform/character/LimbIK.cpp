/*
 * Bends two-bone limbs so that their ends meet goals held by the animator. HumanoidIK::LateUpdate
 * first lets the handlers on its object write goals and weights, then reads them back and hands
 * the limbs to ReachTwoBone. That asks SolveTwoBone for the world positions of the middle and end
 * joints and turns the two bones to match. CharacterIK is one such handler: it takes the foot
 * bones from the rig's limbs and puts their goals on the ground.
 */
#include "platform/character/LimbIK.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics.h"

namespace character {

namespace {

using engine::Quaternion;
using engine::Vector3;

// Compared with squared lengths as well as plain ones; in a squared test it stands for a length of
// about 0.001.
constexpr float kTiny = 1e-6f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A unit vector square to `axis`.
Vector3 AnyPerpendicular(const Vector3& axis) {
  // The cross product with up vanishes for a vertical axis, so right stands in there.
  Vector3 side = Vector3::Cross(axis, Vector3::up());
  if (side.sqrMagnitude() < kTiny) side = Vector3::Cross(axis, Vector3::right());
  return side.normalized();
}

}  // namespace

TwoBonePose SolveTwoBone(const Vector3& root, const Vector3& mid, const Vector3& end, const Vector3& target,
                         const Vector3& pole) {
  const float upper = Vector3::Distance(root, mid);
  const float lower = Vector3::Distance(mid, end);
  const Vector3 toTarget = target - root;
  const float distance = toTarget.magnitude();
  if (upper < kTiny || lower < kTiny || !Finite(target) || !Finite(pole)) return {mid, end};

  // A target on the root gives no direction, so the limb keeps pointing where its end was; if the
  // end is on the root too, the pose is returned unchanged.
  const Vector3 direction = distance > kTiny ? toTarget / distance : (end - root).normalized();
  if (direction.sqrMagnitude() < kTiny) return {mid, end};
  // Reachable lengths lie between the two bones' difference and their sum.
  const float reach = std::clamp(distance, std::fabs(upper - lower) + kTiny, upper + lower);

  // The bend goes toward the pole, else toward where the elbow was, else anywhere.
  Vector3 bend = pole - direction * Vector3::Dot(pole, direction);
  // Only the part of the pole square to the direction can bend the limb, and a pole along the
  // direction leaves nothing of it.
  if (bend.sqrMagnitude() < kTiny) {
    const Vector3 was = mid - root;
    bend = was - direction * Vector3::Dot(was, direction);
  }
  bend = bend.sqrMagnitude() < kTiny ? AnyPerpendicular(direction) : bend.normalized();

  // Law of cosines for the angle at the root. Bones of 3 and 4 with a reach of 5 give (9 + 25 -
  // 16) / 30 = 0.6 and a sine of 0.8, so the middle joint lies 1.8 along the direction and 2.4
  // toward the bend. The clamps keep rounding from pushing the square root below zero.
  const float cosine = std::clamp((upper * upper + reach * reach - lower * lower) / (2 * upper * reach), -1.f, 1.f);
  const float sine = std::sqrt(std::max(0.f, 1 - cosine * cosine));
  TwoBonePose pose;
  pose.mid = root + direction * (upper * cosine) + bend * (upper * sine);
  pose.end = root + direction * reach;
  return pose;
}

void ReachTwoBone(engine::Transform& upper, engine::Transform& lower, engine::Transform& end, const Vector3& target,
                  const Vector3& pole, float weight) {
  weight = std::clamp(weight, 0.f, 1.f);
  if (weight <= 0 || !Finite(target)) return;
  const Vector3 root = upper.position();
  // The weight moves the point aimed at, not the rotations: 0.5 aims halfway between the present
  // end and the target.
  const Vector3 aim = Vector3::Lerp(end.position(), target, weight);
  const TwoBonePose pose = SolveTwoBone(root, lower.position(), end.position(), aim, pole);
  const Vector3 upperWas = lower.position() - root;
  const Vector3 upperNow = pose.mid - root;
  if (upperWas.sqrMagnitude() < kTiny || upperNow.sqrMagnitude() < kTiny) return;
  // The turn is applied in world space on top of the present rotation, so the bone keeps its own
  // twist.
  upper.SetRotation(Quaternion::FromToRotation(upperWas, upperNow) * upper.rotation());
  // Read again only now, because turning the upper bone has carried the lower bone and the end
  // along.
  const Vector3 lowerWas = end.position() - lower.position();
  const Vector3 lowerNow = pose.end - lower.position();
  if (lowerWas.sqrMagnitude() < kTiny || lowerNow.sqrMagnitude() < kTiny) return;
  lower.SetRotation(Quaternion::FromToRotation(lowerWas, lowerNow) * lower.rotation());
}

void HumanoidIK::Awake() { animator_ = gameObject().GetComponent<engine::Animator>(); }

void HumanoidIK::LateUpdate() {
  engine::Animator* animator = animator_.get();
  if (!animator || !animator->isActiveAndEnabled()) return;
  ++passes_;
  // By index: a handler may switch itself or the animator off during its pass.
  const auto& components = gameObject().components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    engine::Component* component = components[i].get();
    if (!component || !component->enabled()) continue;
    if (auto* handler = dynamic_cast<AnimatorIKHandler*>(component)) handler->OnAnimatorIK(0);
  }
  for (int goal = 0; goal < engine::Animator::kIKGoalCount; ++goal) {
    const Limb& limb = limbs[static_cast<std::size_t>(goal)];
    engine::Transform* upper = limb.upper.get();
    engine::Transform* lower = limb.lower.get();
    engine::Transform* end = limb.end.get();
    if (!upper || !lower || !end) continue;
    const auto which = static_cast<engine::AvatarIKGoal>(goal);
    // SolveTwoBone wants the pole in world space, while bendToward is in the character's frame.
    const Vector3 pole = transform().rotation() * limb.bendToward;
    ReachTwoBone(*upper, *lower, *end, animator->GetIKPosition(which), pole, animator->GetIKPositionWeight(which));
    const float turn = animator->GetIKRotationWeight(which);
    // Set after the reach, since turning the parent bones also turns the end. It has its own
    // weight, so it applies even when the position weight is 0.
    if (turn > 0) end->SetRotation(Quaternion::Slerp(end->rotation(), animator->GetIKRotation(which), turn));
  }
}

void CharacterIK::Awake() {
  animator_ = gameObject().GetComponent<engine::Animator>();
  rig_ = gameObject().GetComponent<HumanoidIK>();
}

void CharacterIK::OnAnimatorIK(int) {
  engine::Animator* animator = animator_.get();
  const HumanoidIK* rig = rig_.get();
  if (!animator || !rig) return;
  for (const engine::AvatarIKGoal goal : {engine::AvatarIKGoal::LeftFoot, engine::AvatarIKGoal::RightFoot}) {
    const engine::Transform* foot = rig->limbs[static_cast<std::size_t>(goal)].end.get();
    if (!foot) continue;
    physics::RaycastHit hit;
    // The ray starts above the foot so that ground the foot has sunk into is still found; with a
    // reach of 0.4 it runs 0.8 down, ending 0.4 below the foot.
    const Vector3 from = foot->position() + Vector3::up() * footReach;
    if (physics::Physics::Raycast(from, Vector3::down(), hit, 2 * footReach)) {
      animator->SetIKPosition(goal, hit.point);
      animator->SetIKPositionWeight(goal, 1);
    } else {
      // With no ground in reach the foot stays as animated, and a weight left from an earlier
      // frame is cleared.
      animator->SetIKPositionWeight(goal, 0);
    }
  }
}

}  // namespace character
