#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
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

const std::filesystem::path kData = std::filesystem::path(KORVIN_TESTS_DIR) / "scenes" / "data";

// Runs korvin from the boot scene on a script, in a folder of its own where the dumps land.
class CustomiserRoadTest : public ::testing::Test {
 protected:
  CustomiserRoadTest() : previous_(std::filesystem::current_path()) {
    Reset();
    std::filesystem::current_path(folder.path());
  }
  ~CustomiserRoadTest() override {
    std::filesystem::current_path(previous_);
    Reset();
  }
  static void Reset() {
    MGameManager::DiscardForTests();
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
  }

  int Run(const std::string& script) {
    Reset();
    const std::vector<std::string> args{"--headless", "--data", (folder.path() / "data").string(), "--script",
                                        (kData / script).string()};
    std::ostringstream out;
    return app::RunKorvin(args, out, err, testsupport::RegisterWithoutStory);
  }

  static json Dump(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return json::parse(in, nullptr, false);
  }
  static std::map<std::string, bool> Active(const json& dump) {
    std::map<std::string, bool> active;
    for (const json& object : dump["objects"]) active[object["path"]] = object["activeInHierarchy"];
    return active;
  }
  // The meshes the model under the prefix wears, by object name.
  static std::set<std::string> Worn(const json& dump, const std::string& model) {
    std::set<std::string> worn;
    for (const json& object : dump["objects"]) {
      const std::string path = object["path"];
      if (path.rfind(model + "/Wearable_", 0) != 0) continue;
      const std::string rest = path.substr(model.size() + 1);
      if (rest.find('/') == std::string::npos) worn.insert(rest);
    }
    return worn;
  }
  json SaveFile() const {
    std::ifstream in(folder.path() / "data" / "SavedModularCharacters" / "BoyPlayer.json", std::ios::binary);
    return json::parse(in, nullptr, false);
  }

  testsupport::TempFolder folder;
  std::ostringstream err;

 private:
  std::filesystem::path previous_;
};

const std::set<std::string> kSavedLook{"Wearable_Jacket", "Wearable_Jeans", "Wearable_Hands", "Wearable_Sneakers",
                                       "Wearable_Face", "Wearable_Ponytail"};
constexpr const char* kCityModel = "BoyPlayer(Clone)/PlayerModel";
constexpr const char* kStageModel = "CustomiserStage/Stylized Male";
constexpr const char* kSlot0 = "Canvas/CustomiserPanel/Slots/Slot0";

TEST_F(CustomiserRoadTest, TheSavedLookGoesFromTheCustomiserThroughTheIntroOntoThePlayerAndStaysForTheNextRun) {
  ASSERT_EQ(Run("customiser-road.script"), 0) << err.str();

  // The stage's lamp shines only for the customiser: the menu's other screens are lit from the eye,
  // which any lamp in the scene would put out.
  const json menu = Dump("0-menu.json");
  ASSERT_FALSE(menu.is_discarded());
  EXPECT_FALSE(Active(menu)["CustomiserStage/StageLight"]);

  const json customiser = Dump("1-customiser.json");
  ASSERT_FALSE(customiser.is_discarded());
  EXPECT_EQ(customiser["activeScene"], "MainMenu");
  EXPECT_TRUE(Active(customiser)["Canvas/CustomiserPanel"]);
  EXPECT_TRUE(Active(customiser)["CustomiserStage/StageLight"]);
  EXPECT_FALSE(Active(customiser)["Canvas/MainMenuPanel"]);
  EXPECT_TRUE(Active(customiser)["Canvas/CustomiserPanel/WearablePage/PageBody"]);
  EXPECT_EQ(customiser["labels"][std::string(kSlot0) + "/Name"], "");

  // Dressed: the hooks say the look is not saved, and the play button waits for a save.
  const json dressed = Dump("2-dressed.json");
  EXPECT_TRUE(Worn(dressed, kStageModel).contains("Wearable_Jacket"));
  EXPECT_TRUE(Worn(dressed, kStageModel).contains("Wearable_Ponytail"));
  EXPECT_FALSE(Worn(dressed, kStageModel).contains("Wearable_Hoodie"));
  EXPECT_TRUE(Active(dressed)["Canvas/CustomiserPanel/SettingUnsaved"]);
  EXPECT_TRUE(Active(dressed)["Canvas/CustomiserPanel/PointingArrow"]);
  EXPECT_TRUE(Active(dressed)[std::string(kSlot0) + "/OverwriteButton"]);
  EXPECT_FALSE(Active(dressed)["Canvas/CustomiserPanel/PlayButton"]);

  // Nothing is written while the ad plays; its reward writes slot 0.
  const json showing = Dump("3-ad-showing.json");
  EXPECT_EQ(showing["labels"][std::string(kSlot0) + "/Name"], "");
  const json saved = Dump("4-saved.json");
  EXPECT_EQ(saved["labels"][std::string(kSlot0) + "/Name"], "BoyPlayer");
  EXPECT_EQ(saved["labels"][std::string(kSlot0) + "/Style"], "StylizedMale");
  EXPECT_FALSE(Active(saved)[std::string(kSlot0) + "/SaveButton"]);
  EXPECT_TRUE(Active(saved)["Canvas/CustomiserPanel/PlayButton"]);
  EXPECT_FALSE(Active(saved)["Canvas/CustomiserPanel/SettingUnsaved"]);
  const json file = SaveFile();
  ASSERT_FALSE(file.is_discarded());
  EXPECT_EQ(file["slotID"], 0);
  EXPECT_EQ(file["saveName"], "BoyPlayer");
  EXPECT_EQ(file["setData"]["equippedWearables"][0], "Jacket");
  EXPECT_EQ(file["setData"]["equippedWearables"][5], "Ponytail");
  EXPECT_EQ(file["setData"]["bodyMaterialName"], "Skin Dark");
  EXPECT_EQ(file["setData"]["faceMaterialName"], "Face Dark");

  // The first start goes through the intro, which hands over to the city.
  const json intro = Dump("5-intro.json");
  EXPECT_EQ(intro["activeScene"], "VeskIntro");
  EXPECT_EQ(intro["prefs"]["VeskIntro"], 1);
  const json city = Dump("6-city.json");
  EXPECT_EQ(city["activeScene"], "MainPlay");
  EXPECT_EQ(Worn(city, kCityModel), kSavedLook);

  // A second run: the customiser shows the saved slot and plays straight into the city.
  ASSERT_EQ(Run("customiser-again.script"), 0) << err.str();
  const json again = Dump("7-customiser-again.json");
  EXPECT_EQ(again["labels"][std::string(kSlot0) + "/Name"], "BoyPlayer");
  EXPECT_EQ(Worn(again, kStageModel), kSavedLook);
  const json cityAgain = Dump("8-city-again.json");
  EXPECT_EQ(cityAgain["activeScene"], "MainPlay");
  EXPECT_EQ(Worn(cityAgain, kCityModel), kSavedLook);
}

}  // namespace
