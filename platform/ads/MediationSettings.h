#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ads {

// Why an ad did not load or show.
enum class ErrorCode {
  NoFill,
  NetworkError,
  NetworkTimeout,
  NoNetwork,
  NotInitialized,
  NotReady,
  AlreadyShowing,
  DisplayFailed,
  InternalError,
};

// The code's name as logs and settings spell it ("NoFill", ...).
std::string_view ErrorCodeName(ErrorCode code);
// False when the text names no code.
bool ParseErrorCode(std::string_view text, ErrorCode& code);

// What a rewarded ad does once it is on screen.
enum class RewardedShow {
  Grant,          // rewards after rewardSeconds, then closes
  CloseEarly,     // the player closes it after closeEarlySeconds, without a reward
  FailToDisplay,  // it never appears; the display-failed event reports displayFailureCode
};

// How the stand-in mediation service behaves. Times are in real seconds: ads do not pause with
// the game.
struct MediationSettings {
  static constexpr const char* kFileName = "ads-sdk.json";
  // A larger file is no settings file and is not read.
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

  double initSeconds = 0;   // from initialisation to the initialised event
  double loadSeconds = 1;   // from a load request to its answer
  double fillRate = 1;      // share of loads that fill, spread evenly over the loads (0 to 1)
  std::vector<ErrorCode> failureCodes{ErrorCode::NoFill};  // failed loads report these in turn
  RewardedShow rewardedShow = RewardedShow::Grant;
  double rewardSeconds = 5;
  double closeEarlySeconds = 2;
  double closeAfterRewardSeconds = 0;  // without a window the ad closes itself this long after the reward
  double fullScreenSeconds = 3;        // interstitial and app-open ads close after this
  ErrorCode displayFailureCode = ErrorCode::DisplayFailed;
  std::string networkName = "StandInNetwork";
  std::string networkPlacement = "stand-in-placement";
  double revenue = 0.0125;  // dollars per impression
  std::string rewardLabel = "coins";
  int rewardAmount = 1;
};

// Reads the settings from a JSON object file. A missing or malformed file gives the defaults;
// entries of the wrong type or out of range keep their default. Any of these is told in one
// log line that names the file and the entries, never their values.
MediationSettings LoadMediationSettings(const std::filesystem::path& file);

}  // namespace ads
