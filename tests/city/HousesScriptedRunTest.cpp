#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/Engine.h"
#include "tests/support/CityWithoutStory.h"
#include "tests/support/TempFolder.h"

namespace {

using json = nlohmann::json;

const std::filesystem::path kData = std::filesystem::path(KORVIN_TESTS_DIR) / "city" / "data";

// Runs korvin on a script from a folder of its own, where the dumps land, with a player past the
// intro who has 10500 coins and the city's traffic off.
class HousesScriptedRunTest : public ::testing::Test {
 protected:
  HousesScriptedRunTest() : previous_(std::filesystem::current_path()) {
    MGameManager::DiscardForTests();
    std::filesystem::current_path(folder.path());
    engine::Engine settings(engine::EngineOptions{data});
    settings.prefs().SetInt("TrafficDenisty", 0);
    settings.prefs().SetInt("IntroMission", 1);
    settings.prefs().SetInt("coins", 10500);
    settings.prefs().Save();
  }
  ~HousesScriptedRunTest() override {
    std::filesystem::current_path(previous_);
    MGameManager::DiscardForTests();
  }

  int Run(const std::string& script) {
    MGameManager::DiscardForTests();
    const std::vector<std::string> args{"--headless", "--scene", "MainPlay", "--data", data.string(),
                                        "--script",   (kData / script).string()};
    std::ostringstream out;
    return app::RunKorvin(args, out, err, testsupport::RegisterWithoutStory);
  }

  struct Dump {
    json root;
    const json* Object(const std::string& path) const {
      for (const json& object : root["objects"]) {
        if (object["path"] == path) return &object;
      }
      return nullptr;
    }
    bool Shown(const std::string& path) const {
      const json* object = Object(path);
      return object && (*object)["activeInHierarchy"].get<bool>();
    }
    std::string Label(const std::string& path) const {
      return root["labels"].contains(path) ? root["labels"][path].get<std::string>() : std::string();
    }
    int Pref(const std::string& key) const { return root["prefs"].value(key, -1); }
    bool HasPref(const std::string& key) const { return root["prefs"].contains(key); }
  };

  static Dump Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Dump{json::parse(in, nullptr, false)};
  }

  testsupport::TempFolder folder;
  std::filesystem::path data = folder.path() / "data";
  std::ostringstream err;

 private:
  std::filesystem::path previous_;
};

TEST_F(HousesScriptedRunTest, ABoughtHouseStaysSoldAfterARestartAndThePlayerStartsAtItsDoor) {
  ASSERT_EQ(Run("house-buy.script"), 0) << err.str();

  const Dump offered = Read("1-offered.json");
  ASSERT_FALSE(offered.root.is_discarded());
  EXPECT_TRUE(offered.Shown("HUD/HouseForSellPanel"));
  EXPECT_EQ(offered.Label("HUD/HouseForSellPanel/PriceText"), "PRICE : $10000");
  EXPECT_EQ(offered.Label("HUD/HouseForSellPanel/EarningText"), "YOU HAVE : $10500");
  EXPECT_EQ(offered.Pref("MafiaHouse"), 10000) << "the first run stores the price";

  const Dump bought = Read("2-bought.json");
  EXPECT_EQ(bought.Pref("coins"), 500);
  EXPECT_TRUE(bought.HasPref("MafiaHouseSold"));
  EXPECT_FALSE(bought.Shown("HUD/HouseForSellPanel"));
  EXPECT_FALSE(bought.Shown("MafiaHouseForSale"));
  EXPECT_TRUE(bought.Shown("MafiaHouseOwned"));
  EXPECT_EQ(bought.Label("HUD/CoinLabel"), "$0000500");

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
  EXPECT_NEAR(at[0].get<double>(), 60, 1.5) << "at the mafia house's spawn point";
  EXPECT_NEAR(at[2].get<double>(), 45, 1.5);
}

}  // namespace
