#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"
#include "platform/physics/ContactHandler.h"

namespace physics {
class Rigidbody;
}

// The derby's rocket launcher on the player's car, its rockets with their pooled hit effects,
// and the wreck a destroyed derby car leaves.

// The player's launcher: fed by rocket pickups, hidden with its second fire button when empty.
class DerbyFireRocket : public engine::Component {
  KORVIN_COMPONENT(DerbyFireRocket, engine::Component)
  static void Describe(engine::ClassBuilder<DerbyFireRocket>& c);

  engine::Handle<engine::Transform> firePoint;  // where rockets leave
  engine::Handle<engine::AudioSource> shootingAudioSource;
  std::int32_t rocketCount = 3;
  engine::Handle<engine::Text> rightCountText;
  engine::Handle<engine::Text> leftCountText;
  engine::Handle<engine::GameObject> leftFireButton;  // the second fire button
  engine::Handle<engine::Transform> tempRocket;       // the rocket last taken from the holder

  void OnEnable() override;

  // Bound to both fire buttons. An empty launcher fires nothing, so two presses in one frame
  // never take the count below 0.
  void Fire();
  void AddRocket(int count);

 private:
  void ShowCount();
};

// A rocket (or bullet) in flight: it flies straight from where it was fired, goes back to the
// pool after a while or on a hit, and a rocket's hit shows an effect and hurts the AI car hit.
class DerbyProjectileMoveScript : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(DerbyProjectileMoveScript, engine::Component)
  static void Describe(engine::ClassBuilder<DerbyProjectileMoveScript>& c);

  enum class Type : std::int32_t { Rocket = 0, MachineGun = 1 };

  static bool otpdie;  // cleared whenever a projectile is enabled

  Type weaponType = Type::Rocket;
  float speed = 60;  // m/s
  engine::Handle<physics::Rigidbody> rigidbody;
  float deActivationTime = 1.5f;
  float damage = 100;
  bool isEnemyBullet = false;
  float accuracy = 80;
  engine::Vector3 offset;

  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter(const physics::Collision& collision) override;
  void DeActivateAfterTime();

 private:
  void PutAway();
};

// A hit effect: hidden a second after it shows, a rocket's put back in the manager's pool.
class DerbyHitVFXDeActivate : public engine::Component {
  KORVIN_COMPONENT(DerbyHitVFXDeActivate, engine::Component)
  static void Describe(engine::ClassBuilder<DerbyHitVFXDeActivate>& c);

  enum class Type : std::int32_t { Rocket = 0, MachineGun = 1 };
  Type weaponType = Type::Rocket;

  void OnEnable() override;
  void DeActivate();
};

// The wreck of a derby car: its parts are blown apart when it shows. It stays where it fell.
class DerbyDestructiveCar : public engine::Component {
  KORVIN_COMPONENT(DerbyDestructiveCar, engine::Component)

  std::vector<engine::Handle<engine::Transform>> objects;       // the parts
  std::vector<engine::Handle<physics::Rigidbody>> rigids;       // 0 the body, then the parts
  std::vector<engine::Handle<engine::Transform>> realPosition;  // the assembled layout
  float basicForce = 2000;
  float force = 300;
  float tyreforce = 300;

  void Awake() override;
  void OnEnable() override;
};
