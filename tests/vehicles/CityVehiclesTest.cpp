/*
 * Checks the vehicles as the assembled city scene hands them out: the parked test car with its
 * parts, the hub's vehicle pools, and the camera that follows the driven car. The fixture supplies
 * the scene, the hub and handles to the car, and the first two tests only read that state. The
 * last one drives: it takes the wheel, points the hub's camera at the car, feeds the input axes
 * and lets simulated seconds pass before measuring positions.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/hub/MPooler.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/carphysics/Skidmarks.h"
#include "platform/character/Ability.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/WheelCollider.h"
#include "tests/vehicles/VehicleCityFixture.h"
#include "vehicles/CarCameraConfig.h"

namespace {

using engine::Vector3;

class CityVehiclesTest : public testsupport::VehicleCityFixture {};

TEST_F(CityVehiclesTest, TheTestCarStandsParkedOnItsWheelsBesideTheYardWithEverythingADriveNeeds) {
  // Stops the test here if a handle is empty, because the lines below dereference both.
  ASSERT_TRUE(car && body);
  EXPECT_FALSE(car->enabled());  // nobody drives it yet
  EXPECT_FALSE(car->engineRunning());
  // A small limit instead of exact zero, so that the physics may leave a trace of motion in a car
  // resting on its wheels.
  EXPECT_LT(body->velocity().magnitude(), 0.05f);
  EXPECT_LT(Vector3::Distance(testCar->transform().position(), hub.player->position()), 12.f);
  ASSERT_EQ(car->wheels().size(), 4u);
  for (const auto& wheel : car->wheels()) {
    // Puts the wheel's name into a failure message; the four rounds would otherwise read alike.
    SCOPED_TRACE(wheel->gameObject().name());
    EXPECT_TRUE(wheel->wheelCollider()->isGrounded());
    EXPECT_TRUE(wheel->wheelModel);
  }

  engine::Transform& root = testCar->transform();
  ASSERT_NE(root.Find("DriverLocation"), nullptr);
  engine::Transform* starts = root.Find("StartLocations");
  ASSERT_NE(starts, nullptr);
  // Has to be an assertion, since GetChild(0) below relies on the children being there.
  ASSERT_EQ(starts->childCount(), 2);
  for (engine::Transform* start : starts->children()) {
    SCOPED_TRACE(start->gameObject().name());
    EXPECT_NE(start->gameObject().GetComponent<character::StartLocation>(), nullptr);
    EXPECT_NEAR(start->position().y, 0.f, 0.02f);  // on the ground beside the car
    // Each faces the car.
    EXPECT_GT(Vector3::Dot(start->forward(), (root.position() - start->position()).normalized()), 0.95f);
  }
  // Child order matters: the drive ability walks to the first start location even when another one
  // is nearer.
  EXPECT_EQ(starts->GetChild(0)->gameObject().name(), "DriverSide");  // the driver's side first
  EXPECT_LT(starts->GetChild(0)->localPosition().x, 0.f);

  auto* pooler = testCar->GetComponent<MPooler>();
  ASSERT_NE(pooler, nullptr);
  EXPECT_EQ(pooler->poolName, MPooler::PoolName::PlayerCarPool);
  EXPECT_NE(testCar->GetComponent<engine::Animator>(), nullptr);
  // The framing component is present but off while the car is parked; the driving test switches it
  // on before the camera gets its target.
  auto* framing = testCar->GetComponent<CarCameraConfig>();
  ASSERT_NE(framing, nullptr);
  EXPECT_FALSE(framing->enabled());
  EXPECT_NE(engine->FindObjectOfType<carphysics::Skidmarks>(), nullptr);
}

TEST_F(CityVehiclesTest, EveryPoolHasItsHolderAndTheCarCameraRidesOnTheCarModesCamera) {
  // Pointers to members let one loop body visit the seven pool handles of the hub, each read as
  // hub.*pool.
  for (engine::Handle<engine::Transform> KorvinController::*pool :
       {&KorvinController::playerCarPool, &KorvinController::heliPool, &KorvinController::boatPool,
        &KorvinController::planePool, &KorvinController::luxuryCarPool, &KorvinController::jetPackCarPool,
        &KorvinController::policeCarPool}) {
    ASSERT_TRUE(hub.*pool);
    // Only the player's cars, the airfield's planes, the helicopters and the boats wait pooled
    // from the start, all of them switched off.
    if (pool != &KorvinController::playerCarPool && pool != &KorvinController::planePool &&
        pool != &KorvinController::heliPool && pool != &KorvinController::boatPool) {
      EXPECT_EQ((hub.*pool)->childCount(), 0);
      continue;
    }
    EXPECT_GT((hub.*pool)->childCount(), 0);
    for (engine::Transform* car : (hub.*pool)->children()) EXPECT_FALSE(car->gameObject().activeSelf());
  }
  ASSERT_TRUE(hub.rccCarCamera);
  ASSERT_TRUE(hub.Camera_Car);
  // Both handles must lead to one object, so that switching that object shows or hides the two
  // camera components together.
  EXPECT_EQ(&hub.rccCarCamera->gameObject(), &hub.Camera_Car->gameObject());
  EXPECT_FALSE(hub.rccCarCamera->gameObject().activeSelf());
}

TEST_F(CityVehiclesTest, TheTestCarDrivesOnTheAxesWithTheCarCameraBehindItAndTheHubSeesItAsThePlayersCar) {
  TakeTheWheel();
  carphysics::CarCamera& camera = *hub.rccCarCamera;
  // The framing is enabled and the camera object active before SetTarget, and the camera's values
  // are read right after it with no frame between.
  testCar->GetComponent<CarCameraConfig>()->SetEnabled(true);
  camera.gameObject().SetActive(true);
  camera.SetTarget(car);
  EXPECT_EQ(camera.distance, 6.5f);  // the car's own framing
  EXPECT_EQ(camera.defaultHeight, 2.2f);

  const Vector3 start = testCar->transform().position();
  engine->input().SetAxis("Vertical", 1);
  Seconds(3);
  // Only travel along world forward counts, so sliding sideways or rolling back would not pass.
  EXPECT_GT(Vector3::Dot(testCar->transform().position() - start, Vector3::forward()), 10.f);
  // The Vertical axis is still at 1, so the car turns under throttle.
  engine->input().SetAxis("Horizontal", 1);
  Seconds(1.5f);
  EXPECT_GT(testCar->transform().position().x, start.x + 1);  // round to the right
  // This vector points from the car to the camera; a negative dot product with the car's forward
  // puts the camera behind it.
  const Vector3 behind = camera.transform().position() - testCar->transform().position();
  EXPECT_LT(Vector3::Dot(behind, testCar->transform().forward()), 0.f);
  EXPECT_NEAR(behind.y, camera.height, 0.5f);

  // In car mode the hub's cut-scene switch hides the car camera and moves the car it follows.
  hub.isPlayerInCar = true;
  engine::GameObject& mark = engine->activeScene()->CreateObject("CutScenePose");
  mark.transform().SetPosition({40, 0.6f, 40});
  // The pose is checked with no frame in between, so the switch has to move the car at once.
  hub.DisableOrEnablePlayer(false, &mark.transform());
  EXPECT_FALSE(camera.gameObject().activeSelf());
  EXPECT_TRUE(engine::Approximately(testCar->transform().position(), Vector3{40, 0.6f, 40}, 1e-4f));
  hub.DisableOrEnablePlayer(true);
  EXPECT_TRUE(camera.gameObject().activeSelf());
}

}  // namespace
