#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/CityWithoutStory.h"
#include "tests/support/ScriptedRun.h"

namespace {

using json = nlohmann::json;

const std::filesystem::path kScript = std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data" / "bus-route.script";

struct Dump : testsupport::SceneDump {
  std::vector<float> At(const std::string& path) const {
    const json* object = Object(path);
    if (!object) return {};
    return (*object)["position"].get<std::vector<float>>();
  }
  int Pref(const std::string& key, int absent = 0) const { return root["prefs"].value(key, absent); }
  int Coins() const { return Pref("coins"); }
  // The pay the reward panel shows, or -1 when it shows none.
  int Pay() const {
    const std::string label = Label("HUD/BusRewardPanel/RewardText");
    return label.size() > 1 && label[0] == '$' ? std::stoi(label.substr(1)) : -1;
  }
  // The passengers riding in the bus, by path.
  std::vector<std::string> Riders() const {
    std::vector<std::string> found;
    for (const json& object : root["objects"]) {
      const std::string path = object["path"];
      if (path.rfind("JobBus/Seats/", 0) == 0 && path.find("/Passenger") != std::string::npos &&
          path.find('/', path.find("/Passenger") + 1) == std::string::npos) {
        found.push_back(path);
      }
    }
    return found;
  }
};

// korvin on the bus route's script from a folder of its own, where the dumps land, with the
// city's traffic off so that no car on the road decides how the route goes.
class BusScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  BusScriptedRunTest() { Seed({{"TrafficDenisty", 0}}); }
  int Run() { return ScriptedRunTest::Run(kScript, testsupport::RegisterWithoutStory); }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

void ExpectStopPay(int pay) {
  EXPECT_GE(pay, 50);
  EXPECT_LE(pay, 149);
}

TEST_F(BusScriptedRunTest, ARouteDrivenStopByStopPaysEachStopAndTheNextRouteBegins) {
  ASSERT_EQ(Run(), 0) << err.str();

  // Sent to the bus: the other dealers go, the way out shows.
  const Dump dispatched = Read("1-dispatched.json");
  ASSERT_FALSE(dispatched.root.is_discarded());
  EXPECT_TRUE(dispatched.Shown("BusDealer"));
  EXPECT_FALSE(dispatched.Shown("TaxiDealer"));
  EXPECT_TRUE(dispatched.Shown("HUD/LeaveJobButton"));
  EXPECT_EQ(dispatched.Pref("RecentJob", -1), 5);

  const Dump asked = Read("2-asked.json");
  EXPECT_TRUE(asked.Shown("DialogCanvas/JobPermissionDialog"));
  EXPECT_EQ(asked.Label("DialogCanvas/JobPermissionDialog/JobTitle"), "Bus Driver");
  EXPECT_EQ(asked.Label("DialogCanvas/JobPermissionDialog/JobInfo"), "Pick and Drop Passengers on Bus Stops");
  EXPECT_FALSE(asked.Shown("BusDealer/MapMarker"));
  const int before = asked.Coins();

  // The saved route, 0 for a new player, with its first stop and the trigger there.
  const Dump started = Read("3-started.json");
  EXPECT_FALSE(started.Shown("DialogCanvas/JobPermissionDialog"));
  EXPECT_TRUE(started.Shown("HUD/BusJobPanel"));
  EXPECT_TRUE(started.Shown("BusRoutes/BusRoute0"));
  EXPECT_FALSE(started.Shown("BusRoutes/BusRoute1"));
  EXPECT_TRUE(started.Shown("BusRoutes/BusRoute0/West Gate"));
  EXPECT_FALSE(started.Shown("BusRoutes/BusRoute0/Mansion Hill"));
  EXPECT_TRUE(started.Shown("BusStopPoint"));
  EXPECT_EQ(started.At("BusStopPoint"), (std::vector<float>{-37, 0, -15}));

  // Pulled in: behind the fade the bus is held, the trigger gone, two passengers on board.
  const Dump held = Read("4-held.json");
  EXPECT_FALSE(held.Shown("BusStopPoint"));
  EXPECT_FALSE(held.Shown("BlendCanvas/BusBlackImage"));
  EXPECT_EQ(held.Riders().size(), 2u);
  EXPECT_EQ(held.Coins(), before);
  const Dump stillHeld = Read("5-still-held.json");
  ASSERT_EQ(held.At("JobBus").size(), 3u);
  EXPECT_NEAR(held.At("JobBus")[2], stillHeld.At("JobBus")[2], 0.01f);

  // Seven seconds after black: paid, and the next stop placed.
  const Dump first = Read("6-first-paid.json");
  ExpectStopPay(first.Pay());
  EXPECT_EQ(first.Coins(), before + first.Pay());
  EXPECT_TRUE(first.Shown("HUD/BusRewardPanel"));
  EXPECT_FALSE(first.Shown("BusRoutes/BusRoute0/West Gate"));
  EXPECT_TRUE(first.Shown("BusRoutes/BusRoute0/Mansion Hill"));
  EXPECT_TRUE(first.Shown("BusStopPoint"));
  EXPECT_EQ(first.At("BusStopPoint"), (std::vector<float>{-37, 0, 40}));
  EXPECT_GT(first.At("JobBus")[2], stillHeld.At("JobBus")[2]);  // on its way again

  const Dump second = Read("7-second-paid.json");
  ExpectStopPay(second.Pay());
  EXPECT_EQ(second.Coins(), first.Coins() + second.Pay());
  EXPECT_EQ(second.At("BusStopPoint"), (std::vector<float>{-37, 0, 120}));
  EXPECT_EQ(second.Riders().size(), 2u);  // one off, one on

  // The third stop ends the route: the next one is saved and shown three seconds later.
  const Dump done = Read("8-route-done.json");
  ExpectStopPay(done.Pay());
  EXPECT_EQ(done.Coins(), second.Coins() + done.Pay());
  EXPECT_FALSE(done.Shown("BusRoutes/BusRoute0"));
  EXPECT_FALSE(done.Shown("BusStopPoint"));
  EXPECT_TRUE(done.Riders().empty());
  EXPECT_EQ(done.Pref("BusRoute"), 1);

  const Dump next = Read("9-next-route.json");
  EXPECT_TRUE(next.Shown("BusRoutes/BusRoute1"));
  EXPECT_TRUE(next.Shown("BusRoutes/BusRoute1/Uptown West"));
  EXPECT_TRUE(next.Shown("BusStopPoint"));
  EXPECT_EQ(next.At("BusStopPoint"), (std::vector<float>{-20, 0, 77}));

  // Left: the route and its stop go, the dealer's marker is back, the saved route stays.
  const Dump left = Read("10-left.json");
  EXPECT_EQ(left.Label("HUD/MessageDialog/Bg/Message"), "You Left the Job");
  EXPECT_FALSE(left.Shown("BusRoutes/BusRoute1"));
  EXPECT_FALSE(left.Shown("BusStopPoint"));
  EXPECT_FALSE(left.Shown("HUD/BusJobPanel"));
  EXPECT_TRUE(left.Shown("BusDealer/MapMarker"));
  EXPECT_TRUE(left.Shown("TaxiDealer"));
  EXPECT_EQ(left.Pref("BusRoute"), 1);
  EXPECT_EQ(left.Coins(), done.Coins());
}

}  // namespace
