/*
 * Puts an AI driver in the fixture's car and checks how it steers, slows, stops, rams, backs out
 * and follows a mesh on the way to a target. The constructor hands the car to outside commands and
 * starts its engine, so a test has to place the target and let time run. The driver writes the
 * pedals and the steering on the car, and the tests read these back beside the body's real motion.
 * Mind the units: speed() is in km/h, forwardSpeed() in metres a second.
 */
#include "platform/carphysics/CarAIController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/carphysics/CarFixture.h"
#include "tests/platform/navigation/NavSources.h"

namespace {

using engine::Vector3;

// The fixture's car under an AI driver, its engine running, and a target to drive after.
class CarAIControllerTest : public testsupport::CarFixture {
 protected:
  CarAIControllerTest() {
    Build([&] {
      driver = &car->gameObject().AddComponent<carphysics::CarAIController>();
      driver->useNavMesh = false;  // the wide floor has no mesh; the path test bakes one
      targetObject = &Object("Target", {0, 0, 80});
    });
    driver->target = &targetObject->transform();
    car->externalController = true;
    car->StartEngine();
  }

  float distanceToTarget() const {
    const Vector3 d = targetObject->transform().position() - body->transform().position();
    // Measured flat, because the targets stand at y 0 or 1 and the body rides at its own height;
    // neither is distance still to drive.
    return Vector3{d.x, 0, d.z}.magnitude();
  }

  carphysics::CarAIController* driver = nullptr;
  engine::GameObject* targetObject = nullptr;
};

TEST_F(CarAIControllerTest, DrivesToATargetOffToTheSideAndStandsNearIt) {
  targetObject->transform().SetPosition({40, 0, 60});
  Seconds(20);
  EXPECT_LT(distanceToTarget(), driver->stopDistance + 3);
  EXPECT_LT(car->speed(), 3.f);
  EXPECT_EQ(car->brakeInput, 1.f);
}

TEST_F(CarAIControllerTest, SlowsForASharpTurnAndKeepsTheSpeedLimitWhileItIsOn) {
  driver->limitSpeed = true;
  driver->maxSpeed = 40;
  targetObject->transform().SetPosition({0, 0, 1000});
  float fastest = 0;
  // Ten seconds, read after every step so that a short overshoot counts too. Even at 47 km/h the
  // car covers some 130 m, so the target 1000 m away gives no cause to brake yet.
  for (int i = 0; i < 500; ++i) {
    Steps(1);
    fastest = std::max(fastest, car->speed());
  }
  EXPECT_GT(fastest, 30.f);
  EXPECT_LT(fastest, 47.f);

  // The target now lies square to the right: the driver brakes for the corner.
  targetObject->transform().SetPosition(body->transform().position() + body->transform().right() * 60.f);
  Steps(1);
  EXPECT_GT(car->steerInput, 0.9f);
  EXPECT_GT(car->brakeInput, 0.f);
  EXPECT_EQ(car->gasInput, 0.f);
}

TEST_F(CarAIControllerTest, WithoutATargetTheCarBrakesToAStand) {
  Seconds(3);
  ASSERT_GT(car->speed(), 20.f);
  driver->target = {};
  Seconds(4);
  EXPECT_LT(car->speed(), 1.f);
  EXPECT_EQ(car->gasInput, 0.f);
  EXPECT_EQ(car->brakeInput, 1.f);
}

TEST_F(CarAIControllerTest, AnObstacleAheadStopsTheCarShortOfItButTheTargetItselfIsRammed) {
  // A target in the way is no obstacle.
  Build([&] { targetObject->AddComponent<physics::BoxCollider>().SetSize({2, 2, 2}); });
  targetObject->transform().SetPosition({0, 1, 15});
  Steps(1);
  EXPECT_FALSE(driver->obstacleAhead());
  EXPECT_GT(car->gasInput, 0.f);

  targetObject->transform().SetPosition({0, 1, 80});
  // The wall's near face is at z 39.5, with the target far behind it. The lower bound of 30 rules
  // out a driver that gives up much too early.
  StaticBox("Wall", {0, 1, 40}, {10, 2, 1});
  Seconds(15);
  EXPECT_TRUE(driver->obstacleAhead());
  EXPECT_LT(car->speed(), 3.f);
  EXPECT_LT(body->transform().position().z, 39.f);
  EXPECT_GT(body->transform().position().z, 30.f);
}

TEST_F(CarAIControllerTest, AtSpeedItBrakesInTimeToStandShortOfTheTargetInsteadOfHittingIt) {
  Build([&] {
    targetObject->AddComponent<physics::BoxCollider>().SetSize({2, 2, 2});
    targetObject->AddComponent<physics::Rigidbody>().SetMass(1200);
  });
  targetObject->transform().SetPosition({0, 1, 200});
  float fastest = 0;
  for (int i = 0; i < 1500; ++i) {
    Steps(1);
    fastest = std::max(fastest, car->speed());
  }
  EXPECT_GT(fastest, 80.f);
  EXPECT_LT(distanceToTarget(), driver->stopDistance + 3);
  EXPECT_LT(car->speed(), 3.f);
  EXPECT_NEAR(targetObject->transform().position().z, 200, 0.05f);  // never touched
}

TEST_F(CarAIControllerTest, ARammingDriverMeetsItsTargetAtSpeed) {
  driver->rams = true;
  driver->useObstacleCasts = false;
  driver->limitSpeed = true;
  driver->maxSpeed = 60;
  Build([&] {
    targetObject->AddComponent<physics::BoxCollider>().SetSize({2, 2, 2});
    targetObject->AddComponent<physics::Rigidbody>().SetMass(1200);
  });
  targetObject->transform().SetPosition({0, 1, 150});
  float speedAtImpact = 0;
  for (int i = 0; i < 1500 && speedAtImpact == 0; ++i) {
    // Read before the step, since the collision may have slowed the car by the time it returns. At
    // 60 km/h a step of 0.02 s covers 0.33 m, so the first distance found under 3.5 m is still
    // about 3.2 m, just ahead of contact.
    const float kmh = car->speed();
    Steps(1);
    // The car's nose meets the box about 3 m short of its centre.
    if (distanceToTarget() < 3.5f) speedAtImpact = kmh;
  }
  EXPECT_GT(speedAtImpact, 50.f) << "it drives into the target instead of standing short of it";
  Seconds(1);
  EXPECT_GT(targetObject->transform().position().z, 151.f) << "and shoves it";
}

TEST_F(CarAIControllerTest, AStuckCarBacksOutThenDrivesOnAgain) {
  driver->useObstacleCasts = false;
  StaticBox("Wall", {0, 1, 25}, {30, 2, 1});
  bool backedOut = false;
  float slowestBackwards = 0;
  for (int i = 0; i < 600 && !backedOut; ++i) {
    Steps(1);
    if (driver->backingOut()) {
      slowestBackwards = std::min(slowestBackwards, forwardSpeed());
      if (forwardSpeed() < -2.f) backedOut = true;
    }
  }
  EXPECT_TRUE(backedOut);
  EXPECT_TRUE(car->reversing());
  // The wait starts when the car already rolls back at 2 m/s, so backing out began earlier and
  // must be over by its end; the half second on top leaves time to change to forward.
  Seconds(driver->reverseSeconds + 0.5f);
  EXPECT_FALSE(driver->backingOut());
  EXPECT_FALSE(car->reversing());
  EXPECT_GT(car->gasInput, 0.f);
}

TEST_F(CarAIControllerTest, FollowsTheNavigationMeshAroundAWallToATargetBehindIt) {
  // A wall across the way leaves a gap at the east end; the target waits behind it.
  Build([&] {
    testsupport::NavSource(scene, "Field", engine::Shape::Plane, {0, 0, 30}, {20, 1, 20}, navigation::kWalkableArea);
    testsupport::NavSource(scene, "WallShape", engine::Shape::Box, {-20, 1, 30}, {100, 2, 2},
                           navigation::kNotWalkableArea);
  });
  // The shape above keeps the mesh out of the wall and this collider stops the car. Both need the
  // same place and size, or the path would not fit the real wall.
  StaticBox("Wall", {-20, 1, 30}, {100, 2, 2});
  driver->useNavMesh = true;
  targetObject->transform().SetPosition({0, 0, 60});
  float eastmost = 0;
  float nearestToWallEnd = 1e9f;
  for (int i = 0; i < 2000 && distanceToTarget() > driver->stopDistance + 3; ++i) {
    Steps(1);
    const Vector3 at = body->transform().position();
    eastmost = std::max(eastmost, at.x);
    // The wall runs from x -70 to 30 and from z 29 to 31. Beside it, at.x - 30 tells how far the
    // body's origin is past the end: 2.4 at x 32.4. More than 1.5 leaves room for half of the 1.8
    // m wide chassis.
    if (at.z > 28 && at.z < 32) nearestToWallEnd = std::min(nearestToWallEnd, at.x - 30);
  }
  // It swings wide of the wall's end instead of scraping the mesh's corner beside it.
  EXPECT_GT(nearestToWallEnd, 1.5f);
  EXPECT_GT(driver->path().corners.size(), 0u);
  EXPECT_LT(distanceToTarget(), driver->stopDistance + 3);
  EXPECT_GT(eastmost, 30.f);  // went round by the gap
}

}  // namespace
