#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hud/CameraScripts.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/physics/Collider.h"
#include "tests/support/CityFixture.h"
#include "vehicles/DriveAbilities.h"
#include "vehicles/JetPackDriveSource.h"
#include "vehicles/Rockets.h"
#include "vehicles/VehicleWeapons.h"
#include "vehicles/VehicleWrecks.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr float kStep = 0.02f;

// The city with its armed vehicles; the player boards a helicopter in teleport mode.
class VehicleWeaponsTest : public testsupport::CityFixture {
 protected:
  void SetUp() override {
    engine->prefs().SetInt("TrafficDenisty", 0);
    hub = &LoadCityWith({"ArmedVehicles"});
    ASSERT_TRUE(hub->player);
    hero = &hub->player->gameObject();
    Frames(2);
  }
  void TearDown() override { JetPackDrive::isvalid = true; }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame(kStep);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }
  void Key(const char* key, bool held) {
    engine->input().SetKey(key, held);
    Frames(1);
  }
  GameObject& Find(const std::string& path) {
    GameObject* found = engine->activeScene()->FindByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  // A helicopter in the open east of the station, flown by the player.
  JetPackDriveSource& BoardHelicopter() {
    auto* jet = hero->GetComponent<JetPackDrive>();
    jet->m_TeleportEnterExit = true;
    JetPackDrive::isvalid = true;
    GameObject* heli = engine->Instantiate("Helicopter", {40, 0, -10}, Quaternion::identity());
    auto& source = *heli->GetComponent<JetPackDriveSource>();
    hero->transform().SetPosition(source.transform().Find("StartLocations/Door")->position());
    Frames(2);
    Key("Action", true);
    Key("Action", false);
    EXPECT_TRUE(jet->IsActive());
    return source;
  }

  FireGun& HoverGun() { return *Find("HUD/DroneControls/HoverWeapons").GetComponent<FireGun>(); }
  FireRocket& HoverLauncher() { return *Find("HUD/DroneControls/HoverWeapons").GetComponent<FireRocket>(); }

  // Rockets now out of the pool, flying.
  int RocketsInFlight() const {
    int flying = 0;
    for (auto* rocket : engine->FindObjectsOfType<ProjectileMoveScript>()) {
      if (rocket->gameObject().activeInHierarchy()) ++flying;
    }
    return flying;
  }
  int AllRockets() const { return static_cast<int>(engine->FindObjectsOfType<ProjectileMoveScript>(true).size()); }

  KorvinController* hub = nullptr;
  GameObject* hero = nullptr;
};

TEST_F(VehicleWeaponsTest, TheGunFiresNothingOnATapShorterThanItsReadyDelayAndThenAtItsRateWhileHeld) {
  BoardHelicopter();
  FireGun& gun = HoverGun();
  ASSERT_TRUE(gun.isActiveAndEnabled());
  EXPECT_EQ(gun.firePoint.get(), hub->firePoint.get());

  Key("Fire1", true);
  Seconds(1.4f);
  Key("Fire1", false);
  Seconds(1);  // the ready call of that press comes while the button is up
  EXPECT_EQ(gun.shots(), 0);

  Key("Fire1", true);
  Seconds(1.4f);
  EXPECT_EQ(gun.shots(), 0);
  EXPECT_FALSE(gun.ready());
  Seconds(0.6f);
  EXPECT_TRUE(gun.ready());
  // Half a second past the delay at one shot every 0.1 s.
  EXPECT_GE(gun.shots(), 4);
  EXPECT_LE(gun.shots(), 6);
  Key("Fire1", false);
  EXPECT_FALSE(gun.ready());
  const int fired = gun.shots();
  Seconds(0.5f);
  EXPECT_EQ(gun.shots(), fired);
}

TEST_F(VehicleWeaponsTest, TheAssistLocksOnWithinThirtyDegreesAndOnTheEdgeKeepsWhatItHad) {
  BoardHelicopter();
  FireRocket& launcher = HoverLauncher();
  // The cast looks north from high over the city, where nothing else is.
  GameObject& reference = engine->activeScene()->CreateObject("AimReference");
  reference.transform().SetPosition({0, 80, 0});
  launcher.orgionalFireRotation = reference.transform();
  // A wide car-layer target whose centre lies at an angle off the axis, its side across the axis.
  GameObject& target = engine->activeScene()->CreateObject("Target");
  target.SetLayer(10);
  target.AddComponent<physics::BoxCollider>().SetSize({40, 4, 2});
  auto Place = [&](float degrees) {
    target.SetActive(true);
    target.transform().SetPosition(Vector3{0, 80, 0} + Quaternion::Euler(0, degrees, 0) * Vector3{0, 0, 20});
    Frames(3);
  };
  engine::GameObject& marker = hub->enemyIdicator->gameObject();

  Place(30);
  EXPECT_FALSE(launcher.assisted());
  EXPECT_FALSE(marker.activeSelf());

  Place(29.5f);
  EXPECT_TRUE(launcher.assisted());
  EXPECT_TRUE(marker.activeSelf());
  const Vector3 aimedAt = target.transform().position() + Vector3{0, hub->threshold, 0};
  EXPECT_LT(Vector3::Angle(hub->firePoint->forward(), aimedAt - hub->firePoint->position()), 0.1f);

  // On the edge nothing changes: still on, still aimed the old way.
  const Quaternion aim = hub->firePoint->rotation();
  Place(30);
  EXPECT_TRUE(launcher.assisted());
  EXPECT_LT(Quaternion::Angle(hub->firePoint->rotation(), aim), 0.01f);

  // Nothing ahead: off, and the marker hidden.
  target.SetActive(false);
  Frames(3);
  EXPECT_FALSE(launcher.assisted());
  EXPECT_FALSE(marker.activeSelf());
}

TEST_F(VehicleWeaponsTest, RocketsFiredWithAnEmptyPoolAreNewCopiesThatStillReturnToThePool) {
  BoardHelicopter();
  engine::Button& button = *Find("HUD/DroneControls/HoverWeapons/RocketButton").GetComponent<engine::Button>();
  Transform& pool = *hub->redRocketObjectPool;
  ASSERT_EQ(pool.childCount(), 0);

  for (int shot = 0; shot < 3; ++shot) {
    button.Press();
    Frames(1);
  }
  EXPECT_EQ(RocketsInFlight(), 3);
  EXPECT_EQ(AllRockets(), 3);
  // Each launch shows a muzzle flash, which goes back to its pool 0.2 s later.
  Seconds(0.3f);
  EXPECT_GE(hub->muzzlePrefabObjectPool->childCount(), 1);

  // Whether they hit or flew out their time, every one is back, asleep and switched off.
  Seconds(1.6f);
  EXPECT_EQ(RocketsInFlight(), 0);
  EXPECT_EQ(pool.childCount(), 3);
  for (Transform* rocket : pool.children()) EXPECT_FALSE(rocket->gameObject().activeSelf());

  // The next one comes out of the pool: no new copy.
  button.Press();
  Frames(1);
  EXPECT_EQ(RocketsInFlight(), 1);
  EXPECT_EQ(pool.childCount(), 2);
  EXPECT_EQ(AllRockets(), 3);
}

TEST_F(VehicleWeaponsTest, ARocketKillsACarItHitsAndLeavesItsWreckThereThatComesBackToItsHolder) {
  GameObject& car = *engine->Instantiate("ArmedCar", {60, 0, 30}, Quaternion::identity());
  car.SetTag("TrafficCar");
  Frames(2);
  const Vector3 carAt = car.transform().position();
  vehicle_weapons::LaunchRocket({60, 1, 10}, Quaternion::identity());
  Seconds(0.3f);

  EXPECT_FALSE(car.GetComponent<character::Health>()->alive());
  EXPECT_FALSE(car.activeSelf());
  // The hit's fireball is shown; it goes back to its pool a second later.
  Seconds(1.2f);
  EXPECT_EQ(hub->hitPrefabObjectPool->childCount(), 1);

  auto wrecks = engine->FindObjectsOfType<DestructiveCar>();
  ASSERT_EQ(wrecks.size(), 1u);
  DestructiveCar& wreck = *wrecks.front();
  EXPECT_EQ(wreck.transform().parent(), nullptr);
  EXPECT_LT(Vector3::Distance(wreck.transform().position(), carAt), 0.01f);
  EXPECT_GE(wreck.force, 4000);
  EXPECT_LE(wreck.force, 18000);
  // Its shell has been thrown off its resting pose.
  Transform& shell = *wreck.objects.front();
  EXPECT_GT(Vector3::Distance(shell.position(), wreck.realPosition.front()->position()), 0.2f);

  Seconds(5.8f);  // 7 s after the blast
  EXPECT_FALSE(wreck.gameObject().activeSelf());
  EXPECT_EQ(wreck.transform().parent(), hub->destructiveCarHolder.get());
  for (std::size_t i = 0; i < wreck.objects.size(); ++i) {
    EXPECT_LT(Vector3::Distance(wreck.objects[i]->position(), wreck.realPosition[i]->position()), 1e-4f);
  }
}

TEST_F(VehicleWeaponsTest, ASecondDestructionWithinSevenSecondsTakesAnotherWreckOrANewOne) {
  Transform& holder = *hub->destructiveCarHolder;
  GameObject& spot = engine->activeScene()->CreateObject("Spot");
  auto Destroyed = [&](const Vector3& at) {
    spot.transform().SetPosition(at);
    hub->InitDestructiveCar(&spot.transform());
    Frames(1);
  };
  auto Wrecks = [&] { return engine->FindObjectsOfType<DestructiveCar>(true).size(); };

  // An empty holder: each destruction makes a new wreck, and each leaves the holder.
  Destroyed({60, 0, 30});
  Seconds(2);
  Destroyed({70, 0, 30});
  EXPECT_EQ(Wrecks(), 2u);
  EXPECT_EQ(holder.childCount(), 0);
  Seconds(7.2f);
  EXPECT_EQ(holder.childCount(), 2);

  // Both back: the next two take them in turn, the second while the first is still blowing apart.
  Destroyed({80, 0, 30});
  EXPECT_EQ(holder.childCount(), 1);
  Destroyed({90, 0, 30});
  EXPECT_EQ(holder.childCount(), 0);
  EXPECT_EQ(Wrecks(), 2u);
  // A third within the 7 s finds the holder empty again: a new one.
  Destroyed({100, 0, 30});
  EXPECT_EQ(Wrecks(), 3u);
}

TEST_F(VehicleWeaponsTest, TheBikeAndHelicopterWrecksGoBackToTheirOwnHolders) {
  GameObject& spot = engine->activeScene()->CreateObject("Spot");
  spot.transform().SetPosition({60, 0, 30});
  hub->InitDestructiveBike(&spot.transform());
  hub->InitDestructiveHeli(&spot.transform());
  Frames(1);
  EXPECT_EQ(hub->destructiveBikeHolder->childCount(), 0);
  Seconds(7.1f);
  EXPECT_EQ(hub->destructiveBikeHolder->childCount(), 1);
  EXPECT_EQ(hub->destructiveHeliHolder->childCount(), 1);
  EXPECT_NE(hub->destructiveBikeHolder->GetChild(0)->gameObject().GetComponent<DestructiveBike>(), nullptr);
  EXPECT_NE(hub->destructiveHeliHolder->GetChild(0)->gameObject().GetComponent<DestructiveHeli>(), nullptr);
}

TEST_F(VehicleWeaponsTest, TheTankCannonAimsAtACarWithinThirtyDegreesAndMarksItThroughTheCarCamera) {
  engine::Scene& scene = *engine->activeScene();
  GameObject& gun = scene.CreateObject("TankGun");
  gun.transform().SetPosition({0, 80, 0});
  hub->orgionalFireRotation = gun.transform();
  GameObject& muzzle = scene.CreateObject("TankMuzzle", &gun.transform());
  muzzle.transform().SetLocalPosition({0, 0, 3});
  hub->firePoint = muzzle.transform();
  // The car camera looks on from behind the tank, the hover camera from somewhere else.
  hub->Camera_Car->transform().SetPositionAndRotation({0, 84, -10}, Quaternion::Euler(10, 0, 0));
  hub->drone_Camera->transform().SetPositionAndRotation({50, 120, -60}, Quaternion::Euler(30, -20, 0));
  auto& cannon = scene.CreateObject("TankFireButtons").AddComponent<FireTankRocket>();

  GameObject& target = scene.CreateObject("Target");
  target.SetLayer(10);
  target.SetTag("TrafficCar");
  target.AddComponent<physics::BoxCollider>().SetSize({40, 4, 2});
  auto Place = [&](float degrees) {
    target.transform().SetPosition(Vector3{0, 80, 0} + Quaternion::Euler(0, degrees, 0) * Vector3{0, 0, 20});
    Frames(2);
  };
  Transform& aim = *hub->fireRotation;
  engine::RectTransform& marker = *hub->enemyIdicator;

  Place(20);
  const Vector3 aimedAt = target.transform().position() + Vector3{0, FireTankRocket::kAimHeight, 0};
  EXPECT_LT(Vector3::Angle(aim.forward(), aimedAt - aim.position()), 0.1f);
  ASSERT_TRUE(marker.gameObject().activeSelf());
  const Vector3 seen = hub->Camera_Car->WorldToScreenPoint(target.transform().position());
  const engine::Vector2 expected = engine::Canvas::ScreenToCanvas({seen.x, seen.y});
  EXPECT_LT(engine::Vector2::Distance(marker.anchoredPosition, expected), 0.01f);

  // Fired, the rocket leaves the muzzle the way the aim points.
  cannon.Fire();
  auto rockets = engine->FindObjectsOfType<ProjectileMoveScript>();
  ASSERT_EQ(rockets.size(), 1u);
  EXPECT_LT(Vector3::Distance(rockets.front()->transform().position(), muzzle.transform().position()), 0.01f);
  EXPECT_LT(Quaternion::Angle(rockets.front()->transform().rotation(), aim.rotation()), 0.01f);
  rockets.front()->gameObject().SetActive(false);

  // On the edge nothing changes.
  const Quaternion held = aim.rotation();
  Place(30);
  EXPECT_LT(Quaternion::Angle(aim.rotation(), held), 0.01f);
  EXPECT_TRUE(marker.gameObject().activeSelf());

  // Something that is not a car, a person or an enemy: the aim goes back to the gun's own way.
  target.SetTag("Untagged");
  Place(10);
  EXPECT_LT(Quaternion::Angle(aim.rotation(), gun.transform().rotation()), 0.01f);
  EXPECT_FALSE(marker.gameObject().activeSelf());
}

TEST_F(VehicleWeaponsTest, TheTurretsPitchStaysAtItsLimitAndATapShorterThanItsDelayFiresNothing) {
  engine::Scene& scene = *engine->activeScene();
  GameObject& turret = scene.CreateObject("Turret");
  turret.transform().SetPosition({0, 80, 0});
  GameObject& barrel = scene.CreateObject("Barrel", &turret.transform());
  auto& gun = turret.AddComponent<TurretGun>();
  gun.barrel = barrel.transform();
  gun.clampValue = {30, -10};
  auto Pitch = [&] { return -engine::mathf::DeltaAngle(0, barrel.transform().localEulerAngles().x); };

  // Up past the limit: 10 frames of 1 x 5 make 50, held at 30; back by 10 still shows 30.
  engine->input().SetAxis("Mouse Y", 1);
  Frames(10);
  EXPECT_FLOAT_EQ(gun.mouseY, 50);
  EXPECT_NEAR(Pitch(), 30, 1e-3f);
  engine->input().SetAxis("Mouse Y", -1);
  Frames(4);
  EXPECT_NEAR(Pitch(), 30, 1e-3f);
  Frames(2);
  EXPECT_NEAR(Pitch(), 20, 1e-3f);
  engine->input().SetAxis("Mouse Y", 0);
  engine->input().SetAxis("Mouse X", 1);
  Frames(3);
  engine->input().SetAxis("Mouse X", 0);
  EXPECT_NEAR(barrel.transform().localEulerAngles().y, 15, 1e-3f);

  engine::Log::SetEnabled(true);  // the city turned it off
  engine::LogCapture log;
  Key("Fire1", true);
  Seconds(1.4f);
  Key("Fire1", false);
  Seconds(1);
  EXPECT_EQ(gun.shots(), 0);
  EXPECT_FALSE(gun.ready());
  EXPECT_TRUE(log.Contains("Down"));
  EXPECT_TRUE(log.Contains("Up"));
  EXPECT_FALSE(log.Contains("StartDelay"));

  Key("Fire1", true);
  Seconds(2);
  EXPECT_TRUE(gun.ready());
  EXPECT_TRUE(gun.looping());
  EXPECT_TRUE(log.Contains("StartDelay"));
  EXPECT_GE(gun.shots(), 4);
  EXPECT_TRUE(log.Contains("RRRR"));
  Key("Fire1", false);
  EXPECT_FALSE(gun.ready());
  EXPECT_FALSE(gun.looping());
}

TEST_F(VehicleWeaponsTest, ThePlaneGunFlashesAtItsRateWhileTheButtonIsHeld) {
  GameObject& plane = engine->activeScene()->CreateObject("PlaneGun");
  auto& flash = plane.AddComponent<engine::ParticleSystem>();
  flash.playOnAwake = false;
  auto& gun = plane.AddComponent<PlaneGun>();
  gun.muzzle = flash;
  Frames(5);
  EXPECT_EQ(gun.shots(), 0);
  engine->input().SetKey("Fire1", true);
  Seconds(1);
  EXPECT_GE(gun.shots(), 9);
  EXPECT_LE(gun.shots(), 11);
  EXPECT_TRUE(flash.isPlaying());
  engine->input().SetKey("Fire1", false);
  const int fired = gun.shots();
  Seconds(0.5f);
  EXPECT_EQ(gun.shots(), fired);
}

TEST_F(VehicleWeaponsTest, AnArmedCarArmsItsPanelAndTurretWhileDrivenAndItsRocketLeavesItsMuzzle) {
  auto* drive = hero->GetComponent<Drive>();
  drive->m_TeleportEnterExit = true;
  GameObject& car = Find("ArmedCar0");
  GameObject& panel = Find("HUD/CarWeapons");
  auto* turret = car.transform().Find("Turret")->gameObject().GetComponent<TurretGun>();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(turret->enabled());

  hero->transform().SetPosition(car.transform().Find("StartLocations/DriverSide")->position());
  Frames(2);
  Key("Action", true);
  Key("Action", false);
  ASSERT_EQ(drive->m_DriveState, DriveAbility::DriveState::Drive);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_TRUE(turret->enabled());
  EXPECT_EQ(hub->firePoint.get(), car.transform().Find("FirePoint"));
  auto& launcher = *panel.GetComponent<FireRocket>();
  EXPECT_FALSE(launcher.isDroneFire);
  EXPECT_EQ(launcher.cam.get(), hub->Camera_Car.get());

  Find("HUD/CarWeapons/RocketButton").GetComponent<engine::Button>()->Press();
  auto rockets = engine->FindObjectsOfType<ProjectileMoveScript>();
  ASSERT_EQ(rockets.size(), 1u);
  EXPECT_LT(Vector3::Distance(rockets.front()->transform().position(), hub->firePoint->position()), 0.01f);

  Key("Action", true);
  Key("Action", false);
  for (int frame = 0; frame < 120 && drive->IsActive(); ++frame) Frames(1);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(turret->enabled());
}

// Getting out of the armed car with the fire button still held puts the turret away as a
// release would: its loop no longer plays on with nobody left to let go of the button, and a
// ready call still pending from a press just before does not arm it behind his back.
TEST_F(VehicleWeaponsTest, GettingOutOfTheArmedCarFiringLetsGoOfTheTurretsTrigger) {
  auto* drive = hero->GetComponent<Drive>();
  drive->m_TeleportEnterExit = true;
  GameObject& car = Find("ArmedCar0");
  auto* turret = car.transform().Find("Turret")->gameObject().GetComponent<TurretGun>();
  auto& sound = turret->gameObject().AddComponent<engine::AudioSource>();
  sound.playOnAwake = false;
  turret->audioSource = sound;
  turret->startClip = "TurretStart";
  turret->loopShooting = "TurretLoop";
  turret->endClip = "TurretEnd";
  auto* flash = turret->muzzle.get();
  ASSERT_NE(flash, nullptr);
  const struct {
    const char* name;
    float firedFor;  // seconds the button is held before he gets out
    bool readyBeforeExit;
  } kCases[] = {{"firing", 2, true}, {"still readying", 0.5f, false}};
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.name);
    hero->transform().SetPosition(car.transform().Find("StartLocations/DriverSide")->position());
    Frames(2);
    Key("Action", true);
    Key("Action", false);
    ASSERT_EQ(drive->m_DriveState, DriveAbility::DriveState::Drive);
    ASSERT_TRUE(turret->enabled());
    Key("Fire1", true);
    Seconds(row.firedFor);
    ASSERT_EQ(turret->ready(), row.readyBeforeExit);
    Key("Action", true);
    Key("Action", false);
    for (int frame = 0; frame < 120 && drive->IsActive(); ++frame) Frames(1);
    ASSERT_FALSE(drive->IsActive());
    ASSERT_FALSE(turret->enabled());
    Seconds(2);
    Key("Fire1", false);
    Seconds(0.5f);
    EXPECT_FALSE(turret->ready());
    EXPECT_FALSE(turret->looping());
    EXPECT_FALSE(sound.loop);
    EXPECT_FALSE(sound.isPlaying() && sound.clip == "TurretLoop");
    EXPECT_FALSE(flash->isPlaying());
    hero->transform().SetPosition(car.transform().Find("StartLocations/DriverSide")->position() +
                                  Vector3{0, 0, 8});
    Frames(2);
  }
}

// "Fire1" held through a cut-scene: the hover gun stops firing as the cut-scene begins and, the
// button still held after it, fires again only once pressed anew and readied.
TEST_F(VehicleWeaponsTest, AFireButtonHeldThroughACutSceneFiresNothingUnderItNorAfterItUntilPressedAnew) {
  BoardHelicopter();
  FireGun& gun = HoverGun();
  Key("Fire1", true);
  Seconds(2);
  ASSERT_TRUE(gun.ready());
  ASSERT_GT(gun.shots(), 0);

  GameObject& cutScene = engine->activeScene()->CreateObject("CutScene");
  cutScene.AddComponent<DisableEnableCamera>();
  Frames(1);
  EXPECT_FALSE(gun.ready());
  const int beforeCutScene = gun.shots();
  Seconds(2);
  EXPECT_EQ(gun.shots(), beforeCutScene) << "under the cut-scene";

  cutScene.SetActive(false);
  Seconds(2);
  EXPECT_EQ(gun.shots(), beforeCutScene) << "held on after it";
  Key("Fire1", false);
  Key("Fire1", true);
  Seconds(2);
  EXPECT_GT(gun.shots(), beforeCutScene) << "pressed anew";
  Key("Fire1", false);
}

// The armed car's turret under a cut-scene: its trigger is let go and the look axes turn its
// barrel no further.
TEST_F(VehicleWeaponsTest, UnderACutSceneTheTurretLetsGoOfItsTriggerAndItsBarrelStays) {
  auto* drive = hero->GetComponent<Drive>();
  drive->m_TeleportEnterExit = true;
  GameObject& car = Find("ArmedCar0");
  auto* turret = car.transform().Find("Turret")->gameObject().GetComponent<TurretGun>();
  hero->transform().SetPosition(car.transform().Find("StartLocations/DriverSide")->position());
  Frames(2);
  Key("Action", true);
  Key("Action", false);
  ASSERT_EQ(drive->m_DriveState, DriveAbility::DriveState::Drive);
  Key("Fire1", true);
  Seconds(2);
  ASSERT_TRUE(turret->ready());

  GameObject& cutScene = engine->activeScene()->CreateObject("CutScene");
  cutScene.AddComponent<DisableEnableCamera>();
  Frames(1);
  EXPECT_FALSE(turret->ready());
  const int beforeCutScene = turret->shots();
  const Vector3 aimed = turret->barrel->localEulerAngles();
  engine->input().SetAxis("Mouse X", 1);
  Seconds(1);
  EXPECT_EQ(turret->shots(), beforeCutScene);
  EXPECT_TRUE(engine::Approximately(turret->barrel->localEulerAngles(), aimed, 1e-3f));

  cutScene.SetActive(false);
  Seconds(0.5f);
  EXPECT_FALSE(engine::Approximately(turret->barrel->localEulerAngles(), aimed, 1e-3f)) << "after it";
  engine->input().SetAxis("Mouse X", 0);
  Key("Fire1", false);
}

}  // namespace
