#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Values for AppServices::SetSleepTimeout besides a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

enum class OpenUrlOutcome {
  Refused,       // scheme not allowed (or not a url); nothing launched
  RecordedOnly,  // allowed, but launching is switched off
  Launched,      // handed to the launcher program
  LaunchFailed,  // allowed, but the launcher could not be started
};

// What the game asks of the host: frame rate, screen sleep, opening links, quitting and where
// to keep its files.
class AppServices {
 public:
  static constexpr int kPlatformDefaultFrameRate = -1;

  AppServices();
  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

  int sleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

  // Every call is recorded. Only http, https and market links are allowed; they are launched
  // only when launching is switched on, via the launcher program started directly (no shell).
  OpenUrlOutcome OpenUrl(std::string url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  // Off by default so tests and tools never start a browser.
  void SetLaunchesUrls(bool launches) { launchesUrls_ = launches; }
  bool launchesUrls() const { return launchesUrls_; }
  // The program looked up on PATH and given the url as its only argument; "xdg-open" by default.
  void SetUrlLauncher(std::string program) { urlLauncher_ = std::move(program); }
  const std::string& urlLauncher() const { return urlLauncher_; }

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  const std::filesystem::path& persistentDataPath() const { return persistentDataPath_; }
  void SetPersistentDataPath(std::filesystem::path path) { persistentDataPath_ = std::move(path); }

  // $XDG_DATA_HOME/korvin-city, else $HOME/.local/share/korvin-city, else ./korvin-data.
  static std::filesystem::path DefaultDataFolder();

  // Whether the url's scheme is one the game may open.
  static bool IsAllowedUrl(std::string_view url);

 private:
  // Collects launchers that have finished, without waiting for running ones.
  void ReapFinishedLaunchers();

  int targetFrameRate_ = kPlatformDefaultFrameRate;
  int sleepTimeout_ = SleepTimeout::SystemSetting;
  bool launchesUrls_ = false;
  bool quitRequested_ = false;
  std::string urlLauncher_ = "xdg-open";
  std::vector<std::string> openedUrls_;
  std::vector<int> runningLauncherIds_;  // process ids
  std::filesystem::path persistentDataPath_;
};

}  // namespace engine
