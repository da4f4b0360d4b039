/*
 * Plays the dialogs that end a mission or a job in the full city. The hub's MissionComplete and
 * MissionFailed open a panel; the passed one pays the reward and closes itself after five seconds,
 * the failed one clears the mission state and waits for its button. Both raise a static event, as
 * the leave-job dialog does, and Listener takes the place of the job or mission that hears it.
 * StartAMission only fills in the state of a running mission, so no real mission has to be played.
 */
#include "core/hud/MissionDialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "core/hub/MTimer.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/PauseDialogs.h"
#include "platform/loading/LoadingScreen.h"
#include "tests/support/CityFixture.h"

namespace {

// A job or mission that listens to one of the dialogs' events while it is enabled.
class Listener : public engine::Component {
  KORVIN_COMPONENT(Listener, engine::Component)

  engine::StaticEvent<>* event = nullptr;
  int heard = 0;
  // Starts as true, so a false value proves that the handler ran and found the flag already
  // cleared.
  bool inMissionWhenHeard = true;

  void OnEnable() override {
    // The event is null if the component is enabled before a test has chosen one; nothing is
    // subscribed then.
    if (event) event->Add(this, &Listener::Hear);
  }
  void OnDisable() override {
    if (event) event->Remove(this, &Listener::Hear);
  }
  void Hear() {
    ++heard;
    inMissionWhenHeard = MGameManager::Instance().isInMission;
  }
};

class MissionDialogsTest : public testsupport::CityFixture {
 protected:
  MissionDialogsTest() {
    hub = &LoadCity();
    engine->RunFrame();
  }

  Listener& Listen(engine::StaticEvent<>& event) {
    engine::GameObject& object = engine->activeScene()->CreateObject("Listener");
    // Kept inactive until the event is set. On an active object OnEnable would run too early, find
    // no event and never subscribe.
    object.SetActive(false);
    auto& listener = object.AddComponent<Listener>();
    listener.event = &event;
    object.SetActive(true);
    return listener;
  }
  engine::GameObject& Dialogs() const { return *hub->canvasDialog; }
  MMissionPassed& Passed() const { return *hub->missionCompleteDialog->GetComponent<MMissionPassed>(); }
  MissionFailedDialog& Failed() const { return *hub->missionFailedDialog->GetComponent<MissionFailedDialog>(); }
  LeaveJobDialog& LeaveJob() const { return *engine->FindObjectOfType<LeaveJobDialog>(true); }
  // The city's mission state as a story mission leaves it while it runs.
  void StartAMission() {
    MGameManager& game = MGameManager::Instance();
    game.isInMission = true;
    game.MissionType = "MOfficersDealer";
    game.TotalGangsterToKill = 5;
    game.GangsterKilledCount = 3;
    game.reward = 1000;
    hub->currentActiveMisson = "MOfficersDealer";
    hub->SetTime(2, 0);
  }

  KorvinController* hub = nullptr;
};

TEST_F(MissionDialogsTest, APassedMissionPaysOnceRaisesItsEventMovesTheCopBarAndHandsBackAfterFiveSeconds) {
  engine->prefs().SetInt("coins", 250);
  StartAMission();
  Listener& mission = Listen(MMissionPassed::MissionPassedEvent);
  MMissionPassed& passed = Passed();
  // Taken beforehand because the source is shared; the check below looks for one more shot, not
  // for a fixed total.
  const int jingles = MAudioManager::Instance->extraAudioSource->oneShotCount();

  hub->MissionComplete();
  EXPECT_TRUE(passed.gameObject().activeInHierarchy());
  EXPECT_EQ(passed.rewardText->text, "$1000");
  EXPECT_EQ(engine->prefs().GetInt("coins"), 1250);
  EXPECT_EQ(mission.heard, 1);
  EXPECT_FLOAT_EQ(hub->goodCop, 1.15f);
  // The two values shift by the same amount in opposite directions and together still make 1: 1.15
  // - 0.15.
  EXPECT_FLOAT_EQ(hub->badCop, -0.15f);
  EXPECT_EQ(MAudioManager::Instance->extraAudioSource->oneShotCount(), jingles + 1);
  EXPECT_EQ(MAudioManager::Instance->extraAudioSource->oneShots().back().clip,
            MAudioManager::Instance->missionCompleteClip);

  hub->MissionComplete();  // already open: no second payment
  EXPECT_EQ(engine->prefs().GetInt("coins"), 1250);
  EXPECT_EQ(mission.heard, 1);

  engine->RunFor(1);
  EXPECT_NEAR(passed.missionPassedText->alpha(), 0.5f, 0.02f);
  // Half of a two-second fade: alpha goes from 0 to 1 and the scale from 1 to 1.5, so after one
  // second they are 0.5 and 1 + 0.5 / 2 = 1.25.
  EXPECT_NEAR(passed.rewardText->transform().localScale().x, 1.25f, 0.01f);
  engine->RunFor(1.1);
  EXPECT_EQ(passed.missionPassedText->alpha(), 1.f);
  EXPECT_EQ(passed.rewardText->transform().localScale(), engine::Vector3::one() * 1.5f);
  // Brings the total to 1 + 1.1 + 2.8 = 4.9 seconds, just before the panel closes.
  engine->RunFor(2.8);
  EXPECT_TRUE(passed.gameObject().activeSelf());
  EXPECT_TRUE(Dialogs().activeSelf());
  engine->RunFor(0.2);  // five seconds of game time after it opened
  EXPECT_FALSE(passed.gameObject().activeSelf());
  EXPECT_FALSE(Dialogs().activeSelf());
  // Ready for the next mission.
  EXPECT_EQ(passed.missionPassedText->alpha(), 0.f);
  EXPECT_EQ(passed.rewardText->transform().localScale(), engine::Vector3::one());
  EXPECT_EQ(engine->prefs().GetInt("coins"), 1250);
}

TEST_F(MissionDialogsTest, ThePassedPanelWaitsOutAPause) {
  StartAMission();
  hub->MissionComplete();
  engine->RunFor(2);
  engine->time().timeScale = 0;
  // These twenty seconds do not count towards the five. The 2 seconds before and the 3.1 after the
  // pause add up to 5.1 and close the panel.
  engine->RunFor(20);
  EXPECT_TRUE(Passed().gameObject().activeSelf());
  engine->time().timeScale = 1;
  engine->RunFor(3.1);
  EXPECT_FALSE(Passed().gameObject().activeSelf());
}

TEST_F(MissionDialogsTest, APassedPanelHiddenMidwayByAPauseFadesInAfreshNextTime) {
  MMissionPassed& passed = Passed();
  StartAMission();
  hub->MissionComplete();
  engine->RunFor(0.5);
  // Paused and resumed while the caption still fades in: the resume hides the dialogs canvas.
  engine::GameObject& pause = *engine->activeScene()->FindByPath("DialogCanvas/PauseDialog");
  pause.SetActive(true);
  pause.GetComponent<MPauseDialog>()->ResumeGam();
  ASSERT_FALSE(passed.gameObject().activeInHierarchy());
  engine->RunFor(5);
  // Being hidden puts the caption and the reward back to their starting values. Otherwise the next
  // opening would begin partway through the fade.
  EXPECT_EQ(passed.missionPassedText->alpha(), 0.f);
  EXPECT_EQ(passed.rewardText->transform().localScale(), engine::Vector3::one());

  StartAMission();
  hub->MissionComplete();
  ASSERT_TRUE(passed.gameObject().activeInHierarchy());
  engine->RunFor(1);
  EXPECT_NEAR(passed.missionPassedText->alpha(), 0.5f, 0.02f);
  EXPECT_NEAR(passed.rewardText->transform().localScale().x, 1.25f, 0.01f);
}

TEST_F(MissionDialogsTest, TheFailedPanelResetsTheMissionStateEvenWithNoMissionRunning) {
  for (bool running : {true, false}) {
    SCOPED_TRACE(running ? "a mission runs" : "no mission");
    if (running) StartAMission();
    Listener& mission = Listen(MissionFailedDialog::OnMissionFailed);
    engine::GameObject& story = *Failed().korvinStory;
    // Switched off first, so that finding it active later shows that the failed panel turned it
    // on.
    story.SetActive(false);

    hub->MissionFailed();
    MGameManager& game = MGameManager::Instance();
    EXPECT_TRUE(Failed().gameObject().activeInHierarchy());
    EXPECT_EQ(mission.heard, 1);
    EXPECT_FALSE(mission.inMissionWhenHeard);  // cleared before the event
    EXPECT_FALSE(game.isInMission);
    EXPECT_EQ(game.MissionType, "");
    EXPECT_EQ(game.TotalGangsterToKill, 0);
    EXPECT_EQ(game.GangsterKilledCount, 0);
    // The reward is not part of the reset. In the second round, where no mission was started, it
    // is still the 1000 from the first.
    EXPECT_EQ(game.reward, 1000);
    EXPECT_TRUE(story.activeSelf());
    EXPECT_FALSE(hub->timer->gameObject().activeSelf());

    engine->RunFor(10);  // it stays until closed
    EXPECT_TRUE(Failed().gameObject().activeSelf());
    Failed().gameObject().transform().Find("CloseButton")->gameObject().GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(Failed().gameObject().activeSelf());
    EXPECT_FALSE(Dialogs().activeSelf());
    // The next round makes its own listener, so this one is removed.
    engine->Destroy(mission.gameObject());
    // Closing the panel switched the whole dialog canvas off, so it is put back for the next
    // round.
    Dialogs().SetActive(true);
  }
}

TEST_F(MissionDialogsTest, LeavingTheJobAsksAndYesEndsIt) {
  struct Case {
    const char* name;
    bool subscribed;
    const char* button;
    int heard;
    std::string toast;
  };
  const Case cases[] = {
      {"yes with a job", true, "YesButton", 1, ""},
      {"yes with no job", false, "YesButton", 0, ""},
      {"no", true, "NoButton", 0, "Go Back To Objective"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays empty in the row without a subscriber, which checks that Yes closes the dialog even
    // when nobody listens.
    engine::Handle<Listener> job;
    if (c.subscribed) job = &Listen(LeaveJobDialog::OnJobLeaveEvent);
    LeaveJobDialog& dialog = LeaveJob();
    dialog.gameObject().SetActive(true);
    MessageDialog& toast = *MessageDialog::Instance;
    // Clears the line left by an earlier row, so an empty text afterwards means that no message
    // was shown.
    toast.message->SetText("");

    dialog.gameObject().transform().Find(c.button)->gameObject().GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(dialog.gameObject().activeSelf());
    if (job) {
      EXPECT_EQ(job->heard, c.heard);
    }
    EXPECT_EQ(toast.message->text, c.toast);
    EXPECT_EQ(toast.bg->activeSelf(), !c.toast.empty());
    if (!c.toast.empty()) {
      // The hint after No stays for five seconds: up at 4.9, gone at 5.9.
      engine->RunFor(4.9);
      EXPECT_TRUE(toast.bg->activeSelf());
      engine->RunFor(1);
      EXPECT_FALSE(toast.bg->activeSelf());
    }
    // A listener left over from this row would give the row with no job a subscriber after all.
    if (job) engine->Destroy(job->gameObject());
    engine->RunFrame();
  }
}

TEST_F(MissionDialogsTest, TheLeaveJobButtonLeavesWithoutTheDialog) {
  Listener& job = Listen(LeaveJobDialog::OnJobLeaveEvent);
  // A static call that needs no dialog object; it raises the same event as the Yes button.
  LeaveJobDialog::LeaveJob();
  EXPECT_EQ(job.heard, 1);
  job.gameObject().SetActive(false);  // a job that ended listens no more
  LeaveJobDialog::LeaveJob();
  EXPECT_EQ(job.heard, 1);
}

TEST_F(MissionDialogsTest, RestartLowersTheLevelAndReloadsHomeGoesToTheMenu) {
  engine->prefs().SetInt("level", 4);
  // The handle goes empty when its object is destroyed. That tells a real reload from a scene that
  // simply stayed, which the scene name alone could not.
  const engine::Handle<KorvinController> before = hub;
  Passed().restartfun();
  EXPECT_EQ(engine->prefs().GetInt("level"), 3);
  // The level is stored within the call, but the scene changes in the next frame.
  engine->RunFrame();
  EXPECT_EQ(engine->activeSceneName(), "MainPlay");
  EXPECT_FALSE(before);
  ASSERT_TRUE(KorvinController::manager);

  engine->prefs().DeleteKey("level");
  // Passed() goes through hub, and the reload destroyed the old one, so the pointer must be
  // renewed before it is used again.
  hub = KorvinController::manager.get();
  Passed().restartfun();
  // A missing level counts as 0 and is lowered without a floor, giving -1. The default of 99 would
  // show up if nothing had been stored.
  EXPECT_EQ(engine->prefs().GetInt("level", 99), -1);
  engine->RunFrame();
  hub = KorvinController::manager.get();
  Passed().homefun();
  engine->RunFrame();
  EXPECT_EQ(engine->activeSceneName(), "MainMenu");
}

}  // namespace
