#pragma once

#include <cstdint>
#include <string>

#include "city/WaypointGroup.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/navigation/NavMeshAgent.h"

// A mission gangster who walks his waypoint path (a loop, or back and forth), stopping to watch
// now and then, and shoots his target when the scene tells him to attack; told to chase, he runs
// after it and goes back to his path ten seconds later. His death counts toward the officers
// mission's kills. A failed, restarted or timed-out mission takes him out of the city.
class MEnemyAI : public engine::Component {
  KORVIN_COMPONENT(MEnemyAI, engine::Component)
  static void Describe(engine::ClassBuilder<MEnemyAI>& c);

  engine::Handle<navigation::NavMeshAgent> agent;
  engine::Handle<WaypointGroup> waypointGroup;  // his path, handed over by SetMe
  engine::Handle<engine::Transform> curWayPoint;  // the waypoint he walks to
  bool closePath = false;                         // the path is a loop
  bool stopAndWatchOnWaypoint = false;            // he stops at waypoints and watches
  bool stopAndWatchOnWaypointRandomly = false;    // ... one time in three only
  bool isAttacking = false;                       // shooting at the target
  float patrolDelay = 2.5f;                       // seconds between two patrol steps
  std::int32_t waypointNumber = 0;                // the waypoint he reached last
  bool isStandingWatching = false;
  bool countBackwards = false;  // walking the open path backwards
  engine::Handle<engine::Animator> anim;
  float walkSpeed = 1;  // patrol speed, and where the walk animation turns into the run
  float runSpeed = 2;   // chase speed
  float speedAmt = 1;   // speed on the way to a waypoint
  float shootDelay = 1;  // seconds between two shots
  float tempDelay = 0;
  engine::Handle<engine::Transform> shootPoint;  // the muzzle
  std::string reloadClip;                        // played as a reload starts
  engine::Handle<engine::AudioSource> audioSource;
  float spreadFactor = 100;  // bound of the random offset on each component of the aim
  std::int32_t magazineSize = 30;
  std::int32_t bulletCount = 0;
  float damage = 3;  // per hit
  float reloadTime = 1;
  engine::Handle<engine::GameObject> muzzleFlash;  // shown while he fires
  engine::Vector3 direction;                      // of the last shot
  engine::Handle<engine::Transform> target;      // the player when not set
  bool isReloading = false;

  // Arriving this near a waypoint counts as reaching it.
  static constexpr float kWaypointReach = 2.5f;
  static constexpr float kWatchSeconds = 5;
  static constexpr float kAttackDelay = 1;
  static constexpr float kChaseSeconds = 10;
  static constexpr float kShotRange = 100;

  // Animator "AnimState" values.
  static constexpr int kIdle = 0;
  static constexpr int kWalk = 1;
  static constexpr int kRun = 2;
  static constexpr int kShoot = 3;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Hands him his path and starts his patrol.
  void SetMe(WaypointGroup* group);
  void Attack();
  void AttackDelay();
  void ChaseEnemey();
  void Dead();
  void OnDisableMe();

  engine::Transform* PickNextWaypoint(engine::Transform* currentWaypoint, std::int32_t curWaypointNumber);
  void TravelToPoint(const engine::Vector3& position);
  void SetSpeed(float speed);
  void Shoot();

  engine::Routine<> Patrol();
  engine::Routine<> StopAndWatch();
  engine::Routine<> Reload();
  engine::Routine<> GoBackToPatrol();

 private:
  void PatrolStep();
  void StopWalking();
  void FaceTarget();
  void StopFiring();
  engine::RoutineId goingBack_ = 0;
  bool counted_ = false;  // his death was counted
};
