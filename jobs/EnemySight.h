#pragma once

#include "city/TargetEnemy.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/physics/PhysicsTypes.h"

class EnemyHitBehvaior;

// A gangster's eyes: twice a second he looks for the player (on foot or in his car) and, seeing
// him near enough and in front of him, or very near whichever way he faces, starts his fight.
class MEnemyFOV : public engine::Component {
  KORVIN_COMPONENT(MEnemyFOV, engine::Component)

  physics::LayerMask ignoreMask = physics::kAllLayers;  // the layers the sight ray meets
  engine::Handle<EnemyHitBehvaior> enemyAI;             // his fight, switched on by the sight
  engine::Handle<MTargetEnemeyAI> mTargetAI;            // his patrol, switched off by it
  engine::Handle<engine::Transform> rayPoint;           // the eye
  float Mydistance = 0;                                 // to the player, at the last sighting
  engine::WaitForSeconds wait{0.5f};
  physics::RaycastHit hit;
  engine::Vector3 dir;
  float angle = 0;

  // Beyond this nothing is seen; nearer than kAnyAngleRange he is seen whichever way the
  // gangster faces, farther only within kViewAngle of where he looks.
  static constexpr float kSightRange = 100;
  static constexpr float kAnyAngleRange = 20;
  static constexpr float kViewAngle = 60;

  void OnEnable() override;
  // One look; true when it switched the fight on.
  bool Look();

 private:
  engine::Routine<> SightCycle();
  engine::RoutineId cycle_ = 0;
};

// A mission target's side sense: once a second it feels for the player standing beside it (within
// 30 degrees of its side) and tells its AI once.
class TargetFOV : public engine::Component {
  KORVIN_COMPONENT(TargetFOV, engine::Component)

  physics::LayerMask ignoreMask = physics::kAllLayers;
  engine::Handle<MTargetEnemeyAI> enemyAI;  // told once the player is beside it

  static constexpr float kSideTolerance = 30;
  static constexpr float kRange = 100;

  void OnEnable() override;
  bool Feel();

 private:
  engine::Routine<> SideCycle();
  engine::RoutineId cycle_ = 0;
};
