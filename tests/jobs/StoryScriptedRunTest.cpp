#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ScriptedRun.h"

namespace {

const std::filesystem::path kScripts = std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data";

struct Dump : testsupport::SceneDump {
  float Z(const std::string& path) const { return At(path, 2); }
};

// With the city's traffic set to none in the saved settings, so that no car on the road decides
// the run.
class StoryScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  void Prepare(bool introDone) {
    if (introDone) {
      Seed({{"TrafficDenisty", 0}, {"IntroMission", 1}});
    } else {
      Seed({{"TrafficDenisty", 0}});
    }
  }
  int Run(const std::string& script) { return ScriptedRunTest::Run(kScripts / script); }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(StoryScriptedRunTest, AFreshDataFolderPlaysTheIntroToFreePlay) {
  Prepare(false);
  ASSERT_EQ(Run("intro.script"), 0) << err.str();

  // The opening cut-scene: the intro is not shown yet, the dealers wait for its end.
  const Dump opening = Read("1-opening.json");
  EXPECT_TRUE(opening.Shown("Intro/OpeningCutScene/OpeningCamera"));
  EXPECT_FALSE(opening.Shown("Intro/IntroMission"));
  EXPECT_FALSE(opening.Shown("MissionDealers"));
  EXPECT_FALSE(opening.Shown("HUD/PlayerControls"));

  const Dump seated = Read("2-seated.json");
  EXPECT_EQ(seated.Pref("KorvinIntro"), 1);
  EXPECT_TRUE(seated.Shown("HUD/PlayerControls"));
  EXPECT_EQ(seated.Find("BoyPlayer(Clone)"), "Intro/IntroMission/RedVehicle/BoyPlayer(Clone)");
  // Getting into a vehicle during the intro mission warns, as the hub does.
  EXPECT_EQ(seated.Toast(), "Get Back To Objective Vehicle");

  const Dump waypoint = Read("3-waypoint.json");
  EXPECT_EQ(waypoint.Toast(), "Go To The Destination");
  EXPECT_NEAR(waypoint.Z("Intro/IntroMission/DestinationMarker"), 40.f, 0.01f);

  // At the destination: the red car is gone, the player stands by it and the HUD is off.
  const Dump ending = Read("4-end-cut-scene.json");
  EXPECT_EQ(ending.Object("Intro/IntroMission/RedVehicle"), nullptr);
  EXPECT_TRUE(ending.Shown("Intro/IntroEndCutScene"));
  EXPECT_FALSE(ending.Shown("HUD"));
  EXPECT_EQ(ending.Find("BoyPlayer(Clone)"), "BoyPlayer(Clone)");
  EXPECT_FALSE(ending.root["prefs"].contains("IntroMission"));

  // Free play: the key is written, the win counted under the bare key, the intro gone, the
  // dealers and the radio on.
  const Dump free = Read("5-free-play.json");
  EXPECT_EQ(free.Pref("IntroMission"), 1);
  EXPECT_EQ(free.Pref("Mission"), 1);
  EXPECT_EQ(free.Pref("TotalMissionDone"), 1);
  EXPECT_EQ(free.Pref("coins"), 1000);
  EXPECT_EQ(free.Object("Intro"), nullptr);
  EXPECT_TRUE(free.Shown("HUD"));
  EXPECT_TRUE(free.Shown("MissionDealers/CheckPointDealer/Visual"));
  EXPECT_TRUE(free.Shown("HUD/PoliceRadio"));
}

TEST_F(StoryScriptedRunTest, ACheckpointCourseOfThreeSpotsWonInItsCar) {
  Prepare(true);
  ASSERT_EQ(Run("checkpoint-car.script"), 0) << err.str();

  const Dump walkedIn = Read("1-walked-in.json");
  EXPECT_EQ(walkedIn.Object("Intro"), nullptr);  // done before: no intro object survives

  const Dump intro = Read("2-intro.json");
  EXPECT_EQ(intro.Label("HUD/DialogPanel/DialogText"), "Control: a new car needs a test drive before it joins the fleet.");
  EXPECT_FALSE(intro.Shown("HUD/PlayerControls"));
  EXPECT_TRUE(intro.Shown("MissionDealers/KorvinBustingComplains/Visual"));  // the others stay on the map
  EXPECT_NEAR(intro.Z("CheckPointMissions/CarCourse/CheckPoint"), -10.f, 0.01f);
  EXPECT_NE(intro.Find("CheckPointCar(Clone)"), "");

  // The skip hands over at once: dealers hidden, the player back, the objective shown.
  const Dump skipped = Read("3-skipped.json");
  EXPECT_FALSE(skipped.Shown("HUD/DialogPanel"));
  EXPECT_TRUE(skipped.Shown("HUD/PlayerControls"));
  EXPECT_FALSE(skipped.Shown("MissionDealers/KorvinBustingComplains/Visual"));
  EXPECT_FALSE(skipped.Shown("CheckPointMissions/CarCourse/Cameras"));
  EXPECT_EQ(skipped.Toast(), "PASS THROUGH ALL CHECKPOINTS");

  const Dump onFoot = Read("4-on-foot.json");
  EXPECT_EQ(onFoot.Toast(), "Use Objective Vehicle");
  EXPECT_NEAR(onFoot.Z("CheckPointMissions/CarCourse/CheckPoint"), -10.f, 0.01f);

  EXPECT_NEAR(Read("5-first-passed.json").Z("CheckPointMissions/CarCourse/CheckPoint"), 30.f, 0.01f);
  EXPECT_NEAR(Read("6-second-passed.json").Z("CheckPointMissions/CarCourse/CheckPoint"), 70.f, 0.01f);

  const Dump won = Read("7-won.json");
  EXPECT_EQ(won.Pref("CheckPointDealerMission"), 1);
  EXPECT_EQ(won.Pref("TotalMissionDone"), 1);
  EXPECT_EQ(won.Pref("coins"), 1000);
  EXPECT_FALSE(won.Shown("CheckPointMissions/CarCourse"));
}

TEST_F(StoryScriptedRunTest, AComplaintWonByFillingTheBustingBar) {
  Prepare(true);
  ASSERT_EQ(Run("complaint.script"), 0) << err.str();

  const Dump intro = Read("1-intro.json");
  EXPECT_EQ(intro.Label("HUD/DialogPanel/DialogText"), "Dispatch: a caller reports a car racing down the main street.");
  EXPECT_FALSE(intro.Shown("HUD/BustingBar"));

  const Dump busting = Read("2-busting.json");
  EXPECT_TRUE(busting.Shown("HUD/BustingBar"));

  const Dump busted = Read("3-busted.json");
  EXPECT_FALSE(busted.Shown("HUD/BustingBar"));
  EXPECT_EQ(busted.Object("ComplaintMissions/Complaint0/CutScene"), nullptr);  // removed with the intro
  EXPECT_TRUE(busted.Shown("ComplaintMissions/Complaint0/EndCutScene"));
  EXPECT_FALSE(busted.root["prefs"].contains("BustedDealerMission"));

  const Dump won = Read("4-won.json");
  EXPECT_EQ(won.Pref("BustedDealerMission"), 1);
  EXPECT_EQ(won.Pref("coins"), 1000);
  EXPECT_FALSE(won.Shown("ComplaintMissions/Complaint0/EndCutScene"));
}

TEST_F(StoryScriptedRunTest, ThePlaneCoursePutsThePlayerByItsDoorSoThatHeGetsInWhereHeStands) {
  Seed({{"TrafficDenisty", 0}, {"IntroMission", 1}, {"CheckPointDealerMission", 4}});
  ASSERT_EQ(Run("checkpoint-plane.script"), 0) << err.str();

  const Dump intro = Read("1-intro.json");
  EXPECT_EQ(intro.Label("HUD/DialogPanel/DialogText"), "Control: the airfield needs a patrol flight.");
  const auto planes = intro.Named("Plane(Clone)");
  const testsupport::Point player = intro.At("BoyPlayer(Clone)", testsupport::Point{1e4f, 0, 1e4f});
  // Beside the course's plane, which faces north, and behind its wing's trailing edge (0.6 m
  // behind the plane's middle) by more than his own width: not standing in the wing.
  const nlohmann::json* beside = nullptr;
  for (const nlohmann::json* plane : planes) {
    if (testsupport::Flat(testsupport::SceneDump::PositionOf(*plane), player) < 3.f) beside = plane;
  }
  ASSERT_NE(beside, nullptr);
  EXPECT_LT(player.z, testsupport::SceneDump::PositionOf(*beside).z - 1.f);

  // One press of E after the skip seats him in the course's plane.
  const Dump seated = Read("2-seated.json");
  EXPECT_EQ(seated.Find("BoyPlayer(Clone)"), "Plane(Clone)/BoyPlayer(Clone)");
  EXPECT_TRUE(seated.Shown("CheckPointMissions/PlaneCourse/CheckPoint"));
}

}  // namespace
