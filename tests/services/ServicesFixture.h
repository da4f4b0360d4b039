#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/hub/MGameManager.h"
#include "platform/ads/MediationSdk.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/attribution/Attribution.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/MaxAdManager.h"
#include "tests/support/EngineFixture.h"

namespace servicestest {

// Counts the rewards that reached it.
class Rewardee : public engine::Component {
  KORVIN_COMPONENT(Rewardee, engine::Component)
  static void Describe(engine::ClassBuilder<Rewardee>& c) { c.Method("Grant", &Rewardee::Grant); }
  int granted = 0;
  void Grant() { ++granted; }
};

inline std::vector<nlohmann::ordered_json> ReadJsonLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<nlohmann::ordered_json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line, nullptr, false));
  return lines;
}

// A fresh run with the log captured and the ad manager's process-wide slot emptied. Public, so
// the lambdas of a table of cases can drive it.
class ServicesFixture : public testsupport::EngineFixture {
 public:
  ServicesFixture() {
    MGameManager::DiscardForTests();
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
  }
  ~ServicesFixture() override {
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
    MGameManager::DiscardForTests();
  }

  // Ads that answer at once and grant after five seconds.
  static ads::MediationSettings Quick() {
    ads::MediationSettings settings;
    settings.loadSeconds = 0;
    return settings;
  }

  // The next case of a table: a new engine on the data folder (emptied first when asked), with the
  // log and the ad manager's slot emptied.
  void StartNextCase(bool emptyFolder = false) {
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
    engine.reset();
    if (emptyFolder) std::filesystem::remove_all(folder.path());
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
    log.Clear();
  }

  ads::MediationSdk& Ads() { return engine->Service<ads::MediationSdk>(); }
  analytics::AnalyticsSdk& Analytics() { return engine->Service<analytics::AnalyticsSdk>(); }
  attribution::AttributionSdk& Attribution() { return engine->Service<attribution::AttributionSdk>(); }

  // A scene with the ad manager (and what `more` adds), after its first frame: the manager has
  // started and the service has answered its initialisation.
  using testsupport::EngineFixture::engine;

  MaxAdManager& StartAds(ads::MediationSettings settings = Quick(),
                         std::function<void(engine::Scene&)> more = nullptr) {
    Ads().Configure(std::move(settings));
    LoadScene([more](engine::Scene& scene) {
      scene.CreateObject("Ads").AddComponent<MaxAdManager>();
      if (more) more(scene);
    });
    engine->RunFrame();
    EXPECT_TRUE(MaxAdManager::Instance);
    return *MaxAdManager::Instance;
  }
  // The same, one frame on: with quick ads the units are loaded.
  MaxAdManager& StartAdsReady(ads::MediationSettings settings = Quick(),
                              std::function<void(engine::Scene&)> more = nullptr) {
    MaxAdManager& manager = StartAds(std::move(settings), std::move(more));
    engine->RunFrame();
    return manager;
  }

  // Runs frames until `done` holds; false when `seconds` of real time pass first.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = engine->time().realtimeSinceStartup + seconds;
    while (!done()) {
      if (engine->time().realtimeSinceStartup >= end) return false;
      engine->RunFrame();
    }
    return true;
  }

  // Log lines that read exactly so.
  std::size_t Lines(std::string_view text) const {
    const auto lines = log.lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& line) { return line.text == text; }));
  }

  engine::ScopedLogEnabled logOn{true};
  engine::LogCapture log;
};

}  // namespace servicestest
