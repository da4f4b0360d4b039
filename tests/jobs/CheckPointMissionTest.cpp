/*
 * Plays the checkpoint missions by hand: a test starts the mission, skips its intro, sets one of
 * the hub's vehicle flags and calls the point's OnTriggerEnter with the player's collider, so
 * nothing has to be driven. Results are read from the course's count, the point's position, the
 * toast, the shown dialogs and the saved CheckPointDealerMission number. That number picks the
 * course, so the boat and bike fixtures write it before the city loads, while the main fixture
 * stores none and gets the car course. The guard tests instead switch off, give up or complete the
 * mission's objects and check whether a failure follows.
 */
#include "jobs/CheckPointMission.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hud/MessageDialog.h"
#include "core/hud/PauseDialogs.h"
#include "core/hud/ScreenIndicator.h"
#include "jobs/MissionGuards.h"
#include "platform/physics/Collider.h"
#include "tests/jobs/StoryFixture.h"
#include "vehicles/BoatDriveSource.h"

namespace {

using Kind = CheckPointMission::VehicleType;

class CheckPointMissionTest : public testsupport::StoryFixture {
 protected:
  // The collider is fetched after the load because the hub's player comes with the city.
  CheckPointMissionTest() {
    LoadStoryCity();
    collider = hub->player->gameObject().GetComponent<physics::Collider>();
  }

  // One object serves the whole course: a pass moves it to the next place, so this lookup and
  // PointZ stay valid after each pass, whatever the field's name suggests.
  CheckPoint& Point() const { return *carCourse().capturePointPrefab->GetComponent<CheckPoint>(); }
  float PointZ() const { return carCourse().capturePointPrefab->transform().position().z; }
  // The flags are separate bools, so setting one does not reset another. A flag left on from an
  // earlier case would let the wrong vehicle pass.
  void ClearVehicleFlags() {
    hub->isPlayerOnBike = hub->isPlayerInCar = hub->isPlayerInBoat = hub->isPlayerFlying = hub->isPlayerFlyingInPlane =
        false;
  }
  std::string Toast() const { return MessageDialog::Instance->message->text; }

  physics::Collider* collider = nullptr;
};

TEST_F(CheckPointMissionTest, EachKindAcceptsItsOwnVehicleFlagOnly) {
  StartMission(checkPoints());
  Skip();
  struct Case {
    Kind kind;
    // A pointer to member lets the table name a flag and set it later on the live hub.
    bool KorvinController::*flag;
  };
  const Case cases[] = {{Kind::Bike, &KorvinController::isPlayerOnBike},
                        {Kind::Car, &KorvinController::isPlayerInCar},
                        {Kind::Boat, &KorvinController::isPlayerInBoat},
                        {Kind::Heli, &KorvinController::isPlayerFlying},  // the jet-pack sets it too
                        {Kind::Plane, &KorvinController::isPlayerFlyingInPlane}};
  // Pairs each kind with each flag, 25 tries of which the 5 matching ones must pass. For a Bike
  // point tried with the car flag, count stays 1 and the toast appears.
  for (const Case& accepted : cases) {
    for (const Case& tried : cases) {
      // Back to the value a freshly started course has. Without the reset the matching pairs would
      // add up, and the third would win the three-point course in mid-loop.
      carCourse().count = 1;
      carCourse().capturePointPrefab->SetActive(true);
      Point().CheckPointType = accepted.kind;
      // A pass writes no toast, so the text of an earlier refusal would still be there and fail
      // the check below.
      MessageDialog::Instance->message->SetText("");
      ClearVehicleFlags();
      hub->*(tried.flag) = true;
      Point().OnTriggerEnter(*collider);
      const bool passed = carCourse().count == 2;
      EXPECT_EQ(passed, accepted.kind == tried.kind) << static_cast<int>(accepted.kind) << static_cast<int>(tried.kind);
      EXPECT_EQ(Toast(), passed ? "" : "Use Objective Vehicle");
    }
  }
  ClearVehicleFlags();
}

// The two refusals differ: on foot at a known kind the player is told to use the objective
// vehicle, while a kind outside the five stays silent. In both the count remains 1.
TEST_F(CheckPointMissionTest, OnFootNothingAdvancesAndAnUnknownKindDoesNothingAtAll) {
  StartMission(checkPoints());
  Skip();
  ClearVehicleFlags();
  Point().OnTriggerEnter(*collider);
  EXPECT_EQ(Toast(), "Use Objective Vehicle");
  EXPECT_EQ(carCourse().count, 1);
  EXPECT_TRUE(Point().gameObject().activeSelf());

  MessageDialog::Instance->message->SetText("");
  Point().CheckPointType = static_cast<Kind>(7);
  // Seated in a car, so the silence can only come from the unknown kind and not from being on
  // foot.
  hub->isPlayerInCar = true;
  Point().OnTriggerEnter(*collider);
  EXPECT_EQ(Toast(), "");
  EXPECT_EQ(carCourse().count, 1);
  ClearVehicleFlags();
}

// The points lie at z -10, 30 and 70. Two passes walk through them, and the third finds no further
// point, so it wins and hides the point.
TEST_F(CheckPointMissionTest, ThreePassesMoveThePointAlongTheCourseThenWin) {
  StartMission(checkPoints());
  EXPECT_EQ(MGameManager::Instance().totalPointsToCapture, 3);
  EXPECT_EQ(MGameManager::Instance().reward, 1000);
  EXPECT_NEAR(PointZ(), -10.f, 1e-3f);
  ASSERT_NE(carCourse().objectiveVehicle(), nullptr);
  EXPECT_NE(carCourse().objectiveVehicle()->GetComponent<TrainingVehicle>(), nullptr);
  Skip();
  hub->isPlayerInCar = true;
  Point().OnTriggerEnter(*collider);
  EXPECT_NEAR(PointZ(), 30.f, 1e-3f);
  checkPoints().UpdateMissionProgress();  // the dealer's goal call moves it on the same way
  EXPECT_NEAR(PointZ(), 70.f, 1e-3f);
  // Still -1 after two of three passes: progress is saved at the win, not at each point.
  EXPECT_EQ(Pref("CheckPointDealerMission"), -1);
  Point().OnTriggerEnter(*collider);
  EXPECT_EQ(Pref("CheckPointDealerMission"), 1);
  EXPECT_FALSE(Point().gameObject().activeSelf());
  ClearVehicleFlags();
}

TEST_F(CheckPointMissionTest, AnEmptyCourseIsWonAsSoonAsItStarts) {
  // Cleared before the start, which then has no point to wait for. The win comes without the intro
  // being skipped.
  carCourse().capturePointSpawnPoint.clear();
  StartMission(checkPoints());
  EXPECT_EQ(Pref("CheckPointDealerMission"), 1);
}

// Each try's intro looks through the course's own cameras, not only the first: a failed or given
// up try had hidden them at its intro's end.
TEST_F(CheckPointMissionTest, EveryTrysIntroShowsTheCoursesCameras) {
  const std::string cameras = "CheckPointMissions/CarCourse/Cameras";
  for (const testsupport::MissionEnd& end : testsupport::kUnwonEnds) {
    SCOPED_TRACE(end.name);
    StartMission(checkPoints());
    EXPECT_TRUE(Shown(cameras));
    Skip();
    EXPECT_FALSE(Shown(cameras));
    end.end(*hub);
    // Gives the ending time to put the course away, which the next line requires before another
    // try.
    engine->RunFor(1);
    ASSERT_FALSE(Shown("CheckPointMissions/CarCourse"));
    // Nobody presses the dialogs' buttons here, so they are closed by hand before the next start.
    SetActive(hub->missionFailedDialog, false);
    SetActive(hub->dialogCanvas, false);

    StartMission(checkPoints());
    EXPECT_TRUE(Shown(cameras));
    Skip();
    EXPECT_FALSE(Shown(cameras));
    hub->MissionFailed();
    engine->RunFor(1);
    SetActive(hub->missionFailedDialog, false);
    SetActive(hub->dialogCanvas, false);
  }
}

// ---- The guards ---------------------------------------------------------------------------

TEST_F(CheckPointMissionTest, SwitchingOffTheObjectiveVehicleFailsTheRunningMission) {
  StartMission(checkPoints());
  Skip();
  engine::GameObject* vehicle = carCourse().objectiveVehicle();
  ASSERT_NE(vehicle, nullptr);
  vehicle->SetActive(false);
  engine->RunFrame();
  EXPECT_TRUE(Shown("DialogCanvas/MissionFailed"));
  EXPECT_EQ(Pref("CheckPointDealerMission"), -1);
}

// A guarded vehicle that disappears fails a running mission, as the test before shows. Here the
// mission itself has been given up, so the same loss must not raise the failed dialog.
TEST_F(CheckPointMissionTest, ADeathGiveUpRemovesTheGuardedVehicleAndGoalWithoutAFailure) {
  StartMission(checkPoints());
  Skip();
  // Handles turn false once their object is destroyed, where a plain pointer would dangle.
  engine::Handle<engine::GameObject> vehicle(carCourse().objectiveVehicle());
  engine::GameObject& goal = scene().CreateObject("Goal");
  goal.AddComponent<MMissionCompleteEvent>();
  engine::Handle<engine::GameObject> goalHandle(goal);
  testsupport::GiveUpAfterDeath(*hub);
  engine->RunFrame();
  EXPECT_FALSE(vehicle);
  EXPECT_FALSE(goalHandle);
  EXPECT_FALSE(Shown("DialogCanvas/MissionFailed"));
  EXPECT_FALSE(Shown("CheckPointMissions/CarCourse"));
}

// Both conditions are needed for a failure: a mission must be running and its type must be
// IntroMission. The first two cases each miss one of them, and the last has both.
TEST_F(CheckPointMissionTest, TheIntroPoliceCarMattersOnlyDuringTheIntro) {
  engine::GameObject& car = scene().CreateObject("PoliceCar");
  car.AddComponent<MissionPoliceCar>();
  MGameManager& game = MGameManager::Instance();
  game.isInMission = true;
  game.MissionType = "CheckPointDealer";
  car.SetActive(false);
  EXPECT_FALSE(Shown("DialogCanvas/MissionFailed"));
  // The guard reacts to being switched off, so the car has to be on again before each case.
  car.SetActive(true);
  game.isInMission = false;
  game.MissionType = "IntroMission";
  car.SetActive(false);
  EXPECT_FALSE(Shown("DialogCanvas/MissionFailed"));
  car.SetActive(true);
  game.isInMission = true;
  car.SetActive(false);
  EXPECT_TRUE(Shown("DialogCanvas/MissionFailed"));
}

// No dealer has started a mission, so the win is saved under "Mission" with no dealer name in
// front, unlike CheckPointDealerMission. The total still goes up.
TEST_F(CheckPointMissionTest, AGoalsMissionDoneWithoutADealerCountsUnderTheBareKey) {
  engine::GameObject& goal = scene().CreateObject("Goal");
  auto& done = goal.AddComponent<MMissionCompleteEvent>();
  EXPECT_NE(hub->tempIndicator.get(), nullptr);  // marked on the screen
  done.MissionDone();
  EXPECT_EQ(Pref("Mission"), 1);
  EXPECT_EQ(Pref("TotalMissionDone"), 1);

  // A lift is marked the same way.
  hub->DestroyIndicators();
  // Lets the goal's indicator go first, so the one found below belongs to the lift.
  engine->RunFrame();
  engine::GameObject& lift = scene().CreateObject("Lift");
  lift.AddComponent<MLift>();
  engine::GameObject* indicator = hub->tempIndicator.get();
  ASSERT_NE(indicator, nullptr);
  ScreenIndicator* arrow = indicator->GetComponentInChildren<ScreenIndicator>(true);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->target.get(), &lift.transform());
}

// The fourth course is sailed: its boat waits on the harbour's water and only a boat passes.
class BoatCourseTest : public testsupport::StoryFixture {
 protected:
  BoatCourseTest() {
    // Courses count from 0, so 3 is the fourth. It must be stored before the load.
    engine->prefs().SetInt("CheckPointDealerMission", 3);
    LoadStoryCity(true, {"Harbour"});
  }
};

TEST_F(BoatCourseTest, TheBoatWaitsOnTheHarbourAndOnlyABoatPassesItsPoints) {
  StartMission(checkPoints());
  auto& course = *Find("CheckPointMissions/BoatCourse")->GetComponent<CheckPointMission>();
  ASSERT_NE(course.objectiveVehicle(), nullptr);
  EXPECT_NE(course.objectiveVehicle()->GetComponent<BoatDriveSource>(), nullptr);
  // Accepts heights from -0.45 to 0.55, which leaves a floating boat room to settle.
  EXPECT_NEAR(course.objectiveVehicle()->transform().position().y, 0.05f, 0.5f);
  Skip();
  auto& point = *course.capturePointPrefab->GetComponent<CheckPoint>();
  auto& player = *hub->player->gameObject().GetComponent<physics::Collider>();
  hub->isPlayerInCar = true;
  point.OnTriggerEnter(player);
  EXPECT_EQ(MessageDialog::Instance->message->text, "Use Objective Vehicle");
  // The car flag goes off first, so the pass below is owed to the boat flag alone.
  hub->isPlayerInCar = false;
  hub->isPlayerInBoat = true;
  point.OnTriggerEnter(player);
  EXPECT_NEAR(course.capturePointPrefab->transform().position().x, -190.f, 1e-3f);
  hub->isPlayerInBoat = false;
}

// The bike course's bike has no guard: a try given up or failed before it was ridden leaves it at
// the spot, and the next try's bike took its place inside it, one more bike there every time.
class BikeCourseTest : public testsupport::StoryFixture {
 protected:
  BikeCourseTest() {
    engine->prefs().SetInt("CheckPointDealerMission", 1);
    LoadStoryCity(true, {"Bikes"});
  }
  // Counts active root objects with the bike's clone name less than 3 units from the spawn spot.
  // Bikes elsewhere, switched off or parented to something do not count.
  int BikesAtTheSpot() const {
    int bikes = 0;
    const engine::Vector3 spot = Find("CheckPointMissions/BikeCourse/VehicleSpawn")->transform().position();
    for (engine::GameObject* object : scene().roots()) {
      const bool near = engine::Vector3::Distance(object->transform().position(), spot) < 3;
      bikes += object->activeInHierarchy() && near && object->name() == "PlayerBike(Clone)" ? 1 : 0;
    }
    return bikes;
  }
};

TEST_F(BikeCourseTest, EachTryFindsOneBikeAtTheSpot) {
  for (const testsupport::MissionEnd& end : testsupport::kUnwonEnds) {
    SCOPED_TRACE(end.name);
    StartMission(checkPoints());
    Skip();
    // A bike left over from the try before would make this 2.
    EXPECT_EQ(BikesAtTheSpot(), 1);
    end.end(*hub);
    engine->RunFor(1);
    ASSERT_FALSE(Shown("CheckPointMissions/BikeCourse"));
    SetActive(hub->missionFailedDialog, false);
    SetActive(hub->dialogCanvas, false);
  }
  StartMission(checkPoints());
  engine->RunFrame();
  EXPECT_EQ(BikesAtTheSpot(), 1);
  // Tries that are not won leave the saved number alone, so the bike course comes up again.
  EXPECT_EQ(Pref("CheckPointDealerMission"), 1);
}

}  // namespace
