/*
 * Runs the ad manager in an engine whose frames and clock the tests advance themselves, and judges
 * it by what the mediation SDK was asked to do, what was logged and which ad is on screen.
 * StartAds returns while the SDK may still be initialising, StartAdsReady is for tests that need
 * loaded ads, and tables of cases call StartNextCase before each row. Requests for rewarded ads
 * put an action into one static slot, which the reward later runs. That slot and the static
 * Instance are shared state, so many checks are about when the slot is filled, replaced or
 * emptied.
 */
#include "services/MaxAdManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "scenes/Boot.h"
#include "scenes/WheelGame.h"
#include "services/ServiceSettings.h"
#include "tests/services/ServicesFixture.h"

namespace {

using servicestest::Rewardee;
using Strings = std::vector<std::string>;

// The helpers are public because the case tables pass the fixture by reference into lambdas, which
// call FinishAd, Ads and Lines on it.
class MaxAdManagerTest : public servicestest::ServicesFixture {
 public:
  // The object is created in the active scene, so the returned reference is good only as long as
  // that object lives; keep a Handle where a test destroys it.
  Rewardee& AddRewardee(const std::string& name = "Panel") {
    return engine->activeScene()->CreateObject(name).AddComponent<Rewardee>();
  }
  bool RewardedReady() { return Ads().IsRewardedAdReady(AdsIDS::RewardedAdUnitId()); }
  // Runs until the rewarded ad on screen is gone and the unit is loaded again.
  void FinishAd() {
    // The panel is waited for first, since a unit can already be loaded again while its ad is
    // still on screen. A timeout is recorded as a failure and the caller carries on.
    EXPECT_TRUE(RunUntil([&] { return !Ads().panel().shown; }, 30));
    EXPECT_TRUE(RunUntil([&] { return RewardedReady(); }, 5));
  }
};

TEST_F(MaxAdManagerTest, NothingIsSetUpBeforeTheServiceSaysItIsInitialised) {
  // Two seconds of initialising open a window in which the manager exists but no ad has been
  // requested.
  ads::MediationSettings settings = Quick();
  settings.initSeconds = 2;
  MaxAdManager& manager = StartAds(settings);
  EXPECT_TRUE(manager.gameObject().scene().isPersistent());
  // The whole call list is compared, so the key must be set before the SDK is initialised and
  // nothing else may be asked of it yet.
  EXPECT_EQ(Ads().calls(), (Strings{"SetSdkKey", "InitializeSdk"}));
  EXPECT_TRUE(Ads().HasSdkKey(AdsIDS::MaxSdkKey()));
  Rewardee& panel = AddRewardee();
  // A request that comes too early is refused with a log line and must not leave its action
  // behind, or the reward of some later ad would run it.
  manager.ShowRewardedAd(&panel, &Rewardee::Grant);
  EXPECT_EQ(Lines("Rewarded Ad not ready"), 1u);
  EXPECT_TRUE(MaxAdManager::OnRewardedAdCompletedEvent.empty());

  ASSERT_TRUE(RunUntil([&] { return Ads().IsInitialized(); }, 3));
  // Once initialised, every format is set up in this exact order; a new or moved call in the
  // set-up has to be entered here too.
  EXPECT_EQ(Ads().calls(), (Strings{"SetSdkKey", "InitializeSdk", "LoadInterstitial", "LoadRewarded",
                                    "CreateBanner TopRight", "CreateMRec BottomLeft", "LoadAppOpen"}));
  std::vector<std::string> order;
  for (const engine::LogLine& line : log.lines()) order.push_back(line.text);
  const Strings expected{"Ad SDK initialised", "LoadInterstitial Loading...", "Loading...", "InitializeMRecAds"};
  auto at = order.begin();
  // Each search starts at the previous match, so the four texts must appear in this order but
  // other lines may stand between them. Lines are compared whole, so "Loading..." does not match
  // the interstitial's line. After one miss the search stays at the end and the later texts fail
  // too.
  for (const std::string& text : expected) {
    at = std::find(at, order.end(), text);
    EXPECT_NE(at, order.end()) << text;
  }
  // Every handler of the set-up listens, once.
  const ads::RewardedAdEvents& rewarded = Ads().rewarded;
  for (std::size_t listeners : {rewarded.loaded.size(), rewarded.loadFailed.size(), rewarded.displayFailed.size(),
                                rewarded.displayed.size(), rewarded.clicked.size(), rewarded.hidden.size(),
                                rewarded.rewardReceived.size(), rewarded.revenuePaid.size(),
                                Ads().interstitial.loaded.size(), Ads().interstitial.loadFailed.size(),
                                Ads().interstitial.displayFailed.size(), Ads().interstitial.hidden.size(),
                                Ads().interstitial.revenuePaid.size(), Ads().banner.loaded.size(),
                                Ads().banner.loadFailed.size(), Ads().banner.clicked.size(),
                                Ads().banner.revenuePaid.size(), Ads().mrec.loaded.size(), Ads().mrec.loadFailed.size(),
                                Ads().mrec.clicked.size(), Ads().mrec.revenuePaid.size()}) {
    EXPECT_EQ(listeners, 1u);
  }
  // Banner and MRec are created at their positions but stay hidden until something shows them.
  EXPECT_FALSE(Ads().AnyViewVisible());
  EXPECT_EQ(Ads().ViewPosition(AdsIDS::BannerAdUnitId()), ads::AdViewPosition::TopRight);
  EXPECT_EQ(Ads().ViewPosition(AdsIDS::MRecAdUnitId()), ads::AdViewPosition::BottomLeft);
  // The app-open ad is loaded during set-up, yet nothing listens for its result.
  EXPECT_EQ(Ads().appOpen.loaded.size(), 0u);
}

TEST_F(MaxAdManagerTest, FailedLoadsBackOffInGameTimeAndASuccessStartsAgain) {
  struct Format {
    std::string loading;
    std::string failed;
    // A pointer to member lets one loop read the separate retry counter of each format.
    std::int32_t MaxAdManager::*attempt;
    // Shows the ad through the SDK itself, because the manager's own ShowInterstitial puts nothing
    // on screen.
    std::function<void(ads::MediationSdk&)> show;
  };
  const Format formats[] = {
      {"Loading...", "Rewarded ad failed to load with error code: NoFill", &MaxAdManager::rewardedRetryAttempt,
       [](ads::MediationSdk& sdk) { sdk.ShowRewardedAd(AdsIDS::RewardedAdUnitId()); }},
      {"LoadInterstitial Loading...", "Interstitial failed to load with error code: NoFill",
       &MaxAdManager::interstitialRetryAttempt,
       [](ads::MediationSdk& sdk) { sdk.ShowInterstitial(AdsIDS::InterstitialAdUnitId()); }},
  };
  for (const Format& format : formats) {
    SCOPED_TRACE(format.loading);
    StartNextCase();
    ads::MediationSettings settings = Quick();
    // With a fill rate of 0 each load ends in NoFill, which keeps the retries going.
    settings.fillRate = 0;
    MaxAdManager& manager = StartAds(settings);

    // Each failure, then the time until the next load.
    std::vector<double> waits;
    for (int failure = 1; failure <= 8; ++failure) {
      ASSERT_TRUE(RunUntil([&] { return Lines(format.failed) == static_cast<std::size_t>(failure); }, 200));
      EXPECT_EQ(manager.*format.attempt, failure);
      const double failedAt = engine->time().time;
      // Counted before the wait, so that only a load begun after this failure ends it. The limit
      // of 200 leaves ample room for the longest wait of 64 s.
      const std::size_t loads = Lines(format.loading);
      ASSERT_TRUE(RunUntil([&] { return Lines(format.loading) > loads; }, 200));
      // Rounding takes out the fraction of a second that whole frames add to the measured time.
      waits.push_back(std::round(engine->time().time - failedAt));
    }
    // The wait is 2 to the power of the attempt, with the exponent stopping at 6: failure 3 waits
    // 8 s, failure 6 waits 64 s, and 7 and 8 wait 64 s as well. The counter itself is not capped
    // and reaches 8.
    EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64}));

    // A paused game holds the next retry back.
    ASSERT_TRUE(RunUntil([&] { return Lines(format.failed) == 9; }, 200));
    const std::size_t loads = Lines(format.loading);
    engine->time().timeScale = 0;
    // 300 s is far beyond the 64 s that are due, so a retry timed by anything but game time would
    // show up as an extra load.
    engine->RunFor(300);
    EXPECT_EQ(Lines(format.loading), loads);
    engine->time().timeScale = 1;

    // One success, then the next failure waits 2 s again.
    ads::MediationSettings filling = Ads().settings();
    filling.fillRate = 1;
    Ads().Configure(filling);
    // The retry held back by the pause is still to come and may need its full 64 s, hence the
    // limit of 70.
    ASSERT_TRUE(RunUntil([&] { return manager.*format.attempt == 0; }, 70));
    // Filling is switched off before the ad is shown, so the load that follows its closing fails.
    // That is failure 10 in the log, but attempt 1 for the counter that the success reset.
    filling.fillRate = 0;
    Ads().Configure(filling);
    format.show(Ads());
    ASSERT_TRUE(RunUntil([&] { return Lines(format.failed) == 10; }, 30));
    EXPECT_EQ(manager.*format.attempt, 1);
    const double failedAt = engine->time().time;
    const std::size_t before = Lines(format.loading);
    ASSERT_TRUE(RunUntil([&] { return Lines(format.loading) > before; }, 10));
    EXPECT_EQ(std::round(engine->time().time - failedAt), 2);
  }
}

// The completion slot, case by case: what a sequence of requests and ad outcomes runs.
TEST_F(MaxAdManagerTest, TheRewardedSlotRunsOnlyTheActionOfTheGrantedAd) {
  // One row plays a sequence of requests with two possible receivers, a and b, and states how
  // often each must have been granted at the end.
  struct Case {
    std::string name;
    ads::RewardedShow show;
    std::function<void(MaxAdManagerTest&, MaxAdManager&, Rewardee& a, Rewardee& b)> play;
    int aRuns;
    int bRuns;
  };
  const Case cases[] = {
      {"two shows in a row run only the second", ads::RewardedShow::Grant,
       [](MaxAdManagerTest& t, MaxAdManager& ads, Rewardee& a, Rewardee& b) {
         ads.ShowRewardedAd(&a, &Rewardee::Grant);
         t.Ads().LoadRewardedAd(AdsIDS::RewardedAdUnitId());  // ready again while the first is on screen
         t.engine->RunFrame();
         ads.ShowRewardedAd(&b, &Rewardee::Grant);
       },
       0, 1},
      {"a grant runs its action once", ads::RewardedShow::Grant,
       [](MaxAdManagerTest& t, MaxAdManager& ads, Rewardee& a, Rewardee&) {
         ads.ShowRewardedAd(&a, &Rewardee::Grant);
         t.FinishAd();
         ads.ShowRewardedAd();  // the slot is empty by now
       },
       1, 0},
      {"closing before the reward runs nothing and keeps the action", ads::RewardedShow::CloseEarly,
       [](MaxAdManagerTest& t, MaxAdManager& ads, Rewardee& a, Rewardee&) {
         ads.ShowRewardedAd(&a, &Rewardee::Grant);
         t.FinishAd();
         EXPECT_EQ(a.granted, 0);
         EXPECT_EQ(MaxAdManager::OnRewardedAdCompletedEvent.size(), 1u);
       },
       0, 0},
      {"not ready leaves the slot", ads::RewardedShow::Grant,
       [](MaxAdManagerTest& t, MaxAdManager& ads, Rewardee& a, Rewardee& b) {
         // The slot is filled directly, not by a request, so that the SDK call below can use up
         // the loaded ad without the manager touching the slot. The refused request for b then
         // leaves a's action in place, and the running ad grants it.
         MaxAdManager::OnRewardedAdCompletedEvent.Add(&a, &Rewardee::Grant);
         t.Ads().ShowRewardedAd(AdsIDS::RewardedAdUnitId());  // the unit is on screen: nothing is ready
         ads.ShowRewardedAd(&b, &Rewardee::Grant);
         EXPECT_EQ(t.Lines("Rewarded Ad not ready"), 1u);
       },
       1, 0},
      {"an action whose owner is gone never runs", ads::RewardedShow::Grant,
       [](MaxAdManagerTest& t, MaxAdManager& ads, Rewardee& a, Rewardee&) {
         ads.ShowRewardedAd(&a, &Rewardee::Grant);
         t.engine->Destroy(a.gameObject());
       },
       0, 0},
      {"an action that asks for another ad keeps the new one", ads::RewardedShow::Grant,
       [](MaxAdManagerTest& t, MaxAdManager& ads, Rewardee& a, Rewardee& b) {
         // The inner action runs frames later, so it holds b by handle. The slot has to be emptied
         // before its action runs: if it were cleared afterwards, the request made here would be
         // wiped out and b would end with 0 grants.
         engine::Handle<Rewardee> second(b);
         ads.ShowRewardedAd(a, [&a, second] {
           a.Grant();
           if (MaxAdManager::Instance) MaxAdManager::Instance->ShowRewardedAd(&*second, &Rewardee::Grant);
         });
         t.Ads().LoadRewardedAd(AdsIDS::RewardedAdUnitId());  // ready again while the first is on screen
         t.FinishAd();  // the first, then the second one its action asked for
       },
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartNextCase();
    ads::MediationSettings settings = Quick();
    settings.rewardedShow = c.show;
    MaxAdManager& manager = StartAdsReady(settings);
    Rewardee& a = AddRewardee("A");
    Rewardee& b = AddRewardee("B");
    // One row destroys a, after which the plain reference must not be touched; the handle tells
    // whether it is still there.
    engine::Handle<Rewardee> aHandle(a);
    c.play(*this, manager, a, b);
    // Lets an ad still on screen end, then gives one more second to whatever it sets off, before
    // the grants are counted.
    RunUntil([&] { return !Ads().panel().shown; }, 30);
    engine->RunFor(1);
    if (aHandle) {
      EXPECT_EQ(aHandle->granted, c.aRuns);
    }
    EXPECT_EQ(b.granted, c.bRuns);
  }
}

TEST_F(MaxAdManagerTest, AGrantWithAnEmptySlotOnlyLogs) {
  MaxAdManager& manager = StartAdsReady();
  manager.ShowRewardedAd();
  EXPECT_EQ(Lines("Rewarded Showing"), 1u);
  ASSERT_TRUE(RunUntil([&] { return Lines("Rewarded ad received reward") == 1; }, 10));
  // The reward is logged while the ad is closing; one more frame lets the dismissal arrive as
  // well.
  engine->RunFrame();
  EXPECT_EQ(Lines("Rewarded ad displayed"), 1u);
  EXPECT_EQ(Lines("Rewarded ad dismissed"), 1u);
  EXPECT_TRUE(MaxAdManager::OnRewardedAdCompletedEvent.empty());
}

TEST_F(MaxAdManagerTest, PaidImpressionsAreReportedToAttributionAndAnalyticsByFormat) {
  struct Case {
    std::string format;
    // Only the rewarded ad goes through the manager. The other three are shown on the SDK
    // directly, as the manager's show methods for them display nothing.
    std::function<void(ads::MediationSdk&, MaxAdManager&)> show;
    int adType;
    std::string logged;
  };
  const Case cases[] = {
      {"Rewarded", [](ads::MediationSdk&, MaxAdManager& m) { m.ShowRewardedAd(); }, 1, "Rewarded ad revenue paid"},
      {"Interstitial", [](ads::MediationSdk& s, MaxAdManager&) { s.ShowInterstitial(AdsIDS::InterstitialAdUnitId()); },
       3, "Interstitial revenue paid"},
      {"Banner", [](ads::MediationSdk& s, MaxAdManager&) { s.ShowBanner(AdsIDS::BannerAdUnitId()); }, 5,
       "Banner ad revenue paid"},
      {"MRec", [](ads::MediationSdk& s, MaxAdManager&) { s.ShowMRec(AdsIDS::MRecAdUnitId()); }, 10,
       "MRec ad revenue paid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // The event file must hold exactly one line below, so each format starts with an empty folder.
    StartNextCase(/*emptyFolder=*/true);
    ads::MediationSettings settings = Quick();
    settings.revenue = 0.0125;
    settings.networkName = "Net";
    settings.networkPlacement = "placement-9";
    MaxAdManager& manager = StartAdsReady(settings);
    c.show(Ads(), manager);
    engine->RunFrame();
    EXPECT_EQ(Lines(c.logged), 1u);

    ASSERT_EQ(Attribution().impressions().size(), 1u);
    const attribution::AdImpression& impression = Attribution().impressions()[0];
    const ServiceSettings& names = engine->Service<ServiceSettings>();
    EXPECT_EQ(impression.adPlatform, "Net");
    // The two reports name the mediation differently: attribution gets MediationPlatform,
    // analytics gets MediationMaker.
    EXPECT_EQ(impression.mediationPlatform, names.MediationPlatform);
    EXPECT_FALSE(impression.adAppId);
    EXPECT_EQ(impression.adId, "placement-9");
    EXPECT_EQ(impression.adType, c.adType);
    // Attribution wants earnings per thousand impressions, so 0.0125 for one impression becomes
    // 0.0125 * 1000 = 12.5. Analytics gets the plain 0.0125.
    EXPECT_DOUBLE_EQ(impression.adEcpm, 12.5);
    EXPECT_EQ(impression.currencyType, "USD");
    EXPECT_TRUE(impression.isRendered);

    const auto lines = servicestest::ReadJsonLines(Analytics().eventFilePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "ad_impression");
    nlohmann::ordered_json expected = nlohmann::ordered_json::object();
    expected["ad_platform"] = names.MediationMaker;
    expected["ad_source"] = "Net";
    // Only reserves the place of the key. An ordered object keeps the position of the first
    // insertion when the value is set later, and the comparison of the dumped text depends on key
    // order.
    expected["ad_unit_name"] = "";
    expected["ad_format"] = c.format;
    expected["value"] = 0.0125;
    expected["currency"] = "USD";
    const std::string unit = c.format == "Rewarded"       ? AdsIDS::RewardedAdUnitId()
                             : c.format == "Interstitial" ? AdsIDS::InterstitialAdUnitId()
                             : c.format == "Banner"       ? AdsIDS::BannerAdUnitId()
                                                          : AdsIDS::MRecAdUnitId();
    expected["ad_unit_name"] = unit;
    EXPECT_EQ(lines[0]["parameters"].dump(), expected.dump());
  }
}

TEST_F(MaxAdManagerTest, BannerInterstitialAndMrecShowsNeverShowAnything) {
  MaxAdManager& manager = StartAdsReady();
  // Makes sure an interstitial could be shown, so an empty screen below is not just a lack of ads.
  ASSERT_TRUE(Ads().IsInterstitialReady(AdsIDS::InterstitialAdUnitId()));
  for (const char* method : {"ShowBanner", "ShowInterstitial", "ShowMRec"}) {
    // The methods are called by name, so renaming one of them in the manager breaks such calls
    // without a compile error.
    manager.CallMethod(method);
    engine->RunFor(1);
    EXPECT_FALSE(Ads().AnyViewVisible()) << method;
    EXPECT_FALSE(Ads().panel().shown) << method;
  }
  EXPECT_TRUE(Attribution().impressions().empty());
  // The last recorded SDK call is still the final one of the set-up: the three methods did not
  // reach the SDK at all.
  EXPECT_EQ(Ads().calls().back(), "LoadAppOpen");
}

TEST_F(MaxAdManagerTest, TheTestButtonsToggleBannerAndMrec) {
  MaxAdManager& manager = StartAdsReady();
  manager.ToggleBannerVisibility();
  EXPECT_TRUE(manager.isBannerShowing);
  EXPECT_TRUE(Ads().IsViewVisible(AdsIDS::BannerAdUnitId()));
  manager.ToggleBannerVisibility();
  EXPECT_FALSE(Ads().IsViewVisible(AdsIDS::BannerAdUnitId()));
  manager.ToggleMRecVisibility();
  EXPECT_TRUE(Ads().IsViewVisible(AdsIDS::MRecAdUnitId()));
  manager.HideMRec();
  EXPECT_FALSE(Ads().IsViewVisible(AdsIDS::MRecAdUnitId()));
  EXPECT_TRUE(manager.isMRecShowing);  // only the toggle flips it
  std::vector<std::string> toggles;
  for (const engine::LogLine& line : log.lines()) {
    // Both toggle texts have 11 characters, so the length limit keeps them and drops longer banner
    // lines such as "Banner ad revenue paid".
    if (line.text.find("Banner") != std::string::npos && line.text.size() < 12) toggles.push_back(line.text);
    if (line.text.find("MREC") != std::string::npos) toggles.push_back(line.text);
  }
  // The logged text names what the next press would do, not what just happened: switching the
  // banner on logs "Hide Banner". HideMRec adds no line of its own.
  EXPECT_EQ(toggles, (Strings{"Hide Banner", "Show Banner", "Hide MREC"}));
}

TEST_F(MaxAdManagerTest, TheSpinWheelAdLoadsItsSceneOnTopOfTheRunningOne) {
  // The wheel scene has to be registered before the manager can load it by name.
  scenes::RegisterWheelGame(*engine);
  MaxAdManager& manager = StartAdsReady();
  const std::string running = engine->activeSceneName();
  manager.ShowSpinWheelAd();
  EXPECT_EQ(Lines("ShowSpinWheelAd"), 1u);
  engine->RunFrame();
  std::vector<std::string> loaded;
  for (const engine::Scene* scene : engine->loadedScenes()) loaded.push_back(scene->name());
  EXPECT_EQ(loaded, (Strings{running, "K3WheelGame"}));
  // The wheel scene is added beside the running one, which must stay active.
  EXPECT_EQ(engine->activeSceneName(), running);
}

TEST_F(MaxAdManagerTest, TheManagerAndItsSlotOutliveSceneLoads) {
  MaxAdManager& manager = StartAdsReady();
  // A handle turns false when its object is destroyed, so it can be tested after the scene change
  // where a plain reference could not.
  engine::Handle<MaxAdManager> handle(manager);
  engine->RegisterScene("Next", [](engine::Scene& scene) { scene.CreateObject("Panel").AddComponent<Rewardee>(); });
  engine->LoadScene("Next");
  engine->RunFrame();
  ASSERT_TRUE(handle);
  EXPECT_EQ(MaxAdManager::Instance.get(), handle.get());
  // This receiver belongs to the new scene, which shows that the surviving manager still serves
  // objects created after it.
  Rewardee* panel = engine->Find("Panel")->GetComponent<Rewardee>();
  handle->ShowRewardedAd(panel, &Rewardee::Grant);
  ASSERT_TRUE(RunUntil([&] { return panel->granted == 1; }, 10));
}

}  // namespace
