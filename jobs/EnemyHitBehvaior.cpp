#include "jobs/EnemyHitBehvaior.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hud/MissionDialogs.h"
#include "jobs/EnemySight.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace {

// The gangster's differences from the pedestrian: he never draws the rifle, he is hidden (never
// destroyed) when he escapes, only his voice answers a hurt, shots also meet a driven police
// car, he never gives up a chase, and nobody mourns him on the cop bar.
constexpr PersonReaction::Variant kGangster{2, 10, 4, false, false, true, false, false};

constexpr float kRifleSoundGap = 0.3f;

}  // namespace

void EnemyHitBehvaior::Describe(engine::ClassBuilder<EnemyHitBehvaior>& c) {
  c.Method("DestroyMe", &EnemyHitBehvaior::DestroyMe);
}

EnemyHitBehvaior::EnemyHitBehvaior() : PersonReaction(kGangster) {}

void EnemyHitBehvaior::OnEnable() {
  BeginReaction();
  if (MTargetEnemeyAI* patrol = mTargetAI.get()) patrol->SetEnabled(false);
  if (MEnemyFOV* sensor = mEnemyFOV.get()) sensor->SetEnabled(false);
  DrawType();
  switch (behaviorType) {
    case Type::Run: T = engine::Random::Range(50, 300); break;
    case Type::Pistol: ArmPistol(); break;
    case Type::Rifle:
      // The rifle is part of his body: no gun object to show.
      if (engine::Animator* a = anim.get()) a->SetTrigger("Attack");
      bulletsInMagzine = magzineCapicity;
      if (KorvinController* hub = KorvinController::manager.get()) hub->enemyShooter += 1;
      break;
  }
  if (navigation::NavMeshAgent* walker = agent.get()) walker->SetEnabled(true);
  MissionFailedDialog::OnMissionFailed.Add(this, &EnemyHitBehvaior::DestroyMe);
}

void EnemyHitBehvaior::OnDisable() {
  EndCommon();
  MissionFailedDialog::OnMissionFailed.Remove(this, &EnemyHitBehvaior::DestroyMe);
}

void EnemyHitBehvaior::Update() {
  switch (behaviorType) {
    case Type::Run: RunAway(); break;
    case Type::Pistol:
    case Type::Rifle: ShooterStep(); break;
  }
}

void EnemyHitBehvaior::ShootTurn() {
  if (behaviorType == Type::Rifle) {
    ShootRifle();
  } else {
    Shoot();
  }
}

// A burst sounds once at its start and then again each time the shots since the last sound
// add up to more than the gap.
void EnemyHitBehvaior::ShootRifle() {
  if (!ShotReady()) return;
  rifleTempDelay += engine().time().deltaTime;
  bool sounds = false;
  if (rifleTempDelay > kRifleSoundGap) {
    rifleTempDelay = 0;
    sounds = true;
  } else if (!isEnd) {
    sounds = true;
  }
  if (sounds) {
    isEnd = true;
    if (MAudioManager* audio = MAudioManager::Instance.get()) audio->ShootRifle();
    if (engine::ParticleSystem* trail = bulletTrail.get()) trail->Play();
  }
  FireBullet();
  bulletsInMagzine -= 1;
  AfterShot();
}

void EnemyHitBehvaior::DestroyMe() { engine().Destroy(gameObject()); }

engine::Routine<> EnemyHitBehvaior::ChaseLeg() {
  if (behaviorType == Type::Rifle) {
    if (navigation::NavMeshAgent* walker = agent.get()) walker->speed = kRifleChaseSpeed;
  }
  co_await engine::WaitForSeconds(1);
}
