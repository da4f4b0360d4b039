#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "jobs/SpeedPoint.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/Scenes.h"
#include "tests/support/ScriptedRun.h"

// The stunt dealer's mission and the speed gates, played by scripts through the whole program on
// the whole city.
namespace {

using json = nlohmann::json;
using engine::GameObject;
using engine::Vector3;

const std::filesystem::path kScripts = std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data";

// What the speed gates' script asks for that no key can do: a gate's required speed set, the
// player put beside a car at the start of a long road, and a body of the player's vehicles sent
// through a gate at a speed to the last bit.
class GateProbe : public engine::Component {
  KORVIN_COMPONENT(GateProbe, engine::Component)
  static void Describe(engine::ClassBuilder<GateProbe>& c) {
    c.Method("RequireNorth", &GateProbe::RequireNorth);
    c.Method("RequireWest", &GateProbe::RequireWest);
    c.Method("ToNorthRoad", &GateProbe::ToNorthRoad);
    c.Method("LaunchWest", &GateProbe::LaunchWest);
  }

  void RequireNorth(int speed) { Require("SpeedGates/NorthRoadGate", speed); }
  void RequireWest(int speed) { Require("SpeedGates/WestRoadGate", speed); }

  // A car on the north road's eastward lane, 110 m short of its gate, and the player at its door.
  void ToNorthRoad() {
    const engine::Quaternion east = engine::Quaternion::Euler({0, 90, 0});
    engine().Instantiate("StuntCar", {-10, 0, 157}, east);
    KorvinController* hub = KorvinController::manager.get();
    engine::Transform* player = hub ? hub->player.get() : nullptr;
    if (auto* feet = player ? player->gameObject().GetComponent<character::CharacterLocomotion>() : nullptr) {
      feet->SetPositionAndRotation({-10.5f, 0, 159}, east);
    }
  }

  // A body tagged as the player's seat in a car, flying north at 20 m/s (72 km/h) into the
  // west road's gate, high above the traffic.
  void LaunchWest() {
    GameObject& body = engine().activeScene()->CreateObject("ProbeSeat");
    body.SetTag("CarPlayer");
    body.transform().SetPosition({-120, 2.5f, 100});
    auto& rigid = body.AddComponent<physics::Rigidbody>();
    rigid.SetUseGravity(false);
    rigid.SetDrag(0);
    rigid.SetVelocity({0, 0, 20});
    body.AddComponent<physics::BoxCollider>().SetSize({1, 1, 1});
  }

 private:
  void Require(const std::string& path, int speed) {
    GameObject* gate = engine().activeScene()->FindByPath(path);
    if (auto* point = gate ? gate->GetComponent<SpeedPoint>() : nullptr) point->RequireSpeed(static_cast<float>(speed));
  }
};

struct Dump : testsupport::SceneDump {
  // The z of each stunt point in the city, in the order of the scene.
  std::vector<float> StuntPoints() const {
    std::vector<float> found;
    for (const json& object : root["objects"]) {
      if (object["path"] == "StuntPoint(Clone)") found.push_back(object["position"][2].get<float>());
    }
    return found;
  }
};

// For a player who has done the intro, with the traffic set to none so that no car on the road
// decides the run; the gates' probe stands in the persistent scene.
class StuntScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  StuntScriptedRunTest() { Seed({{"TrafficDenisty", 0}, {"IntroMission", 1}}); }
  int Run(const std::string& script) {
    return ScriptedRunTest::Run(kScripts / script, [](engine::Engine& game) {
      scenes::RegisterAll(game);
      game.persistentScene().CreateObject("Probe").AddComponent<GateProbe>();
    });
  }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(StuntScriptedRunTest, TheRampRunIsWonOnTheThirdOfItsFivePoints) {
  ASSERT_EQ(Run("stunt-ramps.script"), 0) << err.str();

  // The intro: all five points out at once, four on the yard's ramps and one on the mansion's
  // roof; the player waits where he walked in.
  const Dump intro = Read("1-intro.json");
  EXPECT_EQ(intro.Label("HUD/DialogPanel/DialogText"), "Control: the stunt team is one driver short.");
  EXPECT_FALSE(intro.Shown("HUD/PlayerControls"));
  EXPECT_EQ(intro.StuntPoints(), (std::vector<float>{25, 37, 49, 61, 36}));
  EXPECT_TRUE(intro.Shown("StuntMissions/RampRun"));

  const Dump skipped = Read("2-skipped.json");
  EXPECT_TRUE(skipped.Shown("HUD/PlayerControls"));
  EXPECT_FALSE(skipped.Shown("MissionDealers/MCarStuntsDealer/Visual"));
  EXPECT_EQ(skipped.Toast(), "");  // a stunt run has no objective to show

  // On foot in the first ramp's point: it stays.
  EXPECT_EQ(Read("3-on-foot.json").StuntPoints().size(), 5u);

  // In the stunt car up the yard: two points taken, then the third wins.
  const Dump second = Read("4-second.json");
  EXPECT_EQ(second.StuntPoints(), (std::vector<float>{49, 61, 36}));
  EXPECT_FALSE(second.root["prefs"].contains("MCarStuntsDealerMission"));

  const Dump won = Read("5-won.json");
  EXPECT_EQ(won.StuntPoints(), (std::vector<float>{61, 36}));
  EXPECT_EQ(won.Pref("MCarStuntsDealerMission"), 1);
  EXPECT_EQ(won.Pref("TotalMissionDone"), 1);
  EXPECT_EQ(won.Pref("coins"), 1000);
  EXPECT_FALSE(won.Shown("StuntMissions/RampRun"));

  // The fourth ramp's point, left from the run that was won, counts for nothing and stays.
  const Dump after = Read("6-after.json");
  EXPECT_EQ(after.StuntPoints(), (std::vector<float>{61, 36}));
  EXPECT_EQ(after.Pref("TotalMissionDone"), 1);
  EXPECT_FALSE(after.root["prefs"].contains("Mission"));
  EXPECT_EQ(after.Pref("MCarStuntsDealerMission"), 1);
}

TEST_F(StuntScriptedRunTest, SpeedGatesPayTwiceTheRequiredSpeedOnlyAboveIt) {
  ASSERT_EQ(Run("speed-gates.script"), 0) << err.str();

  // Past the north road's gate, asked for 87 km/h, well above it: 174 coins and the speed shown.
  const Dump paid = Read("1-paid.json");
  EXPECT_TRUE(paid.Shown("HUD/SpeedReward"));
  const std::string text = paid.Label("HUD/SpeedReward/RewardText");
  const std::string head = "SPEED\n<color=green><size=40>";
  const std::string tail = "</size></color>\n$174";
  ASSERT_TRUE(text.starts_with(head) && text.ends_with(tail)) << text;
  const int reached = std::stoi(text.substr(head.size(), text.size() - head.size() - tail.size()));
  EXPECT_GT(reached, 87);
  EXPECT_EQ(paid.Pref("coins"), 174);
  EXPECT_EQ(paid.Toast(), "");

  EXPECT_FALSE(Read("2-panel-gone.json").Shown("HUD/SpeedReward"));

  // Through the west road's gate at exactly its 72 km/h: too slow, and nothing paid.
  const Dump exact = Read("3-exact.json");
  EXPECT_EQ(exact.Toast(), "SPEED IS LOW <color>72</color>, REQUIRED SPEED <color>72</color>");
  EXPECT_EQ(exact.Pref("coins"), 174);
  EXPECT_FALSE(exact.Shown("HUD/SpeedReward"));
}

}  // namespace
