#pragma once

#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/PhysicsTypes.h"

// The third-person character framework: a capsule character moved by its locomotion, with
// abilities that take over from it for a while (driving, equipping, aiming, ...).
namespace character {

class CharacterLocomotion;

// A walk-to target placed in a scene: where a character must stand, and which way it must face,
// before an ability may start (the places beside a vehicle's doors, for one).
class StartLocation : public engine::Component {
  KORVIN_COMPONENT(StartLocation, engine::Component)

  engine::Vector3 offset;  // from the marker, in its own frame
  float yawOffset = 0;     // degrees about the marker's up
  float distance = 0.25f;  // how near, on the ground plane, counts as there
  float angle = 15;        // how far off the facing may be, in degrees

  engine::Vector3 TargetPosition() const;
  engine::Quaternion TargetRotation() const;
  bool IsPositionValid(const engine::Vector3& position) const;
  bool IsRotationValid(const engine::Quaternion& rotation) const;
};

// A number an object carries so that detecting abilities can tell kinds of objects apart.
class ObjectIdentifier : public engine::Component {
  KORVIN_COMPONENT(ObjectIdentifier, engine::Component)

  int ID = 0;
};

// Something a character does for a while instead of, or beside, plain walking. Abilities are
// components on the character's root; the locomotion starts and stops them, in their component
// order as priority. Only one ability that is not concurrent runs at a time.
class Ability : public engine::Component {
  KORVIN_COMPONENT(Ability, engine::Component)
  static void Describe(engine::ClassBuilder<Ability>& c);

  enum class StartType { Manual, Automatic, ButtonDown };
  enum class StopType { Manual, Automatic, ButtonToggle, ButtonUp };

  StartType startType = StartType::Manual;
  StopType stopType = StopType::Manual;
  std::string inputName = "Action";
  bool concurrent = false;
  // The animator's "AbilityIndex" while this is the leading ability; 0 is plain locomotion.
  int abilityIndexParameter = 0;
  // Root motion of the character's animation while this ability runs.
  bool allowRootMotionPosition = false;
  bool allowRootMotionRotation = false;
  bool forceRootMotionPosition = false;
  bool forceRootMotionRotation = false;

  bool IsActive() const { return active_; }
  // Whether the start could go ahead, as the last evaluation of an input-started ability found.
  bool startable() const { return startable_; }
  // The character's locomotion on the same object, or nullptr.
  CharacterLocomotion* locomotion() const;
  engine::GameObject& character() const { return gameObject(); }

  bool StartAbility();
  bool StopAbility(bool force = false);

  // ---- Hooks the locomotion calls --------------------------------------------------------
  virtual bool CanStartAbility() { return true; }
  virtual bool CanStopAbility() { return true; }
  // Asked of every running ability before another one starts.
  virtual bool ShouldBlockAbilityStart(const Ability& /*starting*/) const { return false; }
  // Places the character must walk to first; the first one present is taken.
  virtual std::vector<engine::Handle<StartLocation>> GetMoveTowardsLocations() { return {}; }
  // The input strength of that walk, 0 to 1.
  virtual float MoveTowardsInputMagnitude() const { return 1; }
  virtual void AbilityStarted() {}
  // A non-forced stop request, before CanStopAbility is asked.
  virtual void WillTryStopAbility() {}
  virtual void AbilityStopped(bool /*force*/) {}
  // Every frame while running.
  virtual void UpdateAbility(float /*deltaTime*/) {}
  // In the movement update; true when the ability turned the character itself.
  virtual bool UpdateRotation(float /*deltaTime*/) { return false; }
  // Whether the ability moves the character instead of the player's input.
  virtual bool OverridesMovement() const { return false; }
  // The ability's own motion: a world direction whose length is the input strength.
  engine::Vector3 abilityMotion() const { return abilityMotion_; }
  void SetAbilityMotion(const engine::Vector3& motion) { abilityMotion_ = motion; }
  void ResetAbilityMotion() { abilityMotion_ = engine::Vector3::zero(); }
  // The animator's "AbilityIntData" and "AbilityFloatData" while this is the leading ability.
  virtual int AbilityIntData() const { return 0; }
  virtual float AbilityFloatData() const { return 0; }
  void UpdateAbilityAnimatorParameters();

 private:
  friend class CharacterLocomotion;
  void StartByName() { StartAbility(); }
  void StopByName() { StopAbility(); }

  bool active_ = false;
  bool startable_ = false;
  engine::Vector3 abilityMotion_;
  mutable engine::Handle<CharacterLocomotion> locomotion_;
};

// An ability that needs an object near the character to work on, found by an overlap sphere
// each time the start is evaluated.
class DetectObjectAbility : public Ability {
  KORVIN_COMPONENT(DetectObjectAbility, Ability)

  float detectionRadius = 1.5f;
  engine::Vector3 detectionOffset{0, 1, 0};  // from the character, in its own frame
  physics::LayerMask detectLayers = physics::kAllLayers;
  // The ObjectIdentifier ID the object or one of its parents must carry; -1 takes any object.
  int objectID = -1;

  engine::GameObject* detectedObject() const { return detected_.get(); }
  // Detects: true when an object is held.
  bool CanStartAbility() override;

 protected:
  // Whether a candidate (a collider's object) is one this ability works on.
  virtual bool IsValidObject(engine::GameObject& /*candidate*/) { return true; }
  bool DetectObject();

 private:
  bool PassesIdentifier(const engine::GameObject& candidate) const;
  engine::Handle<engine::GameObject> detected_;
};

// Walks the character to an ability's start location and then starts that ability. The
// locomotion adds one to the character when an ability first needs it. A walk that stops getting
// nearer (a vehicle's body between the character and the far door, a wall) gives up and hands
// the controls back, so that the character is never held walking into an obstacle.
class MoveTowards final : public Ability {
  KORVIN_COMPONENT(MoveTowards, Ability)

  MoveTowards();

  // Starts walking; false when the walk could not begin.
  bool Begin(StartLocation& location, Ability& then);
  StartLocation* target() const { return target_.get(); }
  Ability* pendingAbility() const { return pending_.get(); }

  bool CanStartAbility() override;
  bool OverridesMovement() const override { return true; }
  void UpdateAbility(float deltaTime) override;
  bool UpdateRotation(float deltaTime) override;
  void AbilityStopped(bool force) override;

 private:
  engine::Handle<StartLocation> target_;
  engine::Handle<Ability> pending_;
  float nearest_ = 0;      // the smallest ground distance to the target so far in this walk
  float sinceNearer_ = 0;  // seconds since the walk last got nearer
};

}  // namespace character
