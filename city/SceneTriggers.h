#pragma once

#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"
#include "platform/physics/ContactHandler.h"

// Small triggers placed about the city, each reacting only to its own contacts.

// A gate that lifts for the player on foot, and only for him: his vehicle does not open it.
class Barrier : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(Barrier, engine::Component)
  static void Describe(engine::ClassBuilder<Barrier>& c);

  engine::Handle<engine::Animator> anim;  // the gate's animator

  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;
  // The gate's animation event, once it has settled.
  void DisableAnimator();
};

// Whether an object is the player character himself: the chosen character, as placed in the city.
bool IsPlayerCharacter(const engine::GameObject& object);

// A double door that opens for anything that comes through it, people and cars alike.
class TwoDoorOpenTwoTrigger : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(TwoDoorOpenTwoTrigger, engine::Component)

  engine::Handle<engine::Animator> anim;
  std::string doorOpenClip;
  std::string doorCloseClip;
  engine::Handle<engine::AudioSource> audioSource;

  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;
};

// A guard who salutes while the player stands by him.
class SeluteAnimPlay : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(SeluteAnimPlay, engine::Component)

  engine::Handle<engine::Animator> SeluteAnim;

  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;
};

// A spoken line: the player walking in shows the dialogue, slows time to a tenth and switches
// the triggers of that scene off. Whatever closes the dialogue puts time back.
class diascript : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(diascript, engine::Component)

  static constexpr float kDialogueTimeScale = 0.1f;

  engine::Handle<engine::GameObject> dialouge;  // the dialogue's panel
  std::vector<engine::Handle<engine::GameObject>> trigggers;

  void OnTriggerEnter(physics::Collider& other) override;
};

// Moves a job's dealer to this trigger's place when the player walks in, once.
class dealerMover : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(dealerMover, engine::Component)

  engine::Handle<engine::GameObject> dealer;
  std::vector<engine::Handle<engine::GameObject>> mytriggers;  // shown once the dealer has moved

  void OnTriggerEnter(physics::Collider& other) override;
};

// The finish of an animal run: the runner that reaches it stops dead.
class TargetTrigger : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(TargetTrigger, engine::Component)

  void OnTriggerEnter(physics::Collider& other) override;
};

// Forwards the contacts of objects with one of its tags to the actions wired in the scene.
class GeneralTriggerOrCollision : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(GeneralTriggerOrCollision, engine::Component)

  enum class DetectionMode { Trigger = 0, Collision = 1 };

  DetectionMode detectionMode = DetectionMode::Trigger;
  std::vector<std::string> targetTags;  // none: nothing counts
  engine::UiEvent<> OnEnter;
  engine::UiEvent<> OnStay;
  engine::UiEvent<> OnExit;

  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerStay(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;
  void OnCollisionEnter(const physics::Collision& collision) override;
  void OnCollisionStay(const physics::Collision& collision) override;
  void OnCollisionExit(const physics::Collision& collision) override;

 private:
  bool Counts(const engine::GameObject* other) const;
};
