#include <gtest/gtest.h>

#include <string>

#include "core/hud/MessageDialog.h"
#include "core/hud/MissionDialogs.h"
#include "core/hud/PathGuider.h"
#include "platform/engine/Rendering.h"
#include "tests/jobs/TaxiCityFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class TaxiLeaveTest : public testsupport::TaxiCityFixture {
 protected:
  std::string Toast() const { return MessageDialog::Instance->message->text; }
  bool ToastShown() const { return MessageDialog::Instance->bg->activeSelf(); }
  void ClearToast() { MessageDialog::Instance->message->SetText(""); }
  bool DealerShown() const { return dealer->gameObject().activeSelf(); }
  bool MarkerShown() const { return dealer->_mapMarker->activeSelf(); }
  bool GuideLineOn() const { return hub->pathGuider->myLineRenderer->enabled(); }
  // Takes the player so far from a left car, his back to it, that its distance check lets it go.
  void WalkAwayFrom(const CarDriveSource& car) {
    player->transform().SetPosition(car.transform().position() + Vector3{0, 0, -150});
    if (engine::Camera* camera = hub->GetCurrentActiveCamera()) {
      testsupport::LookFromAbove(*camera, player->transform().position(), car.transform().position(), true);
    }
  }

  // What every way out of a running taxi job leaves behind.
  void ExpectJobLeft(const engine::Handle<GameObject>& fare) {
    EXPECT_FALSE(MGameManager::Instance().isInMission);
    EXPECT_EQ(dealer->hold(), TaxiDealer::Hold::None);
    EXPECT_TRUE(LeaveJobDialog::OnJobLeaveEvent.empty());
    EXPECT_FALSE(fare);
    EXPECT_FALSE(dealer->activePassenger);
    EXPECT_FALSE(Trigger().gameObject().activeSelf());
    EXPECT_FALSE(Shown("HUD/TaxiStartPanel"));
    EXPECT_EQ(dealer->maxEndDistance, 100);
    EXPECT_EQ(Toast(), "You Left the Job");
    EXPECT_TRUE(ToastShown());
    EXPECT_TRUE(hub->indicatorHolder.empty());
    EXPECT_TRUE(DealerShown());
    EXPECT_FALSE(MGameManager::Instance().isGoingToJob);
    EXPECT_FALSE(GuideLineOn());
    EXPECT_FALSE(registry->LeaveJobButton->activeSelf());  // nothing left to leave
  }
};

TEST_F(TaxiLeaveTest, TheLeaveJobButtonEndsARunningFareAndGivesTheTaxiBack) {
  StartInJobTaxi();
  DriveInto(*jobTaxi, *Point(dealer->startClosestIndex));
  ASSERT_TRUE(RunUntil(1, [&] { return Trigger().picked; }));
  ASSERT_FALSE(TakesInput(*jobTaxi));  // held while the fare walks up
  EXPECT_TRUE(GuideLineOn());
  EXPECT_FALSE(hub->indicatorHolder.empty());
  const engine::Handle<GameObject> fare = dealer->activePassenger;

  Press("HUD/LeaveJobButton");
  engine->RunFrame();
  ExpectJobLeft(fare);
  EXPECT_TRUE(TakesInput(*jobTaxi));
  EXPECT_FALSE(registry->LeaveJobButton->activeSelf());
}

TEST_F(TaxiLeaveTest, GettingOutOfTheJobsTaxiMidFareEndsTheJobAndItsMarkerComesBackWhenTheTaxiGoesHome) {
  StartInJobTaxi();
  const engine::Handle<GameObject> fare = dealer->activePassenger;
  const Vector3 home = jobTaxi->transform().position();
  jobTaxi->transform().SetPosition(home + Vector3{0, 0, 30});  // driven up the road a little
  GetOut(*jobTaxi);
  EXPECT_FALSE(MGameManager::Instance().Isin_taxi);
  ExpectJobLeft(fare);
  EXPECT_FALSE(MarkerShown());  // the job's own taxi: its marker waits for the taxi to go home

  WalkAwayFrom(*jobTaxi);
  Run(1.2f);
  EXPECT_LT(Vector3::Distance(jobTaxi->transform().position(), home), 0.5f);
  EXPECT_TRUE(MarkerShown());
  EXPECT_FALSE(MGameManager::Instance().isInMission);
}

TEST_F(TaxiLeaveTest, GettingOutOfAPooledTaxiMidFareShowsTheMarkerAtOnceAndTheTaxiGoesBackToItsPool) {
  CarDriveSource& taxi = PooledTaxi();
  GetIn(taxi);
  EXPECT_EQ(dealer->currentTaxi.get(), &taxi.transform());
  Press("HUD/TaxiStartPanel/AcceptButton");
  engine->RunFrame();
  ASSERT_EQ(dealer->hold(), TaxiDealer::Hold::Running);
  const engine::Handle<GameObject> fare = dealer->activePassenger;
  GetOut(taxi);
  ExpectJobLeft(fare);
  EXPECT_TRUE(MarkerShown());
  WalkAwayFrom(taxi);
  Run(1.2f);
  EXPECT_EQ(taxi.transform().parent(), hub->playerCarPool.get());
  EXPECT_FALSE(taxi.gameObject().activeSelf());
}

// The job left by the button or the leave dialog while seated in a pooled taxi: nothing runs any
// more when he gets out, but the dealer's marker, hidden since the taxi asked, comes back then,
// for a pooled taxi never goes home to bring it back later.
TEST_F(TaxiLeaveTest, GettingOutOfAPooledTaxiAfterLeavingTheJobInItShowsTheMarkerAgain) {
  for (const bool byDialog : {false, true}) {
    SCOPED_TRACE(byDialog ? "the leave dialog's yes" : "the leave-job button");
    CarDriveSource& taxi = PooledTaxi();
    GetIn(taxi);
    Press("HUD/TaxiStartPanel/AcceptButton");
    engine->RunFrame();
    ASSERT_EQ(dealer->hold(), TaxiDealer::Hold::Running);
    ASSERT_FALSE(MarkerShown());
    if (byDialog) {
      taxi.gameObject().GetComponent<ITaxi>()->AskedLeaveJobDialog();
      Press("DialogCanvas/LeaveJobDialog/YesButton");
    } else {
      Press("HUD/LeaveJobButton");
    }
    engine->RunFrame();
    ASSERT_EQ(dealer->hold(), TaxiDealer::Hold::None);
    ClearToast();

    GetOut(taxi);
    EXPECT_TRUE(MarkerShown());
    EXPECT_EQ(Toast(), "");  // the job was over already
    WalkAwayFrom(taxi);
    Run(1.2f);
    EXPECT_EQ(taxi.transform().parent(), hub->playerCarPool.get());
    EXPECT_TRUE(MarkerShown());
    player->transform().SetPosition(jobTaxi->transform().position() + Vector3{-4, 0, 0});
  }
}

TEST_F(TaxiLeaveTest, LeavingATaxiAskedForButNeverStartedRunsTheLeaveHandler) {
  for (const bool answered : {false, true}) {
    SCOPED_TRACE(answered ? "the start panel closed" : "the start panel left unanswered");
    GetIn(*jobTaxi);
    ASSERT_TRUE(Shown("HUD/TaxiStartPanel"));
    registry->DeActivateDealer(3);  // as a dispatch to another job would have done
    if (answered) {
      Press("HUD/TaxiStartPanel/CloseButton");
      EXPECT_FALSE(Shown("HUD/TaxiStartPanel"));
      EXPECT_TRUE(DealerShown());
      registry->DeActivateDealer(3);
    }
    ClearToast();
    GetOut(*jobTaxi);
    EXPECT_EQ(Toast(), "You Left the Job");
    EXPECT_TRUE(DealerShown());
    EXPECT_FALSE(Shown("HUD/TaxiStartPanel"));
    EXPECT_FALSE(MGameManager::Instance().isInMission);
    EXPECT_EQ(dealer->hold(), TaxiDealer::Hold::None);
  }
}

// A taxi left while a story mission runs asked for nothing, so it ends nothing.
TEST_F(TaxiLeaveTest, ATaxiLeftDuringAStoryMissionLeavesTheMissionRunning) {
  MGameManager::Instance().isInMission = true;  // as a story mission sets it
  CarDriveSource& taxi = PooledTaxi();
  GetIn(taxi);
  EXPECT_FALSE(Shown("HUD/TaxiStartPanel"));
  EXPECT_TRUE(MarkerShown());
  ClearToast();
  GetOut(taxi);
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  EXPECT_EQ(Toast(), "");
  // Nor does the job's own taxi going home meanwhile.
  jobTaxi->gameObject().GetComponent<ITaxi>()->GoBackToJobPoint();
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  EXPECT_EQ(Toast(), "");
}

// The job's own taxi, left before the job was taken in a pooled taxi, goes home while that job
// runs: it goes back to its place and leaves the job alone.
TEST_F(TaxiLeaveTest, TheJobsOwnTaxiGoingHomeDuringAFareInAnotherTaxiLeavesTheFareRunning) {
  const Vector3 home = jobTaxi->transform().position();
  GetIn(*jobTaxi);
  jobTaxi->transform().SetPosition(home + Vector3{0, 0, 20});
  GetOut(*jobTaxi);  // its distance check is running now
  CarDriveSource& taxi = PooledTaxi();
  GetIn(taxi);
  Press("HUD/TaxiStartPanel/AcceptButton");
  engine->RunFrame();
  ASSERT_TRUE(MGameManager::Instance().isInMission);
  const engine::Handle<GameObject> fare = dealer->activePassenger;
  ASSERT_TRUE(fare);
  ClearToast();
  const bool leaveDialogShown = dealer->leaveJobDialog->activeSelf();

  WalkAwayFrom(*jobTaxi);
  // Driven on south, away from the job's taxi: his car's camera does not see it go.
  taxi.transform().SetPositionAndRotation(player->transform().position() + Vector3{5, 0.2f, 0},
                                          engine::Quaternion::LookRotation({0, 0, -1}));
  Run(1.2f);
  EXPECT_LT(Vector3::Distance(jobTaxi->transform().position(), home), 0.5f);  // it went home
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  EXPECT_EQ(dealer->hold(), TaxiDealer::Hold::Running);
  EXPECT_TRUE(fare);
  EXPECT_TRUE(Trigger().gameObject().activeSelf());
  EXPECT_FALSE(MarkerShown());
  EXPECT_EQ(dealer->leaveJobDialog->activeSelf(), leaveDialogShown);
  EXPECT_EQ(Toast(), "");

  // Another taxi reporting itself left does not end it either.
  jobTaxi->gameObject().GetComponent<ITaxi>()->MissionFailed();
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  EXPECT_TRUE(fare);
}

TEST_F(TaxiLeaveTest, WithoutATaxiNothingIsAskedAndADispatchWhileSeatedAsksAtOnce) {
  dealer->AskCurrentVehicleForPermission();
  EXPECT_FALSE(Shown("HUD/TaxiStartPanel"));

  GetIn(*jobTaxi);
  Press("HUD/TaxiStartPanel/CloseButton");
  ASSERT_FALSE(Shown("HUD/TaxiStartPanel"));
  registry->ActiveMissionManual(0);
  EXPECT_TRUE(Shown("HUD/TaxiStartPanel"));
  EXPECT_EQ(dealer->currentTaxi.get(), &jobTaxi->transform());
}

}  // namespace
