#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Engine.h"

namespace attribution {

using Attribute = std::variant<int, double, bool, std::string>;
using AttributeList = std::vector<std::pair<std::string, Attribute>>;

struct AttributionEvent {
  std::string name;
  AttributeList attributes;
};

// One paid ad impression, as the ad manager reports it.
struct AdImpression {
  std::string adPlatform;         // the ad network
  std::string mediationPlatform;  // the mediation service that served it
  std::optional<std::string> adAppId;
  std::string adId;  // the network's placement
  int adType = 0;    // the game's code of the ad format
  double adEcpm = 0;
  std::string currencyType;
  bool isRendered = false;
};

// The start-up options. Callbacks come later, on the main thread at the service's fixed point
// of the frame, never inside a call.
struct AttributionConfig {
  bool logEnabled = false;
  bool debugMode = false;
  bool privacyRestricted = false;
  bool deferredDeepLinks = false;
  bool extraIdentifiers = false;
  std::function<void(int code, const std::string& attribution)> onAttribution;
  std::function<void(int code)> onInitCompleted;
};

struct RemoteConfigOptions {
  bool enabled = false;
};

// How the stand-in answers its start-up.
struct AttributionBehaviour {
  int initResultCode = 0;
  int attributionErrorCode = 0;
  std::string attributionData = R"({"channel":"organic","campaign":""})";
  std::string distinctId = "stand-in-device-0001";
};

// Stand-in for the marketing attribution service: events go to "attribution.jsonl" in the data
// folder, one JSON object per line: {"event": name, "attributes": {...}} for custom events and
// {"impression": {...}} for ad impressions. A failed write is logged and the game carries on;
// what was sent is still kept in memory.
class AttributionSdk : public engine::System {
 public:
  static constexpr const char* kEventFileName = "attribution.jsonl";

  explicit AttributionSdk(std::filesystem::path dataFolder);
  // The running game's instance (Engine::Service) writes to its persistent data folder.
  explicit AttributionSdk(engine::Engine& engine);

  void Configure(AttributionBehaviour behaviour) { behaviour_ = std::move(behaviour); }

  void PreInitialize(std::string appKey);
  void Initialize(std::string appKey, AttributionConfig config, RemoteConfigOptions remoteConfig);
  bool preInitialized() const { return preInitialized_; }
  bool initialized() const { return initialized_; }
  bool HasAppKey(std::string_view key) const { return appKey_ == key; }
  const AttributionConfig& config() const { return config_; }
  const RemoteConfigOptions& remoteConfig() const { return remoteConfig_; }
  std::string DistinctId() const { return behaviour_.distinctId; }

  void CustomEvent(std::string name, const AttributeList& attributes);
  void ReportAdImpression(const AdImpression& impression);

  // Everything sent by this instance, in order.
  const std::vector<AttributionEvent>& events() const { return events_; }
  const std::vector<AdImpression>& impressions() const { return impressions_; }
  std::filesystem::path eventFilePath() const { return dataFolder_ / kEventFileName; }

  // Delivers the start-up callbacks that are waiting.
  void OnUpdate() override;

 private:
  void Append(const std::string& line);

  std::filesystem::path dataFolder_;
  AttributionBehaviour behaviour_;
  std::string appKey_;
  bool preInitialized_ = false;
  bool initialized_ = false;
  bool callbacksDue_ = false;
  AttributionConfig config_;
  RemoteConfigOptions remoteConfig_;
  std::vector<AttributionEvent> events_;
  std::vector<AdImpression> impressions_;
};

}  // namespace attribution
