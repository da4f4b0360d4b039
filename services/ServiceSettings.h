#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

// The game's settings for its outside services: the mediation SDK key, the ad unit identifiers,
// the attribution app key, and the two texts that name the mediation service and its maker in
// the revenue reports. Read once per run from "services.json" in the data folder, a JSON object
// with these member names. Entries that are missing, of the wrong type or of the wrong form keep
// their defaults; a missing or unreadable file gives all the defaults. Either way one log line
// says so, naming entries but never their values: keys stay out of the log.
class ServiceSettings {
 public:
  static constexpr const char* kFileName = "services.json";

  // The running game's settings (Engine::Service).
  explicit ServiceSettings(engine::Engine& engine);
  explicit ServiceSettings(const std::filesystem::path& file);
  // Every entry at its default.
  ServiceSettings();

  std::string MaxSdkKey;             // 86 letters, digits or underscores
  std::string InterstitialAdUnitId;  // 16 hexadecimal digits, as every unit identifier
  std::string RewardedAdUnitId;
  std::string BannerAdUnitId;
  std::string MRecAdUnitId;
  std::string AppOpenUnitId;
  std::string iosAppIdentifier;   // empty on this platform
  std::string AttributionAppKey;  // 16 lowercase hexadecimal digits
  std::string MediationPlatform;  // names the mediation service in attribution reports
  std::string MediationMaker;     // names its maker in analytics reports

 private:
  void Load(const std::filesystem::path& file);
};

// The SDK key and ad unit identifiers the ad manager uses, from the running game's settings.
struct AdsIDS {
  static const std::string& MaxSdkKey();
  static const std::string& InterstitialAdUnitId();
  static const std::string& RewardedAdUnitId();
  static const std::string& BannerAdUnitId();
  static const std::string& MRecAdUnitId();
  static const std::string& AppOpenUnitId();
  static const std::string& iosAppIdentifier();
};
