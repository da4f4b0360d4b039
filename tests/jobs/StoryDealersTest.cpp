#include "jobs/StoryMission.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hub/MTimer.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/PauseDialogs.h"
#include "jobs/MDealers.h"
#include "tests/jobs/JobRideSteps.h"
#include "tests/jobs/StoryFixture.h"
#include "vehicles/CarDriveSource.h"

namespace {

class StoryDealersTest : public testsupport::StoryFixture {};

TEST_F(StoryDealersTest, AFreshInstallOffersMissionZeroOfEveryDealerWithMissions) {
  LoadStoryCity();
  for (const char* key : {"CheckPointDealer", "BustedDealer"}) EXPECT_EQ(Pref(std::string(key) + "Mission"), -1);
  EXPECT_TRUE(Shown("MissionDealers/CheckPointDealer/Visual"));
  EXPECT_TRUE(Shown("MissionDealers/CheckPointDealer/MapMarker"));
  EXPECT_TRUE(checkPoints().boxCollider->enabled());
  EXPECT_TRUE(Shown("MissionDealers/KorvinBustingComplains/Visual"));
  EXPECT_EQ(Pref("CheckPointDealerTotal"), static_cast<int>(checkPoints().missions.size()));
  EXPECT_EQ(Pref("BustedDealerTotal"), 1);
  // The dealers whose stories come later offer nothing.
  for (const char* empty : {"MCarStollenDealer", "MCarStuntsDealer", "MOfficersDealer", "ZeroDealer"}) {
    EXPECT_FALSE(Shown(std::string("MissionDealers/") + empty + "/Visual")) << empty;
    EXPECT_EQ(Pref(std::string(empty) + "Total"), 0) << empty;
  }
  EXPECT_EQ(Pref("DockDealerTotal"), 0);

  StartMission(checkPoints());
  EXPECT_TRUE(Shown("CheckPointMissions/CarCourse"));
  EXPECT_EQ(hub->currentActiveMisson, "CheckPointDealer");
}

TEST_F(StoryDealersTest, AWinAdvancesTheKeyAndTheLastWinHidesThatDealerForGood) {
  LoadStoryCity();
  StartMission(complaints());
  Skip();
  EXPECT_FALSE(Shown("MissionDealers/CheckPointDealer/Visual"));  // hidden while it runs
  hub->MissionComplete();
  EXPECT_EQ(Pref("BustedDealerMission"), 1);
  EXPECT_FALSE(Shown("ComplaintMissions/Complaint0"));  // hidden by the passed event
  ClosePassedPanel();
  EXPECT_TRUE(Shown("MissionDealers/CheckPointDealer/Visual"));
  EXPECT_FALSE(Shown("MissionDealers/KorvinBustingComplains/Visual"));
  EXPECT_FALSE(complaints().boxCollider->enabled());

  // Still hidden after the next mission's end, and when the city starts again.
  StartMission(checkPoints());
  Skip();
  hub->MissionComplete();
  ClosePassedPanel();
  EXPECT_EQ(Pref("CheckPointDealerMission"), 1);
  EXPECT_FALSE(Shown("MissionDealers/KorvinBustingComplains/Visual"));
  EXPECT_TRUE(Shown("MissionDealers/CheckPointDealer/Visual"));
  LoadCity();
  engine->RunFrame();
  EXPECT_FALSE(Shown("MissionDealers/KorvinBustingComplains/Visual"));
}

TEST_F(StoryDealersTest, AFailureKeepsTheKeyHidesTheMissionAndOffersItAgain) {
  LoadStoryCity();
  StartMission(checkPoints());
  Skip();
  hub->MissionFailed();
  engine->RunFrame();
  EXPECT_EQ(Pref("CheckPointDealerMission"), -1);
  EXPECT_EQ(hub->currentActiveMisson, "");
  // The failed mission is cleared: its body hidden and the controls the player's again.
  EXPECT_FALSE(Shown("CheckPointMissions/CarCourse"));
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_TRUE(Shown("MissionDealers/CheckPointDealer/Visual"));

  StartMission(checkPoints());
  EXPECT_TRUE(Shown("CheckPointMissions/CarCourse"));
  EXPECT_EQ(carCourse().count, 1);  // the course starts again from its first spot
}

TEST_F(StoryDealersTest, ADeathGiveUpEndsTheMissionSoAnyDealerOffersTheNext) {
  LoadStoryCity();
  StartMission(checkPoints());
  Skip();
  ASSERT_FALSE(Shown("MissionDealers/KorvinBustingComplains/Visual"));
  testsupport::GiveUpAfterDeath(*hub);
  engine->RunFrame();
  EXPECT_FALSE(Shown("CheckPointMissions/CarCourse"));
  EXPECT_EQ(hub->currentActiveMisson, "");
  EXPECT_FALSE(hub->timer->gameObject().activeSelf());
  EXPECT_EQ(Pref("CheckPointDealerMission"), -1);
  EXPECT_TRUE(Shown("MissionDealers/KorvinBustingComplains/Visual"));

  // Another dealer's walk-in starts its mission.
  hub->player->SetPosition(Find("MissionDealers/KorvinBustingComplains")->transform().position());
  engine->RunFor(3);
  EXPECT_EQ(hub->currentActiveMisson, "BustedDealer");
  EXPECT_TRUE(Shown("ComplaintMissions/Complaint0"));
}

// A death given up takes the mission's screen arrows with it, as a win or a failure does; left,
// one pointed for good at the hidden checkpoint or the complaint's car, beside the next
// mission's own.
TEST_F(StoryDealersTest, ADeathGiveUpTakesTheMissionsArrowsAway) {
  LoadStoryCity();
  const auto liveArrows = [this] {
    int live = 0;
    for (const KorvinController::Object& indicator : hub->indicatorHolder) live += indicator ? 1 : 0;
    return live;
  };
  StoryDealer* const dealers[] = {&checkPoints(), &complaints()};
  for (StoryDealer* dealer : dealers) {
    SCOPED_TRACE(dealer->kind().key);
    StartMission(*dealer);
    Skip();
    ASSERT_GE(liveArrows(), 1);
    testsupport::GiveUpAfterDeath(*hub);
    engine->RunFor(1);
    ASSERT_FALSE(dealer->currentMission->gameObject().activeSelf());
    EXPECT_EQ(liveArrows(), 0);
    EXPECT_EQ(hub->tempIndicator.get(), nullptr);
  }
}

TEST_F(StoryDealersTest, AFailureDuringTheIntroGivesTheControlsBack) {
  LoadStoryCity();
  StartMission(checkPoints());
  EXPECT_FALSE(Shown("HUD/PlayerControls"));
  hub->MissionFailed();
  engine->RunFrame();
  EXPECT_FALSE(Shown("CheckPointMissions/CarCourse"));
  EXPECT_FALSE(Shown("HUD/DialogPanel"));
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
}

// Shot down while the intro holds his controls, the player who gives up gets them back, with the
// statement and the skip button gone, as after a failure.
TEST_F(StoryDealersTest, ADeathGiveUpDuringTheIntroGivesTheControlsBack) {
  LoadStoryCity();
  StartMission(checkPoints());
  engine->RunFor(2.1);
  ASSERT_TRUE(Shown("HUD/DialogPanel"));
  ASSERT_TRUE(hub->cutSceneSkipButton->gameObject().activeInHierarchy());
  ASSERT_FALSE(Shown("HUD/PlayerControls"));
  testsupport::GiveUpAfterDeath(*hub);
  engine->RunFor(1);
  EXPECT_FALSE(Shown("CheckPointMissions/CarCourse"));
  EXPECT_FALSE(Shown("HUD/DialogPanel"));
  EXPECT_FALSE(hub->cutSceneSkipButton->gameObject().activeInHierarchy());
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_EQ(hub->currentActiveMisson, "");
}

// Shot down during the walk-in's fade, before the mission shows: given up, it never starts, and
// the dealer offers it again.
TEST_F(StoryDealersTest, ADeathGiveUpDuringTheEntryFadeStartsNoMission) {
  LoadStoryCity();
  checkPoints().TriggerMission();
  engine->RunFor(1);
  ASSERT_EQ(hub->currentActiveMisson, "CheckPointDealer");
  testsupport::GiveUpAfterDeath(*hub);
  engine->RunFor(3);
  EXPECT_FALSE(Shown("CheckPointMissions/CarCourse"));
  EXPECT_EQ(hub->currentActiveMisson, "");
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_TRUE(Shown("MissionDealers/CheckPointDealer/Visual"));

  StartMission(checkPoints());
  EXPECT_TRUE(Shown("CheckPointMissions/CarCourse"));
  EXPECT_EQ(hub->currentActiveMisson, "CheckPointDealer");
}

TEST_F(StoryDealersTest, SkipEndsTheIntroAtOnceWithTheRoutinesHandOver) {
  LoadStoryCity();
  StartMission(checkPoints());
  EXPECT_TRUE(Shown("HUD/DialogPanel"));
  EXPECT_FALSE(Shown("HUD/DialogPanel/SkipButton"));
  engine->RunFor(2.1);
  ASSERT_TRUE(Shown("HUD/DialogPanel/SkipButton"));
  EXPECT_EQ(hub->cutSceneSkipButton->onClick.runtimeListenerCount(), 1);
  hub->cutSceneSkipButton->Press();
  engine->RunFrame();
  EXPECT_EQ(hub->cutSceneSkipButton->onClick.runtimeListenerCount(), 0);  // gone with the intro
  EXPECT_FALSE(Shown("HUD/DialogPanel"));
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_FALSE(Shown("MissionDealers/KorvinBustingComplains/Visual"));
  EXPECT_EQ(MessageDialog::Instance->message->text, "PASS THROUGH ALL CHECKPOINTS");
  // The rest of the routine does not run on: the line stays as the skip left it.
  const std::string line = hub->dialogText->text;
  engine->RunFor(8);
  EXPECT_EQ(hub->dialogText->text, line);
}

TEST_F(StoryDealersTest, TheIntroRoutineEndsDelaySecondsAfterItsLastLine) {
  LoadStoryCity();
  StartMission(checkPoints());  // two lines, three seconds apart
  const CheckPointMission& body = carCourse();
  EXPECT_EQ(hub->dialogText->text, body.missionStatment[0]);
  engine->RunFor(3.1);
  EXPECT_EQ(hub->dialogText->text, body.missionStatment[1]);
  EXPECT_FALSE(Shown("HUD/PlayerControls"));
  engine->RunFor(3);
  EXPECT_TRUE(body.introEnded());
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_FALSE(Shown("MissionDealers/KorvinBustingComplains/Visual"));
  // The skip handler goes with the intro's end too.
  EXPECT_EQ(hub->cutSceneSkipButton->onClick.runtimeListenerCount(), 0);
}

TEST_F(StoryDealersTest, TheKeyAdvancesOnlyWhileTheRunningMissionHoldsTheDealersKey) {
  LoadStoryCity();
  StartMission(checkPoints());
  Skip();
  hub->ShowOutOfTimeDialog();  // clears the running dealer
  hub->MissionComplete();
  EXPECT_EQ(Pref("CheckPointDealerMission"), -1);
  EXPECT_EQ(Pref("Mission"), 1);
  EXPECT_EQ(Pref("TotalMissionDone"), 1);
}

TEST_F(StoryDealersTest, AWinAfterTheExtraTimeCountsForItsOwnDealer) {
  LoadStoryCity();
  StartMission(checkPoints());
  Skip();
  hub->ShowOutOfTimeDialog();
  engine::GameObject* dialog = hub->outOfTimeDialog.get();
  ASSERT_NE(dialog, nullptr);
  dialog->GetComponent<MOutOfTimeDialog>()->OnRewardedAdCompleted();
  EXPECT_EQ(hub->currentActiveMisson, "CheckPointDealer");
  EXPECT_EQ(engine->time().timeScale, 1);
  engine->RunFor(1);
  hub->MissionComplete();
  EXPECT_EQ(Pref("CheckPointDealerMission"), 1);
  EXPECT_EQ(Pref("Mission"), -1);
}

TEST_F(StoryDealersTest, AWalkInStartsOneMissionWhateverTouchesTheSpot) {
  LoadStoryCity();
  engine::Transform* player = hub->player.get();
  ASSERT_NE(player, nullptr);
  const engine::Vector3 spot = Find("MissionDealers/CheckPointDealer")->transform().position();
  player->SetPosition(spot);
  engine->RunFor(0.5);
  EXPECT_EQ(hub->currentActiveMisson, "CheckPointDealer");
  // Into the other dealer's spot during the fade and the intro: nothing more starts.
  player->SetPosition(Find("MissionDealers/KorvinBustingComplains")->transform().position());
  engine->RunFor(3);
  EXPECT_EQ(hub->currentActiveMisson, "CheckPointDealer");
  EXPECT_FALSE(Shown("ComplaintMissions/Complaint0"));
  EXPECT_TRUE(Shown("CheckPointMissions/CarCourse"));
}

}  // namespace

namespace {

// Each dealer's row: its key, whether it moves the player to the mission's spawn position and
// whether the fly-over camera starts.
struct DealerRow {
  const char* path;
  const char* key;
  bool movesPlayer;
  bool flyOver;
};

class StoryDealerRowsTest : public testsupport::StoryFixture, public ::testing::WithParamInterface<DealerRow> {
 protected:
  // The row's dealer with one stand-in mission of one intro line in place of the city's own.
  StoryDealer& DealerWithStandIn() {
    auto* dealer = Find(std::string("MissionDealers/") + GetParam().path)->GetComponent<StoryDealer>();
    engine::GameObject& mission = scene().CreateObject("StandInMission");
    auto& body = mission.AddComponent<StoryBody>();
    body.missionStatment = {"A line."};
    body.playerSpawnPosition = scene().CreateObject("StandInSpawn").transform();
    body.playerSpawnPosition->SetPosition({50, 0, 50});
    mission.SetActive(false);
    dealer->missions = {mission};
    dealer->OnDealersActiveDone();
    return *dealer;
  }
  float MovedFrom(const engine::Vector3& at) const { return engine::Vector3::Distance(hub->player->position(), at); }
};

TEST_P(StoryDealerRowsTest, AMissionAddedToTheDealerStartsAsItsRowSays) {
  LoadStoryCity();
  const DealerRow& row = GetParam();
  StoryDealer* dealer = &DealerWithStandIn();
  engine::GameObject& mission = *dealer->missions[0];
  EXPECT_TRUE(dealer->visual->activeSelf());

  dealer->TriggerMission();
  EXPECT_EQ(hub->currentActiveMisson, row.key);
  EXPECT_TRUE(hub->blendImage->gameObject().activeSelf());  // the entry fade
  EXPECT_FALSE(mission.activeSelf());
  engine->RunFor(2.1);
  EXPECT_TRUE(mission.activeSelf());
  EXPECT_FALSE(Shown("HUD/PlayerControls"));
  const engine::Vector3 at = hub->player->position();
  EXPECT_EQ(at.x == 50 && at.z == 50, row.movesPlayer);
  EXPECT_EQ(hub->objectCamera->activeSelf(), row.flyOver);

  // The intro's end hides every dealer and ends the fly-over; the win counts under the key.
  engine->RunFor(3.1);
  EXPECT_FALSE(dealer->visual->activeSelf());
  EXPECT_FALSE(hub->objectCamera->activeSelf());
  hub->MissionComplete();
  EXPECT_EQ(Pref(std::string(row.key) + "Mission"), 1);
}

// A walk key held from the walk-in on: the player walks through the fade, stands from the switch
// to the intro's end, and walks on after it.
TEST_P(StoryDealerRowsTest, AHeldWalkKeyWaitsForTheIntrosEnd) {
  LoadStoryCity();
  StoryDealer& dealer = DealerWithStandIn();
  engine->input().SetAxis("Vertical", 1);
  const engine::Vector3 walkIn = hub->player->position();
  dealer.TriggerMission();
  engine->RunFor(1.9);
  EXPECT_GT(MovedFrom(walkIn), 1.f) << "during the fade";
  engine->RunFor(0.2);
  const engine::Vector3 switched = hub->player->position();
  engine->RunFor(2.8);  // the intro's one line stands 3 s
  ASSERT_FALSE(Shown("HUD/PlayerControls"));
  EXPECT_LT(MovedFrom(switched), 0.2f) << "during the intro";
  engine->RunFor(0.3);
  ASSERT_TRUE(Shown("HUD/PlayerControls"));
  const engine::Vector3 freed = hub->player->position();
  engine->RunFor(1.5);
  EXPECT_GT(MovedFrom(freed), 1.f) << "after the intro";
}

// A throttle held in his car from just before the switch: the car stands on its brakes under the
// intro, wherever the dealer puts it, and drives on after it.
TEST_P(StoryDealerRowsTest, AHeldThrottleWaitsForTheIntrosEndInHisCar) {
  LoadStoryCity();
  StoryDealer& dealer = DealerWithStandIn();
  engine::GameObject* testCar = engine->Find("TestCar");
  ASSERT_NE(testCar, nullptr);
  auto* source = testCar->GetComponent<CarDriveSource>();
  ASSERT_NE(source, nullptr);
  engine::Transform& car = testCar->transform();
  testsupport::RideIn(*engine, *source, hub->player->gameObject());
  ASSERT_TRUE(hub->isPlayerInCar);
  engine->RunFor(1);
  dealer.TriggerMission();
  engine->RunFor(1.7);
  engine->input().SetAxis("Vertical", 1);
  engine->RunFor(0.4);  // the switch at 2 s
  engine->RunFor(1);    // the brakes take what speed it had
  const engine::Vector3 braked = car.position();
  engine->RunFor(1.8);
  ASSERT_FALSE(Shown("HUD/PlayerControls"));
  EXPECT_LT(engine::Vector3::Distance(car.position(), braked), 0.3f) << "during the intro";
  engine->RunFor(0.3);
  ASSERT_TRUE(Shown("HUD/PlayerControls"));
  const engine::Vector3 freed = car.position();
  engine->RunFor(2);
  EXPECT_GT(engine::Vector3::Distance(car.position(), freed), 1.f) << "after the intro";
}

INSTANTIATE_TEST_SUITE_P(Dealers, StoryDealerRowsTest,
                         ::testing::Values(DealerRow{"CheckPointDealer", "CheckPointDealer", true, false},
                                           DealerRow{"KorvinBustingComplains", "BustedDealer", true, false},
                                           DealerRow{"MCarStollenDealer", "MCarStollenDealer", true, true},
                                           DealerRow{"MCarStuntsDealer", "MCarStuntsDealer", false, true},
                                           DealerRow{"MOfficersDealer", "MOfficersDealer", true, true}),
                         [](const ::testing::TestParamInfo<DealerRow>& info) { return std::string(info.param.path); });

// Every way out of the checkpoint course's intro, with a walk key held from the walk-in on.
enum class IntroExit { RunsOut, Skipped, Failed, DeathGivenUp, Passed, CityReloaded };
struct IntroExitRow {
  const char* name;
  IntroExit exit;
};

class StoryIntroHoldTest : public testsupport::StoryFixture, public ::testing::WithParamInterface<IntroExitRow> {
 protected:
  void Leave(IntroExit exit) {
    switch (exit) {
      case IntroExit::RunsOut:
        engine->RunFor(2.5);  // the second of its two lines stands 3 s
        ASSERT_TRUE(carCourse().introEnded());
        break;
      case IntroExit::Skipped:
        hub->cutSceneSkipButton->Press();
        break;
      case IntroExit::Failed:
        hub->MissionFailed();
        break;
      case IntroExit::DeathGivenUp:
        testsupport::GiveUpAfterDeath(*hub);
        break;
      case IntroExit::Passed:
        hub->MissionComplete();
        break;
      case IntroExit::CityReloaded:
        LoadStoryCity();
        break;
    }
    engine->RunFrame();
  }
  float MovedFrom(const engine::Vector3& at) const { return engine::Vector3::Distance(hub->player->position(), at); }
};

TEST_P(StoryIntroHoldTest, ThePlayerStandsUnderTheIntroCamerasAndWalksOnOnceItIsLeft) {
  LoadStoryCity();
  engine->input().SetAxis("Vertical", 1);
  StartMission(checkPoints());
  const engine::Vector3 switched = hub->player->position();
  engine->RunFor(3.8);  // past the skip button's showing, short of the intro's end
  ASSERT_TRUE(Shown("CheckPointMissions/CarCourse"));
  ASSERT_FALSE(carCourse().introEnded());
  EXPECT_LT(MovedFrom(switched), 0.2f) << "under the intro's cameras";

  Leave(GetParam().exit);
  const engine::Vector3 freed = hub->player->position();
  engine->RunFor(1.5);
  EXPECT_GT(MovedFrom(freed), 1.f) << "once the intro is left";
}

INSTANTIATE_TEST_SUITE_P(Exits, StoryIntroHoldTest,
                         ::testing::Values(IntroExitRow{"RunsOut", IntroExit::RunsOut},
                                           IntroExitRow{"Skipped", IntroExit::Skipped},
                                           IntroExitRow{"Failed", IntroExit::Failed},
                                           IntroExitRow{"DeathGivenUp", IntroExit::DeathGivenUp},
                                           IntroExitRow{"Passed", IntroExit::Passed},
                                           IntroExitRow{"CityReloaded", IntroExit::CityReloaded}),
                         [](const ::testing::TestParamInfo<IntroExitRow>& info) { return std::string(info.param.name); });

TEST_F(StoryDealersTest, TheDockDealerShowsItsNextMissionAtOnce) {
  LoadStoryCity();
  auto* dock = Find("MissionDealers/DockDealer")->GetComponent<DockDealer>();
  engine::GameObject& first = scene().CreateObject("DockMission0");
  engine::GameObject& second = scene().CreateObject("DockMission1");
  first.SetActive(false);
  second.SetActive(false);
  dock->missions = {first, second};
  engine->prefs().SetInt("DockDealerMission", 1);
  dock->TriggerMission();
  EXPECT_EQ(hub->currentActiveMisson, "DockDealer");
  EXPECT_FALSE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
  // Past the end there is nothing to show, and nothing breaks.
  engine->prefs().SetInt("DockDealerMission", 2);
  dock->TriggerMission();
}

}  // namespace
