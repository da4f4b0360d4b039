#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Events.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsTypes.h"

namespace character {

// A value kept between a minimum and a maximum (health, shield, stamina, ...). It may win back
// an amount every interval once it has been left alone for a while.
class Attribute {
 public:
  Attribute(std::string name, float minValue, float maxValue, float value);

  const std::string& name() const { return name_; }
  float minValue = 0;
  float maxValue = 100;
  // What a reset gives back; the value it was made with.
  float startValue = 100;
  float autoUpdateAmount = 0;  // added every interval; 0 means none
  float autoUpdateInterval = 1;
  float autoUpdateStartDelay = 1;  // seconds after the last change by hand

  float value() const { return value_; }
  // Clamped to the limits; the change event is raised when the value changed.
  void SetValue(float value);
  void ResetValue();
  // Stops the automatic updates until the next reset.
  void CancelAutoUpdate() { autoUpdateCancelled_ = true; }
  bool autoUpdateCancelled() const { return autoUpdateCancelled_; }

  // Raised with the new value.
  engine::StaticEvent<float> onValueChanged;

 private:
  friend class AttributeManager;
  void Tick(float deltaTime);

  std::string name_;
  float value_;
  bool autoUpdateCancelled_ = false;
  float sinceChange_ = 0;
  float sinceUpdate_ = 0;
};

// The attributes of an object, by name. It starts with "Health", 0 to 100, at 100.
class AttributeManager : public engine::Component {
  KORVIN_COMPONENT(AttributeManager, engine::Component)

  AttributeManager();

  Attribute& AddAttribute(std::string name, float minValue, float maxValue, float value);
  Attribute* GetAttribute(std::string_view name) const;
  void RemoveAttribute(std::string_view name);
  const std::vector<std::unique_ptr<Attribute>>& attributes() const { return attributes_; }
  void CancelAutoUpdates();

  void Update() override;

 private:
  std::vector<std::unique_ptr<Attribute>> attributes_;
};

// The health trait: takes damage (a shield first, when it has one), heals, dies and is reset.
// Death spawns and destroys what it is told to, raises the death event, moves the object to the
// death layer, plays the death sound and deactivates the object after a delay when told to.
class Health : public engine::Component {
  KORVIN_COMPONENT(Health, engine::Component)
  static void Describe(engine::ClassBuilder<Health>& c);

  bool invincible = false;
  std::string healthAttributeName = "Health";
  std::string shieldAttributeName;  // none when empty
  // The layer a dead object goes to: the lowest layer in the mask; none when empty.
  physics::LayerMask deathLayer = 0;
  std::vector<engine::TemplateRef> spawnedObjectsOnDeath;
  std::vector<engine::Handle<engine::GameObject>> destroyedObjectsOnDeath;
  engine::Handle<engine::AudioSource> deathAudioSource;
  std::string deathClip;
  bool deactivateOnDeath = false;
  float deactivateOnDeathDelay = 0;
  engine::Handle<AttributeManager> attributeManager;  // the one on this object when empty
  // Set on the player's trait: his death asks the scene's death dialog to open.
  engine::Handle<engine::Transform> playerCharacter;
  // The object is destroyed, not deactivated, after death when deactivateOnDeath is set.
  bool DestroyOnDead = false;

  // amount, position, force, attacker (may be null)
  engine::StaticEvent<float, engine::Vector3, engine::Vector3, engine::GameObject*> onDamage;
  // position, force, attacker (may be null)
  engine::StaticEvent<engine::Vector3, engine::Vector3, engine::GameObject*> onDeath;
  engine::StaticEvent<float> onHeal;

  void Awake() override;

  float HealthValue() const;
  float ShieldValue() const;
  bool alive() const { return !dead_; }

  void Damage(float amount);
  virtual void Damage(float amount, const engine::Vector3& position, const engine::Vector3& force,
                      engine::GameObject* attacker);
  // Adds to the health, up to its maximum; false when dead or nothing was added.
  bool Heal(float amount);
  // Dies at once, whatever the health; nothing happens to the dead.
  virtual void Die(const engine::Vector3& position, const engine::Vector3& force, engine::GameObject* attacker);
  // Dies where the object stands, with no force and no attacker.
  void ImmediateDeath();
  // The health and the shield back at their start values, alive again, and back on the layer it
  // had before it died.
  virtual void ResetMe();
  // After death, when deactivateOnDeath is set.
  virtual void DeactivateAfterDeath();
  void AssignePlayer(engine::Transform* player) { playerCharacter = player; }

 protected:
  // Calls "ActiveDeadDialog" on the scene's death-dialog opener ("DeadDialogAlternate"), which
  // the game places above this layer; nothing when the scene has none.
  void AskForDeathDialog();

  Attribute* HealthAttribute() const;
  Attribute* ShieldAttribute() const;

 private:
  void DamageBy(float amount) { Damage(amount); }
  void HealBy(float amount) { Heal(amount); }

  bool dead_ = false;
  int aliveLayer_ = 0;
};

// The health trait of a character: a dead character stops walking, and walks again when reset.
class CharacterHealth : public Health {
  KORVIN_COMPONENT(CharacterHealth, Health)

  void Die(const engine::Vector3& position, const engine::Vector3& force, engine::GameObject* attacker) override;
  void ResetMe() override;
};

// Brings a dead object back: health reset first, then placed at its start pose or a spawn point,
// shown again and the respawn event raised. It can schedule that itself when its object dies.
class Respawner : public engine::Component {
  KORVIN_COMPONENT(Respawner, engine::Component)
  static void Describe(engine::ClassBuilder<Respawner>& c);

  enum class Positioning { None, StartLocation, SpawnPoint };

  Positioning positioningMode = Positioning::StartLocation;
  engine::Handle<engine::Transform> spawnPoint;
  bool scheduleRespawnOnDeath = false;
  float minRespawnTime = 3;
  float maxRespawnTime = 3;

  engine::StaticEvent<> onRespawn;

  void Awake() override;
  void OnDestroy() override;

  void Respawn();
  void Respawn(const engine::Vector3& position, const engine::Quaternion& rotation);

 private:
  void OnDeath(engine::Vector3 position, engine::Vector3 force, engine::GameObject* attacker);
  void Place(const engine::Vector3& position, const engine::Quaternion& rotation);

  engine::Handle<Health> health_;
  engine::Vector3 startPosition_;
  engine::Quaternion startRotation_ = engine::Quaternion::identity();
};

}  // namespace character
