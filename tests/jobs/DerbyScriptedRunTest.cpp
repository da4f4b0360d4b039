#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "jobs/DerbyArena.h"
#include "platform/carphysics/CarAIController.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/Scenes.h"
#include "services/MaxAdManager.h"
#include "tests/support/CityWithoutStory.h"
#include "tests/support/RewardingAds.h"
#include "tests/support/ScriptedRun.h"

// The derby played through the whole program: from the city's dealer into the arena, won by ten
// captures, or lost to the AI cars.
namespace {

const std::filesystem::path kData = std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data";

// Drives for the player when the script asks: in "Pilot" it steers the player's derby car at the
// capture point through the same axes the keys push; in "Hunt" it turns every AI car on the
// player's car. It notes the arena's state in the saved values of every dump.
class DerbyProbe : public engine::Component {
  KORVIN_COMPONENT(DerbyProbe, engine::Component)
  static void Describe(engine::ClassBuilder<DerbyProbe>& c) {
    c.Method("Pilot", &DerbyProbe::Pilot);
    c.Method("Hunt", &DerbyProbe::Hunt);
    c.Method("ParkTheAi", &DerbyProbe::ParkTheAi);
  }

  // km/h: the hunters come flat out.
  static constexpr float kHuntSpeed = 75;

  void Pilot() { piloting_ = true; }
  void Hunt() { hunting_ = true; }
  // The AI cars stand where they are, engines off: a run about the captures alone.
  void ParkTheAi() {
    for (AI_DerbyCar* ai : engine().FindObjectsOfType<AI_DerbyCar>()) {
      if (carphysics::CarAIController* driver = ai->carAIController.get()) driver->SetEnabled(false);
      if (carphysics::CarController* car = ai->carController.get()) car->KillEngine();
    }
  }

  void Update() override {
    engine::PreferenceStore& prefs = engine().prefs();
    prefs.SetString("probe.scene", engine().activeSceneName());
    DerbyManager* arena = DerbyManager::manager.get();
    if (!arena) return;
    prefs.SetInt("probe.captures", arena->captureCount);
    engine::GameObject* car = engine().activeScene()->FindByPath("PlayerDerbyCar");
    auto* derbyCar = car && car->IsAlive() ? car->GetComponent<DerbyCar>() : nullptr;
    prefs.SetFloat("probe.health", derbyCar ? derbyCar->health : -1000);
    if (!derbyCar) return;
    if (hunting_) {
      for (AI_DerbyCar* ai : engine().FindObjectsOfType<AI_DerbyCar>()) {
        if (carphysics::CarAIController* driver = ai->carAIController.get()) {
          driver->target = car->transform();
          driver->maxSpeed = kHuntSpeed;
        }
      }
    }
    if (piloting_ && arena->checkPoint) Steer(car->transform(), arena->checkPoint->position());
  }

 private:
  // Full throttle at the point, braking into sharp turns. Standing stuck for a second and a
  // half (against a wall, a ramp's high end or a pile of cars), a player backs out for two
  // with the wheels turned the other way, and
  // drives round it.
  void Steer(const engine::Transform& car, const engine::Vector3& point) {
    const engine::Vector3 local = car.InverseTransformPoint(point);
    const float angle = engine::mathf::Atan2(local.x, local.z) * engine::mathf::Rad2Deg;
    const float steer = engine::mathf::Clamp(angle / 25.f, -1, 1);
    const float dt = engine().time().deltaTime;
    const auto* body = car.gameObject().GetComponent<physics::Rigidbody>();
    const float speed = body ? body->velocity().magnitude() : 0.f;
    engine::Input& input = engine().input();
    if (reverseLeft_ > 0) {
      reverseLeft_ -= dt;
      input.SetAxis("Horizontal", -steer);
      input.SetAxis("Vertical", -1);
      if (reverseLeft_ <= 0) dodgeLeft_ = 1;
      return;
    }
    if (dodgeLeft_ > 0) {
      // Round what stopped him rather than into it again.
      dodgeLeft_ -= dt;
      input.SetAxis("Horizontal", steer >= 0 ? -1.f : 1.f);
      input.SetAxis("Vertical", 0.7f);
      return;
    }
    stuckFor_ = speed < 1.f ? stuckFor_ + dt : 0.f;
    if (stuckFor_ > 1.5f) {
      stuckFor_ = 0;
      reverseLeft_ = 2;
    }
    input.SetAxis("Horizontal", steer);
    const bool sharp = std::abs(angle) > 45;
    input.SetAxis("Vertical", !sharp ? 1.f : speed > 8 ? -1.f : 0.6f);
  }

  float stuckFor_ = 0;
  float reverseLeft_ = 0;
  float dodgeLeft_ = 0;

  bool piloting_ = false;
  bool hunting_ = false;
};

struct Dump : testsupport::SceneDump {
  int Coins() const { return root["prefs"].value("coins", -1); }
  std::string Scene() const { return root["prefs"].value("probe.scene", std::string()); }
  int Captures() const { return root["prefs"].value("probe.captures", -1); }
};

class DerbyScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  DerbyScriptedRunTest() { Seed({{"TrafficDenisty", 0}, {"IntroMission", 1}, {"coins", 500}}); }
  ~DerbyScriptedRunTest() override { MaxAdManager::OnRewardedAdCompletedEvent.Clear(); }

  int Run(const std::string& script, const std::string& seed = "0") {
    const auto withProbe = [](engine::Engine& game) {
      testsupport::RegisterWithoutStory(game);
      testsupport::AddRewardingAds(game);
      game.persistentScene().CreateObject("Probe").AddComponent<DerbyProbe>();
    };
    return ScriptedRunTest::Run(kData / script, withProbe, {"--seed", seed});
  }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }

  // The scripts drive without looking: the arena's cars draw on the random numbers the city's walk
  // to the dealer left, so a seed stands for one arena. In this one the AI cars neither outrun the
  // pilot to ten captures nor spare his car.
  static constexpr const char* kSeed = "5";
};

TEST_F(DerbyScriptedRunTest, TenCapturesFromTheCitysDealerWinTheRewardAndOneAdDoublesIt) {
  ASSERT_EQ(Run("derby-win.script", kSeed), 0) << err.str();

  const Dump dealer = Read("1-dealer.json");
  ASSERT_FALSE(dealer.root.is_discarded());
  EXPECT_EQ(dealer.Scene(), "MainPlay");
  EXPECT_TRUE(dealer.Shown("HUD/DerbyStartDialog")) << "the player stands on the dealer's pad";

  const Dump arena = Read("2-arena.json");
  EXPECT_EQ(arena.Scene(), "K3Derby");
  EXPECT_TRUE(arena.Shown("IntroCutScene"));

  const Dump won = Read("3-won.json");
  EXPECT_EQ(won.Captures(), 10);
  EXPECT_TRUE(won.Shown("DerbyDialogs/MissionCompleteDialog"));
  EXPECT_FALSE(won.Shown("DerbyDialogs/OutOfTimeDialog"));
  EXPECT_FALSE(won.Shown("DerbyDialogs/MissionFailedDialog"));
  EXPECT_EQ(won.Label("DerbyCanvas/CaptureText"), "10/10");
  EXPECT_EQ(won.Label("DerbyDialogs/MissionCompleteDialog/RewardText"), "Reward : $10000");
  EXPECT_EQ(won.Coins(), 10500);
  EXPECT_EQ(won.Label("DerbyDialogs/MissionCompleteDialog/EarningText"), "$10500");

  const Dump doubled = Read("4-doubled.json");
  EXPECT_EQ(doubled.Label("DerbyDialogs/MissionCompleteDialog/RewardText"), "Reward : $20000");
  EXPECT_EQ(doubled.Coins(), 20500);

  const Dump city = Read("5-city.json");
  EXPECT_EQ(city.Scene(), "MainPlay");
  EXPECT_EQ(city.Coins(), 20500);
  EXPECT_EQ(city.Label("HUD/CoinLabel"), "$0020500");
}

TEST_F(DerbyScriptedRunTest, TheAiCarsWreckThePlayersCarAfterTheRefillOfferAndTheFailedDialogShows) {
  ASSERT_EQ(Run("derby-wrecked.script", kSeed), 0) << err.str();
  const Dump offered = Read("6-offered.json");
  ASSERT_FALSE(offered.root.is_discarded());
  EXPECT_EQ(offered.Scene(), "K3Derby");
  EXPECT_TRUE(offered.Shown("DerbyDialogs/RefillHealthDialog"));
  EXPECT_TRUE(offered.Shown("PlayerDerbyCar")) << "the offer leaves the car in play";

  const Dump wrecked = Read("7-wrecked.json");
  EXPECT_FALSE(wrecked.Has("PlayerDerbyCar")) << "the car is a wreck";
  EXPECT_TRUE(wrecked.Shown("DerbyWreck(Clone)"));
  EXPECT_TRUE(wrecked.Shown("DerbyDialogs/MissionFailedDialog"));
  EXPECT_FALSE(wrecked.Shown("DerbyDialogs/RefillHealthDialog"));
  EXPECT_FALSE(wrecked.Shown("DerbyDialogs/OutOfTimeDialog"));
  EXPECT_EQ(wrecked.Coins(), 500) << "a lost derby pays nothing";
}

}  // namespace
