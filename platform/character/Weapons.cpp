/*
 * Fires the held gun or throws a punch, and keeps the gun's reload and tracer timers.
 * Use::UpdateAbility runs down a cooldown and then calls UseOnce, which picks Fire or Punch by
 * what HeldWeapon finds; both pass what they hit to Strike, which deals the damage and fills in
 * the result. Use writes the weapon's rounds and timers directly, and Weapon::Update counts the
 * timers down, refilling the magazine and hiding the tracer.
 */
#include "platform/character/Weapons.h"

#include <algorithm>
#include <vector>

#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace character {

using engine::Vector3;

// ---- Weapon -------------------------------------------------------------------------------

void Weapon::Awake() {
  // A magazine of zero or less counts as one round, here and at each refill.
  rounds_ = std::max(magazine, 1);
  if (engine::LineRenderer* line = tracer.get()) line->SetEnabled(false);
}

void Weapon::Update() {
  const float dt = engine().time().deltaTime;
  if (reloadLeft_ > 0) {
    reloadLeft_ -= dt;
    // The rounds come back only when the timer runs out; until then reloading() holds and Fire
    // refuses.
    if (reloadLeft_ <= 0) {
      reloadLeft_ = 0;
      rounds_ = std::max(magazine, 1);
    }
  }
  if (tracerLeft_ > 0) {
    tracerLeft_ -= dt;
    if (tracerLeft_ <= 0) {
      if (engine::LineRenderer* line = tracer.get()) line->SetEnabled(false);
    }
  }
}

// ---- Use ----------------------------------------------------------------------------------

Use::Use() {
  startType = StartType::ButtonDown;
  stopType = StopType::ButtonUp;
  inputName = "Fire1";
  abilityIndexParameter = 4;
}

// Takes the first slot, in order, whose item is equipped and carries a Weapon. An item that is
// named by the set but not equipped is passed over, so the character may punch meanwhile.
Weapon* Use::HeldWeapon() const {
  const ItemSetManager* manager = gameObject().GetComponent<ItemSetManager>();
  const ItemSet* set = manager ? manager->GetItemSet(manager->activeItemSetIndex()) : nullptr;
  if (!set) return nullptr;
  for (const std::string& name : set->slots) {
    Item* item = manager->FindItem(name);
    if (!item || !item->equipped()) continue;
    if (Weapon* weapon = item->gameObject().GetComponent<Weapon>()) return weapon;
  }
  return nullptr;
}

Vector3 Use::AimOrigin() const { return transform().position() + Vector3::up() * aimHeight; }

Vector3 Use::AimDirection() const {
  const CharacterLocomotion* body = locomotion();
  const engine::Transform* look = body ? body->lookSource.get() : nullptr;
  if (look) {
    // Level with the ground, as a third-person camera looks a little down on the character.
    const Vector3 flat = engine::Flat(look->forward()).normalized();
    // Looking straight up or down leaves nothing after flattening, so the character's own forward
    // is used instead.
    if (flat != Vector3::zero()) return flat;
  }
  return engine::Flat(transform().forward()).normalized();
}

// Climbs from the collider through its parents, so anything attached beneath the character, such
// as a held item, counts as its own.
bool Use::IsOwn(const physics::Collider& collider) const {
  for (const engine::Transform* at = &collider.transform(); at; at = at->parent()) {
    if (at == &transform()) return true;
  }
  return false;
}

void Use::Strike(engine::GameObject& target, float amount, const Vector3& point, const Vector3& force,
                 engine::GameObject& attacker, UseResult& result) {
  // Health is sought up the parents, so a hit on a child collider reaches its owner. A wall or a
  // dead body still sets hit and point but leaves target empty.
  Health* health = target.GetComponentInParent<Health>();
  result.hit = true;
  result.point = point;
  if (!health || !health->alive()) return;
  result.target = health->gameObject();
  health->Damage(amount, point, force, &attacker);
}

bool Use::Fire(Weapon& weapon, UseResult& result) {
  if (weapon.reloading() || weapon.rounds_ <= 0) return false;
  --weapon.rounds_;
  ++weapon.shotsFired_;
  const Vector3 direction = AimDirection();
  const Vector3 origin = AimOrigin();
  const float range = std::max(weapon.range, 0.f);
  // Without a hit the tracer runs to the full range.
  Vector3 end = origin + direction * range;
  // The nearest thing along the shot that is not the shooter himself.
  for (const physics::RaycastHit& hit : physics::Physics::RaycastAll(engine::Ray{origin, direction}, range, hitLayers,
                                                                      physics::QueryTriggerInteraction::Ignore)) {
    const physics::Collider* collider = hit.collider.get();
    if (!collider || IsOwn(*collider)) continue;
    // Stops at the first foreign collider, so this relies on the hits coming nearest first.
    end = hit.point;
    Strike(collider->gameObject(), weapon.damage, hit.point, direction * weapon.force, gameObject(), result);
    break;
  }
  if (engine::ParticleSystem* flash = weapon.muzzleFlash.get()) flash->Play();
  if (engine::LineRenderer* line = weapon.tracer.get()) {
    const engine::Transform* from = weapon.muzzle ? weapon.muzzle.get() : &weapon.transform();
    line->useWorldSpace = true;
    line->SetPositions({from->position(), end});
    line->SetEnabled(true);
    weapon.tracerLeft_ = weapon.tracerTime;
  }
  if (engine::AudioSource* sound = weapon.audioSource.get()) {
    if (!weapon.shootClip.empty()) sound->PlayOneShot(weapon.shootClip);
    if (result.target && !weapon.hitClip.empty()) sound->PlayOneShot(weapon.hitClip);
  }
  if (weapon.rounds_ <= 0) {
    // The last round starts the reload by itself. The floor matters because Update refills only
    // from a timer above zero: a reload time of 0 would otherwise leave the gun empty.
    weapon.reloadLeft_ = std::max(weapon.reloadTime, 0.01f);
    if (engine::AudioSource* sound = weapon.audioSource.get(); sound && !weapon.reloadClip.empty()) {
      sound->PlayOneShot(weapon.reloadClip);
    }
  }
  return true;
}

bool Use::Punch(UseResult& result) {
  const Vector3 direction = AimDirection();
  // With the default sizes the sphere sits 1.1 ahead and 1.4 - 0.3 = 1.1 above the character's
  // position.
  const Vector3 centre = AimOrigin() + direction * punchReach - Vector3::up() * 0.3f;
  engine::GameObject* best = nullptr;
  Vector3 bestPoint;
  float bestDistance = engine::mathf::Infinity;
  for (physics::Collider* collider : physics::Physics::OverlapSphere(centre, punchRadius, hitLayers,
                                                                     physics::QueryTriggerInteraction::Ignore)) {
    if (!collider || IsOwn(*collider)) continue;
    const Health* health = collider->gameObject().GetComponentInParent<Health>();
    if (!health || !health->alive()) continue;
    // Measured to the collider's transform position, not to its surface.
    const float distance = Vector3::Distance(collider->transform().position(), centre);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &collider->gameObject();
      bestPoint = collider->transform().position();
    }
  }
  if (engine::AudioSource* sound = punchAudioSource.get(); sound && best && !punchClip.empty()) {
    sound->PlayOneShot(punchClip);
  }
  // A punch at thin air still counts as used, so it costs the cooldown and replaces the last
  // result.
  if (!best) return true;
  Strike(*best, punchDamage, bestPoint, direction, gameObject(), result);
  return true;
}

bool Use::UseOnce(UseResult* out) {
  UseResult result;
  Weapon* weapon = HeldWeapon();
  const bool used = weapon ? Fire(*weapon, result) : Punch(result);
  // A refused shot leaves the last result alone, though the caller's copy is overwritten with an
  // empty one.
  if (used) last_ = result;
  if (out) *out = result;
  return used;
}

void Use::Reload() {
  Weapon* weapon = HeldWeapon();
  if (!weapon || weapon->reloading() || weapon->rounds_ >= std::max(weapon->magazine, 1)) return;
  weapon->reloadLeft_ = std::max(weapon->reloadTime, 0.01f);
  if (engine::AudioSource* sound = weapon->audioSource.get(); sound && !weapon->reloadClip.empty()) {
    sound->PlayOneShot(weapon->reloadClip);
  }
}

void Use::AbilityStarted() {
  Super::AbilityStarted();
  // The wait after the last shot also ran while the button was up, on the character's clock.
  if (releasedAt_ >= 0) {
    const CharacterLocomotion* body = locomotion();
    const double away = engine().time().time - releasedAt_;
    // If 0.3 seconds of cooldown were left at release and the button was up for 0.2 at time scale
    // 1, 0.1 remains and the press does not fire at once.
    cooldown_ -= static_cast<float>(away) * (body ? body->timeScale : 1.f);
    // Cleared so that the same time away is not subtracted twice.
    releasedAt_ = -1;
  }
  // The first shot goes the moment the button is pressed, unless the last one was too recent.
  if (cooldown_ <= 0) UpdateAbility(0);
}

void Use::AbilityStopped(bool force) {
  Super::AbilityStopped(force);
  releasedAt_ = engine().time().time;
}

void Use::UpdateAbility(float deltaTime) {
  cooldown_ -= deltaTime;
  if (cooldown_ > 0) return;
  Weapon* weapon = HeldWeapon();
  const float rate = weapon ? weapon->fireRate : punchRate;
  // At 4 shots a second the next wait is 0.25 seconds; a rate of zero or less waits one second. A
  // refused shot sets no cooldown, so a held button tries again on each update and fires once the
  // reload is over.
  if (UseOnce()) cooldown_ = rate > 0 ? 1.f / rate : 1.f;
}

}  // namespace character
