/*
 * Launches vehicle projectiles and times their effects, reusing objects by switching them on and
 * off. Switching a projectile on gives it speed and starts a timer; the timer or a collision,
 * whichever comes first, leads to PutAway. The effects run on a timer alone, and their subclasses
 * supply its length and the pool. Pools are looked up through the hub at each return, so without a
 * hub an object is switched off but keeps its parent.
 */
#include "vehicles/Rockets.h"

#include <array>
#include <string_view>

#include "core/hub/KorvinController.h"
#include "platform/character/Health.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// What a projectile kills when it has a health trait.
constexpr std::array<std::string_view, 5> kKillableTags{"Enemy", "Pedestrain", "FemalePedestrain", "TrafficCar",
                                                        "Player"};

// The tag must match the list exactly as spelled there; a target with any other tag survives a hit
// even if it has health.
bool Killable(const engine::GameObject& object) {
  for (std::string_view tag : kKillableTags) {
    if (object.CompareTag(tag)) return true;
  }
  return false;
}

engine::Transform* RocketPool() {
  KorvinController* hub = KorvinController::manager.get();
  return hub ? hub->redRocketObjectPool.get() : nullptr;
}

}  // namespace

void ProjectileMoveScript::Describe(engine::ClassBuilder<ProjectileMoveScript>& c) {
  c.Method("DeActivateAfterTime", &ProjectileMoveScript::DeActivateAfterTime);
}

void ProjectileMoveScript::Awake() {
  if (!rigidbody) rigidbody = gameObject().GetComponent<physics::Rigidbody>();
}

void ProjectileMoveScript::OnEnable() {
  if (physics::Rigidbody* body = rigidbody.get()) {
    // PutAway left the body asleep, so a reused projectile is woken before it gets its speed.
    body->WakeUp();
    body->SetVelocity(transform().forward() * kLaunchSpeed);
  }
  // At 150 m/s the default 1.5 s gives a range of about 225 m.
  Invoke("DeActivateAfterTime", deActivationTime);
  if (weaponType == WeaponType::Rocket) {
    if (KorvinController* hub = KorvinController::manager.get()) {
      hub->InitRedRocketMuzzlePrefab(transform().position(), Quaternion::identity());
    }
  }
  if (isEnemyBullet && accuracy != 100) offset = engine::Random::Range(-0.2f, 0.2f);
}

void ProjectileMoveScript::DeActivateAfterTime() { PutAway(); }

// Off, back under the pool when it is a rocket, and asleep.
void ProjectileMoveScript::PutAway() {
  gameObject().SetActive(false);
  if (weaponType == WeaponType::Rocket) {
    if (engine::Transform* pool = RocketPool()) transform().SetParent(pool);
  }
  if (physics::Rigidbody* body = rigidbody.get()) body->Sleep();
}

void ProjectileMoveScript::OnCollisionEnter(const physics::Collision& collision) {
  // One impact can report several collisions; the first switches the projectile off and the rest
  // stop here, so it kills once.
  if (!gameObject().activeInHierarchy()) return;
  // A timer left over could cut the next flight short: after a hit at 0.5 s and a relaunch at 1 s,
  // it would end that flight at 1.5 s.
  CancelInvoke("DeActivateAfterTime");
  PutAway();
  // The flight has ended by now even without a contact point; only the hit effect and the kill
  // need one.
  if (collision.contacts.empty()) return;
  const physics::ContactPoint& contact = collision.contacts.front();
  if (weaponType == WeaponType::Rocket) {
    if (KorvinController* hub = KorvinController::manager.get()) {
      hub->InitRedRocketHitPrefab(contact.point, Quaternion::FromToRotation(Vector3::up(), contact.normal));
    }
  }
  // The body's object when the collider belongs to one (a car's root), else the collider's own.
  engine::Transform* hit = collision.transform();
  if (!hit) return;
  engine::GameObject& target = hit->gameObject();
  if (!Killable(target)) return;
  if (auto* health = target.GetComponent<character::Health>()) {
    health->Die(contact.point, Vector3::zero(), &gameObject());
  }
}

void PooledRocketEffect::Describe(engine::ClassBuilder<PooledRocketEffect>& c) {
  c.Method("DeActivate", &PooledRocketEffect::DeActivate);
}

void PooledRocketEffect::OnEnable() {
  // An effect shown again before its time is up starts over and gets its full time.
  CancelInvoke("DeActivate");
  Invoke("DeActivate", ShownFor());
}

void PooledRocketEffect::DeActivate() {
  gameObject().SetActive(false);
  if (weaponType != WeaponType::Rocket) return;
  if (engine::Transform* pool = Pool()) transform().SetParent(pool);
}

engine::Transform* MuzzleFlashDeActivate::Pool() const {
  KorvinController* hub = KorvinController::manager.get();
  return hub ? hub->muzzlePrefabObjectPool.get() : nullptr;
}

engine::Transform* HitVFXDeActivate::Pool() const {
  KorvinController* hub = KorvinController::manager.get();
  return hub ? hub->hitPrefabObjectPool.get() : nullptr;
}
