#include "platform/carphysics/WaterSurface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/carphysics/CarFixture.h"

namespace {

using carphysics::WaterSurface;
using engine::Vector3;

// A basin of water over nothing: the car of the fixture is put into it and set on the floating
// layer, so it is a boat; a crate beside it is not.
class WaterSurfaceTest : public testsupport::CarFixture {
 protected:
  WaterSurfaceTest() : settled(body->transform().position().y) {
    Build([&] {
      engine::GameObject& object = Object("Harbour", {0, 2, 200});
      water = &object.AddComponent<WaterSurface>();
      water->size = {60, 60};
      water->depth = 4;
    });
    detector = &Object("Splash", {0, 0, 0}, &body->transform());
    Build([&] {
      auto& trigger = detector->AddComponent<physics::SphereCollider>();
      trigger.SetIsTrigger(true);
      trigger.SetRadius(0.6f);
      log = &detector->AddComponent<testsupport::ContactLog>();
    });
  }

  // On the boat's layers, or left a car; put over the water, or over the floor beside it.
  void MakeBoat(bool floating, const Vector3& at = {0, 3, 200}) {
    for (engine::Transform* part : body->gameObject().GetComponentsInChildren<engine::Transform>(true)) {
      const bool wheel = part->gameObject().GetComponent<physics::WheelCollider>() != nullptr;
      part->gameObject().SetLayer(!floating ? 0 : wheel ? WaterSurface::kBoatWheelLayer : WaterSurface::kFloatingLayer);
    }
    body->transform().SetPosition(at);
    body->SetVelocity(Vector3::zero());
  }

  // The car's height settled on the floor, whose top is at 0.
  const float settled;
  WaterSurface* water = nullptr;
  engine::GameObject* detector = nullptr;
  testsupport::ContactLog* log = nullptr;
};

TEST_F(WaterSurfaceTest, ABoatRestsAndDrivesOnTheWaterAndItsSplashFeelsIt) {
  MakeBoat(true);
  Seconds(3);
  EXPECT_NEAR(body->transform().position().y, 2 + settled, 0.1f) << "carried at the water line";
  EXPECT_GT(log->Count("TriggerEnter", "WaterVolume"), 0);
  for (const physics::WheelCollider* wheel : colliders) EXPECT_TRUE(wheel->isGrounded());

  car->StartEngine();
  Throttle(1);
  Seconds(3);
  EXPECT_GT(forwardSpeed(), 5.f) << "its wheels drive on the water";
  EXPECT_NEAR(body->transform().position().y, 2 + settled, 0.1f);
}

TEST_F(WaterSurfaceTest, ABoatOnLandRestsOnItsHullAndItsWheelsFindNoGround) {
  MakeBoat(true, {0, 1, 0});
  Seconds(2);
  for (const physics::WheelCollider* wheel : colliders) EXPECT_FALSE(wheel->isGrounded());
  EXPECT_GT(body->transform().position().y, -0.5f) << "its hull stays on the floor";
  car->StartEngine();
  Throttle(1);
  Seconds(2);
  EXPECT_LT(std::abs(forwardSpeed()), 0.5f) << "aground it drives nowhere";
}

TEST_F(WaterSurfaceTest, EverythingElseFallsThroughTheWater) {
  MakeBoat(false);
  physics::Rigidbody& crate = BoxBody("Crate", {10, 3, 200});
  Seconds(3);
  EXPECT_NEAR(body->transform().position().y, settled, 0.1f) << "down on the floor under the water";
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(log->Count("TriggerEnter", "WaterVolume"), 0);
  EXPECT_TRUE(water->Contains({0, 1, 200}));
  EXPECT_FALSE(water->Contains({0, 2.5f, 200}));
  EXPECT_FALSE(water->Contains({40, 1, 200}));
}

}  // namespace
