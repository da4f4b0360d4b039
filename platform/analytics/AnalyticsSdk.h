#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/analytics/Task.h"
#include "platform/engine/Engine.h"

// The app analytics service with its remote configuration, and the engine's own custom
// analytics events. This stand-in appends every collected event as one JSON line to
// "analytics.jsonl" in the data folder:
//   {"service": "analytics" or "engine", "event": name, "parameters": {name: value, ...}}
// with the parameters in the order they were given.
//
// Background work runs on one worker thread. Its results meet the frame at one fixed point,
// right after the components' updates: there the service waits for the worker, ends the tasks
// that are due and runs the continuations handed back to the main thread. Runs therefore
// repeat exactly, whatever the threads' timing.
namespace analytics {

enum class DependencyStatus { Available, Missing, Disabled, UpdateRequired, Other };
std::string_view DependencyStatusName(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Invalid, Throttled, Error };

// What the remote configuration knows about its latest fetch.
struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
  std::uint64_t throttledEndTime = 0;  // milliseconds of real time since the app started
  std::uint64_t fetchTime = 0;         // the same clock
};

using ParameterValue = std::variant<std::int64_t, double, std::string>;
struct Parameter {
  std::string name;
  ParameterValue value;
  bool operator==(const Parameter&) const = default;
};

struct LoggedEvent {
  std::string service;  // "analytics" or "engine"
  std::string name;
  std::vector<Parameter> parameters;
  bool operator==(const LoggedEvent&) const = default;
};

// The service's default app, kept by the game once the dependencies are there.
struct App {
  std::string name = "default";
  bool operator==(const App&) const = default;
};

// How the stand-in answers. Times are real seconds.
struct Behaviour {
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  double dependencyCheckSeconds = 0;
  double fetchSeconds = 0.5;
  TaskStatus fetchOutcome = TaskStatus::Completed;  // how a fetch task ends: completed, canceled or faulted
  LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
  FetchFailureReason failureReason = FetchFailureReason::None;
  double throttleSeconds = 3600;
};

class AnalyticsSdk;

// The remote configuration. Its calls are safe from any thread.
class RemoteConfig {
 public:
  // Fetches unless a successful fetch is younger than the cache expiration.
  Task<bool> FetchAsync(double cacheExpirationSeconds);
  Task<bool> FetchAndActivateAsync();
  ConfigInfo Info() const;
  int activationCount() const;
  int fetchCount() const;

 private:
  friend class AnalyticsSdk;
  explicit RemoteConfig(AnalyticsSdk& sdk) : sdk_(sdk) {}
  AnalyticsSdk& sdk_;
};

class AnalyticsSdk : public engine::System {
 public:
  static constexpr const char* kEventFileName = "analytics.jsonl";

  explicit AnalyticsSdk(engine::Engine& engine);
  ~AnalyticsSdk() override;
  AnalyticsSdk(const AnalyticsSdk&) = delete;
  AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

  // Main thread, before the start-up asks anything.
  void Configure(const Behaviour& behaviour);

  // Main thread. Ends at the fixed point once the check time has passed; continuations added
  // with ContinueWith then run on the worker thread.
  Task<DependencyStatus> CheckAndFixDependenciesAsync();

  // From here on, safe from any thread.
  void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled_.store(enabled); }
  bool analyticsCollectionEnabled() const { return collectionEnabled_.load(); }
  App DefaultApp() const { return App{}; }
  RemoteConfig& remoteConfig() { return remoteConfig_; }

  // Events are dropped while collection is switched off.
  void LogEvent(std::string name);
  void LogEvent(std::string name, std::string parameter, std::int64_t value);
  void LogEvent(std::string name, std::string parameter, double value);
  void LogEvent(std::string name, std::string parameter, std::string value);
  void LogEvent(std::string name, std::vector<Parameter> parameters);
  // The engine's own analytics: a named event with a list of values; not subject to the switch.
  void CustomEvent(std::string name, std::vector<Parameter> values);

  std::vector<LoggedEvent> events() const;
  std::filesystem::path eventFilePath() const { return dataFolder_ / kEventFileName; }

  void OnUpdate() override;

 private:
  friend class RemoteConfig;
  enum class JobKind { Check, Fetch, Activate };
  struct Job {
    JobKind kind;
    std::optional<double> due;  // stamped on the main thread
    double cacheExpiration = 0;
    Task<DependencyStatus> check;
    Task<bool> done;
  };

  void Record(LoggedEvent event);
  void Queue(Job job);
  void Complete(Job& job, double now);

  engine::Engine& engine_;
  std::filesystem::path dataFolder_;
  std::shared_ptr<Dispatcher> dispatcher_ = std::make_shared<Dispatcher>();
  RemoteConfig remoteConfig_{*this};
  Behaviour behaviour_;  // main thread only
  std::atomic<bool> collectionEnabled_{true};

  mutable std::mutex mutex_;  // guards what follows
  std::vector<Job> jobs_;
  ConfigInfo info_;
  std::optional<double> lastSuccessfulFetch_;
  int activations_ = 0;
  int fetches_ = 0;
  std::vector<LoggedEvent> events_;
};

}  // namespace analytics
