/*
 * Builds the car that the car, camera, AI and trailer tests share. The constructor lays the floor,
 * hangs four wheels on a body, adds a controller that records its hooks and lets it all settle
 * before a test starts. Throttle sets the player's input, Seconds lets time run, and the pointers
 * below give tests the parts to look at.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/carphysics/CarController.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace testsupport {

// A car whose game additions write down when they run.
class RecordingCar final : public carphysics::CarController {
  KORVIN_COMPONENT(RecordingCar, carphysics::CarController)

  int engineSteps = 0;
  std::vector<std::string> collisions;

 protected:
  void OnEngineStep() override { ++engineSteps; }
  void OnCarCollision(const physics::Collision& collision) override {
    engine::GameObject* other = collision.gameObject();
    collisions.push_back(other ? other->name() : "(gone)");
  }
};

// A 1200 kg car on a wide floor, steered at the front and driven and handbraked at the rear,
// settled on its springs with the engine off.
class CarFixture : public PhysicsFixture {
 protected:
  CarFixture() {
    StaticBox("Ground", {0, -0.5f, 0}, {2000, 1, 2000});
    Build([&] {
      engine::GameObject& root = Object("Car", {0, 0.5f, 0});
      body = &root.AddComponent<physics::Rigidbody>();
      body->SetMass(1200);
      auto& chassis = root.AddComponent<physics::BoxCollider>();
      chassis.SetSize({1.8f, 0.5f, 4});
      chassis.SetCenter({0, 0.35f, 0});
      // The order matters: tests take 0 and 1 as the front wheels and 2 and 3 as the driven,
      // handbraked rear ones.
      const std::array<engine::Vector3, 4> corners{engine::Vector3{-0.8f, 0.2f, 1.4f}, engine::Vector3{0.8f, 0.2f, 1.4f},
                                                   engine::Vector3{-0.8f, 0.2f, -1.4f},
                                                   engine::Vector3{0.8f, 0.2f, -1.4f}};
      const char* names[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
      for (std::size_t i = 0; i < 4; ++i) {
        // The car's own starting point is added to the corner, which puts the front left wheel at
        // (-0.8, 0.7, 1.4).
        engine::GameObject& object = Object(names[i], engine::Vector3{0, 0.5f, 0} + corners[i], &root.transform());
        colliders[i] = &object.AddComponent<physics::WheelCollider>();
        auto& wheel = object.AddComponent<carphysics::CarWheel>();
        wheel.canSteer = i < 2;
        wheel.canPower = i >= 2;
        wheel.canHandbrake = i >= 2;
        wheels[i] = &wheel;
      }
      car = &root.AddComponent<RecordingCar>();
    });
    Steps(50);
  }

  // Has a sign: negative when the car rolls backwards, and 0 for a slide straight to the side.
  float forwardSpeed() const { return engine::Vector3::Dot(body->velocity(), body->transform().forward()); }
  void Throttle(float vertical, float horizontal = 0) {
    engine->input().SetAxis("Vertical", vertical);
    engine->input().SetAxis("Horizontal", horizontal);
  }
  // Rounds to the nearest whole step, so that a division coming out as 49.9999 still gives 50
  // steps and not 49.
  void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }

  physics::Rigidbody* body = nullptr;
  RecordingCar* car = nullptr;
  std::array<physics::WheelCollider*, 4> colliders{};
  std::array<carphysics::CarWheel*, 4> wheels{};
};

}  // namespace testsupport
