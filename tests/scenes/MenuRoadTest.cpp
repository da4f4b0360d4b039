/*
 * Plays one headless run of the game on a script, then checks the JSON dumps that run leaves
 * behind, from the menu through the station to the city. The run is over before the first dump is
 * read, so every check looks at a recorded snapshot and not at live objects. Dumps are opened by
 * bare file name, which works because the fixture makes its temporary folder the working
 * directory. The game manager and the ad event are static, so the fixture resets them before and
 * after the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "core/hub/MGameManager.h"
#include "services/MaxAdManager.h"
#include "tests/support/CityWithoutStory.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;

// Used after the working directory has changed, so KORVIN_TESTS_DIR has to be an absolute path.
const std::filesystem::path kScript =
    std::filesystem::path(KORVIN_TESTS_DIR) / "scenes" / "data" / "menu-road.script";

// The panels of the menu's road; a dump shows exactly one of them at each step.
const std::vector<std::string> kPanels{"Canvas/MainMenuPanel", "Canvas/CharacterPanel", "Canvas/WeaponPanel",
                                       "Canvas/SpawnPanel"};

// Runs korvin on the script from a folder of its own, where the script's dumps land.
class MenuRoadTest : public ::testing::Test {
 protected:
  MenuRoadTest() : previous_(std::filesystem::current_path()) {
    MGameManager::DiscardForTests();
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
    std::filesystem::current_path(folder.path());
  }
  // The body runs before the members are destroyed, so the process has left the temporary folder
  // by the time that folder object goes away.
  ~MenuRoadTest() override {
    std::filesystem::current_path(previous_);
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
    MGameManager::DiscardForTests();
  }

  // Returns the exit code, 0 on success. Standard output is dropped, while err outlives the call
  // so that a failed assertion can print it.
  int Run() {
    const std::vector<std::string> args{"--headless", "--data", (folder.path() / "data").string(), "--script",
                                        kScript.string()};
    std::ostringstream out;
    return app::RunKorvin(args, out, err, testsupport::RegisterWithoutStory);
  }

  // With exceptions off, a missing or malformed file gives a discarded value instead of a throw.
  static json Dump(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return json::parse(in, nullptr, false);
  }
  // Whether each object is active in the hierarchy; missing ones are left out.
  static std::map<std::string, bool> Active(const json& dump) {
    // Returned by value and not const, so indexing it with an absent path yields false:
    // EXPECT_FALSE accepts an absent object as well as an inactive one.
    std::map<std::string, bool> active;
    for (const json& object : dump["objects"]) active[object["path"]] = object["activeInHierarchy"];
    return active;
  }
  // Keeps the order of kPanels, so comparing with a one-element list proves that panel active and
  // the other three not.
  static std::vector<std::string> ShownPanels(const json& dump) {
    std::map<std::string, bool> active = Active(dump);
    std::vector<std::string> shown;
    for (const std::string& panel : kPanels) {
      if (active[panel]) shown.push_back(panel);
    }
    return shown;
  }

  testsupport::TempFolder folder;
  std::ostringstream err;

 private:
  std::filesystem::path previous_;
};

TEST_F(MenuRoadTest, ANewPlayerGoesFromTheBootSceneThroughTheMenuAndTheStationIntoTheCity) {
  ASSERT_EQ(Run(), 0) << err.str();

  const json menu = Dump("1-menu.json");
  ASSERT_FALSE(menu.is_discarded());
  EXPECT_EQ(menu["activeScene"], "MainMenu");
  EXPECT_EQ(ShownPanels(menu), std::vector<std::string>{"Canvas/MainMenuPanel"});
  EXPECT_FALSE(menu["labels"].contains("Canvas/MainMenuPanel/Coins"));
  EXPECT_EQ(menu["labels"]["Canvas/CoinBar/Cash"], "$1000");
  EXPECT_EQ(menu["prefs"]["TrafficDenisty"], 17);

  const json character = Dump("2-character.json");
  EXPECT_EQ(ShownPanels(character), std::vector<std::string>{"Canvas/CharacterPanel"});
  EXPECT_TRUE(Active(character)["Characters/Holder_BoyPlayer"]);
  EXPECT_TRUE(Active(character)["Canvas/CharacterPanel/SelectButton"]);

  const json unlocked = Dump("3-character-unlocked.json");
  EXPECT_EQ(ShownPanels(unlocked), std::vector<std::string>{"Canvas/CharacterPanel"});
  EXPECT_TRUE(Active(unlocked)["Characters/Holder_GirlPlayer"]);
  EXPECT_FALSE(Active(unlocked)["Characters/Holder_BoyPlayer"]);
  EXPECT_TRUE(Active(unlocked)["Canvas/CharacterPanel/SelectButton"]);
  EXPECT_FALSE(Active(unlocked)["Canvas/CharacterPanel/WatchAdButton"]);
  EXPECT_EQ(unlocked["labels"]["Canvas/CharacterPanel/RemainingAds"], "REMAINING ADS : 0");
  EXPECT_EQ(unlocked["prefs"]["GirlPlayer"], 0);
  EXPECT_EQ(unlocked["prefs"]["GirlPlayerTotal"], 3);

  const json weapon = Dump("4-weapon.json");
  EXPECT_EQ(ShownPanels(weapon), std::vector<std::string>{"Canvas/WeaponPanel"});
  EXPECT_EQ(weapon["prefs"]["LastSelected"], 1);
  EXPECT_TRUE(Active(weapon)["WeaponDisplay/Punch"]);

  const json spawn = Dump("5-spawn.json");
  EXPECT_EQ(ShownPanels(spawn), std::vector<std::string>{"Canvas/SpawnPanel"});
  EXPECT_TRUE(Active(spawn)["LargeMap"]);
  EXPECT_FALSE(Active(spawn)["MainCamera"]);
  EXPECT_EQ(spawn["prefs"]["SelectedWeapon"], 2);

  const json station = Dump("6-station.json");
  EXPECT_EQ(station["activeScene"], "PoliceStation");
  EXPECT_TRUE(Active(station)["PlayerSpawn/GirlPlayer(Clone)"]);
  EXPECT_FALSE(station["prefs"].contains("SpawnPoint"));  // a new player has not played the intro

  const json city = Dump("7-city.json");
  EXPECT_EQ(city["activeScene"], "MainPlay");
  EXPECT_EQ(city["prefs"]["PoliceStation"], 1);
  std::map<std::string, bool> inCity = Active(city);
  EXPECT_TRUE(inCity["GirlPlayer(Clone)"]);
  // Counting asks for absence, not mere inactivity. Indexing would insert the path it looks up, so
  // count is the call that tells whether an object was dumped at all.
  EXPECT_EQ(inCity.count("BoyPlayer(Clone)"), 0u);
  EXPECT_TRUE(inCity.count("GirlPlayerCarDriver(Clone)"));
}

}  // namespace
