/*
 * Walks an enemy along a waypoint path in a routine that takes one step a second, and adds its
 * death to the mission's kill count. SetMe or OnEnable chooses the first waypoint and starts the
 * routine; each step steers toward curWayPoint and, once near it, puts the next one in its place.
 * patrol_ holds the running routine's id, with zero meaning none, so wherever the routine stops
 * the id must be cleared too, or StartPatrol would refuse to start another.
 */
#include "city/TargetEnemy.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hud/MissionDialogs.h"
#include "platform/character/Health.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"

namespace {

constexpr const char* kOfficersMission = "MOfficersDealer";
constexpr float kPatrolDelay = 1;      // seconds between patrol steps
// Checked only once per patrol step: at the default speed of 1 the enemy covers about one unit
// between checks, too little to cross this radius unnoticed.
constexpr float kReachedDistance = 2.5f;

}  // namespace

void MTargetEnemeyAI::Describe(engine::ClassBuilder<MTargetEnemeyAI>& c) {
  c.Method("Dead", &MTargetEnemeyAI::Dead);
  c.Method("OnHit", &MTargetEnemeyAI::OnHit);
  c.Method("DestroyMe", &MTargetEnemeyAI::DestroyMe);
}

void MTargetEnemeyAI::Awake() {
  // Without a health component, only a call to Dead itself counts the death.
  if (auto* health = gameObject().GetComponent<character::Health>()) health->onDeath.Add(this, &MTargetEnemeyAI::OnDied);
}

void MTargetEnemeyAI::OnEnable() {
  MissionFailedDialog::OnMissionFailed.Add(this, &MTargetEnemeyAI::DestroyMe);
  if (WaypointGroup* preset = waypointGroup.get(); testing && preset) {
    // The group may not have gathered its children yet when this enemy is enabled, so an empty one
    // is filled here.
    if (preset->Count() == 0) preset->CollectWaypoints();
    curWayPoint = preset->At(0);
    speedAmt = walkSpeed;
    StartPatrol();
  } else if (curWayPoint) {
    StartPatrol();  // shown again: it walks on where it was going
  }
}

void MTargetEnemeyAI::OnDisable() {
  MissionFailedDialog::OnMissionFailed.Remove(this, &MTargetEnemeyAI::DestroyMe);
  // curWayPoint is kept, which is what lets OnEnable resume the same walk.
  if (patrol_ != 0) StopRoutine(patrol_);
  patrol_ = 0;
  isPatroling = false;
}

void MTargetEnemeyAI::SetMe(WaypointGroup* wg) {
  // A watchman leaves before the path is stored, so he never gets a group or a waypoint from here.
  if (standWatch) return;
  waypointGroup = wg;
  if (!wg) return;
  if (wg->Count() == 0) wg->CollectWaypoints();
  // An open path needs a second waypoint to turn at: one of a single waypoint is no patrol.
  if (wg->Count() == 0 || (!closePath && wg->Count() < 2)) return;
  curWayPoint = wg->At(0);
  waypointNumber = 0;
  countBackwards = false;
  speedAmt = walkSpeed;
  // If a patrol already runs this starts nothing; the running routine reads the new curWayPoint at
  // its next step.
  StartPatrol();
}

void MTargetEnemeyAI::StartPatrol() {
  // One routine at a time. A path given to an inactive enemy is not lost: curWayPoint is set, and
  // OnEnable starts the walk later.
  if (patrol_ != 0 || !isActiveAndEnabled()) return;
  patrol_ = StartRoutine(Patrol());
}

engine::Routine<> MTargetEnemeyAI::Patrol() {
  while (enabled()) {
    PatrolStep();
    co_await engine::WaitForSeconds(kPatrolDelay);
  }
  isPatroling = false;
  patrol_ = 0;
}

void MTargetEnemeyAI::PatrolStep() {
  isPatroling = true;
  engine::Transform* target = curWayPoint.get();
  if (!target) return;
  if (engine::Vector3::Distance(transform().position(), target->position()) < kReachedDistance) {
    const WaypointGroup* group = waypointGroup.get();
    // The index is looked up from the transform, not counted along. A waypoint that is not in the
    // group gives -1, for which there is no next waypoint.
    waypointNumber = group ? group->IndexOf(target) : -1;
    target = PickNextWaypoint(target, waypointNumber);
    curWayPoint = target;
    if (!target) return;
  }
  // The destination is sent again at each step, so a waypoint that moves is followed.
  TravelToPoint(target->position());
  SetSpeed(speedAmt);
}

engine::Transform* MTargetEnemeyAI::PickNextWaypoint(engine::Transform* /*current*/, std::int32_t curWaypointNumber) {
  const WaypointGroup* group = waypointGroup.get();
  if (!group) return nullptr;
  // At turns the -1 of a path without a next waypoint into null. countBackwards goes by reference
  // and may be flipped here.
  return group->At(NextWaypoint(curWaypointNumber, group->Count(), closePath, countBackwards));
}

void MTargetEnemeyAI::TravelToPoint(const engine::Vector3& position) {
  if (navigation::NavMeshAgent* walker = agent.get(); walker && walker->isActiveAndEnabled()) {
    walker->SetDestination(position);
    walker->SetIsStopped(false);
    walker->speed = speedAmt;
  }
  SetSpeed(speedAmt);
}

void MTargetEnemeyAI::SetSpeed(float speed) {
  engine::Animator* animator = anim.get();
  if (!animator) return;
  animator->SetFloat("Speed", speed > 0 ? speed : 0.f);
}

void MTargetEnemeyAI::Dead() {
  // Both OnDied and a call by name can arrive for one death. The flag is set before the mission is
  // checked, so a death outside the officers mission is spent as well.
  if (counted_) return;
  counted_ = true;
  MGameManager& game = MGameManager::Instance();
  if (game.MissionType != kOfficersMission) return;
  ++game.GangsterKilledCount;
  // With a total of 3, the first two kills return here and the third completes the mission.
  if (game.GangsterKilledCount < game.TotalGangsterToKill) return;
  if (KorvinController* hub = KorvinController::manager.get()) hub->MissionComplete();
}

void MTargetEnemeyAI::OnHit() {}

void MTargetEnemeyAI::DestroyMe() { engine().Destroy(gameObject()); }

// The routine has to stop before the agent does: another PatrolStep would release the agent and
// walk the body on.
void MTargetEnemeyAI::OnDied(engine::Vector3, engine::Vector3, engine::GameObject*) {
  // The dead stand where they fell.
  if (patrol_ != 0) StopRoutine(patrol_);
  patrol_ = 0;
  isPatroling = false;
  // With no waypoint left, OnEnable has no walk to resume.
  curWayPoint.Reset();
  if (navigation::NavMeshAgent* walker = agent.get(); walker && walker->isActiveAndEnabled()) walker->SetIsStopped(true);
  SetSpeed(0);
  Dead();
}
