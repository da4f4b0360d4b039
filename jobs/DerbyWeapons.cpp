/*
 * Moves rockets between the arena's pool and the scene, and throws a destroyed car's parts about.
 * Fire takes a pooled rocket or makes one, and enabling it gives it speed and starts its timer;
 * the timer or a collision then ends in PutAway, which returns it to the pool for the next shot.
 * Hit effects go back to their own pool in the same way. The pools are reached through
 * DerbyManager, and since objects are reused, the set-up for each use sits in OnEnable.
 */
#include "jobs/DerbyWeapons.h"

#include <string>

#include "core/hub/MAudioManager.h"
#include "jobs/DerbyArena.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"

bool DerbyProjectileMoveScript::otpdie = false;

// ---- DerbyFireRocket ------------------------------------------------------------------------

void DerbyFireRocket::Describe(engine::ClassBuilder<DerbyFireRocket>& c) {
  c.Method("Fire", &DerbyFireRocket::Fire);
  c.Method("AddRocket", &DerbyFireRocket::AddRocket);
}

void DerbyFireRocket::OnEnable() {
  if (engine::GameObject* second = leftFireButton.get()) second->SetActive(true);
  ShowCount();
}

void DerbyFireRocket::ShowCount() {
  const std::string count = std::to_string(rocketCount);
  if (engine::Text* right = rightCountText.get()) right->SetText(count);
  if (engine::Text* left = leftCountText.get()) left->SetText(count);
}

void DerbyFireRocket::Fire() {
  if (rocketCount <= 0) return;
  rocketCount -= 1;
  ShowCount();
  DerbyManager* arena = DerbyManager::manager.get();
  const engine::Transform* from = firePoint.get();
  if (arena && from) {
    engine::Transform* pool = arena->redRocketObjectPool.get();
    if (pool && pool->childCount() > 0) {
      engine::Transform* rocket = pool->GetChild(0);
      // Taken out of the pool so that the next shot's GetChild(0) finds another rocket.
      rocket->SetParent(nullptr);
      // Placed before it is activated, because the projectile's OnEnable reads its forward
      // direction to set the velocity.
      rocket->SetPositionAndRotation(from->position(), from->rotation());
      rocket->gameObject().SetActive(true);
      tempRocket = rocket;
    } else if (!arena->rocketPrefabe.empty()) {
      if (engine::GameObject* made = engine().Instantiate(arena->rocketPrefabe.name, from->position(), from->rotation())) {
        made->SetActive(true);
        tempRocket = made->transform();
      }
    }
  }
  if (engine::AudioSource* sound = shootingAudioSource.get()) sound->Play();
  // The last rocket hides the launcher too. When it is enabled again, OnEnable brings back the
  // second button and refreshes both counts.
  if (rocketCount <= 0) {
    if (engine::GameObject* second = leftFireButton.get()) second->SetActive(false);
    gameObject().SetActive(false);
  }
}

void DerbyFireRocket::AddRocket(int count) {
  rocketCount += count;
  ShowCount();
}

// ---- DerbyProjectileMoveScript --------------------------------------------------------------

void DerbyProjectileMoveScript::Describe(engine::ClassBuilder<DerbyProjectileMoveScript>& c) {
  c.Method("DeActivateAfterTime", &DerbyProjectileMoveScript::DeActivateAfterTime);
}

void DerbyProjectileMoveScript::Awake() {
  if (!rigidbody) rigidbody = gameObject().GetComponent<physics::Rigidbody>();
}

void DerbyProjectileMoveScript::OnEnable() {
  otpdie = false;
  if (physics::Rigidbody* body = rigidbody.get()) {
    body->WakeUp();
    // With the defaults, 60 m/s over 1.5 seconds carries a projectile about 90 m if nothing slows
    // or stops it.
    body->SetVelocity(transform().forward() * speed);
  }
  Invoke("DeActivateAfterTime", deActivationTime);
  if (isEnemyBullet && accuracy != 100) offset = {engine::Random::Range(-0.2f, 0.2f), 0, 0};
}

void DerbyProjectileMoveScript::PutAway() {
  // Hidden before it joins the pool, so a pooled rocket is inactive and the next SetActive(true)
  // runs OnEnable afresh.
  gameObject().SetActive(false);
  if (weaponType == Type::Rocket) {
    if (DerbyManager* arena = DerbyManager::manager.get()) {
      if (engine::Transform* pool = arena->redRocketObjectPool.get()) transform().SetParent(pool);
    }
  }
  if (physics::Rigidbody* body = rigidbody.get()) body->Sleep();
}

void DerbyProjectileMoveScript::DeActivateAfterTime() { PutAway(); }

void DerbyProjectileMoveScript::OnCollisionEnter(const physics::Collision& collision) {
  // A contact reported after the projectile was put away is dropped, so one flight gives at most
  // one effect and one hit.
  if (!gameObject().activeInHierarchy()) return;
  // A timer left pending could cut the next flight short: after a hit at 0.2 seconds and a new
  // shot at 1.0, it would still go off at 1.5.
  CancelInvoke("DeActivateAfterTime");
  PutAway();
  if (weaponType != Type::Rocket) return;
  DerbyManager* arena = DerbyManager::manager.get();
  if (arena && collision.contactCount() > 0) {
    const physics::ContactPoint contact = collision.GetContact(0);
    // The effect's up axis is turned onto the surface normal: no turn on flat ground, a quarter
    // turn on an upright wall.
    arena->InitRedRocketHitPrefab(contact.point, engine::Quaternion::FromToRotation(engine::Vector3::up(), contact.normal));
  }
  const engine::Transform* hit = collision.transform();
  if (!hit) return;
  const engine::GameObject& struck = hit->gameObject();
  if (!struck.CompareTag("TrafficCar") && !struck.CompareTag("Player")) return;
  // The player's own car carries no AI car: his rocket shows its effect and does it no harm.
  if (auto* car = struck.GetComponent<AI_DerbyCar>()) car->TakeDamage(damage);
}

// ---- DerbyHitVFXDeActivate ------------------------------------------------------------------

void DerbyHitVFXDeActivate::Describe(engine::ClassBuilder<DerbyHitVFXDeActivate>& c) {
  c.Method("DeActivate", &DerbyHitVFXDeActivate::DeActivate);
}

void DerbyHitVFXDeActivate::OnEnable() { Invoke("DeActivate", 1); }

void DerbyHitVFXDeActivate::DeActivate() {
  gameObject().SetActive(false);
  // Effects of the other type are just hidden and keep their parent.
  if (weaponType != Type::Rocket) return;
  if (DerbyManager* arena = DerbyManager::manager.get()) {
    if (engine::Transform* pool = arena->hitPrefabObjectPool.get()) transform().SetParent(pool);
  }
}

// ---- DerbyDestructiveCar --------------------------------------------------------------------

void DerbyDestructiveCar::Awake() {
  // Records where the parts stand before OnEnable pushes them. The shorter list sets the limit: 5
  // parts with 4 layout entries copy pairs 0 to 3.
  for (std::size_t i = 0; i < objects.size() && i < realPosition.size(); ++i) {
    engine::Transform* part = objects[i].get();
    engine::Transform* layout = realPosition[i].get();
    if (part && layout) layout->SetPositionAndRotation(part->position(), part->rotation());
  }
}

void DerbyDestructiveCar::OnEnable() {
  // The factor is at least 2, so a basicForce of 2000 gives a lift of 4000 or more.
  force = basicForce * static_cast<float>(engine::Random::Range(2, 10));
  transform().SetParent(nullptr);
  const engine::Vector3 at = transform().position();
  if (!rigids.empty()) {
    if (physics::Rigidbody* body = rigids[0].get()) {
      // The lift acts up to 20 units off the body's position on x and z, so it tips the body over
      // as well as raising it.
      const engine::Vector3 shifted = body->transform().position() + engine::Vector3{static_cast<float>(engine::Random::Range(-20, 20)), 0,
                                                           static_cast<float>(engine::Random::Range(-20, 20))};
      body->AddForceAtPosition(engine::Vector3::up() * force, shifted);
    }
  }
  // Starts at 1 because entry 0 is the body, which was lifted above.
  for (std::size_t i = 1; i < objects.size() && i < rigids.size(); ++i) {
    physics::Rigidbody* part = rigids[i].get();
    if (!part) continue;
    const float push = engine::Random::Range(tyreforce, tyreforce * 2);
    // Each part is pushed along its own forward axis, with 300 to 600 at the default tyreforce.
    // The force acts at the wreck's origin, so a part lying away from it can also spin.
    part->AddForceAtPosition(part->transform().forward() * push, at);
  }
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayCarExplosionClip();
}
