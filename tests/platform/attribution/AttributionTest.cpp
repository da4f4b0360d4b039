/*
 * Checks the attribution SDK through the file it writes, the lists it keeps in memory and the
 * callbacks it makes. Each test gets a folder path of its own that does not exist yet, so the SDK
 * or the test has to create it. Events and ad impressions share one attribution.jsonl, one JSON
 * object per line. Start-up callbacks take another path: they wait for the first OnUpdate after
 * Initialize.
 */
#include "platform/attribution/Attribution.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace attribution {
namespace {

namespace fs = std::filesystem;

// A line that does not parse becomes a discarded value instead of an exception, so it still counts
// towards the size. This json type compares objects without regard to key order.
std::vector<nlohmann::json> ReadJsonLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<nlohmann::json> lines;
  std::string line;
  while (std::getline(in, line)) {
    lines.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return lines;
}

class AttributionTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test and process id keep tests running side by side out of each other's folders. The
    // removal below clears what an earlier run with the same id may have left.
    folder_ = fs::temp_directory_path() / (std::string("korvin_") + test->test_suite_name() + "_" +
                                           test->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(AttributionTest, EachEventIsOneJsonLineWithTypedAttributes) {
  const fs::path dataFolder = folder_ / "nested" / "data";
  AttributionSdk sdk(dataFolder);
  sdk.CustomEvent("level_complete", {{"level", 3}, {"time", 81.5}, {"perfect", true},
                                     {"district", "Harbour \"Old\" — 港"}});
  sdk.CustomEvent("app_open", {});

  const auto lines = ReadJsonLines(dataFolder / "attribution.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event": "level_complete", "attributes":
      {"level": 3, "time": 81.5, "perfect": true, "district": "Harbour \"Old\" — 港"}})"));
  // Equality between JSON numbers ignores their kind, 3 being equal to 3.0, so the kinds are
  // checked by themselves.
  EXPECT_TRUE(lines[0]["attributes"]["level"].is_number_integer());
  EXPECT_TRUE(lines[0]["attributes"]["time"].is_number_float());
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"event": "app_open", "attributes": {}})"));

  ASSERT_EQ(sdk.events().size(), 2u);
  EXPECT_EQ(sdk.events()[0].name, "level_complete");
  // A string literal must stay a string, not turn into a bool.
  EXPECT_EQ(std::get<std::string>(sdk.events()[0].attributes[3].second), "Harbour \"Old\" — 港");
}

TEST_F(AttributionTest, LaterRunsAppendToTheSameFile) {
  // The temporary is gone at the end of this statement, so the second object meets a file left by
  // a run that has ended.
  AttributionSdk(folder_).CustomEvent("first", {{"n", 1}});
  AttributionSdk second(folder_);
  // The line break has to be escaped in the file. Written raw, it would split this event and make
  // three lines out of two.
  second.CustomEvent("second", {{"text", "line\nbreak"}});

  const auto lines = ReadJsonLines(folder_ / "attribution.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "first");
  EXPECT_EQ(lines[1]["attributes"]["text"], "line\nbreak");
  EXPECT_EQ(second.events().size(), 1u);
}

TEST_F(AttributionTest, WriteFailureIsLoggedAndEventStillKept) {
  fs::create_directories(folder_);
  // A plain file where the folder should be makes the write fail. The unnamed stream closes at the
  // semicolon, so the file is complete before the SDK is created.
  std::ofstream(folder_ / "not-a-folder") << "file";
  AttributionSdk sdk(folder_ / "not-a-folder");
  engine::LogCapture capture;
  sdk.CustomEvent("purchase", {{"amount", 2}});
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(sdk.events().size(), 1u);
}

TEST_F(AttributionTest, StartUpCallbacksComeAtTheNextFixedPointAndOnlyOnce) {
  struct Case {
    AttributionBehaviour behaviour;
    std::string appKey;
    std::vector<std::string> calls;
  };
  AttributionBehaviour failing;
  failing.attributionErrorCode = 7;
  // In the second case start-up still reports 0 and only the attribution fails, with 7. It comes
  // without data, which leaves the space at the end of the expected text.
  const Case cases[] = {
      {{}, "0123456789abcdef", {"init 0", "attribution 0 {\"channel\":\"organic\",\"campaign\":\"\"}"}},
      {failing, "0123456789abcdef", {"init 0", "attribution 7 "}},
      {{}, "", {"init 1", "attribution 1 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appKey);
    AttributionSdk sdk(folder_);
    sdk.Configure(c.behaviour);
    std::vector<std::string> calls;
    AttributionConfig config;
    config.logEnabled = true;
    config.onInitCompleted = [&](int code) { calls.push_back("init " + std::to_string(code)); };
    config.onAttribution = [&](int code, const std::string& data) {
      calls.push_back("attribution " + std::to_string(code) + " " + data);
    };
    sdk.PreInitialize(c.appKey);
    sdk.Initialize(c.appKey, config, RemoteConfigOptions{true});
    EXPECT_TRUE(sdk.preInitialized());
    EXPECT_TRUE(sdk.initialized());
    EXPECT_TRUE(sdk.HasAppKey(c.appKey));
    EXPECT_TRUE(sdk.remoteConfig().enabled);
    EXPECT_TRUE(calls.empty());
    sdk.OnUpdate();
    sdk.OnUpdate();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(sdk.DistinctId(), c.behaviour.distinctId);
  }
}

TEST_F(AttributionTest, AdImpressionsAreLinesOfTheirOwn) {
  AttributionSdk sdk(folder_);
  // Without an adAppId the ad_appid key is left out altogether rather than written as null;
  // comparing the whole first line would show it.
  AdImpression impression{"Net", "mediation", std::nullopt, "placement-7", 10, 12.5, "USD", true};
  sdk.ReportAdImpression(impression);
  impression.adAppId = "app";
  sdk.ReportAdImpression(impression);
  sdk.CustomEvent("GameplayStart_", {{"GameplayStart_", 1}});

  const auto lines = ReadJsonLines(folder_ / "attribution.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"impression": {"ad_platform": "Net", "mediation_platform": "mediation",
      "ad_id": "placement-7", "ad_type": 10, "ad_ecpm": 12.5, "currency_type": "USD", "is_rendered": true}})"));
  EXPECT_EQ(lines[1]["impression"]["ad_appid"], "app");
  EXPECT_EQ(lines[2]["event"], "GameplayStart_");
  EXPECT_EQ(sdk.impressions().size(), 2u);
}

}  // namespace
}  // namespace attribution
