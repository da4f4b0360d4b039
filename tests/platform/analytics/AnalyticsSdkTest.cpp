/*
 * Checks the analytics service as a running engine drives it: what reaches the event file, when
 * checks and fetches end, and on which thread their continuations run. A test takes the service
 * from the fixture's engine, sets a Behaviour where the outcome matters, starts tasks and then
 * runs frames to let them end. ContinueWith leads to the worker and ContinueWithOnMainThread back
 * to the main thread, so what the worker writes needs a lock or an atomic.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace analytics {
namespace {

using nlohmann::ordered_json;

// Parsing with exceptions off turns a broken line into a discarded value, so it still counts
// towards the size. ordered_json keeps the keys as written, which lets the tests compare their
// order through dump().
std::vector<ordered_json> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<ordered_json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(ordered_json::parse(line, nullptr, false));
  return lines;
}

class AnalyticsSdkTest : public testsupport::EngineFixture {
 protected:
  // Looked up on each call, because one test replaces the engine and a reference kept from the old
  // one would dangle.
  AnalyticsSdk& Sdk() { return engine->Service<AnalyticsSdk>(); }
  engine::ScopedLogEnabled logOn{true};
};

TEST_F(AnalyticsSdkTest, EventsAreJsonLinesWithTheirParametersInOrder) {
  AnalyticsSdk& sdk = Sdk();
  sdk.LogEvent("GameplayStart");
  sdk.LogEvent("level", "number", std::int64_t{3});
  // The names run against the alphabet, so a writer that sorted its keys would put "a" first and
  // fail the check on the third line.
  sdk.LogEvent("ad_impression", std::vector<Parameter>{{"z_last_name_first", std::string("USD")},
                                                       {"value", 0.0125},
                                                       {"a", std::int64_t{1}}});
  sdk.CustomEvent("rate_app", {{"rate_app", std::int64_t{5}}});
  sdk.SetAnalyticsCollectionEnabled(false);
  sdk.LogEvent("dropped");
  sdk.CustomEvent("rate_type", {{"rate_type", std::string("Rate later")}});  // the engine's own: not switched

  const auto lines = ReadLines(sdk.eventFilePath());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].dump(), R"({"service":"analytics","event":"GameplayStart","parameters":{}})");
  EXPECT_EQ(lines[1].dump(), R"({"service":"analytics","event":"level","parameters":{"number":3}})");
  EXPECT_EQ(lines[2]["parameters"].dump(), R"({"z_last_name_first":"USD","value":0.0125,"a":1})");
  EXPECT_EQ(lines[3].dump(), R"({"service":"engine","event":"rate_app","parameters":{"rate_app":5}})");
  EXPECT_EQ(lines[4]["event"], "rate_type");
  EXPECT_EQ(sdk.events().size(), 5u);
  EXPECT_EQ(sdk.events()[1], (LoggedEvent{"analytics", "level", {{"number", std::int64_t{3}}}}));
}

TEST_F(AnalyticsSdkTest, TheDependencyCheckContinuesOnTheWorkerAndTheFetchBackOnTheMainThread) {
  AnalyticsSdk& sdk = Sdk();
  Behaviour behaviour;
  behaviour.fetchSeconds = 0.5;
  sdk.Configure(behaviour);
  // Switched off first, so that finding it on again later proves that the worker's continuation
  // ran.
  sdk.SetAnalyticsCollectionEnabled(false);
  const std::thread::id mainThread = std::this_thread::get_id();

  std::mutex mutex;
  std::thread::id checkThread;
  DependencyStatus seen = DependencyStatus::Other;
  std::atomic<std::uint64_t> fetchedFrame{0};
  std::thread::id fetchThread;
  sdk.CheckAndFixDependenciesAsync().ContinueWith([&](Task<DependencyStatus> task) {
    {
      std::lock_guard lock(mutex);
      checkThread = std::this_thread::get_id();
      seen = task.Result();
    }
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.remoteConfig().FetchAsync(0).ContinueWithOnMainThread([&](Task<bool> fetched) {
      fetchThread = std::this_thread::get_id();
      fetchedFrame = engine::Engine::current().time().frameCount;
      EXPECT_TRUE(fetched.Result());
    });
  });
  engine->RunFrame();  // the check ends here; its continuation runs beside the rest of the frame
  engine->RunFrame();  // the fetch it started is stamped here
  {
    std::lock_guard lock(mutex);
    EXPECT_NE(checkThread, mainThread);
    // A default id means no thread. Without this check, a continuation that never ran would pass
    // the one above.
    EXPECT_NE(checkThread, std::thread::id());
    EXPECT_EQ(seen, DependencyStatus::Available);
  }
  EXPECT_TRUE(sdk.analyticsCollectionEnabled());
  EXPECT_EQ(fetchedFrame.load(), 0u);
  // Half a second takes 15 frames of 1/30 s, and 2 + 15 gives the 17 expected below.
  engine->RunFor(0.5);
  EXPECT_EQ(fetchedFrame.load(), 17u);  // stamped at frame 2, due 0.5 s later
  EXPECT_EQ(fetchThread, mainThread);
  EXPECT_EQ(sdk.remoteConfig().Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(sdk.remoteConfig().fetchCount(), 1);
}

TEST_F(AnalyticsSdkTest, FetchesEndAsTheBehaviourSays) {
  struct Case {
    TaskStatus outcome;
    LastFetchStatus status;
    FetchFailureReason reason;
    // What Info() reports. It matches the configured reason only when the status is Failure: the
    // first row sets Throttled and still reads back None.
    FetchFailureReason infoReason;
    std::uint64_t throttledEnd;
  };
  // Task outcome and fetch status are set apart: the last row ends its task as Completed while the
  // status stays Pending. Only the throttled failure has an end time, 3600000 past the 33 ms of
  // the first frame.
  const Case cases[] = {
      {TaskStatus::Completed, LastFetchStatus::Success, FetchFailureReason::Throttled, FetchFailureReason::None, 0},
      {TaskStatus::Canceled, LastFetchStatus::Failure, FetchFailureReason::Throttled, FetchFailureReason::Throttled,
       3600000 + 33},
      {TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error, FetchFailureReason::Error, 0},
      {TaskStatus::Completed, LastFetchStatus::Pending, FetchFailureReason::Error, FetchFailureReason::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    // The old engine must go first, as a plain assignment would build the new one while the old
    // still lives. The new engine also starts its clock again, which the expected 33 depends on.
    engine.reset();
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
    AnalyticsSdk& sdk = Sdk();
    Behaviour behaviour;
    behaviour.fetchSeconds = 0;
    behaviour.fetchOutcome = c.outcome;
    behaviour.lastFetchStatus = c.status;
    behaviour.failureReason = c.reason;
    sdk.Configure(behaviour);
    Task<bool> task = sdk.remoteConfig().FetchAsync(0);
    EXPECT_FALSE(task.IsCompleted());
    engine->RunFrame();
    EXPECT_EQ(task.status(), c.outcome);
    const ConfigInfo info = sdk.remoteConfig().Info();
    EXPECT_EQ(info.lastFetchStatus, c.status);
    EXPECT_EQ(info.lastFetchFailureReason, c.infoReason);
    EXPECT_NEAR(static_cast<double>(info.throttledEndTime), static_cast<double>(c.throttledEnd), 1);
  }
}

TEST_F(AnalyticsSdkTest, AYoungFetchIsNotRepeatedWithinItsCacheExpiration) {
  AnalyticsSdk& sdk = Sdk();
  Behaviour behaviour;
  behaviour.fetchSeconds = 0;
  sdk.Configure(behaviour);
  sdk.remoteConfig().FetchAsync(0);
  engine->RunFrame();
  Task<bool> cached = sdk.remoteConfig().FetchAsync(60);
  Task<bool> forced = sdk.remoteConfig().FetchAsync(0);
  Task<bool> activated = sdk.remoteConfig().FetchAndActivateAsync();
  engine->RunFrame();
  EXPECT_TRUE(cached.Result());
  EXPECT_TRUE(forced.Result());
  EXPECT_TRUE(activated.Result());
  // Four requests make two fetches: the first one and the forced one. The cached and the
  // activating request succeed without adding to the count.
  EXPECT_EQ(sdk.remoteConfig().fetchCount(), 2);
  EXPECT_EQ(sdk.remoteConfig().activationCount(), 1);
}

// Work on the worker and events from the main thread at the same time; the thread sanitizer
// build runs this too.
TEST_F(AnalyticsSdkTest, WorkerAndMainThreadShareTheServiceSafely) {
  AnalyticsSdk& sdk = Sdk();
  Behaviour behaviour;
  behaviour.fetchSeconds = 0;
  sdk.Configure(behaviour);
  std::atomic<int> backOnMain{0};
  for (int i = 0; i < 20; ++i) {
    sdk.CheckAndFixDependenciesAsync().ContinueWith([&sdk, &backOnMain](Task<DependencyStatus>) {
      sdk.SetAnalyticsCollectionEnabled(true);
      sdk.LogEvent("from_worker");
      sdk.remoteConfig().FetchAsync(0).ContinueWithOnMainThread([&backOnMain](Task<bool>) { ++backOnMain; });
      (void)sdk.remoteConfig().Info();
    });
  }
  // The first frame ends the checks, and the fetches started from them end in the frames after it,
  // so all 20 callbacks must be back by the third.
  for (int frame = 0; frame < 3; ++frame) {
    engine->RunFrame();
    for (int i = 0; i < 10; ++i) sdk.LogEvent("from_main");
  }
  EXPECT_EQ(backOnMain.load(), 20);
  // 20 lines from the worker and 3 * 10 from the main thread. Two writes run together on one line
  // would lower the count.
  EXPECT_EQ(ReadLines(sdk.eventFilePath()).size(), 50u);
}

TEST_F(AnalyticsSdkTest, AContinuationAddedAfterTheEndStillRunsWhereItAsks) {
  AnalyticsSdk& sdk = Sdk();
  Task<DependencyStatus> task = sdk.CheckAndFixDependenciesAsync();
  engine->RunFrame();
  ASSERT_TRUE(task.IsCompleted());
  // Atomic because the worker writes it. onMain can be a plain bool, being written and read on the
  // main thread alone.
  std::atomic<bool> onWorker{false};
  bool onMain = false;
  const std::thread::id mainThread = std::this_thread::get_id();
  task.ContinueWith([&](Task<DependencyStatus>) { onWorker = std::this_thread::get_id() != mainThread; });
  task.ContinueWithOnMainThread([&](Task<DependencyStatus>) { onMain = std::this_thread::get_id() == mainThread; });
  EXPECT_FALSE(onMain);  // never inside the call
  engine->RunFrame();
  EXPECT_TRUE(onWorker.load());
  EXPECT_TRUE(onMain);
}

}  // namespace
}  // namespace analytics
