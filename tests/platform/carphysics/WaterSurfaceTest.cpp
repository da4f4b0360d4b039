#include "platform/carphysics/WaterSurface.h"

#include <gtest/gtest.h>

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

  void MakeBoat(bool floating) {
    const int layer = floating ? WaterSurface::kFloatingLayer : 0;
    for (engine::Transform* part : body->gameObject().GetComponentsInChildren<engine::Transform>(true)) {
      part->gameObject().SetLayer(layer);
    }
    body->transform().SetPosition({0, 3, 200});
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
