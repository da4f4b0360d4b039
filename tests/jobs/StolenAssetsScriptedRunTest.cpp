#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/ScriptedRun.h"

namespace {

using Dump = testsupport::SceneDump;

const std::filesystem::path kScripts = std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data";

// For a player who has done the intro, with the traffic set to none so that no car on the road
// decides the run.
class StolenAssetsScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  StolenAssetsScriptedRunTest() { Seed({{"TrafficDenisty", 0}, {"IntroMission", 1}}); }
  int Run(const std::string& script) { return ScriptedRunTest::Run(kScripts / script); }
  static Dump Read(const std::string& name) { return Dump::Read(name); }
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

TEST_F(StolenAssetsScriptedRunTest, TheBikeMissionAsksForItsCarAsTheLotWinsInACarOnly) {
  Seed({{"TrafficDenisty", 0}, {"IntroMission", 1}, {"MCarStollenDealerMission", 1}});
  ASSERT_EQ(Run("stolen-bike.script"), 0) << err.str();

  // The intro's last line sends him with the car, the one thing the lot takes.
  const Dump intro = Read("1-last-line.json");
  EXPECT_TRUE(intro.Shown("StolenAssetsMissions/StolenAssets1"));
  EXPECT_EQ(intro.Label("HUD/DialogPanel/DialogText"), "Drive the car to the lot and leave the bike to us.");

  // On the stolen bike the lot is placed, and riding through it wins nothing.
  const Dump onBike = Read("2-on-the-bike.json");
  EXPECT_NE(onBike.Find("BoyPlayer(Clone)").find("PlayerBike(Clone)/"), std::string::npos);
  EXPECT_NE(onBike.Object("StolenParkPoint(Clone)"), nullptr);
  const Dump through = Read("3-through-the-lot.json");
  EXPECT_GT(through.At("PlayerBike(Clone)", 2), 48.f);  // past the lot's far edge
  EXPECT_NE(through.Object("StolenParkPoint(Clone)"), nullptr);
  EXPECT_FALSE(through.root["prefs"].contains("TotalMissionDone"));
  EXPECT_TRUE(through.Shown("StolenAssetsMissions/StolenAssets1"));
}

}  // namespace
