/*
 * Puts a car with four sprung wheels on a flat floor and checks how it rests, drives, steers,
 * brakes, sleeps and reacts to ignored ground and bad settings. The fixture's constructor builds
 * the car and lets it settle, so each test starts from a car at rest. Tests then set torques and
 * angles, through Drive or directly on a wheel, advance the world with Steps and read the outcome
 * from the wheels' ground hits and the car's body. Wheel settings stay in force until they are set
 * again.
 */
#include "platform/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using physics::Rigidbody;
using physics::WheelCollider;
using physics::WheelHit;

// A 1200 kg car on four wheels, on a wide floor.
class WheelColliderTest : public testsupport::PhysicsFixture {
 protected:
  WheelColliderTest() {
    // A thickness of 1 around y = -0.5 puts the top of the floor at 0, which the height checks
    // rely on.
    StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
    Build([&] {
      GameObject& root = Object("Car", {0, 0.5f, 0});
      car = &root.AddComponent<Rigidbody>();
      car->SetMass(1200);
      auto& chassis = root.AddComponent<physics::BoxCollider>();
      chassis.SetSize({1.8f, 0.5f, 4});
      // The underside of the chassis is 0.35 - 0.25 = 0.1 above the car's origin, so a car lying
      // on its chassis has its origin below 0.
      chassis.SetCenter({0, 0.35f, 0});
      // Front pair first, left before right: front(), rear() and Drive pick wheels by these
      // positions in the array.
      const std::array<Vector3, 4> corners{Vector3{-0.8f, 0.2f, 1.4f}, Vector3{0.8f, 0.2f, 1.4f},
                                           Vector3{-0.8f, 0.2f, -1.4f}, Vector3{0.8f, 0.2f, -1.4f}};
      const char* names[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
      for (std::size_t i = 0; i < 4; ++i) {
        // Object takes a world position even with a parent, so the car's own height is added to
        // the corner.
        GameObject& wheel = Object(names[i], Vector3{0, 0.5f, 0} + corners[i], &root.transform());
        wheels[i] = &wheel.AddComponent<WheelCollider>();
      }
    });
    Steps(50);  // settle on the springs
  }

  WheelCollider& front(int side) { return *wheels[static_cast<std::size_t>(side)]; }
  WheelCollider& rear(int side) { return *wheels[static_cast<std::size_t>(2 + side)]; }
  float forwardSpeed() { return Vector3::Dot(car->velocity(), car->transform().forward()); }
  // The motor drives the rear wheels, the brake acts on all four and the front ones steer. All
  // three are set on each call, so Drive(0, 4000, 0) also releases the motor and straightens the
  // wheels.
  void Drive(float motor, float brake, float steer) {
    for (WheelCollider* wheel : wheels) {
      wheel->SetMotorTorque(wheel == wheels[2] || wheel == wheels[3] ? motor : 0);
      wheel->SetBrakeTorque(brake);
    }
    front(0).SetSteerAngle(steer);
    front(1).SetSteerAngle(steer);
  }

  Rigidbody* car = nullptr;
  std::array<WheelCollider*, 4> wheels{};
};

TEST_F(WheelColliderTest, TheCarRestsLevelOnItsSprings) {
  for (WheelCollider* wheel : wheels) {
    SCOPED_TRACE(wheel->gameObject().name());
    EXPECT_TRUE(wheel->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(hit));
    EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);
    EXPECT_TRUE(engine::Approximately(hit.normal, Vector3::up(), 1e-4f));
    // 1200 * 9.81 / 4 = 2943 N; the 150 N of play allows for small movement left on the springs.
    EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 150.f);  // each carries a quarter
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    Vector3 position;
    Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    EXPECT_NEAR(position.y, wheel->radius(), 0.01f);  // the wheel's centre one radius above the ground
  }
  EXPECT_LT(car->velocity().magnitude(), 0.05f);
  EXPECT_TRUE(engine::Approximately(car->transform().rotation(), Quaternion::identity(), 0.5f));
  EXPECT_GT(car->transform().position().y, 0.1f);  // on the wheels, the chassis off the ground
}

TEST_F(WheelColliderTest, MotorTorqueAcceleratesSteerTurnsAndTheBrakeStops) {
  Drive(600, 0, 0);
  Steps(50);
  EXPECT_GT(forwardSpeed(), 1.f);
  WheelHit hit;
  ASSERT_TRUE(rear(0).GetGroundHit(hit));
  EXPECT_GT(hit.forwardSlip, 0.f);  // the driven tyre turns faster than the ground under it
  EXPECT_GT(rear(0).rpm(), 0.f);
  // The front wheels are not driven, so they should roll without slip: speed over radius gives
  // radians a second, and 60 / (2 pi) turns that into turns a minute. A radius of 0.5 m at 2 m/s,
  // for instance, would be about 38.
  EXPECT_NEAR(front(0).rpm(), forwardSpeed() / front(0).radius() * 60 / (2 * engine::mathf::Pi), 5.f);
  Steps(100);
  const float cruising = forwardSpeed();
  EXPECT_GT(cruising, 4.f);
  EXPECT_NEAR(car->transform().position().x, 0.f, 0.05f);  // straight ahead

  Drive(300, 0, 20);
  Steps(50);
  ASSERT_TRUE(front(0).GetGroundHit(hit));
  EXPECT_NE(hit.sidewaysSlip, 0.f);
  Steps(50);
  const float heading = car->transform().eulerAngles().y;
  EXPECT_GT(heading, 20.f);  // turned towards the right
  // If a slight left turn reads as 340 degrees rather than -20, it passes the check above; this
  // bound catches it.
  EXPECT_LT(heading, 180.f);
  EXPECT_GT(car->transform().position().x, 1.f);
  Vector3 position;
  Quaternion rotation;
  front(0).GetWorldPose(position, rotation);
  // Rolling adds a turn about the axle to the 20 degrees of steering. The two axes are at right
  // angles, so the combined angle can only be 20 or more, wherever the wheel is in its roll.
  EXPECT_GE(Quaternion::Angle(car->transform().rotation(), rotation), 19.9f);  // steered and rolling

  Drive(0, 4000, 0);
  Steps(150);
  EXPECT_LT(car->velocity().magnitude(), 0.05f);
  // Exactly zero, not merely slow: the brake has to lock the wheels.
  for (WheelCollider* wheel : wheels) EXPECT_EQ(wheel->rpm(), 0.f);
  const Vector3 stopped = car->transform().position();
  Steps(50);
  EXPECT_TRUE(engine::Approximately(car->transform().position(), stopped, 0.01f));  // held where it stopped
}

TEST_F(WheelColliderTest, AParkedCarSleepsAndMotorTorqueWakesIt) {
  Steps(200);
  EXPECT_TRUE(car->IsSleeping());
  // Nothing else touches the car here, so setting the torque must itself wake the body.
  rear(0).SetMotorTorque(500);
  rear(1).SetMotorTorque(500);
  Steps(20);
  EXPECT_FALSE(car->IsSleeping());
  EXPECT_GT(forwardSpeed(), 0.2f);
}

TEST_F(WheelColliderTest, AWheelRollsThroughWhatItIgnores) {
  GameObject* ground = engine->Find("Ground");
  // Ignores one pair only, this wheel and the floor, which is why the other front wheel must still
  // find the ground.
  physics::Physics::IgnoreCollision(front(0), *ground->GetComponent<physics::BoxCollider>());
  Steps(1);
  EXPECT_FALSE(front(0).isGrounded());
  EXPECT_TRUE(front(1).isGrounded());

  ground->SetLayer(8);
  // Only the wheels change layer. The chassis stays where it was and still collides with the
  // floor, so it catches the car once the wheels no longer carry it.
  for (WheelCollider* wheel : wheels) wheel->gameObject().SetLayer(9);
  physics::Physics::IgnoreLayerCollision(8, 9);
  Steps(1);
  for (WheelCollider* wheel : wheels) EXPECT_FALSE(wheel->isGrounded());
  Steps(50);
  EXPECT_LT(car->transform().position().y, 0.f);  // down on its chassis
}

TEST_F(WheelColliderTest, BadSettingsAreRefusedAndAWheelWithoutABodyDoesNothing) {
  WheelCollider& wheel = front(0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  {
    engine::LogCapture log;
    wheel.SetRadius(0);
    wheel.SetRadius(nan);
    wheel.SetMass(-1);
    wheel.SetSuspensionDistance(-0.1f);
    wheel.SetBrakeTorque(-5);
    wheel.SetMotorTorque(nan);
    wheel.SetSteerAngle(std::numeric_limits<float>::infinity());
    wheel.SetForwardFriction({0.5f, 1, 0.2f, 1, 1});  // falls before it rises
    // Eight calls, eight warnings: each bad value is reported exactly once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 8u);
  }
  // A refused value leaves the earlier setting alone, so the radius is still usable and the torque
  // still at its initial 0.
  EXPECT_GT(wheel.radius(), 0.f);
  EXPECT_EQ(wheel.motorTorque(), 0.f);
  Steps(10);
  EXPECT_TRUE(wheel.isGrounded());

  WheelCollider* loose = nullptr;
  // No object above this wheel has a Rigidbody, so there is nothing to hold up or push. It stays
  // out of the simulation and finds no ground even this close to the floor.
  Build([&] { loose = &Object("Loose", {10, 0.2f, 0}).AddComponent<WheelCollider>(); });
  loose->SetMotorTorque(100);
  Steps(10);
  EXPECT_FALSE(loose->isGrounded());
  EXPECT_FALSE(loose->isSimulated());
}

}  // namespace
