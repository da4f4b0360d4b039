/*
 * Checks how the SolarEnginManager component brings the attribution service up and what reaches
 * the log once the service answers. The fixture gives the service a prepared behaviour and loads a
 * scene with the manager in it; the test then runs two frames, looking at the service's state
 * after the first and at the log after the second.
 */
#include "services/SolarEnginManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ServiceSettings.h"
#include "tests/services/ServicesFixture.h"

namespace {

using Strings = std::vector<std::string>;

class SolarEnginManagerTest : public servicestest::ServicesFixture {
 public:
  // The behaviour is set before the scene loads, so it is in place when the component starts.
  void StartAttribution(const attribution::AttributionBehaviour& behaviour) {
    Attribution().Configure(behaviour);
    LoadScene([](engine::Scene& scene) { scene.CreateObject("SolarEngin").AddComponent<SolarEnginManager>(); });
  }
  Strings Texts() const {
    Strings texts;
    for (const engine::LogLine& line : log.lines()) texts.push_back(line.text);
    return texts;
  }
};

TEST_F(SolarEnginManagerTest, StartsTheServiceWithTheAppKeyAndLogsWhatItAnswers) {
  struct Case {
    int attributionError;
    std::string answer;
  };
  const Case cases[] = {
      {0, "Attribution: {\"channel\":\"organic\",\"campaign\":\"\"}"},
      {7, "Attribution failed with code 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    StartNextCase();
    attribution::AttributionBehaviour behaviour;
    behaviour.attributionErrorCode = c.attributionError;
    StartAttribution(behaviour);
    engine->RunFrame();  // start: nothing answers inside it
    // Fetched anew in each pass, because StartNextCase has replaced the engine the last one came
    // from.
    attribution::AttributionSdk& sdk = Attribution();
    EXPECT_TRUE(sdk.preInitialized());
    EXPECT_TRUE(sdk.initialized());
    EXPECT_TRUE(sdk.HasAppKey(engine->Service<ServiceSettings>().AttributionAppKey));
    EXPECT_TRUE(sdk.config().logEnabled);
    EXPECT_FALSE(sdk.config().debugMode);
    EXPECT_FALSE(sdk.config().deferredDeepLinks);
    EXPECT_TRUE(sdk.remoteConfig().enabled);
    engine->RunFrame();
    const Strings texts = Texts();
    const std::vector<std::string> expected{"Attribution start-up", "ID__         stand-in-device-0001",
                                            "Attribution initialised with code 0", c.answer};
    // Only presence counts, so other lines may stand between these.
    for (const std::string& text : expected) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }
  }
}

}  // namespace
