/*
 * Drives the harbour's boats and the tank through their drive sources inside a loaded city. Each
 * test puts a vehicle within reach, walks the player through the enter calls, runs frames with
 * input or a set velocity, and checks what the source changed on the hub, the driver twin, the
 * vehicle's tags and its parts. Leaving goes through the exit calls, after which the player is
 * moved away to see whether the vehicle stays or returns to its pool. Time passes only when frames
 * are run, so calls with no frame between them are seen at one instant.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "city/Police.h"
#include "core/hub/MAudioManager.h"
#include "core/hud/PauseDialogs.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/engine/Audio.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/CityFixture.h"
#include "vehicles/BoatDriveSource.h"
#include "vehicles/TankDriveSource.h"
#include "vehicles/TankWheels.h"
#include "vehicles/WaterDetector.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 0.02f;
const Vector3 kOnTheHarbour{-175, 0.05f, -182};

// The city as a new player finds it; he gets into the harbour's boats and the tank through their
// sources, as his drive ability would call them.
class BoatAndTankTest : public testsupport::CityFixture {
 protected:
  // The first second runs before the player is taken from the hub, giving the city's objects
  // frames to start up in.
  BoatAndTankTest() : hub(LoadCityWithBareFigure()) {
    Seconds(1);
    player = &hub.player->gameObject();
  }

  // Adding a half rounds to the nearest frame, so a quotient a hair under a whole number loses
  // none: 1.1 s at 0.02 s a step is 55 frames.
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }
  // Entering takes two stages with a frame between them, so whatever the source leaves for the
  // next update has happened before it hears that the player is in. A last frame lets the entered
  // state settle before the checks.
  template <class Source>
  void GetIn(Source& source) {
    source.GoingForVehicle(*player);
    source.EnterVehicle(*player);
    engine->RunFrame(kStep);
    source.EnteredVehicle(*player);
    engine->RunFrame(kStep);
  }
  // No frame follows the last call, so checks made right after it see what the source itself
  // undid.
  template <class Source>
  void GetOut(Source& source) {
    source.ExitVehicle(*player);
    engine->RunFrame(kStep);
    source.ExitedVehicle(*player);
  }
  // Moves the player and leaves the vehicle alone. The offset lies along the world's x axis at the
  // vehicle's own height, so the distance between them is exactly the one given.
  void StandAway(const engine::Component& vehicle, float distance) {
    hub.player->SetPosition(vehicle.transform().position() + Vector3{distance, 0, 0});
  }
  // A boat out of the hub's pool onto the harbour's water, as the boat spawner puts one out.
  BoatDriveSource& PoolBoat() {
    engine::Transform* boat = hub.boatPool->GetChild(0);
    EXPECT_NE(boat, nullptr);
    // Taken out of the pool before it is shown, so the boat is a root object; the tests later
    // check for a null parent to see that it has not gone back.
    boat->SetParent(nullptr);
    boat->SetPositionAndRotation(kOnTheHarbour, engine::Quaternion::identity());
    boat->gameObject().SetActive(true);
    hub.player->SetPosition(kOnTheHarbour + Vector3{3, 0, 0});
    return *boat->gameObject().GetComponent<BoatDriveSource>();
  }
  TankDriveSource& Tank() { return *engine->FindObjectOfType<TankDriveSource>(); }
  GameObject& Twin() { return *hub.CarDrive; }

  KorvinController& hub;
  GameObject* player = nullptr;
};

TEST_F(BoatAndTankTest, ABoatIsDrivenOnTheWaterWithTheTwinAtTheHelmAndLeftItStaysWhereItIs) {
  BoatDriveSource& source = PoolBoat();
  GameObject& boat = source.gameObject();
  ASSERT_TRUE(source.rigid->isKinematic());  // parked frozen
  GetIn(source);
  EXPECT_EQ(boat.tag(), "Player");
  EXPECT_EQ(boat.layer(), 11);
  EXPECT_TRUE(hub.isPlayerInBoat);
  EXPECT_FALSE(source.rigid->isKinematic());
  EXPECT_TRUE(source.m_CarController->enabled());
  EXPECT_TRUE(source.waterDetector->activeSelf());
  EXPECT_TRUE(Twin().activeSelf());
  EXPECT_EQ(Twin().transform().parent(), &boat.transform());
  EXPECT_EQ(hub.rccCarCamera->target(), source.m_CarController.get());

  // The axis holds its value until it is set again, so the boat is under throttle for all 200
  // frames.
  engine->input().SetAxis("Vertical", 1);
  const Vector3 start = boat.transform().position();
  Seconds(4);
  engine->input().SetAxis("Vertical", 0);
  const Vector3 driven = boat.transform().position();
  EXPECT_GT(Vector3::Distance(start, driven), 5.f) << "its wheels drive on the water";
  EXPECT_NEAR(driven.y, start.y, 0.6f) << "carried at the water line, not sunk to the ground";
  EXPECT_TRUE(source.waterDetector->GetComponent<WaterDetector>()->particle->activeSelf()) << "the splash";

  GetOut(source);
  EXPECT_FALSE(hub.isPlayerInBoat);
  EXPECT_FALSE(Twin().activeSelf());
  EXPECT_EQ(Twin().transform().parent(), nullptr);
  EXPECT_FALSE(source.waterDetector->activeSelf());
  EXPECT_EQ(boat.tag(), "Player") << "a left boat keeps the player's tag";
  // Well past the 50 units beyond which a left tank is pooled, so a boat following the same rule
  // would be gone after these five seconds.
  StandAway(source, 120);
  Seconds(5);
  EXPECT_TRUE(boat.activeSelf()) << "a boat never pools itself";
  EXPECT_EQ(boat.transform().parent(), nullptr);
  EXPECT_FALSE(source.m_CarController->enabled());
}

TEST_F(BoatAndTankTest, RevivedInABoatTheTwinIsSeatedAgainWithNothingElseChanged) {
  BoatDriveSource& source = PoolBoat();
  GameObject& boat = source.gameObject();
  GetIn(source);
  hub.player->SetParent(&boat.transform());  // as the drive ability seats him
  // Takes the twin off the helm by hand, so that the revive has something to put back.
  Twin().SetActive(false);
  Twin().transform().SetParent(nullptr);
  // Recorded just before the revive, as the checks compare with these values rather than with
  // fixed ones. No frame runs in between, so a difference can come only from the revive.
  const bool kinematic = source.rigid->isKinematic();
  const std::string tag = boat.tag();
  const int layer = boat.layer();
  const Vector3 at = boat.transform().position();

  hub.deadDialog->GetComponent<MDeadDialog>()->OnRewardedAdCompleted();
  EXPECT_TRUE(Twin().activeSelf());
  EXPECT_EQ(Twin().transform().parent(), &boat.transform());
  EXPECT_LT(Vector3::Distance(Twin().transform().position(), source.enterLocation->position()), 0.01f);
  EXPECT_EQ(source.rigid->isKinematic(), kinematic);
  EXPECT_EQ(boat.tag(), tag);
  EXPECT_EQ(boat.layer(), layer);
  EXPECT_LT(Vector3::Distance(boat.transform().position(), at), 0.01f);
  EXPECT_TRUE(hub.isPlayerInBoat);
  EXPECT_TRUE(source.m_CarController->enabled());
}

TEST_F(BoatAndTankTest, ThePoliceBoatsSirenSoundsWhileItIsDriven) {
  GameObject* boat = engine->activeScene()->FindByPath("PoliceBoat(Clone)");
  ASSERT_NE(boat, nullptr);
  auto& source = *boat->GetComponent<BoatDriveSource>();
  ASSERT_TRUE(source.hasSiren);
  engine::AudioSource& siren = *boat->GetComponent<PoliceSiren>()->sirenSource;
  hub.player->SetPosition(boat->transform().position() + Vector3{3, 0, 0});
  // Silent before anyone boards, which ties the sound checked below to the driving.
  EXPECT_FALSE(siren.enabled());
  GetIn(source);
  EXPECT_TRUE(siren.enabled());
  EXPECT_TRUE(siren.isPlaying());
  GetOut(source);
  EXPECT_FALSE(siren.enabled());
}

TEST_F(BoatAndTankTest, TheTankHandsOverItsCannonWhileDrivenAndItsTurretFollowsTheCamera) {
  TankDriveSource& source = Tank();
  GameObject& tank = source.gameObject();
  StandAway(source, 3);
  ASSERT_TRUE(source.reservedPos) << "it holds its marker";
  EXPECT_FALSE(source.reservedPos->gameObject().GetComponent<physics::BoxCollider>()->enabled());
  EXPECT_FALSE(source.tankWheels->enabled());
  GetIn(source);
  EXPECT_EQ(hub.firePoint.get(), source.firingPoint.get());
  EXPECT_FLOAT_EQ(hub.threshold, source.threshold);
  EXPECT_EQ(player->tag(), "CarPlayer");
  EXPECT_TRUE(hub.isPlayerInCar);
  EXPECT_TRUE(source.fireButtonParent->activeSelf());
  EXPECT_TRUE(source.cursor->activeSelf());
  EXPECT_TRUE(source.tankWheels->enabled());
  EXPECT_FALSE(source.bottomCollider->enabled());
  EXPECT_EQ(tank.tag(), "Player");

  // Driven on and turned about, the turret keeps to where the camera looks and the tracks scroll.
  const Vector3 start = tank.transform().position();
  engine->input().SetAxis("Vertical", 1);
  Seconds(3);
  engine->input().SetAxis("Vertical", 0);
  EXPECT_GT(Vector3::Distance(start, tank.transform().position()), 3.f);
  // Turns the hull under the turret at one stroke; the three seconds after it give camera and
  // turret time to come round together.
  source.rigid->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  Seconds(3);
  const float turretYaw = source.tankWheels->gun->transform().eulerAngles().y;
  const float cameraYaw = hub.rccCarCamera->transform().eulerAngles().y;
  // The difference is taken the short way round the circle, so yaws of 359.8 and 0.1 count as 0.3
  // apart, not 359.7.
  EXPECT_NEAR(engine::mathf::DeltaAngle(turretYaw, cameraYaw), 0.f, 0.5f);
  EXPECT_GT(std::abs(engine::mathf::DeltaAngle(turretYaw, 0)), 10.f) << "it has turned";
  const engine::Vector2 scroll =
      source.tankWheels->track->sharedMaterialAt(1)->GetTextureOffset("_MainTex");
  EXPECT_NE(scroll.y, 0.f);

  GetOut(source);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_FALSE(hub.isPlayerInCar);
  EXPECT_FALSE(source.fireButtonParent->activeSelf());
  EXPECT_FALSE(source.cursor->activeSelf());
  EXPECT_FALSE(source.tankWheels->enabled());
  // Unlike a boat, a left tank gives up the player's tag.
  EXPECT_EQ(tank.tag(), "TrafficCar");
  EXPECT_EQ(tank.layer(), 10);
}

TEST_F(BoatAndTankTest, TheTankLeftFastScreechesAndLeftFiftyUnitsAwayStaysButFurtherIsPooled) {
  TankDriveSource& source = Tank();
  GameObject& tank = source.gameObject();
  MAudioManager& sounds = *MAudioManager::Instance;
  engine::AudioSource& extra = *sounds.extraAudioSource;
  StandAway(source, 3);
  const std::int32_t carsOut = hub.spawnedPlayerCars;
  GetIn(source);
  // 16 here screeches and 14 in the next test does not, so the two hold the speed limit between
  // them.
  source.rigid->SetVelocity(tank.transform().forward() * 16);
  const int played = extra.playCount();
  // The exit calls are made one by one instead of through GetOut, so the play count is read before
  // a frame has run: the screech belongs to the start of leaving.
  source.ExitVehicle(*player);
  EXPECT_EQ(extra.playCount(), played + 1);
  EXPECT_EQ(extra.clip, sounds.exitCarFrictionClip);
  engine->RunFrame(kStep);
  source.ExitedVehicle(*player);
  source.rigid->SetVelocity(Vector3::zero());
  // Frozen so that it cannot roll or settle, since the distances below differ by only 0.1 units.
  source.rigid->SetIsKinematic(true);  // it stands where it was left

  StandAway(source, 50);
  Seconds(2.5f);
  EXPECT_TRUE(tank.activeSelf()) << "at exactly 50 units it stays";
  StandAway(source, 50.1f);
  // 55 frames are enough for the tank to notice the distance and pool itself.
  Seconds(1.1f);
  EXPECT_FALSE(tank.activeSelf());
  EXPECT_EQ(tank.transform().parent(), hub.playerCarPool.get());
  EXPECT_TRUE(source.bottomCollider->enabled());
  // The count was taken before boarding, so neither the ride nor the return to the pool may have
  // changed it.
  EXPECT_EQ(hub.spawnedPlayerCars, carsOut) << "not through the pooler";
  EXPECT_FALSE(source.reservedPos) << "its marker is free again";
}

TEST_F(BoatAndTankTest, LeavingSlowlyPlaysNoScreech) {
  TankDriveSource& source = Tank();
  StandAway(source, 3);
  GetIn(source);
  engine::AudioSource& extra = *MAudioManager::Instance->extraAudioSource;
  source.rigid->SetVelocity(source.transform().forward() * 14);
  // The source may have played other sounds earlier, so only a change in the count tells.
  const int played = extra.playCount();
  source.ExitVehicle(*player);
  EXPECT_EQ(extra.playCount(), played);
}

}  // namespace
