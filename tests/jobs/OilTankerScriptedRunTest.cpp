#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ScriptedRun.h"

namespace {

const std::filesystem::path kScripts = std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data";
const std::string kContent = "DockMissions/OilTanker/OilTankerScene(Clone)";

struct Dump : testsupport::SceneDump {
  float X(const std::string& path) const { return At(path, 0); }
};

// For a player past the intro and the first dock mission, with no traffic on the roads.
class OilTankerScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  OilTankerScriptedRunTest() { Seed({{"TrafficDenisty", 0}, {"IntroMission", 1}, {"DockDealerMission", 1}}); }
  int Run(const std::string& script) { return ScriptedRunTest::Run(kScripts / script); }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(OilTankerScriptedRunTest, TheTruckTakenTheTrailerHookedAndParkedAtThePortWinTheSecondDockMission) {
  ASSERT_EQ(Run("oil-tanker.script"), 0) << err.str();

  // Progress 1 starts the second mission: the oil tanker, with the registry hidden.
  const Dump intro = Read("1-intro.json");
  EXPECT_TRUE(intro.Shown("DockMissions/OilTanker"));
  EXPECT_FALSE(intro.Shown("DockMissions/HostageRescue"));
  EXPECT_FALSE(intro.Shown("JobRegistry"));
  EXPECT_TRUE(intro.Shown(kContent + "/OilTruck"));
  EXPECT_FALSE(intro.Shown(kContent + "/OilTrailer/AttachPoint"));
  EXPECT_FALSE(intro.Shown(kContent + "/TruckParkingPoint"));

  EXPECT_EQ(Read("2-skipped.json").Toast(), "BRING THE OIL TANKER TO THE PORT");

  // At the truck's door the trailer's attach point shows; then he is at the wheel.
  const Dump atTruck = Read("3-at-the-truck.json");
  EXPECT_EQ(atTruck.Object(kContent + "/ConnectPoint"), nullptr);
  EXPECT_TRUE(atTruck.Shown(kContent + "/OilTrailer/AttachPoint"));
  EXPECT_EQ(atTruck.Toast(), "Attach Truck to Trailer");
  EXPECT_EQ(Read("4-in-the-truck.json").Find("BoyPlayer(Clone)"), kContent + "/OilTruck/BoyPlayer(Clone)");

  // Hooked: the trailer sits at the hitch and the parking point shows.
  const Dump hooked = Read("5-hooked.json");
  EXPECT_EQ(hooked.Object(kContent + "/OilTrailer/AttachPoint"), nullptr);
  EXPECT_TRUE(hooked.Shown(kContent + "/TruckParkingPoint"));
  EXPECT_EQ(hooked.Toast(), "Go To Parking Point at Port");
  EXPECT_NEAR(hooked.X(kContent + "/OilTrailer") - hooked.X(kContent + "/OilTruck"), 2.35f, 0.3f);

  // Towed to the point: the end cut-scene plays, the trailer came along.
  const Dump parked = Read("6-parked.json");
  EXPECT_EQ(parked.Object(kContent + "/TruckParkingPoint"), nullptr);
  EXPECT_TRUE(parked.Shown(kContent + "/EndCutScene"));
  EXPECT_LT(parked.X(kContent + "/OilTrailer"), 145.f);
  EXPECT_EQ(parked.Pref("DockDealerMission"), 1);

  // Its end wins: progress 2, paid, the player on foot, the content gone and the registry back.
  const Dump won = Read("7-won.json");
  EXPECT_EQ(won.Pref("DockDealerMission"), 2);
  EXPECT_EQ(won.Pref("TotalMissionDone"), 1);
  EXPECT_EQ(won.Pref("coins"), 1000);
  EXPECT_TRUE(won.Shown("DialogCanvas/MissionPassed"));
  EXPECT_EQ(won.Find("BoyPlayer(Clone)"), "BoyPlayer(Clone)");
  EXPECT_EQ(won.Object(kContent), nullptr);
  EXPECT_TRUE(won.Shown("JobRegistry"));

  const Dump free = Read("8-free-play.json");
  EXPECT_FALSE(free.Shown("DialogCanvas/MissionPassed"));
  EXPECT_FALSE(free.Shown("DockMissions/OilTanker"));
  EXPECT_TRUE(free.Shown("JobRegistry"));
}

TEST_F(OilTankerScriptedRunTest, AFailureAtTheTrucksWheelPutsThePlayerOutBeforeTheRunsContentGoes) {
  ASSERT_EQ(Run("oil-tanker-failed.script"), 0) << err.str();
  EXPECT_EQ(Read("4-in-the-truck.json").Find("BoyPlayer(Clone)"), kContent + "/OilTruck/BoyPlayer(Clone)");

  const Dump failed = Read("5-failed.json");
  EXPECT_TRUE(failed.Shown("DialogCanvas/MissionFailed"));
  EXPECT_EQ(failed.Find("BoyPlayer(Clone)"), "BoyPlayer(Clone)");
  EXPECT_EQ(failed.Object(kContent), nullptr);
  EXPECT_FALSE(failed.Shown("DockMissions/OilTanker"));
  EXPECT_TRUE(failed.Shown("JobRegistry"));
  EXPECT_EQ(failed.Pref("DockDealerMission"), 1);
}

}  // namespace
