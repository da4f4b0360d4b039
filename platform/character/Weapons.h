#pragma once

#include <string>

#include "platform/character/Items.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/PhysicsTypes.h"

namespace character {

// A gun: an item whose object also carries this. Each shot is a ray from the character along
// where it aims; whatever health trait the ray meets first takes the damage.
class Weapon : public engine::Component {
  KORVIN_COMPONENT(Weapon, engine::Component)

  float damage = 25;
  float fireRate = 3;  // shots a second while the fire button is held
  float range = 40;    // metres
  int magazine = 12;   // rounds before a reload
  float reloadTime = 1.5f;
  float force = 2;     // push on what it hits, along the shot
  engine::Handle<engine::Transform> muzzle;  // where the shot leaves; the item's own transform when empty
  engine::Handle<engine::ParticleSystem> muzzleFlash;
  // Drawn from the muzzle to where the shot ended, for tracerTime seconds.
  engine::Handle<engine::LineRenderer> tracer;
  float tracerTime = 0.06f;
  engine::Handle<engine::AudioSource> audioSource;
  std::string shootClip;
  std::string reloadClip;
  std::string hitClip;

  int rounds() const { return rounds_; }
  bool reloading() const { return reloadLeft_ > 0; }
  // Shots fired since the weapon was made.
  int shotsFired() const { return shotsFired_; }

  void Awake() override;
  void Update() override;

 private:
  friend class Use;
  int rounds_ = 0;
  float reloadLeft_ = 0;
  float tracerLeft_ = 0;
  int shotsFired_ = 0;
};

// What one shot or punch did.
struct UseResult {
  bool hit = false;
  engine::Vector3 point;
  engine::Handle<engine::GameObject> target;  // the object whose health took the damage
};

// Uses what the character holds while its button ("Fire1") is down: the held gun fires at its
// rate until its magazine is empty and then reloads; with no gun in hand the character punches
// what stands in front of it. Damage goes to the health trait of what is hit, which raises its
// own damage and death events.
class Use : public ItemAbility {
  KORVIN_COMPONENT(Use, ItemAbility)

  Use();

  // Bare hands.
  float punchDamage = 10;
  float punchRate = 1;  // punches a second
  float punchReach = 1.1f;
  float punchRadius = 0.6f;
  engine::Handle<engine::AudioSource> punchAudioSource;
  std::string punchClip;
  // Where shots and punches start, above the character's feet.
  float aimHeight = 1.4f;
  physics::LayerMask hitLayers = physics::kAllLayers;

  // The gun of the held item set, or nullptr for bare hands.
  Weapon* HeldWeapon() const;
  // Where the character aims: along its look source (its camera) when it has one, else ahead.
  engine::Vector3 AimDirection() const;
  engine::Vector3 AimOrigin() const;

  // One shot of the held gun or one punch, now, whatever the rate; false when the gun is empty or
  // reloading. The result says what it hit.
  bool UseOnce(UseResult* result = nullptr);
  // Starts the held gun's reload (nothing when it is full or already reloading).
  void Reload();
  const UseResult& lastResult() const { return last_; }

  void AbilityStarted() override;
  void AbilityStopped(bool force) override;
  void UpdateAbility(float deltaTime) override;

 private:
  bool Fire(Weapon& weapon, UseResult& result);
  bool Punch(UseResult& result);
  bool IsOwn(const physics::Collider& collider) const;
  static void Strike(engine::GameObject& target, float amount, const engine::Vector3& point, const engine::Vector3& force,
                     engine::GameObject& attacker, UseResult& result);

  float cooldown_ = 0;
  double releasedAt_ = -1;  // game time the button was last let go; the cooldown runs on meanwhile
  UseResult last_;
};

}  // namespace character
