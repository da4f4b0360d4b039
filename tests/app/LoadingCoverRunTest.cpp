#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/hub/MGameManager.h"
#include "tests/app/AppRun.h"

// The city's loading cover, played through the whole program: on when asked for, off by default
// on the simulated clock.
namespace {

using json = nlohmann::json;

constexpr const char* kCover = "LoadingCanvas/LoadingCover";

class LoadingCoverRunTest : public ::testing::Test {
 protected:
  LoadingCoverRunTest() {
    MGameManager::DiscardForTests();
    engine::Engine settings(engine::EngineOptions{run.data});
    settings.prefs().SetInt("TrafficDenisty", 0);  // no traffic to build: the cover is the point
    settings.prefs().Save();
    MGameManager::DiscardForTests();
  }
  ~LoadingCoverRunTest() override { MGameManager::DiscardForTests(); }

  // Runs the city with a dump at each of the given real times (seconds), then reads them.
  std::vector<json> DumpsAt(const std::vector<std::string>& times, std::vector<std::string> extra) {
    std::string script;
    std::vector<std::filesystem::path> files;
    for (const std::string& at : times) {
      files.push_back(run.folder.path() / ("at" + at + ".json"));
      script += at + " dump " + files.back().string() + "\n";
    }
    script += times.back() + " quit\n";
    std::vector<std::string> args = {"--headless", "--scene", "MainPlay", "--data", run.data.string(),
                                     "--script",   run.WriteFile("cover.script", script).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const apptest::Outcome outcome = run(args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::vector<json> dumps;
    for (const auto& file : files) dumps.push_back(apptest::ReadJson(file));
    return dumps;
  }

  static const json* Object(const json& dump, const std::string& path) {
    for (const json& object : dump["objects"]) {
      if (object["path"] == path) return &object;
    }
    return nullptr;
  }

  apptest::Run run;
};

TEST_F(LoadingCoverRunTest, TheCitysCoverRunsTheGameSlowlyForThreeRealSecondsThenGoes) {
  const std::vector<json> dumps = DumpsAt({"1", "2.8", "3.5", "4.5"}, {"--loading-cover", "on"});
  ASSERT_EQ(dumps.size(), 4u);
  for (int i : {0, 1}) {
    const json* cover = Object(dumps[i], kCover);
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE((*cover)["activeInHierarchy"].get<bool>()) << "at " << dumps[i]["realtime"];
  }
  // 5 % speed while it is up: the game's clock has gone a twentieth of the real one.
  EXPECT_NEAR(dumps[0]["time"].get<double>(), 0.05, 0.01);
  EXPECT_NEAR(dumps[1]["time"].get<double>() - dumps[0]["time"].get<double>(), 1.8 * 0.05, 0.01);
  // Gone after its 3 s, and the game at full speed.
  for (int i : {2, 3}) {
    const json* cover = Object(dumps[i], kCover);
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE((*cover)["activeSelf"].get<bool>());
  }
  EXPECT_NEAR(dumps[3]["time"].get<double>() - dumps[2]["time"].get<double>(), 1, 0.01);
}

TEST_F(LoadingCoverRunTest, ARunOnTheSimulatedClockHasNoCoverUnlessAskedFor) {
  const std::vector<json> dumps = DumpsAt({"1"}, {});
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(Object(dumps[0], kCover), nullptr);
  EXPECT_NEAR(dumps[0]["time"].get<double>(), dumps[0]["realtime"].get<double>(), 1e-3);
}

}  // namespace
