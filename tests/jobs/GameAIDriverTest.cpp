#include "core/hub/Layers.h"
#include "jobs/GameAIDriver.h"

#include <gtest/gtest.h>

#include "platform/carphysics/CarController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/CarKit.h"
#include "tests/support/CityFixture.h"

namespace {

using engine::Vector3;

// A car under the game's AI driver in the bare city: it follows the player and, from five
// seconds after it first ran, keeps to the traffic's layer while near him and to the far layer
// otherwise, casting for obstacles only near him.
class GameAIDriverTest : public testsupport::CityFixture {
 protected:
  GameAIDriverTest() {
    hub = &LoadCityWith({});
    engine::Scene& scene = *engine->activeScene();
    engine::GameObject& floor = scene.CreateObject("TestFloor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<physics::BoxCollider>().SetSize({400, 1, 400});
    engine::GameObject& car = scene.CreateObject("AiCar");
    car.transform().SetPosition(hub->player->position() + Vector3{20, 0.1f, 0});
    car.AddComponent<physics::Rigidbody>().SetMass(1200);
    scenes::kit::ChassisBox(car);
    scenes::kit::CarWheels(scene, car.transform(), 0.35f);
    car.AddComponent<carphysics::CarController>().externalController = true;
    driver = &car.AddComponent<GameAIDriver>();
    driver->useNavMesh = false;
    car.SetLayer(16);
  }

  KorvinController* hub = nullptr;
  GameAIDriver* driver = nullptr;
};

TEST_F(GameAIDriverTest, InTheCityItFollowsThePlayerAndTakesItsLayerByHowNearHeIs) {
  engine->RunFrames(1);
  EXPECT_EQ(driver->target.get(), hub->player.get());
  engine->RunFor(5.5);
  EXPECT_EQ(driver->gameObject().layer(), 16) << "the check starts five seconds after the driver first ran";
  EXPECT_FALSE(driver->isClosedToPlayer);
  engine->RunFor(1);
  EXPECT_EQ(driver->gameObject().layer(), layers::kTraffic);
  EXPECT_TRUE(driver->isClosedToPlayer);

  driver->target = {};  // it stands where it is
  driver->gameObject().GetComponent<physics::Rigidbody>()->Sleep();
  hub->player->SetPosition(driver->transform().position() + Vector3{0, 0, 80});
  engine->RunFor(1.1);
  EXPECT_EQ(driver->gameObject().layer(), layers::kFarAiCar);
  EXPECT_FALSE(driver->isClosedToPlayer);
  EXPECT_FALSE(driver->obstacleAhead());

  // Taken over by the player, the car keeps the layer his vehicle is given.
  driver->SetEnabled(false);
  driver->gameObject().SetLayer(layers::kPlayerVehicle);
  hub->player->SetPosition(driver->transform().position());
  engine->RunFor(2.1);
  EXPECT_EQ(driver->gameObject().layer(), 11);
}

}  // namespace
