/*
 * Checks a camera that follows the fixture's car, by comparing its position with one worked out
 * afresh from the car and the camera's current distance, height and yOffset. SetTarget frames the
 * car at once; from then on stepping the engine moves the camera. Losing the car must leave the
 * camera standing.
 */
#include "platform/carphysics/CarCamera.h"

#include <gtest/gtest.h>

#include "platform/engine/Math.h"
#include "tests/platform/carphysics/CarFixture.h"

namespace {

using carphysics::CarCamera;
using engine::Quaternion;
using engine::Vector3;

class CarCameraTest : public testsupport::CarFixture {
 protected:
  CarCameraTest() {
    Build([&] { camera = &Object("CarCamera", {0, 10, 0}).AddComponent<CarCamera>(); });
  }

  // Where the camera should stand behind the car, facing yaw degrees.
  Vector3 Behind(float yaw) const {
    const Vector3 pivot = car->transform().position();
    // Yaw 0 looks along +z. With distance 8 and height 3 the camera then belongs at (0, 3, -8)
    // from the car, and at yaw 90 at (-8, 3, 0).
    return pivot + Quaternion::Euler(0, yaw, 0) * Vector3::back() * camera->distance + Vector3::up() * camera->height;
  }
  Vector3 LookPoint() const { return car->transform().position() + Vector3::up() * camera->yOffset; }

  CarCamera* camera = nullptr;
};

TEST_F(CarCameraTest, ItStandsBehindAndAboveTheCarLookingAtItsOffsetAndSwingsRoundAfterIt) {
  camera->defaultDistance = 8;
  camera->defaultHeight = 3;
  camera->defaultYOffset = 1;
  camera->SetTarget(car);
  EXPECT_EQ(camera->target(), car);
  EXPECT_EQ(camera->distance, 8.f);  // a new car is framed from the defaults
  EXPECT_EQ(camera->height, 3.f);
  EXPECT_EQ(camera->yOffset, 1.f);
  EXPECT_TRUE(engine::Approximately(camera->transform().position(), Behind(0), 1e-3f));
  EXPECT_TRUE(engine::Approximately(camera->transform().forward(), (LookPoint() - Behind(0)).normalized(), 1e-3f));

  car->StartEngine();
  Throttle(1);
  Seconds(3);
  // At more than 8 m/s a lag of one 0.02 s step would already leave the camera 0.16 m behind, well
  // outside this tolerance.
  EXPECT_TRUE(engine::Approximately(camera->transform().position(), Behind(0), 0.05f));  // kept up with the car

  Throttle(0);
  // Stopped first, so that the car turns on the spot and the camera has just the new heading to
  // follow.
  body->SetVelocity(Vector3::zero());
  car->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  Steps(1);
  const Vector3 swinging = camera->transform().position();
  EXPECT_FALSE(engine::Approximately(swinging, Behind(90), 0.5f));  // not at once
  Seconds(4);
  EXPECT_NEAR(car->transform().eulerAngles().y, 90.f, 1.f);
  EXPECT_TRUE(engine::Approximately(camera->transform().position(), Behind(90), 0.1f));
}

TEST_F(CarCameraTest, WithoutAutoFocusANewCarKeepsTheCurrentFramingAndALostCarLeavesTheCameraWhereItIs) {
  camera->autoFocus = false;
  camera->distance = 4;
  camera->height = 1.5f;
  camera->SetTarget(car);
  EXPECT_EQ(camera->distance, 4.f);
  EXPECT_EQ(camera->height, 1.5f);
  EXPECT_TRUE(engine::Approximately(camera->transform().position(), Behind(0), 1e-3f));

  const Vector3 standing = camera->transform().position();
  engine->Destroy(car->gameObject());
  Steps(2);
  EXPECT_EQ(camera->target(), nullptr);
  EXPECT_EQ(camera->transform().position(), standing);

  // The car is already gone here, so removing the target must also work when there is none left.
  camera->RemoveTarget();
  EXPECT_EQ(camera->target(), nullptr);
}

}  // namespace
