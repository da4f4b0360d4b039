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

// korvin on a script from a folder of its own, for a player who has done the intro, with the
// traffic set to none so that no car on the road decides the run.
class StolenAssetsScriptedRunTest : public ::testing::Test {
 protected:
  StolenAssetsScriptedRunTest() : previous_(std::filesystem::current_path()) {
    MGameManager::DiscardForTests();
    std::filesystem::current_path(folder.path());
    engine::Engine settings(engine::EngineOptions{data});
    settings.prefs().SetInt("TrafficDenisty", 0);
    settings.prefs().SetInt("IntroMission", 1);
    settings.prefs().Save();
  }
  ~StolenAssetsScriptedRunTest() override {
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

TEST_F(StolenAssetsScriptedRunTest, AStolenCarTakenFromTheDealersWalkInAndParkedWins) {
  ASSERT_EQ(Run("stolen-assets.script"), 0) << err.str();

  const Dump intro = Read("1-intro.json");
  EXPECT_EQ(intro.Label("HUD/DialogPanel/DialogText"), "Control: a car was stolen from the market's lot last night.");
  EXPECT_TRUE(intro.Shown("StolenAssetsMissions/StolenAssets0"));
  EXPECT_NE(intro.Object("StolenCar(Clone)"), nullptr);
  EXPECT_EQ(intro.Object("StolenParkPoint(Clone)"), nullptr);

  // In the stolen car: its park point is out.
  const Dump taken = Read("2-taken.json");
  EXPECT_NE(taken.Object("StolenParkPoint(Clone)"), nullptr);
  EXPECT_FALSE(taken.root["prefs"].contains("MCarStollenDealerMission"));

  // Parked: the dealer's key advanced and the reward paid.
  const Dump won = Read("3-won.json");
  EXPECT_EQ(won.Object("StolenParkPoint(Clone)"), nullptr);
  EXPECT_EQ(won.Pref("MCarStollenDealerMission"), 1);
  EXPECT_EQ(won.Pref("TotalMissionDone"), 1);
  EXPECT_EQ(won.Pref("coins"), 1000);
  EXPECT_FALSE(won.Shown("StolenAssetsMissions/StolenAssets0"));
}

}  // namespace
