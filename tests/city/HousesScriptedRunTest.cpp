/*
 * Plays a house purchase through the whole game from script files, in two runs, and checks the
 * scene dumps each leaves behind. The first run buys the house; the second starts from the saved
 * preferences and must find it sold, with the player at its door.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/CityWithoutStory.h"
#include "tests/support/ScriptedRun.h"

namespace {

using json = nlohmann::json;
using Dump = testsupport::SceneDump;

const std::filesystem::path kData = std::filesystem::path(KORVIN_TESTS_DIR) / "city" / "data";

// Runs korvin on a script from a folder of its own, where the dumps land, with a player past the
// intro who has 10500 coins and the city's traffic off.
class HousesScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  // Seeded once per test and not per run, so the second run finds what the first one saved.
  HousesScriptedRunTest() { Seed({{"TrafficDenisty", 0}, {"IntroMission", 1}, {"coins", 10500}}); }
  int Run(const std::string& script) { return ScriptedRunTest::Run(kData / script, testsupport::RegisterWithoutStory); }
};

TEST_F(HousesScriptedRunTest, ABoughtHouseStaysSoldAfterARestartAndThePlayerStartsAtItsDoor) {
  // A failed run prints its error text, and the test stops before it reads dumps that may not
  // exist.
  ASSERT_EQ(Run("house-buy.script"), 0) << err.str();

  const Dump offered = Read("1-offered.json");
  ASSERT_FALSE(offered.root.is_discarded());
  EXPECT_TRUE(offered.Shown("HUD/HouseForSellPanel"));
  EXPECT_EQ(offered.Label("HUD/HouseForSellPanel/PriceText"), "PRICE : $10000");
  EXPECT_EQ(offered.Label("HUD/HouseForSellPanel/EarningText"), "YOU HAVE : $10500");
  EXPECT_EQ(offered.Pref("MafiaHouse"), 10000) << "the first run stores the price";

  const Dump bought = Read("2-bought.json");
  // 10500 coins less the price of 10000.
  EXPECT_EQ(bought.Pref("coins"), 500);
  EXPECT_TRUE(bought.HasPref("MafiaHouseSold"));
  EXPECT_FALSE(bought.Shown("HUD/HouseForSellPanel"));
  EXPECT_FALSE(bought.Shown("MafiaHouseForSale"));
  EXPECT_TRUE(bought.Shown("MafiaHouseOwned"));
  EXPECT_EQ(bought.Label("HUD/CoinLabel"), "$0000500");

  // A second start of the game on the same saved preferences stands in for the player's restart.
  ASSERT_EQ(Run("house-owned.script"), 0) << err.str();
  const Dump restarted = Read("3-restarted.json");
  ASSERT_FALSE(restarted.root.is_discarded());
  EXPECT_TRUE(restarted.HasPref("MafiaHouseSold"));
  EXPECT_EQ(restarted.Pref("coins"), 500);
  EXPECT_FALSE(restarted.Shown("MafiaHouseForSale"));
  EXPECT_TRUE(restarted.Shown("MafiaHouseOwned"));
  const json* player = restarted.Object("BoyPlayer(Clone)");
  ASSERT_NE(player, nullptr);
  const json& at = (*player)["position"];
  // Only x and z are compared, within 1.5 units; the height is left out.
  EXPECT_NEAR(at[0].get<double>(), 60, 1.5) << "at the mafia house's spawn point";
  EXPECT_NEAR(at[2].get<double>(), 45, 1.5);
}

}  // namespace
