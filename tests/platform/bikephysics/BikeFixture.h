/*
 * Builds the scene that the bike tests ride in and gives them helpers to steer, wait and get on.
 * The constructor registers the rider template, lays the floor, puts the bike together switched
 * off and lets it settle, so a test can still change settings before GetOn enables it.
 */
#pragma once

#include <string>

#include "platform/bikephysics/BikeControl.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace testsupport {

// A 220 kg motorbike on a wide floor, steered at the front and driven at the rear, held upright,
// settled on its springs with the engine off. Its rider is made from "TestRiderDriverN".
class BikeFixture : public PhysicsFixture {
 protected:
  BikeFixture() {
    engine->RegisterTemplate("TestRiderDriverN", [](engine::GameObject& root) {
      root.AddComponent<engine::Animator>();
      root.AddComponent<bikephysics::BikeRiderAnimation>().SetEnabled(false);
    });
    StaticBox("Ground", {0, -0.5f, 0}, {4000, 1, 4000});
    Build([&] {
      engine::GameObject& root = Object("Bike", {0, 0.4f, 0});
      body = &root.AddComponent<physics::Rigidbody>();
      body->SetMass(220);
      auto& frame = root.AddComponent<physics::BoxCollider>();
      frame.SetSize({0.4f, 0.5f, 1.6f});
      frame.SetCenter({0, 0.5f, 0});
      const char* names[2] = {"FrontWheel", "RearWheel"};
      // Index 0 is the front wheel at z 0.7, which steers; index 1 is the rear wheel at -0.7,
      // which drives. The colliders array keeps the same order.
      for (int i = 0; i < 2; ++i) {
        engine::GameObject& object = Object(names[i], {0, 0.4f + 0.1f, i == 0 ? 0.7f : -0.7f}, &root.transform());
        colliders[i] = &object.AddComponent<physics::WheelCollider>();
        auto& wheel = object.AddComponent<carphysics::CarWheel>();
        wheel.canSteer = i == 0;
        wheel.canPower = i == 1;
      }
      seat = &Object("Seat", {0, 1.1f, -0.1f}, &root.transform()).transform();
      bar = &Object("RightGrip", {0.35f, 1.3f, 0.5f}, &root.transform()).transform();
      bike = &root.AddComponent<bikephysics::BikeControl>();
      bike->SetEnabled(false);
      bike->engineTorque = 90;
      bike->gearRatios = {2.6f, 1.8f, 1.35f, 1.1f, 0.9f};
      bike->maxSpeed = 180;
      bike->riderTemplate = "TestRiderDriverN";
      // This and the grip below use the transforms made just above, so those must exist first.
      bike->enterLocation = *seat;
      bike->rightHandIKPoint = *bar;
      bike->uprightHold = true;
      bike->engineClip.clear();
    });
    Steps(50);
  }

  // Sets all three inputs on each call: Ride(1) also centres the steering and lets go of the
  // boost.
  void Ride(float vertical, float horizontal = 0, bool boost = false) {
    engine->input().SetAxis("Vertical", vertical);
    engine->input().SetAxis("Horizontal", horizontal);
    engine->input().SetKey("Boost", boost);
  }
  // Adding 0.5 rounds to the nearest step: a quotient of 94.99 gives 95, where the cast alone
  // would give 94.
  void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }
  void GetOn() {
    bike->SetEnabled(true);
    bike->StartEngine();
  }

  // Filled in by the constructor. The fixture only points at these objects and never deletes them.
  physics::Rigidbody* body = nullptr;
  bikephysics::BikeControl* bike = nullptr;
  physics::WheelCollider* colliders[2]{};
  engine::Transform* seat = nullptr;
  engine::Transform* bar = nullptr;
};

}  // namespace testsupport
