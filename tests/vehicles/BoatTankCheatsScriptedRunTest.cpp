#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "platform/character/Health.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "scenes/Scenes.h"
#include "services/MaxAdManager.h"
#include "tests/support/CityWithoutStory.h"
#include "tests/support/RewardingAds.h"
#include "tests/support/ScriptedRun.h"

namespace {

using testsupport::Distance;
using testsupport::Flat;
using testsupport::Point;

const std::filesystem::path kData = std::filesystem::path(KORVIN_TESTS_DIR) / "vehicles" / "data";

// Where no object stands: far from everything an assertion measures from.
constexpr Point kNowhere{-1000, -1000, -1000};

// Writes into the saved preferences, which every dump holds, what the run's dumps cannot show:
// the hub's boat flag, whether the player lives, the driver twin, and how often the sound of a
// vehicle left at speed has played. And it hides the driver twin, for the revive to seat again.
class Probe : public engine::Component {
  KORVIN_COMPONENT(Probe, engine::Component)
  static void Describe(engine::ClassBuilder<Probe>& c) {
    c.Method("HideDriverTwin", &Probe::HideDriverTwin);
    c.Method("PlaceCarAheadOfTheCannon", &Probe::PlaceCarAheadOfTheCannon);
  }

  // A traffic car on the ground 30 units along the cannon's reference, broadside on.
  static constexpr float kTargetAhead = 30;

  void Update() override {
    KorvinController* hub = KorvinController::manager.get();
    if (!hub) return;
    engine::PreferenceStore& prefs = engine().prefs();
    prefs.SetInt("probe.inBoat", hub->isPlayerInBoat ? 1 : 0);
    prefs.SetInt("probe.alive", hub->isPlayerAlive ? 1 : 0);
    engine::GameObject* twin = hub->CarDrive.get();
    prefs.SetInt("probe.twinShown", twin && twin->activeInHierarchy() ? 1 : 0);
    if (MAudioManager* sounds = MAudioManager::Instance.get()) {
      engine::AudioSource* extra = sounds->extraAudioSource.get();
      if (extra && extra->clip == sounds->exitCarFrictionClip) prefs.SetInt("probe.frictionPlays", extra->playCount());
    }
  }

  void PlaceCarAheadOfTheCannon() {
    KorvinController* hub = KorvinController::manager.get();
    const engine::Transform* gun = hub ? hub->orgionalFireRotation.get() : nullptr;
    if (!gun) return;
    engine::Vector3 ahead = gun->forward();
    ahead.y = 0;
    engine::Vector3 at = gun->position() + ahead.normalized() * kTargetAhead;
    at.y = 0;
    const float yaw = gun->eulerAngles().y + 90;
    engine().Instantiate("TrafficCar", at, engine::Quaternion::Euler(0, yaw, 0));
  }

  void HideDriverTwin() {
    KorvinController* hub = KorvinController::manager.get();
    engine::GameObject* twin = hub ? hub->CarDrive.get() : nullptr;
    if (!twin) return;
    twin->SetActive(false);
    twin->transform().SetParent(nullptr);
  }
};

struct Dump : testsupport::SceneDump {
  Point At(const std::string& path) const { return SceneDump::At(path, kNowhere); }
  // Of several objects at one path, the one nearest a point.
  Point Nearest(const std::string& path, const Point& to) const {
    Point best = kNowhere;
    for (const Point& at : Positions(path)) {
      if (Distance(at, to) < Distance(best, to)) best = at;
    }
    return best;
  }
};

// Runs korvin on a script from a folder of its own, where its dumps land, with no traffic on the
// roads; with an ad manager that grants its rewards, or with none, as a scene started directly.
class BoatTankCheatsScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  BoatTankCheatsScriptedRunTest() { Seed({{"TrafficDenisty", 0}}); }
  ~BoatTankCheatsScriptedRunTest() override { MaxAdManager::OnRewardedAdCompletedEvent.Clear(); }

  int Run(const std::string& script, bool withAds) {
    return ScriptedRunTest::Run(kData / script, [withAds](engine::Engine& game) {
      testsupport::RegisterWithoutStory(game);
      if (withAds) testsupport::AddRewardingAds(game);
      game.persistentScene().CreateObject("Probe").AddComponent<Probe>();
    });
  }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(BoatTankCheatsScriptedRunTest, ABoatIsTakenDrivenOnTheWaterRevivedInAndLeftWhereItIs) {
  ASSERT_EQ(Run("boat-ride.script", true), 0) << err.str();
  const Point marker{-180, 0, -180};

  // Aboard at its marker, the twin at the helm and the splash shown.
  const Dump aboard = Read("1-aboard.json");
  ASSERT_FALSE(aboard.root.is_discarded());
  ASSERT_TRUE(aboard.Has("Boat(Clone)/BoyPlayer(Clone)"));
  EXPECT_TRUE(aboard.Shown("Boat(Clone)/BoyPlayerCarDriver(Clone)"));
  EXPECT_TRUE(aboard.Shown("Boat(Clone)/WaterDetector"));
  EXPECT_TRUE(aboard.Shown("ModeCameras/CarCamera"));
  EXPECT_EQ(aboard.Int("probe.inBoat"), 1);
  EXPECT_LT(Flat(aboard.At("Boat(Clone)"), marker), 0.5f);

  // Driven on the water: moved, kept at the water line, the splash under way.
  const Dump driven = Read("2-driven.json");
  const Point boat = driven.At("Boat(Clone)");
  EXPECT_GT(Flat(boat, marker), 5);
  EXPECT_NEAR(boat.y, aboard.At("Boat(Clone)").y, 0.3f);
  EXPECT_TRUE(driven.Shown("Boat(Clone)/WaterDetector/Splash"));

  // Revived at the helm: the twin is seated again and nothing else has changed.
  const Dump revived = Read("3-revived.json");
  EXPECT_FALSE(revived.Shown("DialogCanvas/DeadDialog"));
  EXPECT_EQ(revived.Int("probe.alive"), 1);
  EXPECT_EQ(revived.Int("probe.inBoat"), 1);
  EXPECT_TRUE(revived.Has("Boat(Clone)/BoyPlayer(Clone)"));
  EXPECT_TRUE(revived.Shown("Boat(Clone)/BoyPlayerCarDriver(Clone)"));
  EXPECT_LT(Distance(revived.At("Boat(Clone)"), boat), 1.f);

  // Out of it, and far from it: it stays where it was left, out of its pool.
  const Dump left = Read("4-left.json");
  EXPECT_EQ(left.Int("probe.inBoat"), 0);
  EXPECT_FALSE(left.Shown("Boat(Clone)/BoyPlayerCarDriver(Clone)"));
  EXPECT_FALSE(left.Shown("Boat(Clone)/WaterDetector"));
  EXPECT_TRUE(left.Has("BoyPlayer(Clone)"));
  const Dump walked = Read("5-walked.json");
  EXPECT_GT(Flat(walked.At("BoyPlayer(Clone)"), walked.At("Boat(Clone)")), 55);
  EXPECT_TRUE(walked.Shown("Boat(Clone)"));
  EXPECT_LT(Distance(walked.At("Boat(Clone)"), left.At("Boat(Clone)")), 0.5f);
}

TEST_F(BoatTankCheatsScriptedRunTest, TheTankIsDrivenItsTurretTurnsItIsLeftAtSpeedAndPooledOnceFarBehind) {
  ASSERT_EQ(Run("tank-drive.script", false), 0) << err.str();
  const Point onItsMarker{-150, 0, -130};
  auto cheatTank = [&](const Dump& dump) {
    for (const Point& at : dump.Positions("Tank(Clone)")) {
      if (Flat(at, onItsMarker) > 1) return at;
    }
    return kNowhere;
  };

  const Dump landed = Read("0-landed.json");
  ASSERT_FALSE(landed.root.is_discarded());
  EXPECT_LT(Flat(landed.Nearest("Tank(Clone)", onItsMarker), onItsMarker), 0.01f) << "the other waits on its marker";
  const float ahead = Flat(cheatTank(landed), landed.At("BoyPlayer(Clone)"));
  EXPECT_GE(ahead, 4.5f);
  EXPECT_LE(ahead, 14.5f);

  const Dump aboard = Read("1-aboard.json");
  ASSERT_TRUE(aboard.Has("Tank(Clone)/BoyPlayer(Clone)"));
  EXPECT_TRUE(aboard.Shown("HUD/TankFireButtons"));
  EXPECT_TRUE(aboard.Shown("HUD/TankCursor"));
  EXPECT_TRUE(aboard.Shown("ModeCameras/CarCamera"));

  // Round to the right, the turret faces the way the camera looks from behind the tank.
  const Dump turned = Read("2-turned.json");
  const Point tank = cheatTank(turned);
  const Point turret = turned.Nearest("Tank(Clone)/Turret", tank);
  const Point barrel = turned.Nearest("Tank(Clone)/Turret/Barrel", tank);
  const Point camera = turned.At("ModeCameras/CarCamera");
  const float gunX = barrel.x - turret.x, gunZ = barrel.z - turret.z;
  const float viewX = turret.x - camera.x, viewZ = turret.z - camera.z;
  const float turnedBy = std::atan2(gunX, gunZ) * 180 / 3.14159265f;
  EXPECT_GT(turnedBy, 30) << "it has turned to the right";
  const float cosine = (gunX * viewX + gunZ * viewZ) / (std::hypot(gunX, gunZ) * std::hypot(viewX, viewZ));
  EXPECT_GT(cosine, 0.98f);

  // Left at more than 15 units a second: the friction sound plays once.
  const Point fast = cheatTank(Read("3-fast.json"));
  const Point faster = cheatTank(Read("4-faster.json"));
  EXPECT_GT(Flat(fast, faster) / 0.1f, 15);
  const Dump left = Read("5-left.json");
  EXPECT_TRUE(left.Has("BoyPlayer(Clone)"));
  EXPECT_FALSE(left.Shown("HUD/TankFireButtons"));
  EXPECT_EQ(left.Int("probe.frictionPlays"), 1);
  const Point leftAt = cheatTank(left);
  EXPECT_LT(Flat(leftAt, left.At("BoyPlayer(Clone)")), 50) << "near enough to stay";

  // More than 50 units behind: inactive in the car pool.
  const Dump walked = Read("6-walked.json");
  EXPECT_GT(Flat(walked.At("BoyPlayer(Clone)"), leftAt), 50);
  ASSERT_TRUE(walked.Has("VehiclePools/PlayerCarPool/Tank(Clone)"));
  EXPECT_FALSE(walked.Shown("VehiclePools/PlayerCarPool/Tank(Clone)"));
  EXPECT_EQ(walked.All("Tank(Clone)").size(), 1u) << "only the one on its marker is out";
}

TEST_F(BoatTankCheatsScriptedRunTest, TheTankTurnsItsTurretAndItsCannonBlowsUpATrafficCarWhoseWreckReturns) {
  ASSERT_EQ(Run("tank-cannon.script", false), 0) << err.str();
  const std::string kHeld = "EffectPools/DestructiveCarHolder/DestructiveCar(Clone)";
  const Point onItsMarker{-150, 0, -130};
  auto cheatTank = [&](const Dump& dump, const std::string& part) {
    for (const Point& at : dump.Positions("Tank(Clone)" + part)) {
      if (Flat(at, onItsMarker) > 5) return at;
    }
    return kNowhere;
  };

  const Dump aboard = Read("1-aboard.json");
  ASSERT_FALSE(aboard.root.is_discarded());
  ASSERT_TRUE(aboard.Has("Tank(Clone)/BoyPlayer(Clone)"));
  EXPECT_TRUE(aboard.Shown("HUD/TankFireButtons"));

  // Round to the right: the turret, and the cannon's reference on it, face another way.
  const Dump turned = Read("2-turned.json");
  const Point turret = cheatTank(turned, "/Turret");
  const Point barrel = cheatTank(turned, "/Turret/Barrel");
  EXPECT_GT(std::atan2(barrel.x - turret.x, barrel.z - turret.z) * 180 / 3.14159265f, 30);

  // The car stands in front of the cannon, whole, marked, and nothing is blown up yet.
  const Dump aimed = Read("3-aimed.json");
  ASSERT_TRUE(aimed.Has("TrafficCar(Clone)"));
  EXPECT_TRUE(aimed.Shown("TrafficCar(Clone)"));
  const Point car = aimed.At("TrafficCar(Clone)");
  EXPECT_NEAR(Flat(car, cheatTank(aimed, "/Turret/GunReference")), Probe::kTargetAhead, 1);
  EXPECT_TRUE(aimed.Shown("HUD/TargetMarker")) << "the cannon has locked on to it";
  EXPECT_TRUE(aimed.All("DestructiveCar(Clone)").empty()) << "every wreck in its holder";

  // Fired: the car is gone and its wreck stands where it stood, out of the holder, blown apart.
  const Dump hit = Read("4-hit.json");
  EXPECT_FALSE(hit.Shown("TrafficCar(Clone)"));
  const std::vector<Point> wrecks = hit.Positions("DestructiveCar(Clone)");
  ASSERT_EQ(wrecks.size(), 1u);
  EXPECT_TRUE(hit.Shown("DestructiveCar(Clone)"));
  // At the pose the car died in, which is where it was put (settled on its wheels).
  const Point died = hit.At("TrafficCar(Clone)");
  EXPECT_LT(Distance(wrecks.front(), died), 0.01f);
  EXPECT_LT(Distance(died, car), 0.1f);
  const Dump blown = Read("5-blown.json");
  // The blast's force is drawn (from the game's one random stream, which the walkers' footsteps
  // draw from too), so how high the shell is flung varies: it is off the ground it rests on
  // (its middle 0.85 m above the car's pose).
  constexpr float kShellRestsAt = 0.85f;
  EXPECT_GT(blown.At("DestructiveCar(Clone)/Shell").y, died.y + kShellRestsAt + 0.25f);

  // Seven seconds after the blast: back, inactive, in its holder.
  const Dump back = Read("6-back.json");
  EXPECT_TRUE(back.All("DestructiveCar(Clone)").empty());
  ASSERT_FALSE(back.All(kHeld).empty());
  EXPECT_FALSE(back.Shown(kHeld));
}

TEST_F(BoatTankCheatsScriptedRunTest, WithoutAnAdManagerEachCheatBringsItsVehicleBesideThePlayerAndAgainFurtherOn) {
  ASSERT_EQ(Run("cheat-vehicles.script", false), 0) << err.str();
  const Dump open = Read("0-open.json");
  ASSERT_FALSE(open.root.is_discarded());
  EXPECT_TRUE(open.Shown("DialogCanvas/CheatPanel"));
  struct Kind {
    const char* dump;
    const char* vehicle;
  };
  const Kind kinds[] = {{"1-car.json", "PlayerCar(Clone)"},    {"2-bike.json", "PlayerBike(Clone)"},
                        {"3-jetpack.json", "JetPack(Clone)"},  {"4-heli.json", "Helicopter(Clone)"},
                        {"5-tank.json", "Tank(Clone)"},        {"6-plane.json", "Plane(Clone)"}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.vehicle);
    const Dump dump = Read(kind.dump);
    EXPECT_FALSE(dump.Shown("DialogCanvas/CheatPanel"));
    const Point player = dump.At("BoyPlayer(Clone)");
    const Point vehicle = dump.Nearest(kind.vehicle, player);
    const float ahead = Flat(vehicle, player);
    EXPECT_GE(ahead, 4.5f);
    EXPECT_LE(ahead, 14.5f);
    EXPECT_GT(vehicle.y, player.y + 3) << "dropped from above";
  }
  const Point first = Read("1-car.json").Nearest("PlayerCar(Clone)", Read("1-car.json").At("BoyPlayer(Clone)"));
  const Dump again = Read("7-car-again.json");
  const Point player = again.At("BoyPlayer(Clone)");
  const Point moved = again.Nearest("PlayerCar(Clone)", player);
  EXPECT_GT(Flat(player, Read("1-car.json").At("BoyPlayer(Clone)")), 10) << "he has walked on";
  EXPECT_LE(Flat(moved, player), 14.5f);
  EXPECT_GT(Flat(moved, first), 5) << "moved from where it stood";
}

}  // namespace
