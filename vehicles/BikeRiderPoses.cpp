/*
 * Holds riders' hands and feet on points of a bike during the animator's inverse-kinematics
 * passes. BikeGripHook finds the player's BikeHandleIK through the hub, enables it and passes it
 * the two grips, which BikeHandleIK then applies in each pass until it is disabled. MyBiker does
 * the like for a rider model with its own set of points, using the speed it took from the bike in
 * Update.
 */
#include "vehicles/BikeRiderPoses.h"

#include "core/hub/KorvinController.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Full weight makes the limb follow the target alone, with no blend of the animation. Without a
// target the goal is not touched.
void Place(engine::Animator& animator, engine::AvatarIKGoal goal, const engine::Transform* target) {
  if (!target) return;
  animator.SetIKPositionWeight(goal, 1);
  animator.SetIKRotationWeight(goal, 1);
  animator.SetIKPosition(goal, target->position());
  animator.SetIKRotation(goal, target->rotation());
}

// Null when the hub, its player or the player's BikeHandleIK is missing; both callers test for
// that.
BikeHandleIK* PlayersHands() {
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  return player ? player->gameObject().GetComponent<BikeHandleIK>() : nullptr;
}

}  // namespace

void BikeHandleIK::Awake() {
  if (!characterIK) characterIK = gameObject().GetComponent<character::CharacterIK>();
  if (!animator) animator = gameObject().GetComponent<engine::Animator>();
}

void BikeHandleIK::OnEnable() {
  if (character::CharacterIK* own = characterIK.get()) own->SetEnabled(false);
}

void BikeHandleIK::OnDisable() {
  if (character::CharacterIK* own = characterIK.get()) own->SetEnabled(true);
  // The grips stay stored but are no longer applied: enabling alone places nothing until
  // UpdateBikeHanks is called again.
  activeIK = false;
}

void BikeHandleIK::UpdateBikeHanks(engine::Transform* lHand, engine::Transform* rHand) {
  activeIK = true;
  leftHand = lHand;
  rightHand = rHand;
}

void BikeHandleIK::OnAnimatorIK(int) {
  engine::Animator* pose = animator.get();
  if (!activeIK || !pose) return;
  Place(*pose, engine::AvatarIKGoal::RightHand, rightHand.get());
  Place(*pose, engine::AvatarIKGoal::LeftHand, leftHand.get());
}

void BikeGripHook::OnEnable() {
  if (BikeHandleIK* hands = PlayersHands()) {
    hands->SetEnabled(true);
    hands->UpdateBikeHanks(leftHandPosition.get(), rightHandPosition.get());
  }
}

void BikeGripHook::OnDisable() {
  if (!gameObject().IsAlive()) return;
  if (auto* bike = gameObject().GetComponent<bikephysics::BikeControl>()) {
    bike->gasInput = 0;
    bike->KillEngine();
  }
  if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) {
    // Motion is cleared before the body turns kinematic, so no old speed is left for when it is
    // next made dynamic.
    body->SetVelocity({});
    body->SetAngularVelocity({});
    body->Sleep();
    body->SetIsKinematic(true);
  }
  if (BikeHandleIK* hands = PlayersHands()) hands->SetEnabled(false);
}

void MyBiker::Update() {
  const bikephysics::BikeControl* bike = rmc.get();
  if (!bike) return;
  // Signed, unlike the bike's own value: reversing at 4 is stored as -4, which the left foot's
  // test in OnAnimatorIK relies on.
  speed = bike->reversing() ? -bike->speed() : bike->speed();
  grounded = bike->speed() <= 0;
  if (engine::Animator* pose = animator.get()) pose->SetFloat("right", steer);
}

void MyBiker::OnAnimatorIK(int) {
  engine::Animator* pose = animator.get();
  const engine::Transform* rider = player.get();
  const engine::Animator* riders = rider ? rider->gameObject().GetComponent<engine::Animator>() : nullptr;
  // A player whose animator is disabled holds the pose back; no player, or one without an
  // animator, does not.
  if (!pose || !ikActive || (riders && !riders->enabled())) return;
  Place(*pose, engine::AvatarIKGoal::RightHand, IKPoints.rightHand.get());
  Place(*pose, engine::AvatarIKGoal::LeftHand, IKPoints.leftHand.get());
  Place(*pose, engine::AvatarIKGoal::RightFoot, IKPoints.rightFoot.get());
  const bikephysics::BikeControl* bike = rmc.get();
  // At 4 forwards the foot is placed; at 3 it is not, nor at 4 in reverse, where speed is -4.
  if (speed > -1 && IKPoints.leftFoot && bike && bike->speed() > 3) {
    Place(*pose, engine::AvatarIKGoal::LeftFoot, IKPoints.leftFoot.get());
  }
}
