/*
 * Checks how the complaint mission's speeding car gets busted: progress fills while the player's
 * collider is in contact, drains after it leaves, and once full stops the car and leads through
 * the end cut-scene to the win. Contacts are given by hand, so a test starts the mission, calls
 * Enter, counts progress changes with Updates, then calls Leave or ends the mission. The later
 * tests break off one try and start another, to see the progress, car, cut-scene and HUD bar begin
 * anew.
 */
#include "jobs/ComplaintMission.h"

#include <gtest/gtest.h>

#include "core/hud/PauseDialogs.h"
#include "platform/carphysics/CarController.h"
#include "platform/physics/Collider.h"
#include "tests/jobs/StoryFixture.h"

namespace {

// The complaint's speeding car with the player's body as the one who busts it; the car's route
// is taken away so that it stands where it was built.
class ComplaintMissionTest : public testsupport::StoryFixture {
 protected:
  // The city is loaded before the lookups, because the car and the hub's player belong to it.
  ComplaintMissionTest() {
    LoadStoryCity();
    engine::GameObject* car = Find("ComplaintMissions/Complaint0/ComplaintCar");
    car->GetComponent<SpeedingCarRoute>()->route.clear();
    bust = car->GetComponent<BustMe>();
    collider = hub->player->gameObject().GetComponent<physics::Collider>();
  }

  void Enter() { bust->OnTriggerEnter(*collider); }
  void Leave() { bust->OnTriggerExit(*collider); }
  // Until the frame count is a multiple of n again, and that frame.
  void Updates(int count) {
    // A step is done when the progress differs from its value before, so callers need not know n.
    // The 100-frame cap ends a step whose value never moves, and a busted car, its component
    // disabled, ends the wait at once.
    for (int i = 0; i < count; ++i) {
      const float before = bust->bustingProgress;
      for (int frames = 0; frames < 100 && bust->bustingProgress == before && bust->enabled(); ++frames) {
        engine->RunFrame();
      }
    }
  }
  bool BarShown() const { return Shown("HUD/BustingBar"); }

  // Both point into the loaded city and stay in use across retries, since a new try resets the
  // same car.
  BustMe* bust = nullptr;
  physics::Collider* collider = nullptr;
};

TEST_F(ComplaintMissionTest, LeavingAtHalfAndComingBackResumesFromTheDrainedValue) {
  StartMission(complaints());
  ASSERT_TRUE(bust->enabled());
  Enter();
  EXPECT_TRUE(BarShown());
  // Sixteen fills of 0.0325 make 0.52, four drains of 0.005 bring it to 0.50, and one more fill
  // gives 0.5325; starting over would give 0.0325.
  Updates(16);
  EXPECT_NEAR(bust->bustingProgress, 0.52f, 1e-4f);
  Leave();
  Updates(4);
  EXPECT_NEAR(bust->bustingProgress, 0.50f, 1e-4f);
  EXPECT_NEAR(hub->bustingBar->fillAmount(), 0.50f, 1e-4f);
  EXPECT_TRUE(BarShown());
  Enter();
  Updates(1);
  EXPECT_NEAR(bust->bustingProgress, 0.5325f, 1e-4f);
}

TEST_F(ComplaintMissionTest, TheBarHidesOnlyOnceDrainedToZero) {
  StartMission(complaints());
  Enter();
  Updates(1);
  Leave();
  Updates(6);  // 0.0325 drains in seven steps of 0.005
  EXPECT_GT(bust->bustingProgress, 0);
  EXPECT_TRUE(BarShown());
  // Six drains leave 0.0025 and the seventh overshoots to -0.0025, hence the check for at most
  // zero. The bar is still up at that moment and goes within the next six frames.
  Updates(1);
  EXPECT_LE(bust->bustingProgress, 0);
  EXPECT_TRUE(BarShown());
  for (int frame = 0; frame < 6; ++frame) engine->RunFrame();
  EXPECT_FALSE(BarShown());
}

TEST_F(ComplaintMissionTest, TheThirtyFirstUpdateBustsTheCarAndFurtherContactDoesNothing) {
  StartMission(complaints());
  Skip();
  Enter();
  // Thirty fills reach 0.975, just short of a full bar; the thirty-first makes 1.0075.
  Updates(30);
  EXPECT_TRUE(bust->enabled());
  Updates(1);
  EXPECT_FALSE(bust->enabled());
  EXPECT_FALSE(BarShown());
  EXPECT_FALSE(bust->rccAIController->enabled());
  EXPECT_FALSE(bust->gameObject().GetComponent<carphysics::CarController>()->enabled());
  EXPECT_TRUE(Shown("ComplaintMissions/Complaint0/EndCutScene"));

  const float busted = bust->bustingProgress;
  Leave();
  Enter();
  for (int frame = 0; frame < 20; ++frame) engine->RunFrame();
  EXPECT_EQ(bust->bustingProgress, busted);
  EXPECT_FALSE(BarShown());

  engine->RunFor(5.1);  // the end cut-scene, then the win
  EXPECT_FALSE(Shown("ComplaintMissions/Complaint0/EndCutScene"));
  EXPECT_EQ(Pref("BustedDealerMission"), 1);
}

TEST_F(ComplaintMissionTest, APeriodOfOneOrZeroUpdatesEveryFrame) {
  StartMission(complaints());
  // Zero is tried too because no frame count can be divided by it. Either period must give four
  // fills in four frames, 4 * 0.0325 = 0.13.
  for (int period : {1, 0}) {
    bust->n = period;
    bust->bustingProgress = 0;
    Enter();
    for (int frame = 0; frame < 4; ++frame) engine->RunFrame();
    EXPECT_NEAR(bust->bustingProgress, 4 * BustMe::kFillStep, 1e-4f) << period;
    Leave();
  }
}

TEST_F(ComplaintMissionTest, ATryAfterAFailureStartsTheChaseAfresh) {
  engine::GameObject& car = bust->gameObject();
  const engine::Vector3 start = car.transform().position();
  // Replaces the route the constructor cleared, so that the car drives off and the retry has a
  // distance to undo.
  car.GetComponent<SpeedingCarRoute>()->route = {Find("ComplaintMissions/Complaint0/Route/Point1")->transform()};
  StartMission(complaints());
  Enter();
  engine->RunFor(4);
  Leave();
  EXPECT_GT(engine::Vector3::Distance(car.transform().position(), start), 10.f);
  EXPECT_GT(bust->bustingProgress, 0);
  hub->MissionFailed();
  engine->RunFrame();
  ASSERT_FALSE(Shown("ComplaintMissions/Complaint0"));

  StartMission(complaints());
  EXPECT_EQ(bust->bustingProgress, 0);
  EXPECT_LT(engine::Vector3::Distance(car.transform().position(), start), 3.f);
}

// A mission ended while its end cut-scene runs is offered again as it was at its first try: the
// car can be busted again and the cut-scene waits for the new bust.
TEST_F(ComplaintMissionTest, AnEndDuringTheEndCutSceneLeavesTheRetryBustableWithoutItsCutScene) {
  for (const testsupport::MissionEnd& end : testsupport::kUnwonEnds) {
    SCOPED_TRACE(end.name);
    StartMission(complaints());
    Skip();
    Enter();
    Updates(31);
    ASSERT_FALSE(bust->enabled());
    ASSERT_TRUE(Shown("ComplaintMissions/Complaint0/EndCutScene"));
    Leave();
    // Two seconds stop partway through the cut-scene, before the win is recorded.
    engine->RunFor(2);
    end.end(*hub);
    engine->RunFor(1);
    ASSERT_FALSE(Shown("ComplaintMissions/Complaint0"));
    // Nobody presses the dialogs' buttons here, so they are switched off directly before the next
    // try.
    SetActive(hub->canvasDialog, false);
    SetActive(hub->dialogCanvas, false);
    SetActive(hub->missionFailedDialog, false);

    StartMission(complaints());
    EXPECT_FALSE(Shown("ComplaintMissions/Complaint0/EndCutScene"));
    EXPECT_TRUE(bust->enabled());
    EXPECT_EQ(bust->bustingProgress, 0);
    EXPECT_TRUE(bust->gameObject().GetComponent<carphysics::CarController>()->enabled());
    Skip();
    Enter();
    Updates(31);
    EXPECT_FALSE(bust->enabled());
    EXPECT_TRUE(Shown("ComplaintMissions/Complaint0/EndCutScene"));
    Leave();
    engine->RunFor(5.1);
    EXPECT_EQ(Pref("BustedDealerMission"), 1);
    // The win is wiped so that the next round's check cannot pass on this round's value.
    engine->prefs().SetInt("BustedDealerMission", 0);
    ClosePassedPanel();
  }
}

// The busting bar is the HUD's own: a mission ended while it was filling, or draining after the
// player fell back, takes it off the screen, and the next try's bar starts empty.
TEST_F(ComplaintMissionTest, AnEndWhileTheBarShowsTakesTheBarAway) {
  struct End {
    const char* name;
    // When true, Leave is not called before the end, so the next try's Enter follows an earlier
    // one with no exit between.
    bool stillInTheZone;
    void (*end)(KorvinController&);
  };
  const auto giveUp = testsupport::GiveUpAfterDeath;
  const auto fail = testsupport::FailMission;
  const End ends[] = {
      {"death given up while busting", true, giveUp},
      {"death given up while draining", false, giveUp},
      {"failed while busting", true, fail},
      {"failed while draining", false, fail},
  };
  for (const End& end : ends) {
    SCOPED_TRACE(end.name);
    StartMission(complaints());
    Skip();
    Enter();
    Updates(10);
    // Ten fills less two drains leave 0.315, so the bar is still up when the mission ends.
    if (!end.stillInTheZone) {
      Leave();
      Updates(2);
    }
    ASSERT_TRUE(BarShown());
    end.end(*hub);
    engine->RunFor(1);
    ASSERT_FALSE(Shown("ComplaintMissions/Complaint0"));
    EXPECT_FALSE(BarShown());
    // Further frames show that no late fill or drain brings the bar back.
    for (int frame = 0; frame < 30; ++frame) engine->RunFrame();
    EXPECT_FALSE(BarShown());
    SetActive(hub->canvasDialog, false);
    SetActive(hub->dialogCanvas, false);
    SetActive(hub->missionFailedDialog, false);

    StartMission(complaints());
    Skip();
    Enter();
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(hub->bustingBar->fillAmount(), 0);
    Leave();
    for (int frame = 0; frame < 10; ++frame) engine->RunFrame();
    // Ends the second try as well, so that the next row can start the mission again.
    hub->MissionFailed();
    engine->RunFor(1);
    SetActive(hub->canvasDialog, false);
    SetActive(hub->dialogCanvas, false);
    SetActive(hub->missionFailedDialog, false);
  }
}

}  // namespace
