/*
 * Follows the message toast from opening to its timed close, together with the mission help
 * button. Showing a message sets the line, plays a sound and schedules CloseDialog; the close
 * plays an animation, and the toast is hidden when that has ended. ShowMessage also keeps its text
 * in genMsg for the help button to repeat, while ShowGeneralMessage leaves genMsg alone.
 */
#include "core/hud/MessageDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "tests/support/CityFixture.h"

namespace {

class MessageDialogTest : public testsupport::CityFixture {
 protected:
  MessageDialogTest() {
    hub = &LoadCityWith({"SoundsAndDialogs"});  // the toast is all it needs
    engine->RunFrame();
    toast = MessageDialog::Instance.get();
    start = engine->time().time;
  }

  // Runs to the given game time since the test's start.
  void RunTo(double seconds) {
    while (engine->time().time < start + seconds - 1e-6) engine->RunFrame();
  }
  bool Shown() const { return toast->bg->activeSelf(); }
  std::string Line() const { return toast->message->text; }
  std::string LastSound() const {
    const auto& shots = toast->audioSource->oneShots();
    return shots.empty() ? "" : shots.back().clip;
  }
  engine::GameObject& Help() const { return *toast->objectiveHelpButton; }

  KorvinController* hub = nullptr;
  MessageDialog* toast = nullptr;
  double start = 0;
};

TEST_F(MessageDialogTest, AMessageOpensWithItsSoundAndClosesAfterItsTime) {
  ASSERT_NE(toast, nullptr);
  EXPECT_FALSE(Shown());
  toast->ShowMessage("Find the stolen car", 3);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Line(), "Find the stolen car");
  EXPECT_TRUE(toast->anim->enabled());
  EXPECT_EQ(LastSound(), toast->openClip);
  RunTo(2.9);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(toast->anim->GetCurrentState(), "Open");
  RunTo(3.1);
  EXPECT_EQ(toast->anim->GetCurrentState(), "Close");
  RunTo(4);  // the close animation has played out
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(toast->anim->enabled());
  EXPECT_EQ(LastSound(), toast->closeClip);
}

TEST_F(MessageDialogTest, OverlappingMessagesCloseTogetherAtTheFirstClose) {
  toast->ShowMessage("first", 5);
  RunTo(2);
  toast->ShowMessage("second", 5);
  EXPECT_EQ(Line(), "second");
  RunTo(4.9);
  EXPECT_TRUE(Shown());
  RunTo(5.1);
  // The first close took the second message down after three seconds and cancelled its own.
  EXPECT_FALSE(toast->IsInvoking("CloseDialog"));
  RunTo(6);
  EXPECT_FALSE(Shown());
  // The second message was due to close at 2 + 5 = 7. The third opens at 6 for ten seconds, so a
  // close left over from the second would hide it before 8.
  toast->ShowGeneralMessage("third", 10);
  RunTo(8);  // past where the second message's close was due
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Line(), "third");
}

TEST_F(MessageDialogTest, TheHelpButtonHidesAndReturnsOnlyInAMission) {
  struct Case {
    bool inMission;
    bool helpShownBefore;
    bool helpWhileShown;
    bool helpAfterClose;
  };
  const Case cases[] = {
      {true, true, false, true},
      {false, false, false, false},  // outside a mission it is never touched
      {false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "in mission " << c.inMission << ", shown " << c.helpShownBefore);
    MGameManager::Instance().isInMission = c.inMission;
    Help().SetActive(c.helpShownBefore);
    toast->ShowMessage("Reach the checkpoint", 2);
    EXPECT_EQ(Help().activeSelf(), c.helpWhileShown);
    // Long enough for the two seconds of the message and the closing animation after them.
    engine->RunFor(3);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Help().activeSelf(), c.helpAfterClose);
  }
}

TEST_F(MessageDialogTest, APausedGameKeepsTheToastUp) {
  toast->ShowMessage("Paused", 1);
  RunTo(0.5);
  engine->time().timeScale = 0;
  // Frames go on but game time stands still, so the close due after one second is not reached.
  engine->RunFor(30);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(toast->anim->GetCurrentState(), "Open");
  engine->time().timeScale = 1;
  // Half a second of the message was left; the rest of this run covers the closing animation.
  engine->RunFor(1.2);
  EXPECT_FALSE(Shown());
}

TEST_F(MessageDialogTest, TheHelpButtonRepeatsTheLastMissionMessageNotAJobHint) {
  MGameManager::Instance().isInMission = true;
  toast->ShowMessage("Kill the gangsters", 1);
  toast->ShowGeneralMessage("Drive to the pizza shop", 1);
  EXPECT_EQ(toast->genMsg, "Kill the gangsters");
  engine->RunFor(2);
  ASSERT_TRUE(Help().activeSelf());
  Help().GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Line(), "Kill the gangsters");
  EXPECT_EQ(LastSound(), toast->openClip);
  // Unlike a new mission message, the repeat leaves the button in place.
  EXPECT_TRUE(Help().activeSelf());
  // The repeat lasts five seconds whatever the first showing took: still up at 4.9, gone at 5.9.
  engine->RunFor(4.9);
  EXPECT_TRUE(Shown());
  engine->RunFor(1);
  EXPECT_FALSE(Shown());
}

TEST_F(MessageDialogTest, ShowingAgainWithoutAMissionMessageKeepsTheLastLine) {
  toast->ShowGeneralMessage("Go Back To Objective", 1);
  engine->RunFor(2);
  // genMsg is empty here, so the toast reopens with the line it already had.
  toast->ShowMessageAgain();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Line(), "Go Back To Objective");
  EXPECT_EQ(toast->genMsg, "");
}

TEST_F(MessageDialogTest, ASpokenMessagePlaysItsVoiceInsteadOfTheOpeningSound) {
  toast->ShowMessage("Officer, we need you", 4, "IntroVoice1");
  EXPECT_EQ(LastSound(), "IntroVoice1");
  EXPECT_EQ(toast->genMsg, "Officer, we need you");
  // Exactly one shot shows that the voice replaces the opening sound and is not played on top of
  // it.
  EXPECT_EQ(toast->audioSource->oneShotCount(), 1);
}

}  // namespace
