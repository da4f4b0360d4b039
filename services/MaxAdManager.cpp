/*
 * Runs the game's ads through the mediation SDK, from start-up to revenue reports. Start
 * subscribes to the SDK's initialised event and starts the SDK; once that event arrives, each kind
 * of ad gets its handlers and its first load or creation. From then on the SDK's events drive the
 * work: full-screen ads load again after being closed or failing, with growing delays after failed
 * loads, and paid impressions go to the attribution and analytics services. Rewarded ads also
 * share one static completion event, filled when an ad is asked for and emptied when the reward
 * arrives.
 */
#include "services/MaxAdManager.h"

#include <algorithm>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/attribution/Attribution.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/ServiceSettings.h"

engine::Handle<MaxAdManager> MaxAdManager::Instance;
// Static, so it belongs to no one instance. It holds the action to run at the next reward: the
// ShowRewardedAd overload with a callback replaces its content, and OnRewardedAdReceivedReward
// takes it out.
engine::StaticEvent<> MaxAdManager::OnRewardedAdCompletedEvent;

namespace {

// "<ad> failed to <step> with error code: <code>", the one shape of every failure line.
void LogAdFailure(const char* ad, const char* step, const ads::ErrorInfo& error) {
  engine::Log::Info(std::string(ad) + " failed to " + step + " with error code: " +
                    std::string(ads::ErrorCodeName(error.code)));
}

}  // namespace

// Makes these methods callable by name. LoadInterstitial and LoadRewardedAd must stay in the list
// under exactly these names, because RetryLoadLater hands them to Invoke as strings.
void MaxAdManager::Describe(engine::ClassBuilder<MaxAdManager>& c) {
  c.Method("LoadInterstitial", &MaxAdManager::LoadInterstitial);
  c.Method("LoadRewardedAd", &MaxAdManager::LoadRewardedAd);
  // Picks the overload without arguments; the other one needs an owner and a callback, which a
  // call by name doesn't supply here.
  c.Method("ShowRewardedAd", static_cast<void (MaxAdManager::*)()>(&MaxAdManager::ShowRewardedAd));
  c.Method("ShowInterstitial", &MaxAdManager::ShowInterstitial);
  c.Method("ShowBanner", &MaxAdManager::ShowBanner);
  c.Method("HideBanner", &MaxAdManager::HideBanner);
  c.Method("ShowMRec", &MaxAdManager::ShowMRec);
  c.Method("HideMRec", &MaxAdManager::HideMRec);
  c.Method("ToggleBannerVisibility", &MaxAdManager::ToggleBannerVisibility);
  c.Method("ToggleMRecVisibility", &MaxAdManager::ToggleMRecVisibility);
  c.Method("ShowSpinWheelAd", &MaxAdManager::ShowSpinWheelAd);
}

ads::MediationSdk& MaxAdManager::Sdk() { return engine().Service<ads::MediationSdk>(); }

void MaxAdManager::Awake() { Instance = this; }

void MaxAdManager::Start() {
  // The SDK's handlers are bound to this component and ads outlast a single scene, so the object
  // is kept when scenes change.
  engine().MakePersistent(gameObject());
  ads::MediationSdk& sdk = Sdk();
  // Subscribed before InitializeSdk is called, so the event can't be raised before there is a
  // handler for it. The key is also set before that call.
  sdk.initializedEvent.Add(this, &MaxAdManager::OnSdkInitialized);
  sdk.SetSdkKey(AdsIDS::MaxSdkKey());
  sdk.InitializeSdk();
}

// Nothing is loaded or created before this point; all ad requests wait for the SDK to report that
// it is ready.
void MaxAdManager::OnSdkInitialized(const ads::SdkConfiguration&) {
  engine::Log::Info("Ad SDK initialised");
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
  InitializeMRecAds();
  // Loaded once; nothing shows it or loads it again.
  Sdk().LoadAppOpenAd(AdsIDS::AppOpenUnitId());
}

// The handlers go on before the first load, so its success or failure is sure to reach them.
// Calling this a second time would add them again.
void MaxAdManager::InitializeInterstitialAds() {
  ads::FullScreenAdEvents& events = Sdk().interstitial;
  events.loaded.Add(this, &MaxAdManager::OnInterstitialLoaded);
  events.loadFailed.Add(this, &MaxAdManager::OnInterstitialLoadFailed);
  events.displayFailed.Add(this, &MaxAdManager::OnInterstitialDisplayFailed);
  events.hidden.Add(this, &MaxAdManager::OnInterstitialHidden);
  events.revenuePaid.Add(this, &MaxAdManager::OnInterstitialRevenuePaid);
  LoadInterstitial();
}

// Same order as for interstitials: handlers first, then the load. Besides load, failure and
// revenue, this kind also listens for the reward, which is separate from the ad being closed.
void MaxAdManager::InitializeRewardedAds() {
  ads::RewardedAdEvents& events = Sdk().rewarded;
  events.loaded.Add(this, &MaxAdManager::OnRewardedAdLoaded);
  events.loadFailed.Add(this, &MaxAdManager::OnRewardedAdLoadFailed);
  events.displayFailed.Add(this, &MaxAdManager::OnRewardedAdDisplayFailed);
  events.displayed.Add(this, &MaxAdManager::OnRewardedAdDisplayed);
  events.clicked.Add(this, &MaxAdManager::OnRewardedAdClicked);
  events.hidden.Add(this, &MaxAdManager::OnRewardedAdHidden);
  events.rewardReceived.Add(this, &MaxAdManager::OnRewardedAdReceivedReward);
  events.revenuePaid.Add(this, &MaxAdManager::OnRewardedAdRevenuePaid);
  LoadRewardedAd();
}

void MaxAdManager::InitializeBannerAds() {
  ads::AdViewEvents& events = Sdk().banner;
  events.loaded.Add(this, &MaxAdManager::OnBannerAdLoaded);
  events.loadFailed.Add(this, &MaxAdManager::OnBannerAdLoadFailed);
  events.clicked.Add(this, &MaxAdManager::OnBannerAdClicked);
  events.revenuePaid.Add(this, &MaxAdManager::OnBannerAdRevenuePaid);
  // Created hidden; nothing in the game shows it.
  Sdk().CreateBanner(AdsIDS::BannerAdUnitId(), ads::AdViewPosition::TopRight);
}

// Handlers come before CreateMRec, so they are in place for whatever loading the creation sets
// off.
void MaxAdManager::InitializeMRecAds() {
  ads::AdViewEvents& events = Sdk().mrec;
  events.loaded.Add(this, &MaxAdManager::OnMRecAdLoaded);
  events.loadFailed.Add(this, &MaxAdManager::OnMRecAdLoadFailed);
  events.clicked.Add(this, &MaxAdManager::OnMRecAdClicked);
  events.revenuePaid.Add(this, &MaxAdManager::OnMRecAdRevenuePaid);
  Sdk().CreateMRec(AdsIDS::MRecAdUnitId(), ads::AdViewPosition::BottomLeft);
  engine::Log::Info("InitializeMRecAds");
}

// ---- Interstitial ----------------------------------------------------------------------------

void MaxAdManager::LoadInterstitial() {
  engine::Log::Info("LoadInterstitial Loading...");
  Sdk().LoadInterstitial(AdsIDS::InterstitialAdUnitId());
}

// Attempt 1 gives 2 seconds, attempt 2 gives 4, and attempt 6 and all later ones give 64. The
// clamp also keeps the shift count valid, whatever number is passed in.
float MaxAdManager::RetryDelay(std::int32_t attempt) {
  return static_cast<float>(1 << std::clamp(attempt, 0, 6));  // 2^attempt seconds
}

// The counter is the caller's own, passed by reference, so interstitial and rewarded ads back off
// independently. It is raised before the delay is worked out, so the first failure waits 2
// seconds, not 1. It stops at INT32_MAX rather than overflowing.
void MaxAdManager::RetryLoadLater(std::int32_t& attempt, const char* loadMethod) {
  if (attempt < INT32_MAX) ++attempt;
  // Game time: a paused game holds the retry back.
  Invoke(loadMethod, RetryDelay(attempt));
}

// Switches one ad view and returns its new state, which the caller has to store for the next
// toggle to go the other way. With showing false it calls show, logs "Hide Banner" for the banner,
// and returns true.
bool MaxAdManager::ToggleAdView(bool showing, AdViewSwitch show, AdViewSwitch hide, const std::string& adUnitId,
                                const char* name) {
  // The log line names the button's next action, not what just happened.
  (Sdk().*(showing ? hide : show))(adUnitId);
  engine::Log::Info(std::string(showing ? "Show " : "Hide ") + name);
  return !showing;
}

void MaxAdManager::OnInterstitialLoaded(const std::string&, const ads::AdInfo&) {
  engine::Log::Info("Interstitial loaded");
  // A successful load ends the run of failures, so the next failed load waits 2 seconds again.
  interstitialRetryAttempt = 0;
}

// A failed load is tried again after a delay, so that a lack of network or of ads doesn't turn
// into a tight loop of requests.
void MaxAdManager::OnInterstitialLoadFailed(const std::string&, const ads::ErrorInfo& error) {
  LogAdFailure("Interstitial", "load", error);
  RetryLoadLater(interstitialRetryAttempt, "LoadInterstitial");
}

// The ad could not be shown, so another is requested at once; the growing delay applies only if
// that load fails too.
void MaxAdManager::OnInterstitialDisplayFailed(const std::string&, const ads::ErrorInfo& error, const ads::AdInfo&) {
  LogAdFailure("Interstitial", "display", error);
  LoadInterstitial();
}

// A shown ad is used up, so the next one is requested as soon as this one closes.
void MaxAdManager::OnInterstitialHidden(const std::string&, const ads::AdInfo&) {
  engine::Log::Info("Interstitial dismissed");
  LoadInterstitial();
}

void MaxAdManager::OnInterstitialRevenuePaid(const std::string&, const ads::AdInfo& info) {
  engine::Log::Info("Interstitial revenue paid");
  ReportRevenue(info, kInterstitialAdType);
}

// ---- Rewarded --------------------------------------------------------------------------------

void MaxAdManager::LoadRewardedAd() {
  engine::Log::Info("Loading...");
  Sdk().LoadRewardedAd(AdsIDS::RewardedAdUnitId());
}

// Only asks and logs; it doesn't start a load. Loading is left to the event handlers and their
// retries.
bool MaxAdManager::RewardedReady() {
  if (Sdk().IsRewardedAdReady(AdsIDS::RewardedAdUnitId())) return true;
  engine::Log::Info("Rewarded Ad not ready");
  return false;
}

void MaxAdManager::ShowRewardedUnit() {
  engine::Log::Info("Rewarded Showing");
  Sdk().ShowRewardedAd(AdsIDS::RewardedAdUnitId());
}

// The action is stored only once an ad is ready. If none is, onComplete is dropped without being
// called and any action stored earlier stays in place. Clearing first means that one reward runs
// one action, the latest.
void MaxAdManager::ShowRewardedAd(const engine::Trackable& owner, std::function<void()> onComplete) {
  if (!RewardedReady()) return;
  OnRewardedAdCompletedEvent.Clear();
  OnRewardedAdCompletedEvent.Add("completion", std::move(onComplete), &owner);
  ShowRewardedUnit();
}

// Leaves the completion event as it is, so an action already stored there will run if this ad pays
// its reward.
void MaxAdManager::ShowRewardedAd() {
  if (!RewardedReady()) return;
  ShowRewardedUnit();
}

void MaxAdManager::OnRewardedAdLoaded(const std::string&, const ads::AdInfo&) {
  engine::Log::Info("Rewarded ad loaded");
  rewardedRetryAttempt = 0;
}

void MaxAdManager::OnRewardedAdLoadFailed(const std::string&, const ads::ErrorInfo& error) {
  LogAdFailure("Rewarded ad", "load", error);
  // Uses the rewarded counter, so failed interstitial loads don't lengthen this wait.
  RetryLoadLater(rewardedRetryAttempt, "LoadRewardedAd");
}

void MaxAdManager::OnRewardedAdDisplayFailed(const std::string&, const ads::ErrorInfo& error, const ads::AdInfo&) {
  LogAdFailure("Rewarded ad", "display", error);
  LoadRewardedAd();
}

void MaxAdManager::OnRewardedAdDisplayed(const std::string&, const ads::AdInfo&) {
  engine::Log::Info("Rewarded ad displayed");
}

void MaxAdManager::OnRewardedAdClicked(const std::string&, const ads::AdInfo&) {
  engine::Log::Info("Rewarded ad clicked");
}

// Closing the ad only loads the next one. The player's reward is granted in
// OnRewardedAdReceivedReward, so an ad closed without that event grants nothing.
void MaxAdManager::OnRewardedAdHidden(const std::string&, const ads::AdInfo&) {
  engine::Log::Info("Rewarded ad dismissed");
  LoadRewardedAd();
}

// The reward's own details are ignored: what the player gets is decided by the stored action. With
// nothing stored, raising the event does nothing.
void MaxAdManager::OnRewardedAdReceivedReward(const std::string&, const ads::Reward&, const ads::AdInfo&) {
  engine::Log::Info("Rewarded ad received reward");
  // The slot is emptied before anything runs, so an action that asks for another ad keeps the
  // action it hands over.
  const engine::StaticEvent<> granted = OnRewardedAdCompletedEvent;
  OnRewardedAdCompletedEvent.Clear();
  granted.Raise();
}

void MaxAdManager::OnRewardedAdRevenuePaid(const std::string&, const ads::AdInfo& info) {
  engine::Log::Info("Rewarded ad revenue paid");
  ReportRevenue(info, kRewardedAdType);
}

// ---- Banner and MREC -------------------------------------------------------------------------

// Asked for, never shown; the line tells which moments ask.
void MaxAdManager::ShowInterstitial() { engine::Log::Info("ShowInterstitial"); }
// Both show calls have empty bodies, so panels that call them change nothing on screen. The
// toggles further down don't pass through here; they call the SDK's own show methods.
void MaxAdManager::ShowBanner() {}
void MaxAdManager::ShowMRec() {}

// Unlike their show counterparts, the two hide methods do reach the SDK.
void MaxAdManager::HideBanner() { Sdk().HideBanner(AdsIDS::BannerAdUnitId()); }
void MaxAdManager::HideMRec() { Sdk().HideMRec(AdsIDS::MRecAdUnitId()); }

void MaxAdManager::ToggleBannerVisibility() {
  isBannerShowing = ToggleAdView(isBannerShowing, &ads::MediationSdk::ShowBanner, &ads::MediationSdk::HideBanner,
                                 AdsIDS::BannerAdUnitId(), "Banner");
}

void MaxAdManager::ToggleMRecVisibility() {
  isMRecShowing = ToggleAdView(isMRecShowing, &ads::MediationSdk::ShowMRec, &ads::MediationSdk::HideMRec,
                               AdsIDS::MRecAdUnitId(), "MREC");
}

void MaxAdManager::OnBannerAdLoaded(const std::string&, const ads::AdInfo&) { engine::Log::Info("Banner ad loaded"); }

// Only logged: no retry is scheduled here, unlike for the full-screen ads.
void MaxAdManager::OnBannerAdLoadFailed(const std::string&, const ads::ErrorInfo& error) {
  LogAdFailure("Banner ad", "load", error);
}

void MaxAdManager::OnBannerAdClicked(const std::string&, const ads::AdInfo&) { engine::Log::Info("Banner ad clicked"); }

void MaxAdManager::OnBannerAdRevenuePaid(const std::string&, const ads::AdInfo& info) {
  engine::Log::Info("Banner ad revenue paid");
  ReportRevenue(info, kBannerAdType);
}

void MaxAdManager::OnMRecAdLoaded(const std::string&, const ads::AdInfo&) { engine::Log::Info("MRec ad loaded"); }

void MaxAdManager::OnMRecAdLoadFailed(const std::string&, const ads::ErrorInfo& error) {
  LogAdFailure("MRec ad", "load", error);
}

void MaxAdManager::OnMRecAdClicked(const std::string&, const ads::AdInfo&) { engine::Log::Info("MRec ad clicked"); }

void MaxAdManager::OnMRecAdRevenuePaid(const std::string&, const ads::AdInfo& info) {
  engine::Log::Info("MRec ad revenue paid");
  ReportRevenue(info, kMRecAdType);
}

// ---- Spin wheel and revenue ------------------------------------------------------------------

void MaxAdManager::ShowSpinWheelAd() {
  engine::Log::Info("ShowSpinWheelAd");
  // On top of the running scene, straight through the engine rather than the loading screen.
  engine().LoadSceneAdditive("K3WheelGame");
}

// Reports one paid impression twice, to attribution and to analytics. The four revenue handlers
// all end here and differ only in adType, which only the attribution report uses; analytics gets
// the format from the ad info instead.
void MaxAdManager::ReportRevenue(const ads::AdInfo& info, int adType) {
  const ServiceSettings& settings = engine().Service<ServiceSettings>();
  attribution::AdImpression impression;
  impression.adPlatform = info.networkName;
  impression.mediationPlatform = settings.MediationPlatform;
  impression.adId = info.networkPlacement;
  impression.adType = adType;
  // Revenue is for a single impression, while eCPM is per thousand: 0.002 becomes 2.
  impression.adEcpm = info.revenue * 1000;
  impression.currencyType = "USD";
  impression.isRendered = true;
  engine().Service<attribution::AttributionSdk>().ReportAdImpression(impression);

  // Here the value is the plain revenue of the one impression, not multiplied by 1000. The
  // currency goes with it so that the amount can be read as money.
  engine().Service<analytics::AnalyticsSdk>().LogEvent(
      "ad_impression", std::vector<analytics::Parameter>{
                           {"ad_platform", settings.MediationMaker},
                           {"ad_source", info.networkName},
                           {"ad_unit_name", info.adUnitIdentifier},
                           {"ad_format", info.adFormat},
                           {"value", info.revenue},
                           {"currency", std::string("USD")},
                       });
}
