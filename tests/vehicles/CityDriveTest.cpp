#include <gtest/gtest.h>

#include "core/hub/KorvinController.h"
#include "platform/carphysics/CarController.h"
#include "platform/character/CameraController.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/character/Items.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/PlayerRig.h"
#include "tests/support/CityFixture.h"
#include "vehicles/DriveAbilities.h"
#include "vehicles/EnterPrompt.h"
#include "vehicles/MPlayerCarSpawner.h"
#include "vehicles/TankDriveSource.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The city with the player rigged beside the test car and its car drive source, played
// on the simulated clock with timed inputs: walk up, get in, drive off, get out.
class CityDriveTest : public testsupport::CityFixture {
 protected:
  CityDriveTest() {
    engine->RegisterTemplate("BoyPlayer", [](engine::GameObject& root) {
      root.SetTag("Player");
      root.scene().CreateObject("Figure", &root.transform()).AddComponent<engine::Renderer>();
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
    // His figure is not drawn while he drives: the car's own seated driver shows him at the wheel.
    const auto* figure = hero->transform().Find("Figure")->gameObject().GetComponent<engine::Renderer>();
    EXPECT_FALSE(figure->enabled());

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
    EXPECT_TRUE(figure->enabled());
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

// The rigged player, not a bare figure: a car he left stays while he is within 100 m and goes back
// to its pool a check after he is 101 m off.
TEST_F(CityDriveTest, TheCarHeLeftGoesBackToItsPoolOnceHeIsMoreThanAHundredMetresAway) {
  Load();
  Ride(true);
  auto* body = hero->GetComponent<character::CharacterLocomotion>();
  car->GetComponent<physics::Rigidbody>()->SetIsKinematic(true);  // it stands where it was left
  const Vector3 left = car->transform().position();
  body->SetPosition(left + Vector3{0, 0, 99.9f});
  Run(2.5f);
  ASSERT_LE(Vector3::Distance(hub->player->position(), car->transform().position()), 100.f);
  EXPECT_TRUE(car->activeSelf());
  body->SetPosition(left + Vector3{0, 0, 101});
  Run(1.1f);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(car->transform().parent(), hub->playerCarPool.get());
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

// Near the tank he counts as its driver-to-be; walked off without driving it, he is on foot
// again, as the city's triggers for a player on foot (job dealers, houses, the station's door)
// need him to be. Back beside it is a new approach.
TEST_F(CityDriveTest, WalkingOffFromTheTankWithoutDrivingItLeavesHimOnFoot) {
  Load();
  auto* tank = engine->FindObjectOfType<TankDriveSource>();
  ASSERT_NE(tank, nullptr);
  auto* door = tank->gameObject().GetComponentInChildren<character::StartLocation>();
  ASSERT_NE(door, nullptr);
  auto* body = hero->GetComponent<character::CharacterLocomotion>();
  for (int approach = 0; approach < 2; ++approach) {
    SCOPED_TRACE(approach);
    body->SetPosition(door->transform().position());
    Run(0.3f);
    EXPECT_EQ(hero->tag(), "CarPlayer");
    EXPECT_EQ(hub->firePoint.get(), tank->firingPoint.get());
    body->SetPosition(door->transform().position() + Vector3{0, 0, 15});
    Run(0.3f);
    EXPECT_EQ(hero->tag(), "Player");
  }
  // Up to it and in: he stays its driver while he drives.
  body->SetPosition(door->transform().position());
  Run(0.3f);
  Press();
  auto* tankDrive = hero->GetComponent<TankDrive>();
  ASSERT_TRUE(tankDrive->IsActive());
  Run(1);
  EXPECT_EQ(hero->tag(), "CarPlayer");
}

}  // namespace

// Leaving a car that has been driven hard into things: he stands on the ground beside it, out of
// every collider, and neither he nor the car is thrown out of the world afterwards.
class CityExitTest : public CityDriveTest {
 protected:
  GameObject& Block(const std::string& name, const Vector3& at, const Vector3& size) {
    GameObject& block = engine->activeScene()->CreateObject(name);
    block.transform().SetPosition(at);
    block.AddComponent<physics::BoxCollider>().SetSize(size);
    return block;
  }
  void GetIn() {
    drive->m_TeleportEnterExit = true;
    engine->RunFrame();
    hero->transform().SetPosition(DriverSide());
    engine->RunFor(0.5);
    Press();
    ASSERT_EQ(drive->m_DriveState, DriveAbility::DriveState::Drive);
  }
  void GetOut() {
    Press();
    for (int frame = 0; frame < 60 && drive->IsActive(); ++frame) engine->RunFrame();
    ASSERT_FALSE(drive->IsActive());
  }
  // Nothing solid but his own colliders where his body stands.
  void ExpectClear() {
    const Vector3 at = hero->transform().position();
    for (physics::Collider* collider :
         physics::Physics::OverlapBox(at + Vector3{0, 0.95f, 0}, {0.3f, 0.85f, 0.3f}, engine::Quaternion::identity(),
                                      physics::kAllLayers, physics::QueryTriggerInteraction::Ignore)) {
      EXPECT_TRUE(collider->transform().IsChildOf(hero->transform())) << engine::PathOf(collider->gameObject());
    }
  }
  void ExpectBothStayUp(float seconds) {
    for (float t = 0; t < seconds; t += 1) {
      engine->RunFor(1);
      ASSERT_GT(hero->transform().position().y, -1) << "at " << t << " s";
      ASSERT_GT(car->transform().position().y, -1) << "at " << t << " s";
    }
  }
};

TEST_F(CityExitTest, DrivenIntoAWallAndAPostHeGetsOutBesideTheCarAndBothStayInTheWorld) {
  Load();
  GetIn();
  const engine::Transform& at = car->transform();
  Block("Wall", at.TransformPoint({0, 1.5f, 12}), {30, 3, 1});
  Block("Post", at.TransformPoint({-1.2f, 1.5f, 6}), {0.4f, 3, 0.4f});
  Axes(0, 1);
  engine->input().SetKey("Boost", true);
  Run(5);  // into the post and on into the wall
  engine->input().SetKey("Boost", false);
  Axes(0, 0);
  Run(1);
  GetOut();
  const Vector3 stands = hero->transform().position();
  EXPECT_LT(Vector3::Distance(stands, car->transform().position()), 3.f);
  EXPECT_NEAR(stands.y, 0, 0.3f);
  ExpectClear();
  ExpectBothStayUp(30);
}

TEST_F(CityExitTest, AWallOnTheDriversSideLetsHimOutOnTheOtherSideAndBothSidesWalledOnTheRoof) {
  struct Case {
    const char* name;
    bool passengerWall;
  };
  for (const Case& c : {Case{"driver's side walled", false}, Case{"both sides walled", true}}) {
    SCOPED_TRACE(c.name);
    Load();
    GetIn();
    const engine::Transform& at = car->transform();
    Block("DriverWall", at.TransformPoint({-1.5f, 1.5f, 0}), {0.5f, 3, 8}).transform().SetRotation(at.rotation());
    if (c.passengerWall) {
      Block("PassengerWall", at.TransformPoint({1.5f, 1.5f, 0}), {0.5f, 3, 8}).transform().SetRotation(at.rotation());
    }
    GetOut();
    const Vector3 stands = hero->transform().position();
    const Vector3 local = at.InverseTransformPoint(stands);
    if (c.passengerWall) {
      EXPECT_LT(std::abs(local.x), 1.f);
      EXPECT_GT(stands.y, at.position().y + 0.5f);  // up on the roof
    } else {
      EXPECT_GT(local.x, 1.2f);
      EXPECT_NEAR(stands.y, 0, 0.3f);
    }
    ExpectClear();
    ExpectBothStayUp(5);
    for (const char* wall : {"DriverWall", "PassengerWall"}) {
      if (GameObject* found = engine->Find(wall)) engine->Destroy(*found);
    }
    engine->RunFrame();
  }
}

// Standing 2 m off the car with his back to it, the HUD shows the prompt and Action gets him in;
// 10 m away there is none.
TEST_F(CityExitTest, WithinReachWhicheverWayHeFacesThePromptShowsAndActionGetsHimIn) {
  Load();
  drive->m_TeleportEnterExit = true;
  auto* prompt = engine->FindObjectOfType<EnterPrompt>();
  ASSERT_NE(prompt, nullptr);
  const engine::Transform& at = car->transform();
  auto standAt = [&](float offset) {
    auto* body = hero->GetComponent<character::CharacterLocomotion>();
    // The car's driver side, facing away from it.
    body->SetPositionAndRotation(at.TransformPoint({-(0.95f + offset), 0, 0}),
                                 engine::Quaternion::LookRotation(-at.right(), Vector3::up()), true, false);
    engine->RunFor(0.5);
  };
  standAt(10);
  EXPECT_FALSE(prompt->shown());
  EXPECT_FALSE(engine->Find("EnterPrompt"));
  standAt(2);
  EXPECT_TRUE(prompt->shown());
  EXPECT_TRUE(engine->Find("EnterPrompt"));
  Press();
  EXPECT_EQ(drive->m_DriveState, DriveAbility::DriveState::Drive);
  engine->RunFrame();
  EXPECT_FALSE(prompt->shown());
}

// Riding the test bike past the test car, the HUD never offers to get in, and the touch layout's
// action button stays the bike's, to get off with.
TEST_F(CityDriveTest, OnTheBikePastACarThePromptStaysHiddenAndTheActionButtonStays) {
  Load();
  GameObject& button = engine->activeScene()->CreateObject("ActionButton");
  button.SetActive(false);
  hub->ActionButton = button;
  auto* prompt = engine->FindObjectOfType<EnterPrompt>();
  ASSERT_NE(prompt, nullptr);
  auto* bikeDrive = hero->GetComponent<BikeDrive>();
  bikeDrive->m_TeleportEnterExit = true;
  GameObject* bike = engine->Find("TestBike");
  ASSERT_NE(bike, nullptr);
  auto* body = hero->GetComponent<character::CharacterLocomotion>();
  body->SetPositionAndRotation(bike->transform().Find("StartLocations/LeftSide")->position(),
                               bike->transform().rotation(), true, false);
  engine->RunFor(0.5);
  ASSERT_TRUE(prompt->shown());
  Press();
  ASSERT_EQ(bikeDrive->m_DriveState, DriveAbility::DriveState::Drive);
  ASSERT_TRUE(hub->isPlayerOnBike);
  EXPECT_TRUE(button.activeSelf());

  auto park = [&](const Vector3& at) {
    car->transform().SetPosition(at);
    if (auto* carBody = car->GetComponent<physics::Rigidbody>()) carBody->SetPosition(at);
    engine->RunFor(0.5);
  };
  park(bike->transform().TransformPoint({-2.2f, 0.1f, 0}));  // the car's side beside the bike's
  EXPECT_FALSE(prompt->shown()) << "a car in reach while he rides";
  EXPECT_FALSE(engine->Find("EnterPrompt"));
  park(bike->transform().position() + Vector3{0, 0.1f, 40});
  EXPECT_TRUE(button.activeSelf()) << "the bike's button, taken away as the car went out of reach";
}
