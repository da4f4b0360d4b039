#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "jobs/PizzaDealer.h"
#include "tests/support/CityWithoutStory.h"
#include "tests/support/ScriptedRun.h"

namespace {

using json = nlohmann::json;
using testsupport::Flat;
using testsupport::Point;

const std::filesystem::path kScript =
    std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data" / "pizza-order.script";

struct Dump : testsupport::SceneDump {
  // The customers shown in the scene.
  std::vector<std::string> Customers() const {
    std::vector<std::string> found;
    for (const json& object : root["objects"]) {
      const std::string path = object["path"];
      if (path.rfind("PizzaCustomer", 0) == 0 && path.ends_with("(Clone)") && object["activeInHierarchy"].get<bool>()) {
        found.push_back(path);
      }
    }
    return found;
  }
};

// korvin on the pizza order's script from a folder of its own, where the script's dumps land,
// with the city's traffic set to none so that no car on the road crosses the ride. The order's
// size is drawn from the game's one random stream, which the city's walkers draw from too (their
// footsteps), so it is read from the HUD; the default seed, 0, draws more than one.
class PizzaScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  PizzaScriptedRunTest() { Seed({{"TrafficDenisty", 0}}); }
  int Run() { return ScriptedRunTest::Run(kScript, testsupport::RegisterWithoutStory); }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(PizzaScriptedRunTest, ADeliveryFromTheMapsAcceptToTheTipAndTheNextCustomer) {
  ASSERT_EQ(Run(), 0) << err.str();

  const Dump dispatched = Read("1-dispatched.json");
  ASSERT_FALSE(dispatched.root.is_discarded());
  EXPECT_EQ(dispatched.root["prefs"]["RecentJob"], 1);
  EXPECT_EQ(dispatched.Label("HUD/MessageDialog/Bg/Message"), "Follow Path On Minimap and reach at Job Point");
  EXPECT_TRUE(dispatched.Shown("HUD/PlayerControls/ScreenIndicator(Clone)"));
  EXPECT_TRUE(dispatched.Shown("HUD/LeaveJobButton"));
  EXPECT_FALSE(dispatched.Shown("TaxiDealer"));  // the other dealers make way

  const Dump asked = Read("2-asked.json");
  EXPECT_NE(asked.Object("JobPizzaBike/BoyPlayer(Clone)"), nullptr);  // on the bike
  EXPECT_TRUE(asked.Shown("HUD/PizzaStartPanel"));
  EXPECT_FALSE(asked.Shown("PizzaDealer/MapMarker"));

  // The dialogue plays over the city; the order waits at the restaurant and its customer at the
  // road's north end.
  const Dump started = Read("3-started.json");
  EXPECT_TRUE(started.Shown("DialogCanvas/PizzaCutScene"));
  EXPECT_FALSE(started.Shown("HUD"));
  EXPECT_TRUE(started.Shown("PizzaPickPoint"));
  ASSERT_EQ(started.Customers().size(), 1u);
  EXPECT_LT(Flat(started.At(started.Customers()[0]), started.At("PizzaCustomerPoints/CustomerPoint0")), 9.5f);

  const Dump picked = Read("4-picked.json");
  EXPECT_FALSE(picked.Shown("PizzaPickPoint"));
  EXPECT_TRUE(picked.Shown("PizzaParkingPoint"));
  EXPECT_LT(Flat(picked.At("PizzaParkingPoint"), picked.At("PizzaCustomerPoints/CustomerPoint0")), 0.01f);
  EXPECT_TRUE(picked.Shown("HUD/MissionTimer"));
  EXPECT_EQ(picked.Label("HUD/MissionTimer/MissionTimeText").rfind("04:", 0), 0u);
  const std::string kPizzas = "PIZZAS  ";
  const std::string ordered = picked.Label("HUD/PizzasRemaining/Text");
  ASSERT_EQ(ordered.rfind(kPizzas, 0), 0u) << ordered;
  const int pizzas = std::stoi(ordered.substr(kPizzas.size()));
  ASSERT_GE(pizzas, 2) << "an order of one has no next customer";
  EXPECT_LE(pizzas, PizzaDealer::kMaxPizzas);
  EXPECT_EQ(picked.Label("HUD/MessageDialog/Bg/Message"), "Deliver Pizza to Customer before Time Runs Out");

  // The first of the order paid a tip, shown on the tip label and not the reward panel; the next
  // customer waits more than 100 m from the first, on the same clock.
  const Dump paid = Read("5-paid.json");
  const int tip = paid.root["prefs"]["coins"].get<int>();
  EXPECT_GE(tip, 5);
  EXPECT_LE(tip, 49);
  EXPECT_EQ(paid.Label("HUD/PizzaTipPanel/Text"), "$" + std::to_string(tip));
  EXPECT_TRUE(paid.Shown("HUD/PizzaTipPanel"));
  EXPECT_FALSE(paid.Shown("HUD/PizzaRewardPanel"));
  EXPECT_EQ(paid.Label("HUD/PizzasRemaining/Text"), kPizzas + std::to_string(pizzas - 1));
  EXPECT_EQ(paid.Label("HUD/MessageDialog/Bg/Message"), "Deliver Pizza to next Customer");
  EXPECT_TRUE(paid.Shown("HUD/MissionTimer"));
  EXPECT_EQ(paid.Label("HUD/MissionTimer/MissionTimeText").rfind("04:", 0), 0u);
  EXPECT_TRUE(paid.Shown("PizzaParkingPoint"));
  EXPECT_FALSE(paid.Shown("PizzaPickPoint"));
  const Point first = paid.At("PizzaCustomerPoints/CustomerPoint0");
  EXPECT_GT(Flat(paid.At("PizzaParkingPoint"), first), 100.f);
  const std::vector<std::string> customers = paid.Customers();
  ASSERT_EQ(customers.size(), 1u);
  EXPECT_LT(Flat(paid.At(customers[0]), paid.At("PizzaParkingPoint")), 9.5f);
  EXPECT_TRUE(paid.Shown("HUD/LeaveJobButton"));
}

}  // namespace
