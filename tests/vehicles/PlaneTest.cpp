#include <gtest/gtest.h>

#include "core/hub/KorvinController.h"
#include "core/hud/CameraScripts.h"
#include "core/hud/PauseDialogs.h"
#include "platform/carphysics/CarController.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/PlayerRig.h"
#include "tests/support/CityFixture.h"
#include "vehicles/DriveAbilities.h"
#include "vehicles/Plane.h"
#include "vehicles/PlaneDriveSource.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The airfield with its pooled planes and the death dialog, the player rigged and jumping in
// and out (teleport mode), played on the simulated clock.
class PlaneTest : public testsupport::CityFixture {
 protected:
  PlaneTest() {
    engine->RegisterTemplate("BoyPlayer", [](GameObject& root) {
      root.SetTag("Player");
      scenes::BuildPlayerRig(root);
    });
    hub = &LoadCityWith({"Airfield", "PauseDialogs"});
    hero = &hub->player->gameObject();
    hero->GetComponent<PlaneDrive>()->m_TeleportEnterExit = true;
    // The spawner puts a plane on the stand once the player is near enough.
    engine->RunFor(5);
    for (PlaneDriveSource* found : engine->FindObjectsOfType<PlaneDriveSource>()) source = found;
    EXPECT_NE(source, nullptr);
    plane = &source->gameObject();
    controls = plane->GetComponent<ControlSwitch>();
    flight = plane->GetComponent<Airplane>();
    car = plane->GetComponent<carphysics::CarController>();
    body = plane->GetComponent<physics::Rigidbody>();
    slider = hub->thurstSlider.get();
  }

  void Stand(const Vector3& at) {
    if (auto* walker = hero->GetComponent<character::CharacterLocomotion>()) {
      walker->SetPositionAndRotation(at, engine::Quaternion::identity(), true, false);
    } else {
      hero->transform().SetPosition(at);
    }
  }
  void Press() {
    engine->input().SetKey("Action", true);
    engine->RunFrame();
    engine->input().SetKey("Action", false);
    engine->RunFrame();
  }
  // Beside the plane's left side, then in.
  void Board() {
    Stand(plane->transform().TransformPoint({-2.5f, 0, 1}));  // by its left side
    engine->RunFrame();
    Press();
    engine->RunFor(0.5);
    ASSERT_TRUE(hub->isPlayerFlyingInPlane);
  }
  void Leave() {
    Press();
    engine->RunFor(0.5);
    ASSERT_FALSE(hub->isPlayerFlyingInPlane);
  }
  void Thrust(float value) {
    slider->SetValue(value);
    engine->RunFrame();
  }
  bool InAir() const { return flight->enabled() && !car->enabled(); }

  KorvinController* hub = nullptr;
  GameObject* hero = nullptr;
  PlaneDriveSource* source = nullptr;
  GameObject* plane = nullptr;
  ControlSwitch* controls = nullptr;
  Airplane* flight = nullptr;
  carphysics::CarController* car = nullptr;
  physics::Rigidbody* body = nullptr;
  engine::Slider* slider = nullptr;
};

TEST_F(PlaneTest, BoardingRollsOnTheGroundAndTheThrustSliderLiftsItIntoAirModeAtExactlyTheTakeOffValue) {
  Board();
  EXPECT_EQ(slider->value(), slider->minValue());
  EXPECT_TRUE(car->enabled());
  EXPECT_TRUE(car->engineRunning());
  EXPECT_FALSE(flight->enabled());
  EXPECT_TRUE(hub->surfaceController->activeSelf());
  EXPECT_FALSE(hub->airController->activeSelf());
  EXPECT_TRUE(hub->planeController->activeSelf());
  EXPECT_EQ(plane->tag(), "Player");
  EXPECT_EQ(plane->layer(), 11);
  // The plane camera rides on the plane in place of the player's camera.
  EXPECT_FALSE(hub->playerCamera->activeSelf());
  ASSERT_TRUE(hub->planeCamera);
  EXPECT_TRUE(hub->planeCamera->gameObject().activeSelf());
  EXPECT_EQ(hub->planeCamera->transform().parent(), &plane->transform());
  EXPECT_EQ(hub->GetCurrentActiveCamera(), hub->plane_Camera.get());
  EXPECT_EQ(hub->firePoint.get(), source->firePoint.get());

  // The thrust keys slide it at one unit a second.
  engine->input().SetAxis("Thrust", 1);
  engine->RunFor(0.5f);
  engine->input().SetAxis("Thrust", 0);
  EXPECT_NEAR(slider->value(), slider->minValue() + 0.5f, 0.05f);

  Thrust(0.549f);
  EXPECT_FALSE(InAir());
  Thrust(ControlSwitch::kTakeOffThrust);
  EXPECT_TRUE(InAir());
  EXPECT_EQ(body->mass(), 1);
  EXPECT_FALSE(hub->surfaceController->activeSelf());
  EXPECT_TRUE(hub->airController->activeSelf());
  EXPECT_FALSE(controls->wheelCollider->activeSelf());
  // Still on the ground, just below the take-off value rolls again.
  Thrust(0.549f);
  EXPECT_FALSE(InAir());
  EXPECT_EQ(body->mass(), 1000);
  EXPECT_TRUE(controls->wheelCollider->activeSelf());
}

TEST_F(PlaneTest, FullThrustTakesItOffAndItStaysInAirModeAboveTheGround) {
  Board();
  Thrust(1);
  engine->RunFor(6);
  EXPECT_TRUE(InAir());
  EXPECT_FALSE(controls->onSurface);
  EXPECT_GT(plane->transform().position().y, 5.f);
  EXPECT_LT(plane->transform().position().z, 0.f);  // south down the runway
  // Off the ground a low slider switches nothing.
  Thrust(0);
  engine->RunFor(0.5f);
  EXPECT_TRUE(InAir());
}

struct CrashCase {
  const char* name;
  const char* hangarTag;
  bool kills;
};

class PlaneCrashTest : public PlaneTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(PlaneCrashTest, FlyingIntoTheHangarAtFullThrustKillsPlaneAndPilotUnlessItIsThePlayers) {
  GameObject* hangar = engine->Find("Hangar");
  ASSERT_NE(hangar, nullptr);
  hangar->SetTag(GetParam().hangarTag);
  Board();
  Thrust(1);
  // Up to the hangar's wall, and a moment after the hit.
  const float hangarFace = hangar->transform().position().z + 8;
  for (int frame = 0; frame < 600 && plane->transform().position().z > hangarFace + 5; ++frame) engine->RunFrame();
  EXPECT_GT(plane->transform().position().y, 3.f);  // airborne when it got there
  engine->RunFor(0.3f);
  auto* pilot = hero->GetComponent<character::CharacterHealth>();
  auto* own = plane->GetComponent<character::Health>();
  EXPECT_EQ(!own->alive(), GetParam().kills);
  EXPECT_EQ(!pilot->alive(), GetParam().kills);
  EXPECT_EQ(hub->isPlayerFlyingInPlane, !GetParam().kills);
  if (GetParam().kills) {
    EXPECT_EQ(hub->planeCamera->transform().parent(), nullptr);
    engine->RunFor(3);  // the dialog opens a moment after the death
    EXPECT_TRUE(hub->deadDialog->activeSelf());
  }

  // Exactly the crash speed is not a crash; the player's own things never are.
  const Explode& rule = *plane->GetComponent<Explode>();
  GameObject& wall = engine->activeScene()->CreateObject("Wall");
  EXPECT_FALSE(rule.IsCrash(rule.collideVelocity, &wall));
  EXPECT_TRUE(rule.IsCrash(rule.collideVelocity + 0.01f, &wall));
  wall.SetTag("Player");
  EXPECT_FALSE(rule.IsCrash(100, &wall));
}

INSTANTIATE_TEST_SUITE_P(Hangar, PlaneCrashTest,
                         ::testing::Values(CrashCase{"Building", "Untagged", true},
                                           CrashCase{"PlayersOwn", "Player", false}),
                         [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

// Revived after a crash that killed plane and pilot, he is out of the plane and on foot at the
// spawn point under his own camera, not its pilot at a distance; the crashed plane, left behind,
// goes back to its pool.
TEST_F(PlaneTest, RevivedAfterACrashHeIsOnFootAndTheCrashedPlaneGoesBackToItsPool) {
  GameObject* hangar = engine->Find("Hangar");
  ASSERT_NE(hangar, nullptr);
  Board();
  Thrust(1);
  const float hangarFace = hangar->transform().position().z + 8;
  for (int frame = 0; frame < 600 && plane->transform().position().z > hangarFace + 5; ++frame) engine->RunFrame();
  engine->RunFor(0.3f);
  ASSERT_FALSE(plane->GetComponent<character::Health>()->alive());
  engine->RunFor(3);  // the dialog opens a moment after the death
  ASSERT_TRUE(hub->deadDialog->activeSelf());
  hub->deadDialog->GetComponent<MDeadDialog>()->OnRewardedAdCompleted();
  engine->RunFor(0.5f);
  EXPECT_EQ(hero->transform().parent(), nullptr);
  EXPECT_FALSE(hero->GetComponent<PlaneDrive>()->IsActive());
  EXPECT_TRUE(hero->GetComponent<character::CharacterHealth>()->alive());
  EXPECT_FALSE(hub->isPlayerFlyingInPlane);
  EXPECT_TRUE(hub->playerCamera->activeSelf());
  EXPECT_FALSE(hub->planeCamera->gameObject().activeSelf());
  EXPECT_FALSE(hub->planeController->activeSelf());
  EXPECT_GT(Vector3::Distance(hero->transform().position(), plane->transform().position()), 50);
  engine->RunFor(2.1f);
  EXPECT_FALSE(plane->activeSelf());
  EXPECT_EQ(plane->transform().parent(), hub->planePool.get());
}

TEST(AirplaneSteeringTest, TheSteeringGrowsWithSpeedToFullStrengthAtTwentyMetresASecond) {
  EXPECT_EQ(Airplane::SteeringScale(0), 0);
  EXPECT_EQ(Airplane::SteeringScale(10), 0.5f);
  EXPECT_EQ(Airplane::SteeringScale(20), 1);
  EXPECT_EQ(Airplane::SteeringScale(45), 1);
}

TEST_F(PlaneTest, LeavingParksItAtTheLowestThrustAndAPlaneLeftBeyondFiftyUnitsIsPooledWithinTwoSeconds) {
  Board();
  Thrust(0.3f);
  Leave();
  EXPECT_EQ(slider->value(), slider->minValue());
  EXPECT_FALSE(car->enabled());
  EXPECT_FALSE(hub->planeController->activeSelf());
  EXPECT_TRUE(hub->playerCamera->activeSelf());
  EXPECT_FALSE(hub->planeCamera->gameObject().activeSelf());
  EXPECT_EQ(plane->tag(), "Player");  // it keeps the player's tag and layer
  EXPECT_TRUE(source->distanceCheckRunning());

  // Re-entered before it was pooled, only the new ride's check runs after the next exit.
  Board();
  EXPECT_FALSE(source->distanceCheckRunning());
  Leave();
  EXPECT_TRUE(source->distanceCheckRunning());

  const Vector3 parked = plane->transform().position();
  Stand(parked + Vector3{49.5f, 0, 0});
  engine->RunFor(6);
  EXPECT_TRUE(plane->activeSelf());  // 50 units away it stays
  Stand(parked + Vector3{52, 0, 0});
  engine->RunFor(2.05f);
  EXPECT_FALSE(plane->activeSelf());
  EXPECT_EQ(plane->transform().parent(), hub->planePool.get());
}

// Pooled by its own distance check, the plane stays on the spawner's list until he is beyond the
// spawner's radius: its far check then finds it back in its pool and counts it back no second
// time. The count is the planes out of the pool throughout.
TEST_F(PlaneTest, APlaneItsDriveSourcePooledIsNotCountedBackAgainByItsSpawner) {
  const auto planesOut = [&] {
    int out = 0;
    for (PlaneDriveSource* found : engine->FindObjectsOfType<PlaneDriveSource>(true)) {
      out += found->transform().parent() != hub->planePool.get();
    }
    return out;
  };
  ASSERT_EQ(hub->spawnedPlaneCount, planesOut());
  Board();
  Leave();
  const Vector3 parked = plane->transform().position();
  Stand(parked + Vector3{52, 0, 0});
  engine->RunFor(2.05f);
  ASSERT_EQ(plane->transform().parent(), hub->planePool.get());
  EXPECT_EQ(hub->spawnedPlaneCount, planesOut());
  // Beyond the spawner's radius of where it was left, for several of its far checks.
  Stand(parked + Vector3{400, 0, 0});
  engine->RunFor(6.5f);
  EXPECT_EQ(plane->transform().parent(), hub->planePool.get());
  EXPECT_EQ(hub->spawnedPlaneCount, planesOut());
  EXPECT_GE(hub->spawnedPlaneCount, 0);
}

// Steering and thrust keys held in the air while a cut-scene switch shows: the plane flies straight
// on at the thrust it had, its cursor centred, and steers and slides its thrust again once it is
// hidden. Rolling on the ground, its wheels are not driven under it.
TEST_F(PlaneTest, KeysHeldThroughACutSceneNeitherSteerNorThrottleThePlaneUnderIt) {
  Board();
  Thrust(1);
  engine->RunFor(6);
  ASSERT_TRUE(InAir());
  Thrust(0.8f);
  engine->input().SetAxis("Mouse X", 1);
  engine->input().SetAxis("Thrust", -1);
  engine->RunFor(0.2f);
  ASSERT_NE(flight->x, 0);

  GameObject& cutScene = engine->activeScene()->CreateObject("CutScene");
  cutScene.AddComponent<DisableEnableCamera>();
  engine->RunFrame();
  EXPECT_TRUE(controls->playerInputHeld());
  EXPECT_TRUE(car->playerInputHeld);
  const float thrust = slider->value();
  engine->RunFor(1);  // the turn it had dies away
  const Vector3 heading = plane->transform().forward();
  engine->RunFor(1);
  EXPECT_EQ(flight->x, 0);
  EXPECT_EQ(slider->value(), thrust) << "the thrust keys slide nothing";
  EXPECT_GT(Vector3::Dot(plane->transform().forward(), heading), 0.999f) << "flying straight on";

  cutScene.SetActive(false);
  EXPECT_FALSE(controls->playerInputHeld());
  EXPECT_FALSE(car->playerInputHeld);
  engine->RunFor(0.3f);
  EXPECT_NE(flight->x, 0);
  EXPECT_LT(slider->value(), thrust);
  engine->input().SetAxis("Mouse X", 0);
  engine->input().SetAxis("Thrust", 0);
}

}  // namespace
