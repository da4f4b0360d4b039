#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/ads/MediationSdk.h"
#include "platform/engine/Events.h"
#include "platform/engine/Object.h"

// The one place where the game talks to the ad-mediation service. Its object survives every
// scene load once it starts. After the service is initialised it sets up the five formats, keeps
// the interstitial and rewarded units loaded with a growing back-off, reports every paid
// impression to attribution and analytics, and runs a rewarded ad's completion action when, and
// only when, the reward is granted. Interstitial, banner, MREC and app-open ads are never shown.
class MaxAdManager : public engine::Component {
  KORVIN_COMPONENT(MaxAdManager, engine::Component)
  static void Describe(engine::ClassBuilder<MaxAdManager>& c);

  // The ad types of the revenue reports.
  static constexpr int kRewardedAdType = 1;
  static constexpr int kInterstitialAdType = 3;
  static constexpr int kBannerAdType = 5;
  static constexpr int kMRecAdType = 10;

  bool isBannerShowing = false;
  bool isMRecShowing = false;
  std::int32_t interstitialRetryAttempt = 0;
  std::int32_t rewardedRetryAttempt = 0;

  // The last manager created; never cleared, missing once it is gone.
  static engine::Handle<MaxAdManager> Instance;
  // The completion slot: what runs when a rewarded ad grants its reward. Each action is tied to
  // its owner and never runs once the owner is destroyed. Callers may add and remove listeners;
  // ShowRewardedAd with an action replaces whatever the slot held.
  static engine::StaticEvent<> OnRewardedAdCompletedEvent;

  void Awake() override;
  void Start() override;

  // Shows a rewarded ad when one is ready; the action runs once if the reward is granted.
  template <class C>
    requires std::is_base_of_v<engine::Trackable, C>
  void ShowRewardedAd(C* owner, void (C::*onComplete)()) {
    if (!RewardedReady()) return;
    OnRewardedAdCompletedEvent.Clear();
    OnRewardedAdCompletedEvent.Add(owner, onComplete);
    ShowRewardedUnit();
  }
  void ShowRewardedAd(const engine::Trackable& owner, std::function<void()> onComplete);
  // Shows a rewarded ad and leaves the slot as it is.
  void ShowRewardedAd();

  void ShowInterstitial();
  void ShowBanner();
  void HideBanner();
  void ShowMRec();
  void HideMRec();
  void ToggleBannerVisibility();
  void ToggleMRecVisibility();
  void ShowSpinWheelAd();
  void LoadInterstitial();
  void LoadRewardedAd();
  // Whether a rewarded ad can be shown now (logged when not).
  bool RewardedReady();

 private:
  ads::MediationSdk& Sdk();
  void ShowRewardedUnit();
  void ReportRevenue(const ads::AdInfo& info, int adType);
  static float RetryDelay(std::int32_t attempt);
  // Counts one more failed load and calls `loadMethod` again after the backed-off delay.
  void RetryLoadLater(std::int32_t& attempt, const char* loadMethod);
  using AdViewSwitch = void (ads::MediationSdk::*)(const std::string& adUnitId);
  // Hides a shown ad view or shows a hidden one; returns whether it shows now.
  bool ToggleAdView(bool showing, AdViewSwitch show, AdViewSwitch hide, const std::string& adUnitId, const char* name);

  void OnSdkInitialized(const ads::SdkConfiguration& configuration);
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void InitializeMRecAds();

  void OnInterstitialLoaded(const std::string& adUnitId, const ads::AdInfo& info);
  void OnInterstitialLoadFailed(const std::string& adUnitId, const ads::ErrorInfo& error);
  void OnInterstitialDisplayFailed(const std::string& adUnitId, const ads::ErrorInfo& error, const ads::AdInfo& info);
  void OnInterstitialHidden(const std::string& adUnitId, const ads::AdInfo& info);
  void OnInterstitialRevenuePaid(const std::string& adUnitId, const ads::AdInfo& info);

  void OnRewardedAdLoaded(const std::string& adUnitId, const ads::AdInfo& info);
  void OnRewardedAdLoadFailed(const std::string& adUnitId, const ads::ErrorInfo& error);
  void OnRewardedAdDisplayFailed(const std::string& adUnitId, const ads::ErrorInfo& error, const ads::AdInfo& info);
  void OnRewardedAdDisplayed(const std::string& adUnitId, const ads::AdInfo& info);
  void OnRewardedAdClicked(const std::string& adUnitId, const ads::AdInfo& info);
  void OnRewardedAdHidden(const std::string& adUnitId, const ads::AdInfo& info);
  void OnRewardedAdReceivedReward(const std::string& adUnitId, const ads::Reward& reward, const ads::AdInfo& info);
  void OnRewardedAdRevenuePaid(const std::string& adUnitId, const ads::AdInfo& info);

  void OnBannerAdLoaded(const std::string& adUnitId, const ads::AdInfo& info);
  void OnBannerAdLoadFailed(const std::string& adUnitId, const ads::ErrorInfo& error);
  void OnBannerAdClicked(const std::string& adUnitId, const ads::AdInfo& info);
  void OnBannerAdRevenuePaid(const std::string& adUnitId, const ads::AdInfo& info);

  void OnMRecAdLoaded(const std::string& adUnitId, const ads::AdInfo& info);
  void OnMRecAdLoadFailed(const std::string& adUnitId, const ads::ErrorInfo& error);
  void OnMRecAdClicked(const std::string& adUnitId, const ads::AdInfo& info);
  void OnMRecAdRevenuePaid(const std::string& adUnitId, const ads::AdInfo& info);
};
