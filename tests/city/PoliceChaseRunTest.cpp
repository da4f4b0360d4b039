#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "city/Police.h"
#include "core/hub/KorvinController.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "scenes/Scenes.h"
#include "tests/support/CityWithoutStory.h"
#include "tests/support/ScriptedRun.h"

namespace {

using engine::Vector3;

const std::filesystem::path kScript = std::filesystem::path(KORVIN_TESTS_DIR) / "city" / "data" / "police-chase.script";

KorvinController* Hub() { return KorvinController::manager.get(); }

// Rides along the run from an object that outlives the scene loads. Once the player sits in the
// test car it stands three of the city's walkers in the road ahead of it, and it notes in the
// preferences what the dumps cannot show: the people run over, the blue stars, the police cars at
// once and how near the player a new one appeared.
class ChaseWatch : public engine::Component {
  KORVIN_COMPONENT(ChaseWatch, engine::Component)

  void Update() override {
    KorvinController* hub = Hub();
    if (!hub || engine().activeSceneName() != "MainPlay" || !hub->player) return;
    if (!logging_) {
      engine::Log::SetEnabled(true);  // the city switched it off; the chase's ends are logged
      logging_ = true;
    }
    engine::PreferenceStore& prefs = engine().prefs();
    if (!placed_ && hub->isPlayerInCar) PlaceWalkers(*hub);
    prefs.SetInt("chaseKilled", std::max(prefs.GetInt("chaseKilled"), hub->normalPeopleKilled));
    engine::GameObject* holder = hub->policeController.get();
    auto* police = holder ? holder->GetComponent<MPoliceController>() : nullptr;
    if (!police || !holder->activeSelf()) return;
    int blue = 0;
    for (const auto& star : police->stars) blue += star && star->color == engine::Color{0, 0, 1, 1} ? 1 : 0;
    prefs.SetInt("chaseStars", blue);
    const int cars = static_cast<int>(police->activePoliceCars.size());
    prefs.SetInt("chaseMostCars", std::max(prefs.GetInt("chaseMostCars"), cars));
    if (cars > seenCars_) {
      const engine::GameObject* newest = police->activePoliceCars.back().get();
      const float gap = newest ? Vector3::Distance(newest->transform().position(), hub->player->position()) : 0;
      prefs.SetFloat("chaseNearestSpawn", seenCars_ == 0 ? gap : std::min(prefs.GetFloat("chaseNearestSpawn"), gap));
    }
    seenCars_ = cars;
    if (hub->isBusting) prefs.SetInt("chaseBustingSeen", 1);
  }

 private:
  void PlaceWalkers(KorvinController& hub) {
    carphysics::CarCamera* camera = hub.rccCarCamera.get();
    carphysics::CarController* car = camera ? camera->target() : nullptr;
    if (!car) return;
    placed_ = true;
    const engine::Transform& at = car->transform();
    const char* const kinds[] = {"MalePedestrianRun", "FemalePedestrianRun", "MalePedestrianRun"};
    float ahead = 9;
    for (const char* kind : kinds) {
      engine().Instantiate(kind, at.position() + at.forward() * ahead + Vector3{0, -0.1f, 0}, at.rotation());
      ahead += 7;
    }
  }

  bool logging_ = false;
  bool placed_ = false;
  int seenCars_ = 0;
};

void RegisterWithWatch(engine::Engine& engine) {
  testsupport::RegisterWithoutStory(engine);
  engine.RegisterScene("PoliceChaseRun", [](engine::Scene& scene) {
    engine::GameObject& watch = scene.CreateObject("ChaseWatch");
    watch.AddComponent<ChaseWatch>();
    scene.engine().MakePersistent(watch);
    scene.engine().LoadScene("MainPlay");
  });
}

struct Dump : testsupport::SceneDump {
  // Where the police cars of the scene are.
  std::vector<Vector3> PoliceCars() const { return Positions("PoliceCar(Clone)"); }
};

// Runs korvin on the chase's script from a folder of its own, where its dumps land, with the
// city's traffic off so that no car on the road decides how the chase goes.
class PoliceChaseRunTest : public testsupport::ScriptedRunTest {
 protected:
  PoliceChaseRunTest() {
    Seed({{"TrafficDenisty", 0}});
    scene = "PoliceChaseRun";
  }
  int Run() { return ScriptedRunTest::Run(kScript, RegisterWithWatch); }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(PoliceChaseRunTest, ThreePeopleRunOverBringThePoliceWhoBustTheStandingCarAndLoseItBeyondTheEscapeDistance) {
  engine::LogCapture log;
  ASSERT_EQ(Run(), 0) << err.str();

  // Two people run over are no chase yet; the third brings the police, one star blue.
  const Dump two = Read("1-two-killed.json");
  ASSERT_FALSE(two.root.is_discarded());
  EXPECT_EQ(two.Pref("chaseKilled"), 2);
  EXPECT_FALSE(two.Shown("Police/PoliceController"));
  const Dump three = Read("2-three-killed.json");
  EXPECT_EQ(three.Pref("chaseKilled"), 3);
  EXPECT_TRUE(three.Shown("Police/PoliceController"));
  EXPECT_TRUE(three.Shown("PoliceEscapeArea"));
  EXPECT_EQ(three.Pref("chaseStars"), 1);
  EXPECT_TRUE(three.PoliceCars().empty());

  // The first period sends one car from a street beyond 50 m; the level holds it to one.
  const Dump chased = Read("3-chased.json");
  ASSERT_EQ(chased.PoliceCars().size(), 1u);
  EXPECT_GT(chased.Pref("chaseNearestSpawn").get<float>(), MPoliceController::kMinSpawnDistance);
  EXPECT_EQ(chased.Pref("chaseMostCars"), 1);

  // Standing in the car, the player is busted: the bar fills to the end while the car stays.
  const Dump busted = Read("4-busted.json");
  EXPECT_EQ(busted.Pref("chaseBustingSeen"), 1);
  EXPECT_TRUE(log.Contains("car busted"));
  ASSERT_EQ(busted.PoliceCars().size(), 1u);
  EXPECT_LT(Vector3::Distance(busted.PoliceCars()[0], busted.At("TestCar")), PoliceCarBase::kBustingDistance);

  // Driven away beyond the level's escape distance, the chase ends and its car is gone.
  const Dump escaped = Read("5-escaped.json");
  EXPECT_TRUE(log.Contains("Escaped From Police"));
  EXPECT_FALSE(escaped.Shown("Police/PoliceController"));
  EXPECT_FALSE(escaped.Shown("PoliceEscapeArea"));
  EXPECT_TRUE(escaped.PoliceCars().empty());
  EXPECT_EQ(escaped.Pref("chaseMostCars"), 1);
}

}  // namespace
