#pragma once

#include "city/PersonReaction.h"
#include "city/TargetEnemy.h"
#include "platform/engine/Handle.h"

class MEnemyFOV;

// A mission gangster's fight once his sight sensor saw the player: he runs, or chases and shoots
// with a pistol or a rifle, never giving up a chase. Enabling it takes the gangster off his patrol
// (his target AI and his sensor go off); a failed mission takes him out of the city.
class EnemyHitBehvaior : public PersonReaction {
  KORVIN_COMPONENT(EnemyHitBehvaior, PersonReaction)
  static void Describe(engine::ClassBuilder<EnemyHitBehvaior>& c);

  EnemyHitBehvaior();

  engine::Handle<MTargetEnemeyAI> mTargetAI;  // his patrol, which stops while he fights
  engine::Handle<MEnemyFOV> mEnemyFOV;  // the sensor that switched him over
  float rifleTempDelay = 0;             // time of rifle shots since the rifle last sounded
  bool isEnd = false;                   // the rifle has sounded once

  // A rifle gangster's chase legs run at this speed.
  static constexpr float kRifleChaseSpeed = 3;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void ShootRifle();
  void DestroyMe();

 protected:
  void ShootTurn() override;
  bool TracerFollowsShot() const override { return behaviorType == Type::Pistol; }
  engine::Routine<> ChaseLeg() override;
};
