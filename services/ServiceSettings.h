#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

// The game's settings for its outside services: the mediation SDK key, the ad unit identifiers,
// the attribution app key, the two texts that name the mediation service and its maker in the
// revenue reports, the app's store identifier, the feedback mail's server and account, and the
// addresses of the two cross-promotion descriptors. Read once per run from "services.json" in the data folder, a JSON object
// with these member names. Entries that are missing, of the wrong type or of the wrong form keep
// their defaults; a missing or unreadable file gives all the defaults. Either way one log line
// says so, naming entries but never their values: keys stay out of the log.
class ServiceSettings {
 public:
  static constexpr const char* kFileName = "services.json";
  // A larger file is no settings file and is not read.
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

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
  std::string AppIdentifier;      // the store's package name of this game

  // The feedback mail. Empty host or addresses: no mail is sent. The password is only ever
  // handed to the mail client: never logged, and no default is built in.
  std::string MailHost;          // a host name or address
  int MailPort = 587;            // 1 to 65535
  bool MailTls = true;           // STARTTLS (TLS from the start on port 465), certificates checked
  std::string mailFrom;          // the sender's address, also the account's user name
  std::string mailFromPassword;  // any text
  std::string mailTo;            // the address that receives the feedback

  // The cross-promotion descriptors: empty (nothing is downloaded) or an http or https address.
  std::string cpNativeLink;
  std::string cpLandScapeLink;

 private:
  void Load(const std::filesystem::path& file);
};

// Whether a text is a store package name: dot-separated parts, each a letter followed by letters,
// digits or underscores. Such a name is safe in a store link and in a file name.
bool IsPackageName(std::string_view name);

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
