#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactHandler.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

// Writes down every contact call its object hears.
class ContactLog final : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(ContactLog, engine::Component)

  struct Call {
    std::string kind;   // "TriggerEnter", "CollisionStay", ...
    std::string other;  // the other collider's object
    physics::Collision collision;
  };

  void OnTriggerEnter(physics::Collider& other) override { Trigger("TriggerEnter", other); }
  void OnTriggerStay(physics::Collider& other) override { Trigger("TriggerStay", other); }
  void OnTriggerExit(physics::Collider& other) override { Trigger("TriggerExit", other); }
  void OnCollisionEnter(const physics::Collision& c) override { Collide("CollisionEnter", c); }
  void OnCollisionStay(const physics::Collision& c) override { Collide("CollisionStay", c); }
  void OnCollisionExit(const physics::Collision& c) override { Collide("CollisionExit", c); }

  int Count(std::string_view kind) const {
    int count = 0;
    for (const Call& call : calls) count += call.kind == kind ? 1 : 0;
    return count;
  }
  int Count(std::string_view kind, std::string_view other) const {
    int count = 0;
    for (const Call& call : calls) count += (call.kind == kind && call.other == other) ? 1 : 0;
    return count;
  }
  const Call* First(std::string_view kind) const {
    for (const Call& call : calls) {
      if (call.kind == kind) return &call;
    }
    return nullptr;
  }
  // The kinds in order, stays left out: the story of enters and exits.
  std::vector<std::string> Story() const {
    std::vector<std::string> story;
    for (const Call& call : calls) {
      if (call.kind.find("Stay") == std::string::npos) story.push_back(call.kind + ":" + call.other);
    }
    return story;
  }

  std::vector<Call> calls;
  // Runs after the call is written down; tests use it to act inside a handler.
  std::function<void(const Call&)> then;

 private:
  void Trigger(const char* kind, physics::Collider& other) {
    calls.push_back({kind, other.gameObject().name(), {}});
    if (then) then(calls.back());
  }
  void Collide(const char* kind, const physics::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    calls.push_back({kind, other ? other->name() : std::string("(gone)"), collision});
    if (then) then(calls.back());
  }
};

// An engine with an empty scene loaded, stepping exactly one fixed step of 0.02 s per frame.
class PhysicsFixture : public EngineFixture {
 protected:
  static constexpr float kStep = 0.02f;

  PhysicsFixture() : scene(LoadScene([](engine::Scene&) {})) {}

  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame(kStep);
  }

  // Builds objects in one construction scope, so their components join the world with the
  // values the builder gave them, as scene content does.
  void Build(const std::function<void()>& build) {
    engine->BeginConstruction();
    build();
    engine->EndConstruction();
  }

  engine::GameObject& Object(const std::string& name, const engine::Vector3& position,
                             engine::Transform* parent = nullptr) {
    engine::GameObject& object = scene.CreateObject(name, parent);
    object.transform().SetPosition(position);
    return object;
  }

  // A static box; the default is a wide floor whose top is at y = 0.
  engine::GameObject& StaticBox(const std::string& name = "Ground",
                                const engine::Vector3& position = {0, -0.5f, 0},
                                const engine::Vector3& size = {100, 1, 100}) {
    engine::GameObject* made = nullptr;
    Build([&] {
      made = &Object(name, position);
      made->AddComponent<physics::BoxCollider>().SetSize(size);
    });
    return *made;
  }

  // A dynamic box body with its collider on the same object.
  physics::Rigidbody& BoxBody(const std::string& name, const engine::Vector3& position,
                              const engine::Vector3& size = {1, 1, 1}, float mass = 1) {
    physics::Rigidbody* body = nullptr;
    Build([&] {
      engine::GameObject& object = Object(name, position);
      object.AddComponent<physics::BoxCollider>().SetSize(size);
      body = &object.AddComponent<physics::Rigidbody>();
      body->SetMass(mass);
    });
    return *body;
  }

  physics::PhysicsSystem& physicsSystem() { return physics::PhysicsSystem::Of(*engine); }

  engine::Scene& scene;
};

}  // namespace testsupport
