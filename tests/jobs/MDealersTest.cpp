#include "jobs/MDealers.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hud/MessageDialog.h"
#include "core/hud/MissionDialogs.h"
#include "core/hud/PathGuider.h"
#include "core/hud/ScreenIndicator.h"
#include "jobs/MissionPickIcon.h"
#include "jobs/TaxiDealer.h"
#include "tests/jobs/JobsFixture.h"

namespace {

using testsupport::StandInDealer;

// Compared for equality with the toast's text, so it has to match the shown line exactly. With a
// different wording the guided cases would fail, while the checks that the toast is absent would
// pass without proving anything.
constexpr const char* kGoToJob = "Follow Path On Minimap and reach at Job Point";

// Counts the registry's or a dialog's event while it lives; it never unsubscribes, as a story
// dealer of an earlier scene would not.
class StickySubscriber : public engine::Component {
  KORVIN_COMPONENT(StickySubscriber, engine::Component)

  engine::StaticEvent<>* event = nullptr;
  int heard = 0;

  void Subscribe(engine::StaticEvent<>& to) {
    event = &to;
    to.Add(this, &StickySubscriber::Hear);
  }
  void Unsubscribe() {
    if (event) event->Remove(this, &StickySubscriber::Hear);
  }
  void Hear() { ++heard; }
};

class MDealersTest : public testsupport::JobsFixture {
 protected:
  MDealersTest() { LoadJobsCity(); }

  // Back to free roaming between cases.
  void Idle() {
    // Besides showing the dealers this ends the guidance and clears isGoingToJob, which is why
    // that flag is absent from the resets below.
    registry->ActivateAllDealers();
    registry->ShowLeaveJobButton(false);
    hub->DestroyIndicators();
    MessageDialog::Instance->CloseDialog();
    MGameManager& game = MGameManager::Instance();
    game.Isin_taxi = game.Isin_Pizabike = game.Isin_Ambulance = game.Isin_Forklifter = game.Isin_Bus = false;
    for (StandInDealer* dealer : dealers) dealer->permissionsAsked = 0;
    // Gives the toast's close animation time to end. The table test sees a toast that closes at 5
    // s gone by 5.8 s, so one second is enough.
    engine->RunFor(1);
  }

  bool Guiding() const { return hub->pathGuider->myLineRenderer->enabled(); }
  engine::Transform* IndicatorTarget() const {
    engine::GameObject* indicator = hub->tempIndicator.get();
    ScreenIndicator* arrow = indicator ? indicator->GetComponentInChildren<ScreenIndicator>(true) : nullptr;
    return arrow ? arrow->target.get() : nullptr;
  }
  bool ToastShows(const std::string& line) const {
    const MessageDialog& toast = *MessageDialog::Instance;
    return toast.bg->activeSelf() && toast.message->text == line;
  }
  int RecentJob() const { return engine->prefs().GetInt("RecentJob", -1); }
  StickySubscriber& Subscriber(engine::StaticEvent<>& event) {
    auto& subscriber = scene().CreateObject("Subscriber").AddComponent<StickySubscriber>();
    subscriber.Subscribe(event);
    return subscriber;
  }
};

TEST_F(MDealersTest, EachJobNumberDispatchesAsItsRowOfTheTableSays) {
  struct Case {
    int job;
    bool goingToJob;
    bool leaveButton;
    bool guided;
  };
  // Jobs 7 and -1 lie outside the six slots: the number is stored and the button shown, but nobody
  // is sent anywhere. Since -1 is also what RecentJob gives when nothing is stored, its row proves
  // the store because 7 was stored just before.
  const Case cases[] = {
      {0, true, true, true},  {1, true, true, true},  {2, true, true, true},   {3, true, true, true},
      {4, true, false, true}, {5, true, true, true},  {7, false, true, false}, {-1, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    Idle();
    registry->ActiveMissionManual(c.job);

    EXPECT_EQ(RecentJob(), c.job);
    for (int other = 0; other < kJobs; ++other) EXPECT_EQ(Dealer(other).gameObject().activeSelf(), other == c.job);
    EXPECT_EQ(LeaveButton().activeSelf(), c.leaveButton);
    EXPECT_EQ(MGameManager::Instance().isGoingToJob, c.goingToJob);
    EXPECT_EQ(Guiding(), c.guided);
    if (c.guided) {
      StandInDealer& dealer = Dealer(c.job);
      EXPECT_EQ(hub->pathGuider->targetPos, dealer.startingPoint->position());
      // The car jobs point at the vehicle; the taxi and the crane at their start point.
      EXPECT_EQ(IndicatorTarget(), dealer.vehicle ? dealer.vehicle.get() : dealer.startingPoint.get());
      EXPECT_TRUE(ToastShows(kGoToJob));
      engine->RunFor(4.8);
      EXPECT_TRUE(ToastShows(kGoToJob));
      engine->RunFor(1);  // closed at 5 s, and its close animation is over
      EXPECT_FALSE(MessageDialog::Instance->bg->activeSelf());
    } else {
      EXPECT_EQ(IndicatorTarget(), nullptr);
      EXPECT_FALSE(ToastShows(kGoToJob));
    }
    // A number outside 0 to 5 would index past the dealer array, so slot 0 is looked at instead: 7
    // and -1 read dealer 0, 3 reads dealer 3.
    EXPECT_EQ(Dealer(c.job < 0 || c.job >= kJobs ? 0 : c.job).permissionsAsked, 0);
  }
}

TEST_F(MDealersTest, SittingInTheJobVehicleAsksForPermissionAtOnceWithoutGuidance) {
  // The crane, 4, is left out because it has no in-vehicle flag, and applying its null member
  // pointer below would be undefined.
  for (int job : {0, 1, 2, 3, 5}) {
    SCOPED_TRACE(job);
    Idle();
    StandInDealer& dealer = Dealer(job);
    if (!dealer.vehicle) dealer.vehicle = scene().CreateObject("Taxi").transform();
    MGameManager::Instance().*(dealer.inVehicleFlag) = true;
    registry->ActiveMissionManual(job);
    EXPECT_EQ(dealer.permissionsAsked, 1);
    EXPECT_TRUE(MGameManager::Instance().isGoingToJob);
    EXPECT_TRUE(LeaveButton().activeSelf());
    EXPECT_FALSE(Guiding());
    EXPECT_EQ(IndicatorTarget(), nullptr);
    EXPECT_FALSE(ToastShows(kGoToJob));
  }
}

TEST_F(MDealersTest, AJobWithoutADealerOnlyStoresHidesTheOthersAndShowsTheLeaveButton) {
  Idle();
  registry->dealers[2].Reset();
  registry->ActiveMissionManual(2);
  EXPECT_EQ(RecentJob(), 2);
  EXPECT_FALSE(Dealer(0).gameObject().activeSelf());
  EXPECT_TRUE(LeaveButton().activeSelf());
  EXPECT_FALSE(MGameManager::Instance().isGoingToJob);
  EXPECT_FALSE(Guiding());
  EXPECT_FALSE(ToastShows(kGoToJob));

  // A registry shorter than the job numbers, as a city with fewer jobs has.
  Idle();
  // Idle has just shown the dealers again, so dealer 1 being hidden below comes from this dispatch
  // and not from the one above. Two slots remain, 0 and 1, which puts job 5 past the end.
  registry->dealers.resize(2);
  registry->ActiveMissionManual(5);
  EXPECT_EQ(RecentJob(), 5);
  EXPECT_FALSE(Dealer(1).gameObject().activeSelf());
  EXPECT_FALSE(MGameManager::Instance().isGoingToJob);
}

TEST_F(MDealersTest, ASecondDispatchMovesTheGuidanceAndLeavesTheFirstDealerHidden) {
  Idle();
  // A dispatch hides the other dealers but does not show its own. Job 1 hides 0 and 2 to 5, then
  // job 2 hides 1, so none shows until ActivateAllDealers.
  registry->ActiveMissionManual(1);
  registry->ActiveMissionManual(2);
  EXPECT_EQ(RecentJob(), 2);
  EXPECT_FALSE(Dealer(1).gameObject().activeSelf());
  EXPECT_FALSE(Dealer(2).gameObject().activeSelf());  // hidden by the first, not shown again
  EXPECT_EQ(hub->pathGuider->targetPos, Dealer(2).startingPoint->position());
  EXPECT_EQ(IndicatorTarget(), Dealer(2).vehicle.get());

  registry->ActivateAllDealers();
  for (int job = 0; job < kJobs; ++job) EXPECT_TRUE(Dealer(job).gameObject().activeSelf());
  EXPECT_FALSE(MGameManager::Instance().isGoingToJob);
  EXPECT_FALSE(Guiding());
}

TEST_F(MDealersTest, TheLeaveButtonShowsTheDealersEndsTheJobAndHidesItself) {
  Idle();
  auto& job = Subscriber(LeaveJobDialog::OnJobLeaveEvent);
  registry->ActiveMissionManual(3);
  ASSERT_TRUE(LeaveButton().activeSelf());
  LeaveButton().GetComponent<engine::Button>()->Press();
  EXPECT_EQ(job.heard, 1);
  EXPECT_FALSE(LeaveButton().activeSelf());
  for (int other = 0; other < kJobs; ++other) EXPECT_TRUE(Dealer(other).gameObject().activeSelf());
  EXPECT_FALSE(MGameManager::Instance().isGoingToJob);
  EXPECT_FALSE(Guiding());
  job.Unsubscribe();

  // The leave dialog's "Yes" hides the registry's button too, with or without a job listening.
  registry->ActiveMissionManual(0);
  LeaveJobDialog& dialog = *engine->FindObjectOfType<LeaveJobDialog>(true);
  dialog.gameObject().SetActive(true);
  dialog.Yes();
  EXPECT_FALSE(LeaveButton().activeSelf());
}

TEST_F(MDealersTest, TheStoryDealersEventsShowAndHideTheMissionCallOnlyWithSubscribers) {
  engine::GameObject& call = scene().CreateObject("MissionCall");
  registry->missioncall = call;

  // The call starts in the state opposite to the one the event would set, so an untouched object
  // can be told from one that was set.
  call.SetActive(false);
  registry->ActivateDealers();
  EXPECT_FALSE(call.activeSelf());  // nobody listens: untouched
  call.SetActive(true);
  registry->DeActivateDealers();
  EXPECT_TRUE(call.activeSelf());

  auto& shown = Subscriber(MDealers::onDelearsActivate);
  auto& hidden = Subscriber(MDealers::onDelearsDeActivate);
  registry->DeActivateDealers();
  EXPECT_EQ(hidden.heard, 1);
  EXPECT_FALSE(call.activeSelf());
  registry->ActivateDealers();
  EXPECT_EQ(shown.heard, 1);
  EXPECT_TRUE(call.activeSelf());

  // The result dialogs hand back to the story dealers through the registry.
  hub->missionFailedDialog->SetActive(false);
  hub->missionFailedDialog->SetActive(true);
  EXPECT_EQ(shown.heard, 2);
  hub->missionCompleteDialog->GetComponent<MMissionPassed>()->DeActivateMe();
  EXPECT_EQ(shown.heard, 3);
  shown.Unsubscribe();
  hidden.Unsubscribe();
}

TEST_F(MDealersTest, ADestroyedSubscriberIsNeverCalled) {
  auto& gone = Subscriber(MDealers::onDelearsActivate);
  auto& stays = Subscriber(MDealers::onDelearsActivate);
  // The event must skip the object at once, although it stays in memory until the frame ends.
  // After the RunFrame below gone is a dead reference, so stays alone carries the checks.
  engine->Destroy(gone.gameObject());
  registry->ActivateDealers();  // within the frame of the destroy
  EXPECT_EQ(stays.heard, 1);
  engine->RunFrame();  // its memory is freed now
  registry->ActivateDealers();
  EXPECT_EQ(stays.heard, 2);
  stays.Unsubscribe();

  // A subscriber of a scene that is gone, left subscribed.
  Subscriber(MDealers::onDelearsDeActivate);
  // Loads a second city and points hub, registry and dealers into it; the listener made just above
  // goes with the old scene without being taken off the static event.
  LoadJobsCity();
  auto& here = Subscriber(MDealers::onDelearsDeActivate);
  registry->DeActivateDealers();
  EXPECT_EQ(here.heard, 1);
  here.Unsubscribe();
}

TEST_F(MDealersTest, TheInstanceGoesWithItsRegistry) {
  EXPECT_EQ(MDealers::Instance.get(), registry);
  engine->LoadSceneNow("MainMenu");
  // The fixture's registry pointer dangles from here until LoadJobsCity sets it again, so it is
  // not read in between.
  EXPECT_EQ(MDealers::Instance.get(), nullptr);

  LoadJobsCity();
  EXPECT_EQ(MDealers::Instance.get(), registry);
  engine->Destroy(registry->gameObject());
  // Already null before the frame that frees the registry, so code running later in the same frame
  // cannot reach it through the instance.
  EXPECT_EQ(MDealers::Instance.get(), nullptr);
  engine->RunFrame();
  EXPECT_EQ(MDealers::Instance.get(), nullptr);
  // The dialogs find no registry and carry on.
  hub->missionFailedDialog->SetActive(false);
  hub->missionFailedDialog->SetActive(true);
  engine->FindObjectOfType<LeaveJobDialog>(true)->Yes();
}

TEST_F(MDealersTest, JobFlagsLeftByAnEarlierSceneAreClearedWhenTheRegistryWakes) {
  MGameManager& game = MGameManager::Instance();
  for (bool MGameManager::*flag : {&MGameManager::Isin_taxi, &MGameManager::Isin_Pizabike, &MGameManager::Isin_Ambulance,
                                   &MGameManager::Isin_Forklifter, &MGameManager::Isin_Bus, &MGameManager::isGoingToJob}) {
    game.*flag = true;
  }
  engine->LoadSceneNow("MainPlay");
  for (bool MGameManager::*flag : {&MGameManager::Isin_taxi, &MGameManager::Isin_Pizabike, &MGameManager::Isin_Ambulance,
                                   &MGameManager::Isin_Forklifter, &MGameManager::Isin_Bus, &MGameManager::isGoingToJob}) {
    EXPECT_FALSE(game.*flag);
  }
  // Without them the taxi is not asked at once: the player is guided to it.
  LoadJobsCity();
  Dealer(0).vehicle = scene().CreateObject("Taxi").transform();
  registry->ActiveMissionManual(0);
  EXPECT_EQ(Dealer(0).permissionsAsked, 0);
  EXPECT_TRUE(Guiding());
}

TEST_F(MDealersTest, DealersAreHiddenByJobAndTheRegistryCanBeSwitchedOff) {
  // The number names the dealer that stays: 4 hides the other five, and 9, which matches no slot,
  // hides dealer 4 as well.
  registry->DeActivateDealer(4);
  for (int job = 0; job < kJobs; ++job) EXPECT_EQ(Dealer(job).gameObject().activeSelf(), job == 4);
  registry->DeActivateDealer(9);
  for (int job = 0; job < kJobs; ++job) EXPECT_FALSE(Dealer(job).gameObject().activeSelf());
  registry->EnableOrDisableDealer(false);
  EXPECT_FALSE(registry->gameObject().activeSelf());
  EXPECT_EQ(MDealers::Instance.get(), registry);  // hidden, not gone
  registry->EnableOrDisableDealer(true);
  EXPECT_TRUE(registry->gameObject().activeSelf());
}

}  // namespace

namespace {

// The city as it is built, with its own taxi dealer in slot 0.
class CityJobSlotsTest : public testsupport::JobsFixture {};

TEST_F(CityJobSlotsTest, TheCitysTaxiDealerIsInItsSlotAndOnTheMap) {
  hub = &LoadCity();
  engine->RunFrame();
  MDealers& cityRegistry = *MDealers::Instance;
  ASSERT_GE(cityRegistry.dealers.size(), 1u);
  ASSERT_TRUE(cityRegistry.dealers[0]);
  auto* taxi = cityRegistry.dealers[0]->GetComponent<TaxiDealer>();
  ASSERT_NE(taxi, nullptr);
  auto* map = engine->FindObjectOfType<MissionPickIcon>(true);
  ASSERT_NE(map, nullptr);
  ASSERT_FALSE(map->icons.empty());
  EXPECT_EQ(map->icons[0].get(), taxi->startingPoint.get());
  map->jobNumber = 3;
  engine->activeScene()->FindByPath("HUD/MapButton")->GetComponent<engine::Button>()->Press();
  map->iconsButton[0]->gameObject().GetComponent<engine::Button>()->Press();
  EXPECT_EQ(map->jobNumber, 0);

  // The taxi flag is set, but the job has no taxi yet: nothing is asked and nothing guides.
  taxi->currentTaxi.Reset();
  MGameManager::Instance().Isin_taxi = true;
  cityRegistry.ActiveMissionManual(0);
  EXPECT_TRUE(MGameManager::Instance().isGoingToJob);
  EXPECT_FALSE(taxi->startTaxiMissionPanel->activeSelf());
  EXPECT_FALSE(hub->pathGuider->myLineRenderer->enabled());
}

}  // namespace
