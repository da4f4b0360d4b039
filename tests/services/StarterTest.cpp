/*
 * Checks the delayed calls of the Starter component: the hand-over to another scene and the banner
 * and app-open calls that follow later. One test lets the hand-over succeed, which takes the
 * component away with its scene; the other names a scene that is not registered, so the component
 * stays and its later calls can be followed.
 */
#include "services/Starter.h"

#include <gtest/gtest.h>

#include "platform/loading/LoadingScreen.h"
#include "tests/services/ServicesFixture.h"

namespace {

class StarterTest : public servicestest::ServicesFixture {
 public:
  engine::Handle<Starter> Boot(const std::string& sceneName) {
    engine->RegisterScene("Next", [](engine::Scene& scene) { scene.CreateObject("NextCamera"); });
    StartAds(Quick(), [sceneName](engine::Scene& scene) {
      scene.CreateObject("Starter").AddComponent<Starter>().sceneName = sceneName;
    });
    return engine::Handle<Starter>(engine->FindObjectOfType<Starter>());
  }
};

TEST_F(StarterTest, HandsOverThroughTheLoadingScreenAfterOneSecondAndDropsTheRest) {
  engine::Handle<Starter> starter = Boot("Next");
  const double startedAt = engine->time().time;  // it started in that first frame
  loading::LoadingScreen& loader = engine->Service<loading::LoadingScreen>();
  // The tolerance keeps a sum of frame times just short of one second from costing an extra frame.
  while (engine->time().time < startedAt + 1 - 1e-6) {
    EXPECT_EQ(loader.requestedScene(), "");
    engine->RunFrame();
  }
  EXPECT_EQ(loader.requestedScene(), "Next");
  EXPECT_EQ(engine->activeSceneName(), "Next");
  EXPECT_FALSE(starter);  // with the boot scene: the banner and app-open calls go with it
  engine->RunFor(10);
  EXPECT_FALSE(Ads().AnyViewVisible());
}

TEST_F(StarterTest, WhileItsSceneStaysTheLaterCallsRunAndShowNothing) {
  EXPECT_EQ(Starter().sceneName, "SampleScene");
  engine::Handle<Starter> starter = Boot("SampleScene");  // not a scene of this build
  engine->RunFor(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no scene named \"SampleScene\""));
  ASSERT_TRUE(starter);
  // This reaches about 4.8 s after boot, the next runs 5.1 s and 8.1 s: the banner call falls
  // between the first two, the app-open call between the last two.
  engine->RunFor(3.8);
  EXPECT_TRUE(starter->IsInvoking("ShowMainMenuBanner"));
  engine->RunFor(0.3);
  EXPECT_FALSE(starter->IsInvoking("ShowMainMenuBanner"));
  EXPECT_TRUE(starter->IsInvoking("ShowAppOpenAd"));
  engine->RunFor(3);
  EXPECT_FALSE(starter->IsInvoking());
  EXPECT_FALSE(Ads().AnyViewVisible());
  EXPECT_FALSE(Ads().panel().shown);
}

}  // namespace
