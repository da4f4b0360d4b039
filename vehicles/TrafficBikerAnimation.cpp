/*
 * Poses riders on bikes in two ways. The traffic rider copies the bike's four grip and peg points
 * when enabled, pins his limbs to them in one pass and then switches off. The stunt component runs
 * on every late update instead, easing the rider and his foot targets toward a drawn pose until
 * the timer draws another.
 */
#include "vehicles/TrafficBikerAnimation.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

namespace {

void Pin(engine::Animator& animator, engine::AvatarIKGoal goal, const engine::Transform* point) {
  animator.SetIKPositionWeight(goal, 1);
  animator.SetIKRotationWeight(goal, 1);
  if (!point) return;
  animator.SetIKPosition(goal, point->position());
  animator.SetIKRotation(goal, point->rotation());
}

// Moves `moved` toward `toward` by the share f of the way, and turns it by a spherical blend.
void Follow(engine::Transform* moved, const engine::Transform* toward, float f, float turn) {
  if (!moved || !toward) return;
  moved->SetPosition(engine::Vector3::Lerp(moved->position(), toward->position(), f));
  moved->SetRotation(engine::Quaternion::Slerp(moved->rotation(), toward->rotation(), turn));
}

}  // namespace

void TrafficBikerAnimation::OnEnable() {
  engine::Transform* bike = myBike.get();
  // The points are read just here, so myBike must be set before the component is enabled.
  BikeScript = bike ? bike->gameObject().GetComponent<bikephysics::BikeControl>() : nullptr;
  if (bikephysics::BikeControl* controls = BikeScript.get()) {
    IKPoints.rightHand = controls->rightHandIKPoint;
    IKPoints.leftHand = controls->leftHandIKPoint;
    IKPoints.rightFoot = controls->rightFootIKPoint;
    IKPoints.leftFoot = controls->leftFootIKPoint;
  }
  animator = gameObject().GetComponent<engine::Animator>();
}

void TrafficBikerAnimation::OnAnimatorIK(int) {
  if (engine::Animator* pose = animator.get()) {
    Pin(*pose, engine::AvatarIKGoal::RightHand, IKPoints.rightHand.get());
    Pin(*pose, engine::AvatarIKGoal::LeftHand, IKPoints.leftHand.get());
    Pin(*pose, engine::AvatarIKGoal::RightFoot, IKPoints.rightFoot.get());
    Pin(*pose, engine::AvatarIKGoal::LeftFoot, IKPoints.leftFoot.get());
    // With the animator off nothing animates him out of the pinned pose, so this must follow all
    // four pins.
    pose->SetEnabled(false);
  }
  SetEnabled(false);
}

std::int32_t WheeliStuntControls::DrawPose() const {
  const int count = static_cast<int>(wheeliPoints.size());
  // The upper bound is exclusive: three poses draw 0, 1 or 2. An empty list also gives 0, which
  // LateUpdate never uses as an index.
  return count > 1 ? engine::Random::Range(0, count) : 0;
}

void WheeliStuntControls::OnEnable() {
  stuntNumber = DrawPose();
  // Only the time spent is reset; nextStuntTime keeps its last drawn value across a disable.
  stuntTime = 0;
}

void WheeliStuntControls::LateUpdate() {
  if (wheeliPoints.empty()) return;
  const float dt = engine().time().deltaTime;
  // The clamp keeps an outside value in range: 5 with three poses becomes 2. It relies on the
  // empty check above, as its upper bound would otherwise be -1.
  const std::size_t index = static_cast<std::size_t>(std::clamp(stuntNumber, 0, static_cast<int>(wheeliPoints.size()) - 1));
  const WheeliPoint& pose = wheeliPoints[index];
  // A share of the remaining way, so the move slows as it nears: speed 10 at 0.02 seconds covers a
  // fifth. A long frame is capped at the whole way.
  const float f = engine::mathf::Clamp01(dt * pose.speed);
  const float turn = dt * pose.speed;
  bikephysics::BikeControl* bike = BikeScript.get();
  engine::GameObject* rider = bike ? bike->player.get() : nullptr;
  Follow(rider ? &rider->transform() : nullptr, pose.spinPoint.get(), f, turn);
  Follow(rightFootIKPoint.get(), pose.rightFootPoint.get(), f, turn);
  Follow(leftFootIKPoint.get(), pose.leftFootPoint.get(), f, turn);
  if (bike) {
    if (bikephysics::BikeRiderAnimation* animation = bike->riderAnimation()) animation->stuntPose = true;
  }
  stuntTime += dt;
  if (stuntTime > nextStuntTime) {
    stuntTime = 0;
    stuntNumber = DrawPose();
    nextStuntTime = static_cast<float>(engine::Random::Range(5, 15));
  }
}
