/*
 * Drives the ad buttons and banner panels against a mediation set up per test, with outcomes read
 * from the captured log, the recorded ad calls and the panels' own fields. Each test builds its
 * objects in a callback given to StartAdsReady or LoadScene, which fills handles captured by
 * reference, so those handles can be used only once that call has returned. From there the test
 * presses buttons or switches objects on and off and moves the engine's clock by frames or
 * seconds. Timed expectations therefore depend on how long the engine was run, not on the wall
 * clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ui.h"
#include "services/BannerPanels.h"
#include "services/MaxAdManager.h"
#include "services/RewardedAdButton.h"
#include "services/ServiceSettings.h"
#include "services/TestingScene.h"
#include "tests/services/ServicesFixture.h"

namespace {

using servicestest::Rewardee;

class AdPanelsTest : public servicestest::ServicesFixture {
 public:
  // An ad button wired to a reward, as a panel's content wires it.
  struct Panel {
    engine::Handle<engine::Button> button;
    engine::Handle<RewardedAdButton> ad;
    engine::Handle<Rewardee> reward;
  };
  // Button and ad share one object, while the reward sits on its own. A test can so destroy the
  // ad's object and still read how often the reward was granted. The listener is bound by the
  // method name "Grant", so renaming that method means changing the string here too.
  static Panel BuildPanel(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("WatchAd");
    Panel panel;
    panel.button = object.AddComponent<engine::Button>();
    panel.ad = object.AddComponent<RewardedAdButton>();
    panel.reward = scene.CreateObject("Reward").AddComponent<Rewardee>();
    panel.ad->onRewardedAdCompleted.AddPersistentListener(engine::Handle<engine::Component>(panel.reward), "Grant");
    return panel;
  }
};

TEST_F(AdPanelsTest, TheButtonFiresItsEventOnlyWhenTheRewardIsGranted) {
  struct Case {
    ads::RewardedShow show;
    bool ready;
    int granted;
  };
  // Only a ready ad that is watched to its end pays out; the last row has the same Grant outcome
  // as the first, but no ad ready at the press.
  const Case cases[] = {
      {ads::RewardedShow::Grant, true, 1},
      {ads::RewardedShow::CloseEarly, true, 0},
      {ads::RewardedShow::FailToDisplay, true, 0},
      {ads::RewardedShow::Grant, false, 0},
  };
  for (const Case& c : cases) {
    // Gives each row its own number, since ready adds 0 or 1 to ten times the outcome: the two
    // Grant rows differ by exactly one.
    SCOPED_TRACE(static_cast<int>(c.show) * 10 + c.ready);
    StartNextCase();
    ads::MediationSettings settings = Quick();
    settings.rewardedShow = c.show;
    // Thirty seconds of initialisation are longer than the ten seconds run after the press, so the
    // ad does not become available in time to pay late.
    if (!c.ready) settings.initSeconds = 30;
    Panel panel;
    StartAdsReady(settings, [&panel](engine::Scene& scene) { panel = BuildPanel(scene); });
    EXPECT_EQ(panel.ad->watchAdButton, panel.button.get());
    panel.button->Press();
    // Expected in the row without a ready ad too: the click is logged whether or not an ad can be
    // shown.
    EXPECT_EQ(Lines("Watch Ad Button clicked. Showing ad..."), 1u);
    engine->RunFor(10);
    EXPECT_EQ(panel.reward->granted, c.granted);
    EXPECT_EQ(Lines("Rewarded ad completed!"), static_cast<std::size_t>(c.granted));
  }
}

TEST_F(AdPanelsTest, AHiddenOrDestroyedButtonGetsNothing) {
  Panel panel;
  StartAdsReady(Quick(), [&panel](engine::Scene& scene) { panel = BuildPanel(scene); });
  // Disabling the component alone is enough to cut it off from the press; the engine button beside
  // it stays enabled.
  panel.ad->SetEnabled(false);
  panel.button->Press();
  EXPECT_EQ(Lines("Watch Ad Button clicked. Showing ad..."), 0u);
  panel.ad->SetEnabled(true);
  panel.button->Press();
  // The object goes after the press but before any frame has run, so the reward arrives with its
  // button gone. The log then holds the received line once but no completed line, and the listener
  // is not called.
  engine->Destroy(panel.ad->gameObject());
  engine->RunFor(10);
  EXPECT_EQ(panel.reward->granted, 0);
  EXPECT_EQ(Lines("Rewarded ad received reward"), 1u);
  EXPECT_EQ(Lines("Rewarded ad completed!"), 0u);
}

TEST_F(AdPanelsTest, WithoutAnAdManagerTheButtonOnlyLogs) {
  Panel panel;
  // LoadScene is used in place of StartAdsReady, so the press finds no ad manager. The click is
  // still logged, and ten seconds later nothing has been granted.
  LoadScene([&panel](engine::Scene& scene) { panel = BuildPanel(scene); });
  engine->RunFrame();
  panel.button->Press();
  engine->RunFor(10);
  EXPECT_EQ(Lines("Watch Ad Button clicked. Showing ad..."), 1u);
  EXPECT_EQ(panel.reward->granted, 0);
}

TEST_F(AdPanelsTest, TheDerbyBannerCountsDownInRealTimeWhileThePauseHolds) {
  engine::Handle<DerbyBigBanner> derby;
  StartAdsReady(Quick(), [&derby](engine::Scene& scene) {
    engine::GameObject& root = scene.CreateObject("DerbyBanner");
    // The root stays inactive while its children are made and wired, so the countdown can start
    // only when the test switches it on, after the clock has been stopped.
    root.SetActive(false);
    auto& panel = root.AddComponent<DerbyBigBanner>();
    engine::GameObject& banner = scene.CreateObject("Banner", &root.transform());
    banner.SetActive(false);
    engine::GameObject& close = scene.CreateObject("Close", &root.transform());
    close.SetActive(false);
    panel.bigBannerObj = banner;
    panel.closeButton = close;
    panel.countText = scene.CreateObject("Count", &root.transform()).AddComponent<engine::Text>();
    derby = panel;
  });
  engine->time().timeScale = 0;
  const double gameTime = engine->time().time;
  engine::GameObject& root = derby->gameObject();
  root.SetActive(true);

  std::vector<std::string> shown;
  double bannerAt = -1;
  double closeAt = -1;
  const double start = engine->time().realtimeSinceStartup;
  while (engine->time().realtimeSinceStartup - start < 9) {
    engine->RunFrame();
    const double at = engine->time().realtimeSinceStartup - start;
    const std::string& text = derby->countText->text;
    // Records a text only when it differs from the last one, so a number that stands for some
    // thirty frames is listed once. The empty text before the count begins is left out.
    if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
    if (bannerAt < 0 && derby->bigBannerObj->activeSelf()) bannerAt = at;
    if (closeAt < 0 && derby->closeButton->activeSelf()) closeAt = at;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "0"}));
  // The tolerance is one and a half frames at 30 frames a second, or 0.05 seconds, because a
  // change is seen only at the end of a frame. The close button's 7 seconds fit seven numbers, 6
  // down to 0, at a second each.
  EXPECT_NEAR(bannerAt, 3, 1.5 / 30);
  EXPECT_NEAR(closeAt, 7, 1.5 / 30);
  EXPECT_FALSE(derby->countText->gameObject().activeSelf());
  // Exact equality holds because a time scale of 0 adds nothing to game time, although nine real
  // seconds have passed.
  EXPECT_EQ(engine->time().time, gameTime);

  // Shown again in the same scene life: the count goes on from where it stopped.
  root.SetActive(false);
  // The first showing left the close button visible and the count hidden. Both are put back by
  // hand, or the checks below would pass on that old state.
  derby->closeButton->SetActive(false);
  derby->countText->gameObject().SetActive(true);
  root.SetActive(true);
  // The second showing needs one second instead of seven: the button is still hidden at 0.9
  // seconds and there at 1.1.
  engine->RunFor(0.9);
  EXPECT_FALSE(derby->closeButton->activeSelf());
  engine->RunFor(0.2);
  EXPECT_TRUE(derby->closeButton->activeSelf());
  EXPECT_EQ(derby->count, -1);
  EXPECT_EQ(derby->countText->text, "-1");
  EXPECT_FALSE(derby->countText->gameObject().activeSelf());
}

TEST_F(AdPanelsTest, BannerPanelsAskForTheMrecAndHideItButNothingShows) {
  engine::Handle<engine::GameObject> big;
  engine::Handle<engine::GameObject> startup;
  StartAdsReady(Quick(), [&](engine::Scene& scene) {
    engine::GameObject& bigPanel = scene.CreateObject("BigBanner");
    bigPanel.SetActive(false);
    bigPanel.AddComponent<ShowBigBanner>();
    big = bigPanel;
    engine::GameObject& startupPanel = scene.CreateObject("StartupBanner");
    startupPanel.SetActive(false);
    startupPanel.AddComponent<StartupBB>();
    startup = startupPanel;
  });
  const std::size_t calls = Ads().calls().size();
  big->SetActive(true);
  engine->RunFrame();
  EXPECT_FALSE(Ads().AnyViewVisible());
  big->SetActive(false);
  // Showing and hiding together add a single call, and the last one is the hide, so the show
  // itself added none.
  EXPECT_EQ(Ads().calls().size(), calls + 1);
  EXPECT_EQ(Ads().calls().back(), "HideMRec");

  // The start-up panel's call comes five seconds after it was shown, hidden or not.
  startup->SetActive(true);
  engine->RunFor(2);
  startup->SetActive(false);
  EXPECT_EQ(Ads().calls().back(), "HideMRec");
  // 2 + 2.9 = 4.9 seconds is just short of the delay, and the 0.2 after it reaches 5.1. The panel
  // has been inactive for most of that time.
  engine->RunFor(2.9);
  EXPECT_EQ(Lines("ShowBanner"), 0u);
  engine->RunFor(0.2);
  EXPECT_EQ(Lines("ShowBanner"), 1u);
  EXPECT_FALSE(Ads().AnyViewVisible());
}

TEST_F(AdPanelsTest, TheTestScreenAddsToTheSlotAndCountsItsRewards) {
  engine::Handle<TestingScene> screen;
  StartAdsReady(Quick(), [&screen](engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("TestScreen");
    auto& testing = object.AddComponent<TestingScene>();
    testing.rewartText = scene.CreateObject("RewardText").AddComponent<engine::Text>();
    screen = testing;
  });
  for (int round = 1; round <= 2; ++round) {
    screen->ShowRewarded();
    ASSERT_TRUE(RunUntil([&] { return screen->a == 100 * round; }, 10));
    EXPECT_EQ(screen->rewartText->text, "Reward Granted " + std::to_string(100 * round));
    // The static event must be empty after each reward. A handler left from round one would add
    // its 100 again in round two, taking the total from 100 to 300 past the awaited 200.
    EXPECT_TRUE(MaxAdManager::OnRewardedAdCompletedEvent.empty());
    // The next round needs a loaded ad, so the loop waits for the slot to fill again before
    // ShowRewarded is called once more.
    ASSERT_TRUE(RunUntil([&] { return Ads().IsRewardedAdReady(AdsIDS::RewardedAdUnitId()); }, 5));
  }
  screen->ShowInter();
  engine->RunFor(1);
  EXPECT_FALSE(Ads().panel().shown);
}

}  // namespace
