/*
 * Checks the logger through its observable results: lines land in the innermost live LogCapture,
 * or go to stderr with a level tag when no capture exists. The enabled flag and the current
 * capture are shared across the process, so each test relies on scopes to put both back before the
 * next one runs.
 */
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(LogTest, CaptureCollectsLevelAndTextInOrder) {
  LogCapture capture;
  Log::Info("siren on");
  Log::Warning("fuel low");
  Log::Error("engine fire");

  std::vector<LogLine> expected{{LogLevel::Info, "siren on"},
                                {LogLevel::Warning, "fuel low"},
                                {LogLevel::Error, "engine fire"}};
  EXPECT_EQ(capture.lines(), expected);
  EXPECT_TRUE(capture.Contains("fuel"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "fire"));
  // The only line containing "fire" was logged as Error, so a level filter that was ignored would
  // match here.
  EXPECT_FALSE(capture.Contains(LogLevel::Info, "fire"));
  EXPECT_FALSE(capture.Contains("parking"));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

TEST(LogTest, DisabledLogCapturesNothingAndScopeRestoresFlag) {
  ASSERT_TRUE(Log::IsEnabled());
  LogCapture capture;
  {
    ScopedLogEnabled off(false);
    EXPECT_FALSE(Log::IsEnabled());
    Log::Info("hidden");
    Log::Warning("hidden");
    Log::Error("hidden");
  }
  EXPECT_TRUE(Log::IsEnabled());
  EXPECT_TRUE(capture.lines().empty());
  Log::Info("visible");
  // Exactly one line shows that the three hidden messages were dropped, not held back until
  // logging resumed.
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(LogTest, InnermostCaptureReceivesLines) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Info("to inner");
    EXPECT_TRUE(inner.Contains("to inner"));
  }
  Log::Info("to outer");
  // A count of one also proves that the inner capture did not pass its line outward.
  ASSERT_EQ(outer.lines().size(), 1u);
  EXPECT_EQ(outer.lines()[0].text, "to outer");
}

TEST(LogTest, CaptureEndingOutOfOrderLeavesNewerOneReceiving) {
  // Locals are destroyed in reverse order, so std::optional is what lets the older capture end
  // first.
  std::optional<LogCapture> older(std::in_place);
  LogCapture newer;
  older.reset();
  Log::Info("still captured");
  EXPECT_TRUE(newer.Contains("still captured"));
}

TEST(LogTest, WithoutCaptureWritesOneTaggedLineToStderr) {
  testing::internal::CaptureStderr();
  Log::Warning("tyre flat");
  Log::Error("radio down");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] tyre flat\n[error] radio down\n");
}

TEST(LogTest, LinesFromWorkerThreadsAreAllKept) {
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 200;
  LogCapture capture;
  std::vector<std::thread> workers;
  for (int worker = 0; worker < kThreads; ++worker) {
    // The lambda needs no capture list because kLinesEach is a constexpr integer that is only read
    // by value.
    workers.emplace_back([] {
      for (int line = 0; line < kLinesEach; ++line) {
        Log::Info("worker line");
      }
    });
  }
  // Join before counting: all 4 * 200 = 800 lines must be in, and destroying a joinable
  // std::thread terminates the program.
  for (auto& worker : workers) {
    worker.join();
  }
  EXPECT_EQ(capture.Count(LogLevel::Info), static_cast<std::size_t>(kThreads * kLinesEach));
}

}  // namespace
}  // namespace engine
