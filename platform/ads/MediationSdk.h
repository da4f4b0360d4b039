#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/MediationSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Events.h"

// The ad-mediation service as the game sees it: a key, initialisation, and per ad unit loading,
// readiness, showing and the events that follow. This stand-in serves its own ads; how it
// behaves (delays, fill, failures, what a rewarded ad does) comes from MediationSettings, read
// from "ads-sdk.json" in the data folder.
//
// Nothing is answered inside a call: every event is delivered on the main thread at one fixed
// point of the frame, right after the components' updates.
namespace ads {

enum class AdFormat { Interstitial, Rewarded, Banner, MRec, AppOpen };
std::string_view AdFormatName(AdFormat format);

// What the service tells about one ad.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;  // AdFormatName of the unit's format
  std::string networkName;
  std::string networkPlacement;
  std::string placement;  // the game's name for where it showed; empty when none was given
  double revenue = 0;     // dollars for this impression
};

struct ErrorInfo {
  ErrorCode code = ErrorCode::InternalError;
  std::string message;
};

struct Reward {
  std::string label;
  int amount = 0;
};

struct SdkConfiguration {
  bool isSuccessfullyInitialized = true;
};

enum class AdViewPosition { TopLeft, TopCenter, TopRight, CenterLeft, Centered, CenterRight, BottomLeft, BottomCenter, BottomRight };

// The events of a full-screen format. Each takes the ad unit identifier first.
struct FullScreenAdEvents {
  engine::StaticEvent<const std::string&, const AdInfo&> loaded;
  engine::StaticEvent<const std::string&, const ErrorInfo&> loadFailed;
  engine::StaticEvent<const std::string&, const AdInfo&> displayed;
  engine::StaticEvent<const std::string&, const ErrorInfo&, const AdInfo&> displayFailed;
  engine::StaticEvent<const std::string&, const AdInfo&> clicked;
  engine::StaticEvent<const std::string&, const AdInfo&> hidden;
  engine::StaticEvent<const std::string&, const AdInfo&> revenuePaid;
};

struct RewardedAdEvents : FullScreenAdEvents {
  engine::StaticEvent<const std::string&, const Reward&, const AdInfo&> rewardReceived;
};

// The events of banners and MRECs, which stay on screen among the game's own interface.
struct AdViewEvents {
  engine::StaticEvent<const std::string&, const AdInfo&> loaded;
  engine::StaticEvent<const std::string&, const ErrorInfo&> loadFailed;
  engine::StaticEvent<const std::string&, const AdInfo&> clicked;
  engine::StaticEvent<const std::string&, const AdInfo&> revenuePaid;
};

// The full-screen ad on screen, as the window draws it: the ad, a countdown to the reward and a
// close button (always there: the player may give up before the reward).
struct AdPanel {
  bool shown = false;
  AdFormat format = AdFormat::Rewarded;
  int countdown = 0;  // whole seconds until the reward; 0 once granted and for ads without one
  bool rewardGranted = false;
};

class MediationSdk : public engine::System {
 public:
  explicit MediationSdk(engine::Engine& engine);

  void Configure(MediationSettings settings) { settings_ = std::move(settings); }
  const MediationSettings& settings() const { return settings_; }

  void SetSdkKey(std::string key);
  bool hasSdkKey() const { return !sdkKey_.empty(); }
  bool HasSdkKey(std::string_view key) const { return sdkKey_ == key; }
  // Answers with the initialised event, later; a second call changes nothing.
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  engine::StaticEvent<const SdkConfiguration&> initializedEvent;

  FullScreenAdEvents interstitial;
  RewardedAdEvents rewarded;
  FullScreenAdEvents appOpen;
  AdViewEvents banner;
  AdViewEvents mrec;

  void LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(AdFormat::Interstitial, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId, std::string placement = {}) {
    Show(AdFormat::Interstitial, adUnitId, std::move(placement));
  }
  void LoadRewardedAd(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(AdFormat::Rewarded, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId, std::string placement = {}) {
    Show(AdFormat::Rewarded, adUnitId, std::move(placement));
  }
  void LoadAppOpenAd(const std::string& adUnitId) { Load(AdFormat::AppOpen, adUnitId); }
  bool IsAppOpenAdReady(const std::string& adUnitId) const { return IsReady(AdFormat::AppOpen, adUnitId); }
  void ShowAppOpenAd(const std::string& adUnitId, std::string placement = {}) {
    Show(AdFormat::AppOpen, adUnitId, std::move(placement));
  }

  // Banners and MRECs are created hidden and load at once.
  void CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    CreateView(AdFormat::Banner, adUnitId, position);
  }
  void ShowBanner(const std::string& adUnitId) { SetViewVisible(AdFormat::Banner, adUnitId, true); }
  void HideBanner(const std::string& adUnitId) { SetViewVisible(AdFormat::Banner, adUnitId, false); }
  void CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    CreateView(AdFormat::MRec, adUnitId, position);
  }
  void ShowMRec(const std::string& adUnitId) { SetViewVisible(AdFormat::MRec, adUnitId, true); }
  void HideMRec(const std::string& adUnitId) { SetViewVisible(AdFormat::MRec, adUnitId, false); }

  // What is on screen.
  bool IsViewCreated(const std::string& adUnitId) const;
  bool IsViewVisible(const std::string& adUnitId) const;
  std::optional<AdViewPosition> ViewPosition(const std::string& adUnitId) const;
  bool AnyViewVisible() const;
  const AdPanel& panel() const { return panel_; }

  // With a window the player closes full-screen ads with the panel's close button; without one
  // they close as the settings say.
  void SetInteractive(bool interactive) { interactive_ = interactive; }
  bool interactive() const { return interactive_; }
  void PressClose();
  void ClickAd();

  // The game's calls in order ("SetSdkKey", "LoadRewardedAd", "CreateBanner TopRight", ...),
  // for tests and tools. Keys and unit identifiers are settings and stay out of it.
  const std::vector<std::string>& calls() const { return calls_; }

  void OnUpdate() override;

 private:
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    bool loading = false;
    bool ready = false;
    bool created = false;  // banners and MRECs
    bool visible = false;
    AdViewPosition position = AdViewPosition::Centered;
  };
  struct Showing {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    AdInfo info;
    std::optional<double> rewardDue;
    std::optional<double> closeDue;
  };
  struct Pending {
    double due;
    std::uint64_t sequence;
    std::function<void()> deliver;
  };

  double Now() const;
  void Later(double delay, std::function<void()> deliver);
  AdInfo InfoFor(const std::string& adUnitId, AdFormat format, std::string placement = {}) const;
  FullScreenAdEvents* FullScreenEventsOf(AdFormat format);
  void Load(AdFormat format, const std::string& adUnitId);
  void AnswerLoad(AdFormat format, const std::string& adUnitId);
  bool IsReady(AdFormat format, const std::string& adUnitId) const;
  void Show(AdFormat format, const std::string& adUnitId, std::string placement);
  void FailDisplay(AdFormat format, const std::string& adUnitId, ErrorCode code, AdInfo info);
  void CreateView(AdFormat format, const std::string& adUnitId, AdViewPosition position);
  void SetViewVisible(AdFormat format, const std::string& adUnitId, bool visible);
  void PayView(const std::string& adUnitId, AdFormat format);
  void AdvanceShowing();
  void Close();
  void Record(std::string call) { calls_.push_back(std::move(call)); }

  engine::Engine& engine_;
  MediationSettings settings_;
  std::string sdkKey_;
  bool initializing_ = false;
  bool initialized_ = false;
  bool interactive_ = false;
  std::map<std::string, Unit, std::less<>> units_;
  std::optional<Showing> showing_;
  AdPanel panel_;
  double fillCredit_ = 0;
  std::size_t nextFailure_ = 0;
  std::vector<Pending> pending_;
  std::uint64_t nextSequence_ = 0;
  std::vector<std::string> calls_;
};

}  // namespace ads
