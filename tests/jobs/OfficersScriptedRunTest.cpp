#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/ScriptedRun.h"

namespace {

using Dump = testsupport::SceneDump;

const std::filesystem::path kScripts = std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data";

// The intro done, the pistol picked in the menu and no traffic on the roads.
class OfficersScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  OfficersScriptedRunTest() {
    Seed({{"TrafficDenisty", 0}, {"IntroMission", 1}, {"PistolUnlocked", 1}, {"SelectedWeapon", 1}});
  }
  int Run(const std::string& script) { return ScriptedRunTest::Run(kScripts / script); }
  static Dump Read(const std::string& name) { return Dump::Read(name); }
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
