#include <gtest/gtest.h>

#include <memory>

#include "core/hub/KorvinController.h"
#include "core/hud/CameraScripts.h"
#include "platform/character/CameraController.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "scenes/PlayerRig.h"
#include "tests/support/CityFixture.h"
#include "vehicles/DriveAbilities.h"
#include "vehicles/Train.h"
#include "vehicles/TrainDriveSource.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The rail loop with its train on the city's ground, the player rigged and jumping on and off (teleport mode).
class TrainTest : public testsupport::CityFixture {
 protected:
  TrainTest() {
    engine->RegisterTemplate("BoyPlayer", [](GameObject& root) {
      root.SetTag("Player");
      scenes::BuildPlayerRig(root);
    });
  }

  void Load() {
    // With the city's ground to walk on beside the track.
    hub = &LoadCityWith({"RailLoop", "Vehicles"});
    hero = &hub->player->gameObject();
    hero->GetComponent<TrainDrive>()->m_TeleportEnterExit = true;
    train = engine->FindObjectOfType<K3Train>();
    ASSERT_NE(train, nullptr);
    source = engine->FindObjectOfType<TrainDriveSource>();
    ASSERT_NE(source, nullptr);
    camera = source->playerCameraController.get();
    ASSERT_NE(camera, nullptr);
  }

  void Stand(const Vector3& at) {
    hero->GetComponent<character::CharacterLocomotion>()->SetPositionAndRotation(at, engine::Quaternion::identity(),
                                                                                 true, false);
  }
  void Press() {
    engine->input().SetKey("Action", true);
    engine->RunFrame();
    engine->input().SetKey("Action", false);
    engine->RunFrame();
  }
  void Board() {
    Stand(source->transform().TransformPoint({-2.6f, 0, 3}));
    engine->RunFrame();
    Press();
    engine->RunFrame();
    ASSERT_TRUE(train->isControllByPlayer);
  }
  void Leave() {
    Press();
    engine->RunFor(0.5f);
    ASSERT_FALSE(train->isControllByPlayer);
  }
  void Stick(float value) { engine->input().SetAxis("Vertical", value); }

  KorvinController* hub = nullptr;
  GameObject* hero = nullptr;
  K3Train* train = nullptr;
  TrainDriveSource* source = nullptr;
  character::CameraController* camera = nullptr;
};

TEST_F(TrainTest, TheTrainWaitsThreeSecondsThenBrakesToAHaltAtTheStationAndSetsOffRoundTheLoopThirtySecondsLater) {
  Load();
  const float start = train->m_Position;
  engine->RunFor(2.9f);
  EXPECT_EQ(train->m_Position, start);  // still until the first check finds the player near
  // Its bogies stand on the track, each one its spacing further along.
  ASSERT_EQ(train->boggies.size(), 3u);
  EXPECT_NEAR(Vector3::Distance(train->boggies[0]->position(), train->boggies[1]->position()), train->dist, 0.01f);

  engine->RunFor(13);
  EXPECT_TRUE(train->stopAtStation);
  EXPECT_EQ(train->m_Speed, 0);
  const float halted = train->m_Position;
  EXPECT_NEAR(halted - start, 50, 1);  // 10 a second braked at 1 a second squared
  EXPECT_GE(train->trainHorn->playCount(), 1);  // the station's horn

  // It met the stopper just before it halted, some eleven seconds in; thirty seconds on it runs.
  engine->RunFor(20);
  EXPECT_EQ(train->m_Position, halted);
  engine->RunFor(8);
  EXPECT_GT(train->m_Position, halted);
  EXPECT_EQ(train->m_Speed, K3Train::kTopSpeed);
  EXPECT_FALSE(train->stopAtStation);
}

TEST_F(TrainTest, TenSecondsOfStickReachTopSpeedItCoastsToAStopAndAStopperMetMeanwhileDoesNothing) {
  Load();
  engine->RunFor(16);  // halted at the west station
  ASSERT_EQ(train->m_Speed, 0);
  Board();
  EXPECT_FALSE(train->restartPending());  // boarding called off the station's restart
  EXPECT_EQ(camera->anchorOffset, TrainDriveSource::kRideAnchor);
  EXPECT_TRUE(hub->trainController->activeSelf());
  EXPECT_FALSE(hub->isPlayerInCar);  // to the hub he is on foot

  // A stopper a little way ahead, met while he drives.
  GameObject& stopper = engine->activeScene()->CreateObject("TestStopper");
  stopper.SetTag("TrainStopper");
  stopper.transform().SetPosition(train->boggies.back()->TransformPoint({0, 2, 30}));
  auto& trigger = stopper.AddComponent<physics::BoxCollider>();
  trigger.SetSize({6, 6, 2});
  trigger.SetIsTrigger(true);
  const int horns = train->trainHorn->playCount();

  Stick(1);
  engine->RunFor(10);
  EXPECT_NEAR(train->m_Speed, K3Train::kTopSpeed, 0.05f);
  EXPECT_NEAR(train->trainMovingAudio->pitch, 1.3f, 1e-4f);
  Stick(0);
  engine->RunFor(10.1f);
  EXPECT_EQ(train->m_Speed, 0);
  EXPECT_NEAR(train->trainMovingAudio->pitch, 0.7f, 1e-4f);
  EXPECT_EQ(train->trainHorn->playCount(), horns);
  EXPECT_FALSE(train->restartPending());
  // He rode along on the locomotive.
  EXPECT_LT(Vector3::Distance(hero->transform().position(), source->transform().position()), 4.f);

  Leave();
  EXPECT_EQ(camera->anchorOffset, TrainDriveSource::kFootAnchor);
  EXPECT_EQ(camera->viewTypes[0].collisionAnchorOffset, TrainDriveSource::kFootCollisionAnchor);
  EXPECT_FALSE(hub->trainController->activeSelf());
}

TEST_F(TrainTest, ALeftTrainRunsItsRouteAgainOnlyOnceThePlayerIsMoreThanTwoHundredUnitsAway) {
  Load();
  camera->anchorOffset = {3, 3, 3};  // whatever they were before the ride
  camera->viewTypes[0].collisionAnchorOffset = {2, 2, 2};
  engine->RunFor(16);
  Board();
  Leave();
  EXPECT_EQ(camera->anchorOffset, TrainDriveSource::kFootAnchor);
  EXPECT_EQ(camera->viewTypes[0].collisionAnchorOffset, TrainDriveSource::kFootCollisionAnchor);
  EXPECT_EQ(train->trainMovingAudio->pitch, 0.7f);
  ASSERT_TRUE(source->distanceCheckRunning());
  const Vector3 left = source->transform().position();

  Stand(left + Vector3{150, 0, 0});
  engine->RunFor(11);
  EXPECT_EQ(train->m_Speed, 0);
  // Further away, the next look, at most five seconds on, sends it off.
  Stand(left + Vector3{205, 0, 0});
  engine->RunFor(5.05f);
  EXPECT_EQ(train->m_Speed, K3Train::kTopSpeed);
  EXPECT_FALSE(source->distanceCheckRunning());
  EXPECT_TRUE(train->checking());
}

TEST_F(TrainTest, TheRandomHornSoundsAtMostOncePerTrain) {
  // Every draw is the horn's number.
  const engine::ScopedRandomSource scripted(std::make_unique<engine::SequenceRandomSource>(std::vector<std::uint64_t>{9}));
  Load();
  // No station on the way, so no station horns.
  for (GameObject* stopper : engine->FindGameObjectsWithTag("TrainStopper")) stopper->SetActive(false);
  engine->RunFor(60);
  EXPECT_TRUE(train->hornPlayed);
  EXPECT_EQ(train->trainHorn->playCount(), 1);
}

TEST_F(TrainTest, RestartingTheRouteReplacesItsPeriodicCheckInsteadOfStackingAnother) {
  Load();
  // A player out of reach: every check jumps the train a fixed step ahead.
  GameObject& far = engine->activeScene()->CreateObject("FarAway");
  far.transform().SetPosition({40000, 0, 0});
  hub->player = far.transform();
  for (int i = 0; i < 5; ++i) train->MoveAgain();
  const float start = train->m_Position;
  engine->RunFor(30.05f);
  // Ten checks of 30 and a frame's run each, not fifty.
  EXPECT_NEAR(train->m_Position - start, 10 * (30 + K3Train::kTopSpeed / 30), 1);
  EXPECT_FALSE(train->isClosedToPlayer);
}

TEST(TrainCameraTest, ItClosesAFixedShareOfTheWayEachFrameAndLooksAtThePlayer) {
  testsupport::TempFolder folder;
  engine::Engine game(engine::EngineOptions{folder.path()});
  game.RegisterScene("Test", [](engine::Scene& scene) {
    GameObject& player = scene.CreateObject("Player");
    player.transform().SetPosition({0, 0, 10});
    auto& follow = scene.CreateObject("TrainCamera").AddComponent<TrainCamera>();
    follow.player = player.transform();
    follow.offset = {0, 0, -8};
  });
  game.LoadSceneNow("Test");
  auto* follow = game.FindObjectOfType<TrainCamera>();
  game.RunFrame();
  EXPECT_NEAR(follow->transform().position().z, 0.25f, 1e-4f);  // an eighth of the way to 2
  game.RunFrame();
  EXPECT_NEAR(follow->transform().position().z, 0.25f + 1.75f * 0.125f, 1e-4f);
  EXPECT_GT(Vector3::Dot(follow->transform().forward(), Vector3::forward()), 0.999f);
}

// The stick held on the train while a cut-scene switch shows: the train coasts to a stop under it,
// though to the hub he is on foot, and runs on the stick again once it is hidden.
TEST_F(TrainTest, AStickHeldThroughACutSceneLetsTheTrainCoastToAStopUnderIt) {
  Load();
  engine->RunFor(16);  // halted at the west station
  Board();
  Stick(1);
  engine->RunFor(3);
  ASSERT_GT(train->m_Speed, 2.5f);

  GameObject& cutScene = engine->activeScene()->CreateObject("CutScene");
  cutScene.AddComponent<DisableEnableCamera>();
  engine->RunFrame();
  EXPECT_TRUE(train->playerInputHeld());
  engine->RunFor(3.5f);
  EXPECT_EQ(train->m_Speed, 0) << "under the cut-scene";

  cutScene.SetActive(false);
  EXPECT_FALSE(train->playerInputHeld());
  engine->RunFor(2);
  EXPECT_GT(train->m_Speed, 1.5f) << "after it";
  Stick(0);
}

}  // namespace
