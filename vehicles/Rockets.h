#pragma once

#include <cstdint>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"
#include "platform/physics/Rigidbody.h"

// What a vehicle weapon shoots: a rocket, whose flash and hit go back to the hub's pools, or a
// machine-gun bullet, which pools nothing.
enum class VehicleWeaponType : std::int32_t {
  Rocket = 0,
  MachineGun = 1,
};

// A rocket or bullet of the vehicle weapons. It flies straight at 150 m/s from where it was put,
// kills what it hits when that can die, and goes back to the hub's rocket pool when it hits or
// after its flight time, whether it came from the pool or was made new.
class ProjectileMoveScript : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(ProjectileMoveScript, engine::Component)
  static void Describe(engine::ClassBuilder<ProjectileMoveScript>& c);

  using WeaponType = VehicleWeaponType;

  // How fast every projectile leaves the fire point; the speed field is kept but not read.
  static constexpr float kLaunchSpeed = 150;

  WeaponType weaponType = WeaponType::Rocket;
  engine::Handle<physics::Rigidbody> rigidbody;  // its own body when empty
  float speed = 150;
  // Seconds of flight before it puts itself away.
  float deActivationTime = 1.5f;
  // Not applied: a rocket kills outright.
  float damage = 100;
  // An enemy's bullet below 100 spreads sideways by up to 0.2.
  float accuracy = 80;
  bool isEnemyBullet = false;
  float offset = 0;

  void Awake() override;
  void OnEnable() override;
  // Its flight is over: back to the pool, asleep.
  void DeActivateAfterTime();
  void OnCollisionEnter(const physics::Collision& collision) override;

 private:
  void PutAway();
};

// A rocket's muzzle flash and its hit effect: each switches itself off a while after it is shown,
// and a rocket's goes back under the hub's pool it was taken from.
class PooledRocketEffect : public engine::Component {
  KORVIN_COMPONENT(PooledRocketEffect, engine::Component)
  static void Describe(engine::ClassBuilder<PooledRocketEffect>& c);

  using WeaponType = VehicleWeaponType;
  WeaponType weaponType = WeaponType::Rocket;

  void OnEnable() override;
  void DeActivate();

 protected:
  virtual float ShownFor() const = 0;
  virtual engine::Transform* Pool() const = 0;
};

// 0.2 s, then back under the hub's muzzle pool.
class MuzzleFlashDeActivate : public PooledRocketEffect {
  KORVIN_COMPONENT(MuzzleFlashDeActivate, PooledRocketEffect)

 protected:
  float ShownFor() const override { return 0.2f; }
  engine::Transform* Pool() const override;
};

// 1 s, then back under the hub's hit pool.
class HitVFXDeActivate : public PooledRocketEffect {
  KORVIN_COMPONENT(HitVFXDeActivate, PooledRocketEffect)

 protected:
  float ShownFor() const override { return 1; }
  engine::Transform* Pool() const override;
};
