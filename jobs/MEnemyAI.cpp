/*
 * Drives a gangster through patrol, attack and chase, with isAttacking and the running routines as
 * the shared state. SetMe starts Patrol, which moves him by one PatrolStep per delay. Attack stops
 * every routine and, after a short delay, lets Update turn him to the target and call Shoot, which
 * starts Reload when the magazine is empty. ChaseEnemey ends the firing and leaves GoBackToPatrol
 * waiting to start a new Patrol from the first waypoint. Dead feeds the shared kill count that can
 * complete the mission.
 */
#include "jobs/MEnemyAI.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hud/PauseDialogs.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using engine::Transform;
using engine::Vector3;

namespace {

// Only the officers mission counts the gangsters killed.
constexpr const char* kCountingMission = "MOfficersDealer";

}  // namespace

void MEnemyAI::Describe(engine::ClassBuilder<MEnemyAI>& c) {
  c.Method("Attack", &MEnemyAI::Attack);
  // Attack and StopFiring refer to this method by its string, so the name here must stay the same
  // as theirs.
  c.Method("AttackDelay", &MEnemyAI::AttackDelay);
  c.Method("ChaseEnemey", &MEnemyAI::ChaseEnemey);
  c.Method("Dead", &MEnemyAI::Dead);
  c.Method("OnDisableMe", &MEnemyAI::OnDisableMe);
}

void MEnemyAI::OnEnable() {
  bulletCount = magazineSize;
  // A target that is already set is kept; the hub's player only fills an empty one.
  if (!target) {
    if (KorvinController* hub = KorvinController::manager.get()) target = hub->player;
  }
  MOutOfTimeDialog::OnMissionFailed.Add(this, &MEnemyAI::OnDisableMe);
  MDeadDialog::OnMissionFailed.Add(this, &MEnemyAI::OnDisableMe);
  MPauseDialog::OnMissionRestart.Add(this, &MEnemyAI::OnDisableMe);
}

void MEnemyAI::OnDisable() {
  MOutOfTimeDialog::OnMissionFailed.Remove(this, &MEnemyAI::OnDisableMe);
  MDeadDialog::OnMissionFailed.Remove(this, &MEnemyAI::OnDisableMe);
  MPauseDialog::OnMissionRestart.Remove(this, &MEnemyAI::OnDisableMe);
}

void MEnemyAI::SetMe(WaypointGroup* group) {
  waypointGroup = group;
  // A path placed with the gangster has not started yet: its waypoints are taken now.
  if (group && group->Count() == 0) group->CollectWaypoints();
  curWayPoint = group ? group->At(0) : nullptr;
  StartRoutine(Patrol());
}

// ---- Patrol -------------------------------------------------------------------------------

engine::Routine<> MEnemyAI::Patrol() {
  // The flag is tested again only after the wait, so an attack that begins meanwhile ends the loop
  // without another step.
  while (!isAttacking) {
    PatrolStep();
    co_await engine::WaitForSeconds(patrolDelay);
  }
}

void MEnemyAI::PatrolStep() {
  Transform* point = curWayPoint.get();
  const WaypointGroup* group = waypointGroup.get();
  if (!point || !group) return;
  // Arrival is noticed only when a step runs, not each frame, so he can stand at a waypoint for up
  // to patrolDelay seconds before being sent on.
  if (Vector3::Distance(transform().position(), point->position()) < kWaypointReach) {
    waypointNumber = group->IndexOf(point);
    if (!stopAndWatchOnWaypoint) {
      curWayPoint = PickNextWaypoint(point, waypointNumber);
    } else if (!isStandingWatching) {
      // The draw is 0, 1 or 2, so he watches on one outcome in three; without the random option he
      // watches at each waypoint he reaches.
      if (!stopAndWatchOnWaypointRandomly || engine::Random::Range(0, 3) == 1) {
        StartRoutine(StopAndWatch());
      } else {
        curWayPoint = PickNextWaypoint(point, waypointNumber);
      }
    }
  }
  // While he watches, curWayPoint is still the waypoint he stands at; travelling on here would
  // restart the agent that StopWalking had halted.
  if (isStandingWatching) return;
  if (Transform* next = curWayPoint.get()) TravelToPoint(next->position());
  // SetSpeed picks only the animation. The agent keeps the speedAmt given by TravelToPoint, but
  // this later call decides the clip, so he walks rather than runs even if speedAmt is above
  // walkSpeed.
  SetSpeed(walkSpeed);
}

engine::Routine<> MEnemyAI::StopAndWatch() {
  StopWalking();
  isStandingWatching = true;
  co_await engine::WaitForSeconds(kWatchSeconds);
  // The next waypoint is chosen before the mark is cleared, so the first patrol step after the
  // watch already has a new place to go.
  curWayPoint = PickNextWaypoint(curWayPoint.get(), waypointNumber);
  isStandingWatching = false;
}

// A path of one waypoint that is not a loop has nowhere to go next, nor does a waypoint that is
// not on the path: he stays with the one he has.
Transform* MEnemyAI::PickNextWaypoint(Transform* currentWaypoint, std::int32_t n) {
  const WaypointGroup* group = waypointGroup.get();
  if (!group) return currentWaypoint;
  const std::int32_t next = NextWaypoint(n, group->Count(), closePath, countBackwards);
  Transform* point = next < 0 ? nullptr : group->At(next);
  return point ? point : currentWaypoint;
}

// Clears the stop and the zero speed that StopWalking or Attack may have left on the agent; a new
// destination alone would not restore the speed.
void MEnemyAI::TravelToPoint(const Vector3& position) {
  if (navigation::NavMeshAgent* walker = agent.get()) {
    walker->SetDestination(position);
    walker->SetIsStopped(false);
    walker->speed = speedAmt;
  }
  SetSpeed(speedAmt);
}

void MEnemyAI::SetSpeed(float speed) {
  engine::Animator* a = anim.get();
  if (!a) return;
  const navigation::NavMeshAgent* walker = agent.get();
  // Running needs a speed strictly above walkSpeed and an agent that has a path. With walkSpeed 1,
  // a speed of 2 runs, or walks if there is no path; 1 walks and 0 idles.
  if (speed > walkSpeed && walker && walker->hasPath()) {
    a->SetInteger("AnimState", kRun);
  } else if (speed > 0) {
    a->SetInteger("AnimState", kWalk);
  } else {
    a->SetInteger("AnimState", kIdle);
  }
}

void MEnemyAI::StopWalking() {
  if (navigation::NavMeshAgent* walker = agent.get()) {
    walker->SetIsStopped(true);
    walker->speed = 0;
  }
  SetSpeed(0);
}

// ---- Attack and chase ---------------------------------------------------------------------

void MEnemyAI::Attack() {
  if (engine::Animator* a = anim.get()) a->SetBool("Attack", true);
  // Every routine stops here, a reload or a watch among them: their marks would otherwise stay
  // set for good, and a gangster caught reloading would never fire again. His reload goes on.
  const bool wasReloading = isReloading;
  StopAllRoutines();
  // The way back was stopped with the other routines, so its id must not be kept for a later chase
  // to stop.
  goingBack_ = 0;
  isStandingWatching = false;
  isReloading = false;
  if (wasReloading) StartRoutine(Reload());
  // Update holds fire until AttackDelay sets isAttacking, which gives him kAttackDelay seconds
  // between turning to the target and shooting.
  Invoke("AttackDelay", kAttackDelay);
  if (navigation::NavMeshAgent* walker = agent.get()) {
    walker->SetIsStopped(true);
    walker->speed = 0;
  }
  FaceTarget();
}

void MEnemyAI::AttackDelay() { isAttacking = true; }

void MEnemyAI::Update() {
  if (!isAttacking) return;
  FaceTarget();
  if (!isReloading) Shoot();
}

void MEnemyAI::FaceTarget() {
  const Transform* aim = target.get();
  if (!aim) return;
  const Vector3 towards = engine::Flat(aim->position() - transform().position());
  // Standing almost on the target gives no usable heading, so he keeps his rotation; the squared
  // limit 1e-6 equals a distance of 0.001.
  if (towards.sqrMagnitude() > 1e-6f) transform().SetRotation(engine::Quaternion::LookRotation(towards));
}

void MEnemyAI::StopFiring() {
  // An attack still waiting for its delay is dropped too; otherwise a chase ordered within that
  // second would turn into shooting halfway.
  CancelInvoke("AttackDelay");
  isAttacking = false;
  if (engine::Animator* a = anim.get()) a->SetBool("Attack", false);
  engine::SetActive(muzzleFlash, false);
}

void MEnemyAI::ChaseEnemey() {
  StopFiring();
  if (navigation::NavMeshAgent* walker = agent.get()) {
    walker->SetIsStopped(false);
    walker->speed = runSpeed;
  }
  SetSpeed(runSpeed);
  if (navigation::NavMeshAgent* walker = agent.get()) {
    // The destination is the target's position at this moment. It is not refreshed during the
    // chase, so he runs to where the target was.
    if (const Transform* aim = target.get()) walker->SetDestination(aim->position());
  }
  // A second chase restarts the wait rather than adding a second way back.
  if (goingBack_ != 0) StopRoutine(goingBack_);
  goingBack_ = StartRoutine(GoBackToPatrol());
}

engine::Routine<> MEnemyAI::GoBackToPatrol() {
  co_await engine::WaitForSeconds(kChaseSeconds);
  // Cleared as soon as the wait is over, so a later chase does not try to stop a routine that has
  // already finished.
  goingBack_ = 0;
  // Must come before Patrol starts: with isAttacking still set, its loop would end at once.
  StopFiring();
  const WaypointGroup* group = waypointGroup.get();
  Transform* first = group ? group->At(0) : nullptr;
  // Without a path there is no patrol to return to, and he is left wherever the chase took him.
  if (!first) co_return;
  curWayPoint = first;
  if (navigation::NavMeshAgent* walker = agent.get()) walker->speed = walkSpeed;
  SetSpeed(walkSpeed);
  StartRoutine(Patrol());
}

// ---- Shooting -----------------------------------------------------------------------------

void MEnemyAI::Shoot() {
  // Time adds up only while Update calls Shoot, so a reload pauses it. With shootDelay 1 and
  // frames of 0.4, the sums are 0.4, 0.8 and 1.2; the third frame fires and the extra 0.2 is
  // dropped.
  tempDelay += engine().time().deltaTime;
  if (!(tempDelay > shootDelay)) return;
  tempDelay = 0;
  engine::SetActive(muzzleFlash, true);
  if (engine::Animator* a = anim.get()) {
    a->SetInteger("AnimState", kShoot);
    a->SetBool("Attack", true);
  }
  if (const Transform* muzzle = shootPoint.get()) {
    const Vector3 forward = muzzle->forward();
    // The offsets are added to a forward vector of length 1 before normalizing, so they count
    // relative to 1: a sideways offset of 0.1 bends the shot by about 6 degrees, and a
    // spreadFactor of 0 fires straight.
    direction = {forward.x + engine::Random::Range(-spreadFactor, spreadFactor),
                 forward.y + engine::Random::Range(-spreadFactor, spreadFactor),
                 forward.z + engine::Random::Range(-spreadFactor, spreadFactor)};
    physics::RaycastHit hit;
    const Vector3 along = direction.normalized();
    // Random offsets can cancel the forward vector, which leaves no direction to cast along. The
    // ray meets all layers, so something standing before the player takes the shot instead.
    if (along != Vector3::zero() &&
        physics::Physics::Raycast(muzzle->position(), along, hit, kShotRange, physics::kAllLayers)) {
      const physics::Collider* collider = hit.collider.get();
      if (collider && collider->gameObject().CompareTag("Player")) {
        // Only a body with a health of its own, or under one, is hurt.
        if (auto* health = collider->gameObject().GetComponentInParent<character::Health>()) health->Damage(damage);
      }
    }
  }
  // A miss costs a round as well. With a magazine of 30, the thirtieth shot brings the count to 0
  // and starts the reload.
  bulletCount -= 1;
  if (bulletCount > 0) return;
  engine::SetActive(muzzleFlash, false);
  if (engine::AudioSource* source = audioSource.get(); source && !reloadClip.empty()) {
    source->SetClip(reloadClip);
    source->Play();
  }
  StartRoutine(Reload());
}

engine::Routine<> MEnemyAI::Reload() {
  isReloading = true;
  co_await engine::WaitForSeconds(reloadTime);
  // Refilled before the mark is cleared, since Update fires again as soon as isReloading is false.
  bulletCount = magazineSize;
  isReloading = false;
}

// ---- Death and the end of the mission -----------------------------------------------------

void MEnemyAI::Dead() {
  MGameManager& game = MGameManager::Instance();
  if (game.MissionType != kCountingMission) return;
  // One death counts once, however often the scene reports it.
  if (counted_) return;
  counted_ = true;
  game.GangsterKilledCount += 1;
  // Equality makes the mission complete only on the kill that reaches the total: with 3 to kill,
  // the third count completes it and a fourth does not do so again.
  if (game.GangsterKilledCount != game.TotalGangsterToKill) return;
  if (KorvinController* hub = KorvinController::manager.get()) hub->MissionComplete();
}

void MEnemyAI::OnDisableMe() { engine().Destroy(gameObject()); }
