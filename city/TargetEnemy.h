#pragma once

#include <cstdint>

#include "city/WaypointGroup.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class Animator;
}
namespace navigation {
class NavMeshAgent;
}

// A mission's target: it patrols a waypoint path on the navigation crowd (or stands watch), and
// its death counts toward the kills the running officers mission needs. The guards of other
// missions are the same enemy with their own paths.
class MTargetEnemeyAI : public engine::Component {
  KORVIN_COMPONENT(MTargetEnemeyAI, engine::Component)
  static void Describe(engine::ClassBuilder<MTargetEnemeyAI>& c);

  engine::Handle<navigation::NavMeshAgent> agent;  // moves the enemy
  engine::Handle<engine::Animator> anim;           // its float "Speed"
  engine::Handle<WaypointGroup> waypointGroup;     // the patrol path
  engine::Handle<engine::Transform> curWayPoint;   // where it walks now
  std::int32_t waypointNumber = 0;                 // the waypoint reached last
  bool closePath = false;                          // the path is a loop; else it runs back and forth
  bool countBackwards = false;                     // walking the open path backwards
  bool standWatch = false;                         // never patrols
  bool testing = false;                            // patrols its preset path by itself when enabled
  bool isPatroling = false;                        // the patrol routine runs
  float walkSpeed = 1;                             // patrol speed
  float runSpeed = 2;                              // kept for the scene
  float speedAmt = 1;                              // current speed

  // The mission hands the enemy its path; a watchman keeps to his spot.
  void SetMe(WaypointGroup* wg);
  // The enemy died: while an officers mission runs, one more kill toward it.
  void Dead();
  // The side-on sensor saw the player; nothing follows.
  void OnHit();
  void DestroyMe();

  engine::Transform* PickNextWaypoint(engine::Transform* current, std::int32_t curWaypointNumber);
  void TravelToPoint(const engine::Vector3& position);
  void SetSpeed(float speed);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine<> Patrol();
  void StartPatrol();
  void PatrolStep();
  // The health trait's death, when the enemy has one.
  void OnDied(engine::Vector3 position, engine::Vector3 force, engine::GameObject* attacker);

  engine::RoutineId patrol_ = 0;
  bool counted_ = false;  // its death was counted already
};
