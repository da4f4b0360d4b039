#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// The analytics start-up object. It registers itself while it exists, and when it starts has
// the analytics service check its dependencies; once they are there it switches collection on,
// keeps the default app and fetches the remote configuration, logging how that went. The game's
// event names reach it through MGameManager::LogEvent.
class FirebaseInit : public engine::Component {
  KORVIN_COMPONENT(FirebaseInit, engine::Component)
  static void Describe(engine::ClassBuilder<FirebaseInit>& c);

  static constexpr std::size_t kMaxLogSize = 16382;

  static engine::Handle<FirebaseInit> Instance;

  std::string logText;
  engine::Vector2 scrollViewVector = engine::Vector2::zero();

  void Awake() override;
  void Start() override;

  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& parameter, int value);
  // The on-screen log: to the engine's log and to logText, which keeps its newest lines.
  void DebugLog(const std::string& line);

  // The service's default app, once the dependencies were found.
  std::optional<analytics::App> app() const;
  // The names logged in this run, oldest first.
  const std::vector<std::string>& loggedEvents() const { return loggedEvents_; }

 private:
  // Written by the dependency check's continuation on the worker thread.
  struct StartUp {
    mutable std::mutex mutex;
    std::optional<analytics::App> app;
  };

  static void OnDependencies(analytics::AnalyticsSdk& sdk, const std::shared_ptr<StartUp>& startUp,
                             const analytics::Task<analytics::DependencyStatus>& task);
  static void OnFetched(analytics::AnalyticsSdk& sdk, const analytics::Task<bool>& task);

  std::shared_ptr<StartUp> startUp_ = std::make_shared<StartUp>();
  std::vector<std::string> loggedEvents_;
};
