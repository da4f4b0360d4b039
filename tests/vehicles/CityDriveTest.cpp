#include <gtest/gtest.h>

#include "core/KorvinController.h"
#include "platform/carphysics/CarController.h"
#include "platform/character/CameraController.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/character/Items.h"
#include "platform/engine/Engine.h"
#include "scenes/PlayerRig.h"
#include "scenes/StandInCarSource.h"
#include "tests/core/CityFixture.h"
#include "vehicles/DriveAbilities.h"
#include "vehicles/MPlayerCarSpawner.h"

namespace {

using engine::Vector3;

// The city with the player rigged and the test car enterable through the stand-in source, played
// on the simulated clock with timed inputs: walk up, get in, drive off, get out.
class CityDriveTest : public testsupport::CityFixture {
 protected:
  CityDriveTest() {
    engine->RegisterTemplate("BoyPlayer", [](engine::GameObject& root) {
      root.SetTag("Player");
      scenes::BuildPlayerRig(root);
    });
  }

  // The city without its traffic or the cars the spawner puts round the player, so the test car
  // is the only one near.
  void Load() {
    engine->prefs().SetInt("TrafficDenisty", 0);
    hub = &LoadCity();
    for (MPlayerCarSpawner* spawner : engine->FindObjectsOfType<MPlayerCarSpawner>()) spawner->gameObject().SetActive(false);
    car = engine->Find("TestCar");
    ASSERT_NE(car, nullptr);
    scenes::MakeDrivable(*car);
    ASSERT_TRUE(hub->player);
    hero = &hub->player->gameObject();
    drive = hero->GetComponent<Drive>();
    ASSERT_NE(drive, nullptr);
  }

  void Run(float seconds) { engine->RunFor(seconds); }
  void Axes(float horizontal, float vertical) {
    engine->input().SetAxis("Horizontal", horizontal);
    engine->input().SetAxis("Vertical", vertical);
  }
  void Press() {
    engine->input().SetKey("Action", true);
    engine->RunFrame();
    engine->input().SetKey("Action", false);
    engine->RunFrame();
  }
  Vector3 DriverSide() const { return car->transform().Find("StartLocations/DriverSide")->position(); }

  // From the spawn point at the station yard to the driver's side of the car, then in; the car
  // is driven ahead for three seconds and left.
  void Ride(bool teleport) {
    drive->m_TeleportEnterExit = teleport;
    engine->RunFrame();
    const Vector3 start = hero->transform().position();
    const Vector3 towards = DriverSide() - start;
    Axes(towards.x / towards.magnitude(), towards.z / towards.magnitude());
    Run((towards.magnitude() - 0.6f) / 5);  // the run stops short of the car
    Axes(0, 0);
    Press();
    if (!teleport) Run(6);  // walk the last steps and climb in
    ASSERT_EQ(drive->m_DriveState, DriveAbility::DriveState::Drive);
    EXPECT_TRUE(hub->isPlayerInCar);
    ASSERT_EQ(hero->transform().parent(), &car->transform()) << hero->transform().parent()->gameObject().name();
    EXPECT_FALSE(hub->playerCamera->activeSelf());  // the car's camera takes over

    const Vector3 parked = car->transform().position();
    Axes(0, 1);
    Run(3);
    Axes(0, 0);
    const float driven = Vector3::Distance(car->transform().position(), parked);
    EXPECT_GT(driven, 5.f);
    EXPECT_LT(Vector3::Distance(hero->transform().position(), car->transform().position()), 2.f);  // aboard

    engine->input().SetKey("Handbrake", true);
    Run(2);
    engine->input().SetKey("Handbrake", false);
    Press();
    for (int frame = 0; frame < 120 && drive->IsActive(); ++frame) engine->RunFrame();  // climbing out
    EXPECT_FALSE(drive->IsActive());
    EXPECT_FALSE(hub->isPlayerInCar);
    EXPECT_EQ(hero->transform().parent(), nullptr);
    // Out by the driver's door, which has rolled on a little since.
    EXPECT_LT(Vector3::Distance(hero->transform().position(), DriverSide()), 0.3f);
    EXPECT_FALSE(car->GetComponent<carphysics::CarController>()->engineRunning());

    // On foot again the on-foot camera is back, behind him.
    ASSERT_TRUE(hub->playerCamera->activeSelf());
    engine->RunFrame();
    auto* follow = hub->playerCamera->GetComponent<character::CameraController>();
    ASSERT_NE(follow, nullptr);
    EXPECT_LE(Vector3::Distance(follow->transform().position(), follow->AnchorPosition()),
              follow->activeViewType()->lookOffset.magnitude() + 0.05f);
  }

  KorvinController* hub = nullptr;
  engine::GameObject* car = nullptr;
  engine::GameObject* hero = nullptr;
  Drive* drive = nullptr;
};

TEST_F(CityDriveTest, ThePlayerWalksToTheTestCarDrivesItAndGetsOutAnimated) {
  Load();
  Ride(false);
}

TEST_F(CityDriveTest, ThePlayerJumpsIntoTheTestCarDrivesItAndJumpsOutInTeleportMode) {
  Load();
  Ride(true);
}

TEST_F(CityDriveTest, TheHubRefillsThePlayerAndEquipsTheChosenWeaponByName) {
  Load();
  auto& health = *hero->GetComponent<character::CharacterHealth>();
  health.Damage(60);
  hub->Respawn();
  EXPECT_EQ(health.HealthValue(), 100);
  EXPECT_EQ(hero->transform().position(), hub->playerSpawnPoint[0]->position());

  hub->EquipMenuWeapon();  // "SelectedWeapon" 0: bare hands
  engine->RunFor(0.5);
  EXPECT_EQ(hero->GetComponent<character::ItemSetManager>()->activeItemSetIndex(), 0);
}

}  // namespace
