/*
 * Starts the analytics service in three steps: a dependency check, then switching collection on
 * and storing the default app, then a remote configuration fetch whose outcome is logged. The
 * first step finishes on a worker thread and the last on the main thread, so both handlers are
 * static and receive what they need as arguments. The app crosses between threads in a shared,
 * mutex-guarded state. Event logging and the on-screen log are separate paths that don't wait for
 * this start-up.
 */
#include "services/FirebaseInit.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

engine::Handle<FirebaseInit> FirebaseInit::Instance;

void FirebaseInit::Describe(engine::ClassBuilder<FirebaseInit>& c) {
  // LogEvent is overloaded, so the cast picks the version taking only a name.
  c.Method("LogEvent", static_cast<void (FirebaseInit::*)(const std::string&)>(&FirebaseInit::LogEvent));
  c.Method("DebugLog", &FirebaseInit::DebugLog);
}

void FirebaseInit::Awake() { Instance = this; }

void FirebaseInit::Start() {
  analytics::AnalyticsSdk& sdk = engine().Service<analytics::AnalyticsSdk>();
  // The continuation runs on the service's worker thread: it touches only the service and the
  // shared start-up state, never this component, which may be gone by then.
  sdk.CheckAndFixDependenciesAsync().ContinueWith(
      [&sdk, startUp = startUp_](analytics::Task<analytics::DependencyStatus> task) {
        OnDependencies(sdk, startUp, task);
      });
}

// Runs on the worker thread. Any status other than Available ends the start-up here: collection is
// not switched on by this code, app() stays empty and no fetch is made.
void FirebaseInit::OnDependencies(analytics::AnalyticsSdk& sdk, const std::shared_ptr<StartUp>& startUp,
                                  const analytics::Task<analytics::DependencyStatus>& task) {
  const analytics::DependencyStatus status = task.Result();
  if (status != analytics::DependencyStatus::Available) {
    engine::Log::Error("Could not resolve all analytics dependencies: " +
                       std::string(analytics::DependencyStatusName(status)));
    return;
  }
  sdk.SetAnalyticsCollectionEnabled(true);
  {
    // app() may read the optional from another thread meanwhile, so the write takes the same
    // mutex. The lock is released before the fetch begins.
    std::lock_guard lock(startUp->mutex);
    startUp->app = sdk.DefaultApp();
  }
  // A cache expiration of zero: always fetch.
  sdk.remoteConfig().FetchAsync(0).ContinueWithOnMainThread(
      [&sdk](analytics::Task<bool> fetched) { OnFetched(sdk, fetched); });
}

// The task's outcome only chooses a log line; what happens next is decided by the fetch status
// read from the service.
void FirebaseInit::OnFetched(analytics::AnalyticsSdk& sdk, const analytics::Task<bool>& task) {
  if (task.IsCanceled()) {
    engine::Log::Error("Fetch canceled.");
  } else if (task.IsFaulted()) {
    engine::Log::Error("Fetch encountered an error.");
  } else {
    engine::Log::Error("Fetch completed successfully!");
  }
  const analytics::ConfigInfo info = sdk.remoteConfig().Info();
  switch (info.lastFetchStatus) {
    case analytics::LastFetchStatus::Success:
      sdk.remoteConfig().FetchAndActivateAsync();
      break;
    case analytics::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == analytics::FetchFailureReason::Throttled) {
        engine::Log::Error("Fetch throttled until " + std::to_string(info.throttledEndTime));
      } else if (info.lastFetchFailureReason == analytics::FetchFailureReason::Error) {
        engine::Log::Error("Fetch failed for unknown reason");
      }
      break;
    case analytics::LastFetchStatus::Pending:
      engine::Log::Error("Latest Fetch call still pending.");
      break;
  }
}

// Returns a copy made under the lock, so the caller can keep it without holding the mutex.
std::optional<analytics::App> FirebaseInit::app() const {
  std::lock_guard lock(startUp_->mutex);
  return startUp_->app;
}

void FirebaseInit::LogEvent(const std::string& name) {
  loggedEvents_.push_back(name);
  engine().Service<analytics::AnalyticsSdk>().LogEvent(name);
}

void FirebaseInit::LogEvent(const std::string& name, const std::string& parameter, int value) {
  loggedEvents_.push_back(name);
  engine().Service<analytics::AnalyticsSdk>().LogEvent(name, parameter, static_cast<std::int64_t>(value));
}

void FirebaseInit::DebugLog(const std::string& line) {
  engine::Log::Info(line);
  logText += line;
  logText += '\n';
  // Drops whole lines from the front until the text fits. With 16390 characters and a first line
  // of 9 plus its newline, one pass erases 10 and leaves 16380, under the limit of 16382.
  while (logText.size() > kMaxLogSize) {
    const std::size_t end = logText.find('\n');
    if (end == std::string::npos) break;
    logText.erase(0, end + 1);
  }
  scrollViewVector.y = 2147483648.f;  // past the end: the view scrolls to the newest line
}
