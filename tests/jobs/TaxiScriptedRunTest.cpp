#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/CityWithoutStory.h"
#include "tests/support/ScriptedRun.h"

namespace {

using json = nlohmann::json;
using testsupport::Distance;
using testsupport::Point;

const std::filesystem::path kScript =
    std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data" / "taxi-fare.script";

struct Dump : testsupport::SceneDump {
  // The paths of the fares in the scene.
  std::vector<std::string> Fares() const {
    std::vector<std::string> found;
    for (const json& object : root["objects"]) {
      const std::string path = object["path"];
      const std::string leaf = path.substr(path.find_last_of('/') + 1);
      if (leaf.rfind("TaxiPassenger", 0) == 0 && leaf.ends_with("(Clone)")) found.push_back(path);
    }
    return found;
  }
  // The passenger point the trigger stands on, or -1.
  int TriggerPoint() const {
    for (int i = 0; Object("TaxiPassengerPoints/PassengerPoint" + std::to_string(i)); ++i) {
      if (Distance(At("TaxiParkingPoint"), At("TaxiPassengerPoints/PassengerPoint" + std::to_string(i))) < 0.01f) {
        return i;
      }
    }
    return -1;
  }
};

// korvin on the fare's script from a folder of its own, where the script's dumps land. The
// city's traffic is set to none in the saved settings, as a player may set it, so that no car on
// the road decides how the fare goes. The run keeps the default seed, 0: the script drives to the
// pick-up and drop that seed draws, and with another one (--seed 1) no fare would be paid.
class TaxiScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  TaxiScriptedRunTest() { Seed({{"TrafficDenisty", 0}}); }
  int Run() { return ScriptedRunTest::Run(kScript, testsupport::RegisterWithoutStory); }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(TaxiScriptedRunTest, AWholeFareFromTheMapsAcceptToThePayAndTheNextPickup) {
  ASSERT_EQ(Run(), 0) << err.str();

  const Dump dispatched = Read("1-dispatched.json");
  ASSERT_FALSE(dispatched.root.is_discarded());
  EXPECT_EQ(dispatched.root["prefs"]["RecentJob"], 0);
  EXPECT_EQ(dispatched.Label("HUD/MessageDialog/Bg/Message"), "Follow Path On Minimap and reach at Job Point");
  EXPECT_TRUE(dispatched.Shown("HUD/PlayerControls/ScreenIndicator(Clone)"));
  EXPECT_TRUE(dispatched.Shown("HUD/LeaveJobButton"));
  EXPECT_TRUE(dispatched.Shown("TaxiDealer/MapMarker"));

  const Dump asked = Read("2-asked.json");
  EXPECT_NE(asked.Object("JobTaxi/BoyPlayer(Clone)"), nullptr);  // at the wheel
  EXPECT_TRUE(asked.Shown("HUD/TaxiStartPanel"));
  EXPECT_FALSE(asked.Shown("TaxiDealer/MapMarker"));

  // Picked up 106 m up the road: the fare rides in the taxi, the trigger waits at the drop.
  const Dump aboard = Read("3-aboard.json");
  ASSERT_EQ(aboard.Fares().size(), 1u);
  EXPECT_EQ(aboard.Fares()[0].rfind("JobTaxi/", 0), 0u) << aboard.Fares()[0];
  EXPECT_TRUE(aboard.Shown("TaxiParkingPoint"));
  EXPECT_EQ(aboard.TriggerPoint(), 1);
  EXPECT_FALSE(aboard.Shown("HUD/TaxiStartPanel"));

  // At the drop the fare got out and walks off; the trigger is done.
  const Dump dropped = Read("4-dropped.json");
  ASSERT_EQ(dropped.Fares().size(), 1u);
  EXPECT_EQ(dropped.Fares()[0].find('/'), std::string::npos) << dropped.Fares()[0];
  EXPECT_FALSE(dropped.Shown("TaxiParkingPoint"));
  EXPECT_LT(Distance(dropped.At("JobTaxi"), dropped.At("TaxiPassengerPoints/PassengerPoint1")), 8.f);

  // Paid by the 210 m from where the taxi stood when the fare was chosen: 105 + 50; the next
  // fare waits beside the next pickup, more than 100 m from where the taxi is now.
  const Dump paid = Read("5-paid.json");
  EXPECT_EQ(paid.root["prefs"]["coins"], 155);
  EXPECT_TRUE(paid.Shown("HUD/TaxiRewardPanel"));
  EXPECT_EQ(paid.Label("HUD/TaxiRewardPanel/RewardText"), "$155");
  const std::vector<std::string> fares = paid.Fares();
  ASSERT_EQ(fares.size(), 1u);
  EXPECT_EQ(fares[0].find('/'), std::string::npos);
  EXPECT_TRUE(paid.Shown("TaxiParkingPoint"));
  const int next = paid.TriggerPoint();
  ASSERT_GE(next, 0);
  const Point pickup = paid.At("TaxiPassengerPoints/PassengerPoint" + std::to_string(next));
  EXPECT_GT(Distance(pickup, paid.At("JobTaxi")), 100.f);
  EXPECT_LT(Distance(paid.At(fares[0]), pickup), 9.5f);
  EXPECT_TRUE(paid.Shown("HUD/LeaveJobButton"));
}

}  // namespace
