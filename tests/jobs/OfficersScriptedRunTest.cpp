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
#include "tests/support/TempFolder.h"

namespace {

using json = nlohmann::json;

const std::filesystem::path kScripts = std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data";

// Runs korvin on an officers mission's script from a folder of its own, where the dumps land:
// the intro done, the pistol picked in the menu and no traffic on the roads.
class OfficersScriptedRunTest : public ::testing::Test {
 protected:
  OfficersScriptedRunTest() : previous_(std::filesystem::current_path()) {
    MGameManager::DiscardForTests();
    std::filesystem::current_path(folder.path());
    engine::Engine settings(engine::EngineOptions{data});
    settings.prefs().SetInt("TrafficDenisty", 0);
    settings.prefs().SetInt("IntroMission", 1);
    settings.prefs().SetInt("PistolUnlocked", 1);
    settings.prefs().SetInt("SelectedWeapon", 1);
    settings.prefs().Save();
  }
  ~OfficersScriptedRunTest() override {
    std::filesystem::current_path(previous_);
    MGameManager::DiscardForTests();
  }

  int Run(const std::string& script) {
    const std::vector<std::string> args{"--headless", "--scene", "MainPlay", "--data", data.string(),
                                        "--script",   (kScripts / script).string()};
    std::ostringstream out;
    return app::RunKorvin(args, out, err);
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
    // The objects of the scene's root of that name.
    int Count(const std::string& path) const {
      int count = 0;
      for (const json& object : root["objects"]) count += object["path"] == path ? 1 : 0;
      return count;
    }
    std::string Label(const std::string& path) const {
      return root["labels"].contains(path) ? root["labels"][path].get<std::string>() : std::string();
    }
    json Pref(const std::string& key) const { return root["prefs"].contains(key) ? root["prefs"][key] : json(); }
  };

  static Dump Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    Dump dump{json::parse(in, nullptr, false)};
    EXPECT_FALSE(dump.root.is_discarded()) << name;
    return dump;
  }

  testsupport::TempFolder folder;
  std::filesystem::path data = folder.path() / "data";
  std::ostringstream err;

 private:
  std::filesystem::path previous_;
};

TEST_F(OfficersScriptedRunTest, ASquadOfThreeEliminatedWithThePistolWinsTheMission) {
  ASSERT_EQ(Run("officers-squad.script"), 0) << err.str();

  // The intro flies over the lot; the squad is placed and marked.
  const Dump intro = Read("1-intro.json");
  EXPECT_EQ(intro.Label("HUD/DialogPanel/DialogText"), "Officers: a crew is dealing from the empty lot behind the big house.");
  EXPECT_TRUE(intro.Shown("OfficersMissions/OfficersMission0"));
  EXPECT_TRUE(intro.Shown("ObjectCamera"));
  EXPECT_EQ(intro.Count("OfficersTarget(Clone)"), 3);
  EXPECT_FALSE(intro.root["prefs"].contains("MOfficersDealerMission"));

  const Dump skipped = Read("2-skipped.json");
  EXPECT_EQ(skipped.Label("HUD/MessageDialog/Bg/Message"), "ELIMINATE TARGET");
  EXPECT_TRUE(skipped.Shown("HUD/PlayerControls"));
  EXPECT_EQ(skipped.Count("OfficersTarget(Clone)"), 3);

  // Three down: the mission is won, its reward paid and the dealer's next mission up.
  const Dump won = Read("3-won.json");
  EXPECT_EQ(won.Count("OfficersTarget(Clone)"), 0);
  EXPECT_EQ(won.Pref("MOfficersDealerMission"), 1);
  EXPECT_EQ(won.Pref("TotalMissionDone"), 1);

  const Dump after = Read("4-after.json");
  EXPECT_EQ(after.Pref("coins"), 1500);
  EXPECT_FALSE(after.Shown("OfficersMissions/OfficersMission0"));
  EXPECT_EQ(after.Pref("MOfficersDealerTotal"), 3);
}

}  // namespace
