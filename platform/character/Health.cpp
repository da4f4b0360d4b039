/*
 * Runs the life and death of an object on clamped, named values. Damage drains the shield, then
 * the health, and health at its minimum leads to Die, whose event a Respawner can answer by
 * scheduling a respawn. That resets the health, places the object and shows it again. Health finds
 * its attributes by name at each use instead of keeping pointers to them. Its dead flag shuts out
 * damage, healing and a second death until ResetMe clears it.
 */
#include "platform/character/Health.h"

#include <algorithm>
#include <bit>

#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace character {

using engine::Vector3;

// ---- Attribute ----------------------------------------------------------------------------

Attribute::Attribute(std::string name, float minValue, float maxValue, float value)
    : minValue(minValue), maxValue(std::max(minValue, maxValue)), name_(std::move(name)) {
  // The parameters hide the members, so this-> is needed to reach the corrected maximum;
  // std::clamp is undefined when the upper limit lies below the lower. Limits of 10 and 5 become
  // 10 and 10, and the value 10.
  value_ = std::clamp(value, this->minValue, this->maxValue);
  startValue = value_;
}

void Attribute::SetValue(float value) {
  // Both timers restart before the equality check, so setting the same value again still puts off
  // the automatic updates.
  sinceChange_ = 0;
  sinceUpdate_ = 0;
  // The limits are public and may have changed since construction, so the maximum is guarded
  // again.
  const float clamped = std::clamp(value, minValue, std::max(minValue, maxValue));
  if (clamped == value_) return;
  value_ = clamped;
  onValueChanged.Raise(value_);
}

void Attribute::ResetValue() {
  autoUpdateCancelled_ = false;
  SetValue(startValue);
}

// With a delay and an interval of 1 and ticks of 0.5, the first step after a change comes on the
// third tick: the second completes the delay and already counts towards the interval. After that a
// step comes every second tick.
void Attribute::Tick(float deltaTime) {
  if (autoUpdateAmount == 0 || autoUpdateCancelled_ || autoUpdateInterval <= 0) return;
  // The sign picks the limit that ends the updates: a negative amount drains down to minValue. At
  // the limit the timers stand still.
  const bool full = autoUpdateAmount > 0 ? value_ >= maxValue : value_ <= minValue;
  if (full) return;
  sinceChange_ += deltaTime;
  if (sinceChange_ < autoUpdateStartDelay) return;
  sinceUpdate_ += deltaTime;
  if (sinceUpdate_ < autoUpdateInterval) return;
  // SetValue clears both timers. Without putting this one back, every automatic step would have to
  // wait out the start delay again.
  const float waited = sinceChange_;
  SetValue(value_ + autoUpdateAmount);
  sinceChange_ = waited;  // an automatic step is no change by hand
}

// ---- AttributeManager ---------------------------------------------------------------------

AttributeManager::AttributeManager() { AddAttribute("Health", 0, 100, 100); }

Attribute& AttributeManager::AddAttribute(std::string name, float minValue, float maxValue, float value) {
  // An attribute of the same name is destroyed first, so pointers to it from GetAttribute dangle
  // and handlers on its event are gone.
  RemoveAttribute(name);
  attributes_.push_back(std::make_unique<Attribute>(std::move(name), minValue, maxValue, value));
  return *attributes_.back();
}

Attribute* AttributeManager::GetAttribute(std::string_view name) const {
  // This is how an empty shieldAttributeName comes to mean no shield.
  if (name.empty()) return nullptr;
  for (const auto& attribute : attributes_) {
    if (attribute->name() == name) return attribute.get();
  }
  return nullptr;
}

void AttributeManager::RemoveAttribute(std::string_view name) {
  std::erase_if(attributes_, [&](const std::unique_ptr<Attribute>& attribute) { return attribute->name() == name; });
}

void AttributeManager::CancelAutoUpdates() {
  for (const auto& attribute : attributes_) attribute->CancelAutoUpdate();
}

void AttributeManager::Update() {
  const float dt = engine().time().deltaTime;
  for (const auto& attribute : attributes_) attribute->Tick(dt);
}

// ---- Health -------------------------------------------------------------------------------

void Health::Describe(engine::ClassBuilder<Health>& c) {
  c.Method("Damage", &Health::DamageBy);
  c.Method("Heal", &Health::HealBy);
  c.Method("ResetMe", &Health::ResetMe);
  c.Method("ImmediateDeath", &Health::ImmediateDeath);
  // Die schedules this and ResetMe cancels it by the same string, so all three places must change
  // together.
  c.Method("DeactivateAfterDeath", &Health::DeactivateAfterDeath);
}

void Health::Awake() {
  if (!attributeManager) attributeManager = gameObject().GetComponent<AttributeManager>();
  // Taken here as well as in Die, so that a reset before any death has a layer to put back.
  aliveLayer_ = gameObject().layer();
}

Attribute* Health::HealthAttribute() const {
  const AttributeManager* attributes = attributeManager.get();
  return attributes ? attributes->GetAttribute(healthAttributeName) : nullptr;
}

Attribute* Health::ShieldAttribute() const {
  const AttributeManager* attributes = attributeManager.get();
  return attributes ? attributes->GetAttribute(shieldAttributeName) : nullptr;
}

float Health::HealthValue() const {
  const Attribute* health = HealthAttribute();
  return health ? health->value() : 0;
}

float Health::ShieldValue() const {
  const Attribute* shield = ShieldAttribute();
  return shield ? shield->value() : 0;
}

void Health::Damage(float amount) { Damage(amount, transform().position(), Vector3::zero(), nullptr); }

void Health::Damage(float amount, const Vector3& position, const Vector3& force, engine::GameObject* attacker) {
  // Written as !(amount > 0) so that NaN is turned away too; amount <= 0 would let it through.
  if (dead_ || invincible || !(amount > 0)) return;
  // Handlers of the events below may destroy the attacker; the handle then gives null where the
  // raw pointer would dangle.
  engine::Handle<engine::GameObject> by(attacker);
  float rest = amount;
  if (Attribute* shield = ShieldAttribute()) {
    // The shield gives only what it holds above its minimum. With a shield of 30 above 0 and a
    // damage of 50, it takes 30 and the health loses the other 20.
    const float taken = std::min(rest, shield->value() - shield->minValue);
    if (taken > 0) {
      shield->SetValue(shield->value() - taken);
      rest -= taken;
    }
  }
  Attribute* health = HealthAttribute();
  if (health && rest > 0) health->SetValue(health->value() - rest);
  // Reports the full amount, including what the shield took. The health is read again afterwards,
  // so a handler that heals here can still prevent the death.
  onDamage.Raise(amount, position, force, by.get());
  if (health && health->value() <= health->minValue) Die(position, force, by.get());
}

bool Health::Heal(float amount) {
  Attribute* health = HealthAttribute();
  if (dead_ || !health || !(amount > 0) || health->value() >= health->maxValue) return false;
  health->SetValue(health->value() + amount);
  // Carries the amount asked for, not the amount gained: a heal of 20 at 95 of 100 gives 100 and
  // raises 20.
  onHeal.Raise(amount);
  return true;
}

void Health::Die(const Vector3& position, const Vector3& force, engine::GameObject* attacker) {
  if (dead_) return;
  // Set before any event is raised, so a handler that calls Damage or Die again finds the object
  // dead and death runs once.
  dead_ = true;
  engine::Handle<engine::GameObject> by(attacker);
  // ImmediateDeath can come with health left; this brings the value in line with the flag.
  if (Attribute* health = HealthAttribute()) health->SetValue(health->minValue);

  engine::Engine& game = engine();
  for (const engine::TemplateRef& spawned : spawnedObjectsOnDeath) {
    if (!spawned.empty()) game.Instantiate(spawned.name, position, transform().rotation());
  }
  for (const auto& destroyed : destroyedObjectsOnDeath) {
    if (engine::GameObject* object = destroyed.get()) game.Destroy(*object);
  }
  onDeath.Raise(position, force, by.get());
  if (!IsAlive()) return;  // a death handler destroyed it
  if (deathLayer != 0) {
    aliveLayer_ = gameObject().layer();
    // The lowest set bit is the layer number: mask 12, binary 1100, gives layer 2. An empty mask
    // has no such bit, hence the check for 0.
    gameObject().SetLayer(std::countr_zero(deathLayer));
  }
  if (engine::AudioSource* sound = deathAudioSource.get(); sound && !deathClip.empty()) sound->PlayOneShot(deathClip);
  if (deactivateOnDeath) Invoke("DeactivateAfterDeath", deactivateOnDeathDelay);
  // Otherwise a health that wins back points would climb again on a dead object. ResetValue lifts
  // the stop on the attribute it resets.
  if (AttributeManager* attributes = attributeManager.get()) attributes->CancelAutoUpdates();
  if (playerCharacter) AskForDeathDialog();
}

void Health::AskForDeathDialog() {
  for (engine::GameObject* object : engine().AllObjects()) {
    if (!object->IsAlive() || !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      // Matched by class name, so this layer needs no header of the dialog's. The first active and
      // enabled one is called and the search ends.
      if (component->GetClass().name() == "DeadDialogAlternate" && component->isActiveAndEnabled()) {
        component->CallMethod("ActiveDeadDialog");
        return;
      }
    }
  }
}

void Health::ImmediateDeath() { Die(transform().position(), Vector3::zero(), nullptr); }

void Health::ResetMe() {
  // Brought back before its death's deactivation came due: it stays in the game.
  CancelInvoke("DeactivateAfterDeath");
  if (Attribute* health = HealthAttribute()) health->ResetValue();
  if (Attribute* shield = ShieldAttribute()) shield->ResetValue();
  if (deathLayer != 0) gameObject().SetLayer(aliveLayer_);
  // Cleared last: damage dealt by a change handler during the refill above still meets a dead
  // object and is ignored.
  dead_ = false;
}

void Health::DeactivateAfterDeath() {
  if (DestroyOnDead) {
    engine().Destroy(gameObject());
  } else {
    gameObject().SetActive(false);
  }
}

// ---- CharacterHealth ----------------------------------------------------------------------

void CharacterHealth::Die(const Vector3& position, const Vector3& force, engine::GameObject* attacker) {
  // The base has the same check, but the dialog is asked for before it runs; without this one,
  // each further call on the dead would ask again.
  if (!alive()) return;
  AskForDeathDialog();
  Super::Die(position, force, attacker);
  if (!IsAlive()) return;
  if (CharacterLocomotion* body = gameObject().GetComponent<CharacterLocomotion>()) {
    body->ResetInput();
    body->SetEnabled(false);
  }
}

void CharacterHealth::ResetMe() {
  Super::ResetMe();
  if (CharacterLocomotion* body = gameObject().GetComponent<CharacterLocomotion>()) body->SetEnabled(true);
}

// ---- Respawner ----------------------------------------------------------------------------

void Respawner::Describe(engine::ClassBuilder<Respawner>& c) {
  // Respawn is overloaded, so the cast is needed to pick the one without parameters.
  c.Method("Respawn", static_cast<void (Respawner::*)()>(&Respawner::Respawn));
}

void Respawner::Awake() {
  startPosition_ = transform().position();
  startRotation_ = transform().rotation();
  health_ = gameObject().GetComponent<Health>();
  // The flag is read only here; switching it on later does not subscribe the respawner.
  if (Health* health = health_.get(); health && scheduleRespawnOnDeath) health->onDeath.Add(this, &Respawner::OnDeath);
}

void Respawner::OnDestroy() {
  if (Health* health = health_.get()) health->onDeath.Remove(this, &Respawner::OnDeath);
}

void Respawner::OnDeath(Vector3, Vector3, engine::GameObject*) {
  Invoke("Respawn", engine::Random::Range(minRespawnTime, maxRespawnTime));
}

void Respawner::Respawn() {
  switch (positioningMode) {
    case Positioning::None:
      // Keeps the pose but still goes through Place, for the reset, the activation and the event.
      Place(transform().position(), transform().rotation());
      break;
    case Positioning::StartLocation:
      Place(startPosition_, startRotation_);
      break;
    case Positioning::SpawnPoint:
      if (const engine::Transform* point = spawnPoint.get()) {
        Place(point->position(), point->rotation());
      } else {
        // A spawn point that is unset or destroyed falls back to the start pose.
        Place(startPosition_, startRotation_);
      }
      break;
  }
}

void Respawner::Respawn(const Vector3& position, const engine::Quaternion& rotation) { Place(position, rotation); }

void Respawner::Place(const Vector3& position, const engine::Quaternion& rotation) {
  // Refilled first, so whatever hears of the respawn finds the object well again.
  if (Health* health = health_.get()) health->ResetMe();
  if (CharacterLocomotion* body = gameObject().GetComponent<CharacterLocomotion>()) {
    // Going through the locomotion, with its default arguments, also snaps the animator and stops
    // all abilities.
    body->SetPositionAndRotation(position, rotation);
  } else {
    transform().SetPositionAndRotation(position, rotation);
  }
  // The object may have been deactivated after its death. It is shown only once it has been
  // placed, so it does not reappear where it died.
  gameObject().SetActive(true);
  onRespawn.Raise();
}

}  // namespace character
