#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/CityWithoutStory.h"
#include "tests/support/ScriptedRun.h"

namespace {

using json = nlohmann::json;

const std::filesystem::path kData = std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data";
const std::filesystem::path kScript = kData / "forklift-pallet.script";
const std::filesystem::path kDiedScript = kData / "forklift-died.script";

struct Dump : testsupport::SceneDump {
  int Coins() const { return root["prefs"].value("coins", 0); }
  // The pallets in the scene, by path.
  std::vector<std::string> Pallets() const {
    std::vector<std::string> found;
    for (const json& object : root["objects"]) {
      const std::string path = object["path"];
      const std::size_t at = path.find("ForksPrefabs/Pallet");
      if (at != std::string::npos && path.ends_with("(Clone)")) found.push_back(path);
    }
    return found;
  }
  // The pick or drop points of the yard that are shown.
  std::vector<std::string> ShownPoints(const std::string& kind) const {
    std::vector<std::string> found;
    for (int i = 0; i < 4; ++i) {
      const std::string path = "ForkliftYard/" + kind + std::to_string(i);
      if (Shown(path)) found.push_back(path);
    }
    return found;
  }
};

// korvin on the forklift's script from a folder of its own, where the dumps land, with the
// city's traffic off.
class ForkliftScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  ForkliftScriptedRunTest() { Seed({{"TrafficDenisty", 0}}); }
  int Run(const std::filesystem::path& script = kScript) {
    return ScriptedRunTest::Run(script, testsupport::RegisterWithoutStory);
  }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(ForkliftScriptedRunTest, OnePalletPickedWithTheForkAndSetDownIsPaidAndTheNextIsPlaced) {
  ASSERT_EQ(Run(), 0) << err.str();

  const Dump asked = Read("1-asked.json");
  ASSERT_FALSE(asked.root.is_discarded());
  EXPECT_TRUE(asked.Shown("DialogCanvas/JobPermissionDialog"));
  EXPECT_EQ(asked.Label("DialogCanvas/JobPermissionDialog/JobTitle"), "Forklift Driver");
  EXPECT_FALSE(asked.Shown("ForklifterDriverDealer/MapMarker"));
  const int before = asked.Coins();

  const Dump started = Read("2-started.json");
  EXPECT_FALSE(started.Shown("DialogCanvas/JobPermissionDialog"));
  EXPECT_EQ(started.Label("HUD/MessageDialog/Bg/Message"), "Pick Pallet");
  EXPECT_TRUE(started.Shown("HUD/ForkliftControls"));
  ASSERT_EQ(started.ShownPoints("PickPoint").size(), 1u);
  ASSERT_EQ(started.Pallets().size(), 1u);
  EXPECT_EQ(started.Pallets()[0].rfind("ForksPrefabs/", 0), 0u) << started.Pallets()[0];  // on the ground

  // On the fork's seat, with its drop point up ahead and the pick point gone.
  const Dump carrying = Read("3-carrying.json");
  ASSERT_EQ(carrying.Pallets().size(), 1u);
  EXPECT_EQ(carrying.Pallets()[0].rfind("Forklift/Fork/PalletSeat/", 0), 0u) << carrying.Pallets()[0];
  EXPECT_TRUE(carrying.ShownPoints("PickPoint").empty());
  EXPECT_EQ(carrying.ShownPoints("DropPoint").size(), 1u);

  // Set down and paid the fixed reward; the next pallet waits at a pick point.
  const Dump paid = Read("4-paid.json");
  EXPECT_EQ(paid.Coins(), before + 50);
  EXPECT_TRUE(paid.Shown("HUD/ForkliftRewardPanel"));
  EXPECT_EQ(paid.Label("HUD/ForkliftRewardPanel/RewardText"), "$50");
  EXPECT_TRUE(paid.ShownPoints("DropPoint").empty());
  EXPECT_EQ(paid.ShownPoints("PickPoint").size(), 1u);
  const std::vector<std::string> pallets = paid.Pallets();
  ASSERT_EQ(pallets.size(), 2u);  // the one set down lies on the ground until it goes
  for (const std::string& pallet : pallets) EXPECT_EQ(pallet.rfind("ForksPrefabs/", 0), 0u) << pallet;

  // Left: the waiting pallet and the points go, the dealer's marker is back.
  const Dump left = Read("5-left.json");
  EXPECT_EQ(left.Label("HUD/MessageDialog/Bg/Message"), "You have Left the Job");
  EXPECT_FALSE(left.Shown("HUD/ForkliftControls"));
  EXPECT_TRUE(left.ShownPoints("PickPoint").empty());
  EXPECT_TRUE(left.Shown("ForklifterDriverDealer/MapMarker"));
  EXPECT_EQ(left.Pallets().size(), 1u);  // only the one set down, until its time is up
}

// Got out of, the forklift leaves its job running; a death there given up ends the job as the
// leave button would, so no other job can be taken beside it.
TEST_F(ForkliftScriptedRunTest, ADeathOnFootGivenUpLeavesTheJob) {
  ASSERT_EQ(Run(kDiedScript), 0) << err.str();

  const Dump onFoot = Read("1-on-foot.json");
  EXPECT_TRUE(onFoot.Has("BoyPlayer(Clone)"));  // not in the forklift
  EXPECT_TRUE(onFoot.Shown("HUD/ForkliftControls"));
  EXPECT_EQ(onFoot.Pallets().size(), 1u);
  EXPECT_FALSE(onFoot.Shown("TaxiDealer"));
  const Dump dead = Read("2-dead.json");
  ASSERT_TRUE(dead.Shown("DialogCanvas/DeadDialog"));

  const Dump givenUp = Read("3-given-up.json");
  EXPECT_FALSE(givenUp.Shown("DialogCanvas/DeadDialog"));
  EXPECT_EQ(givenUp.Label("HUD/MessageDialog/Bg/Message"), "You have Left the Job");
  EXPECT_FALSE(givenUp.Shown("HUD/ForkliftControls"));
  EXPECT_TRUE(givenUp.Pallets().empty());
  EXPECT_TRUE(givenUp.ShownPoints("PickPoint").empty());
  EXPECT_TRUE(givenUp.Shown("ForklifterDriverDealer/MapMarker"));
  EXPECT_TRUE(givenUp.Shown("TaxiDealer"));

  // The taxi's question is a new job's, with nothing of the forklift's left on screen.
  const Dump taxi = Read("4-taxi-asks.json");
  EXPECT_TRUE(taxi.Shown("HUD/TaxiStartPanel"));
  EXPECT_FALSE(taxi.Shown("HUD/ForkliftControls"));
}

}  // namespace
