#pragma once

#include <functional>
#include <string>

#include "platform/character/CapsulePositioner.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/EventBus.h"
#include "platform/character/PlayerInput.h"
#include "platform/engine/Animator.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace testsupport {

// The physics fixture with a floor and characters on it: a capsule of 1.8 m on an 80 kg body,
// with its locomotion, capsule positioner, animator and event bus.
class CharacterFixture : public PhysicsFixture {
 protected:
  struct CharacterOptions {
    bool playerInput = true;
    bool relay = true;  // the framework's animation-event relay
    std::function<void(engine::GameObject&)> extra;  // adds more before the character is created
  };

  CharacterFixture() { StaticBox(); }

  engine::GameObject& MakeCharacter(const std::string& name, const engine::Vector3& position,
                                    const CharacterOptions& options) {
    engine::GameObject* made = nullptr;
    Build([&] {
      made = &Object(name, position);
      auto& body = made->AddComponent<physics::Rigidbody>();
      body.SetMass(80);
      auto& capsule = made->AddComponent<physics::CapsuleCollider>();
      capsule.SetRadius(0.3f);
      capsule.SetHeight(1.8f);
      capsule.SetCenter({0, 0.9f, 0});
      made->AddComponent<engine::Animator>();
      made->AddComponent<character::EventBus>();
      if (options.relay) made->AddComponent<character::AnimationEventRelay>();
      if (options.playerInput) made->AddComponent<character::PlayerInput>();
      made->AddComponent<character::CharacterLocomotion>();
      made->AddComponent<character::CapsulePositioner>();
      if (options.extra) options.extra(*made);
    });
    return *made;
  }
  engine::GameObject& MakeCharacter(const std::string& name = "Hero",
                                    const engine::Vector3& position = engine::Vector3::zero()) {
    return MakeCharacter(name, position, CharacterOptions{});
  }

  static character::CharacterLocomotion& Locomotion(engine::GameObject& character) {
    return *character.GetComponent<character::CharacterLocomotion>();
  }

  // One frame of one physics step with the key held down in it, then let go.
  void Press(const std::string& key) {
    engine->input().SetKey(key, true);
    Steps(1);
    engine->input().SetKey(key, false);
  }
  void Axes(float horizontal, float vertical) {
    engine->input().SetAxis("Horizontal", horizontal);
    engine->input().SetAxis("Vertical", vertical);
  }
  // Frames of one physics step each, for the given seconds.
  void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }
};

}  // namespace testsupport
