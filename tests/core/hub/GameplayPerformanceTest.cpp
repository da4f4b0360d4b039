/*
 * Runs the performance watchdog at chosen frame rates and checks when it shortens the camera's
 * view and thins the traffic. The fixture keeps the watchdog on an inactive object; Start fills in
 * the camera list and activates it, and RunAt then advances game time in frames of fixed length.
 * The average works out as frames run divided by game time, so a test steers it by how many frames
 * it fits into a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/hub/GameplayPerformance.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/support/EngineFixture.h"

namespace {

class GameplayPerformanceTest : public testsupport::EngineFixture {
 protected:
  GameplayPerformanceTest() {
    LoadScene([](engine::Scene&) {});
    engine::Scene& scene = *engine->activeScene();
    camera = &scene.CreateObject("Camera_Player").AddComponent<engine::Camera>();
    camera->farClipPlane = 400;
    // The spawner's own work is not under test: it stays on an inactive object.
    engine::GameObject& traffic = scene.CreateObject("Traffic");
    traffic.SetActive(false);
    spawner = &traffic.AddComponent<traffic::TrafficSpawner>();
    spawner->amount = 20;
    engine::GameObject& watch = scene.CreateObject("Performance");
    // Inactive until Start, so a test can still leave the camera list empty or run frames
    // beforehand.
    watch.SetActive(false);
    watchdog = &watch.AddComponent<GameplayPerformance>();
    watchdog->trafficSpawner = spawner;
  }

  void Start(bool withCamera = true) {
    if (withCamera) watchdog->allCamera = {camera};
    watchdog->gameObject().SetActive(true);
  }

  // Runs frames of real time 1/fps each until `until` seconds of game time have passed.
  void RunAt(double fps, double until) {
    while (engine->time().time < until - 1e-6) engine->RunFrame(static_cast<float>(1 / fps));
  }

  engine::Camera* camera = nullptr;
  traffic::TrafficSpawner* spawner = nullptr;
  GameplayPerformance* watchdog = nullptr;
};

// The traffic falls by 3, 1, 1, 2 and 3, while the far plane stops at 150 from the third look on.
// Checking 0.1 s before and after each look, two frames either way, pins the step to its moment.
TEST_F(GameplayPerformanceTest, ASlowPhoneTakesOneStepAtEachOfTheFiveLooks) {
  struct Look {
    double at;
    float farClipPlane;
    int traffic;
  };
  const Look looks[] = {
      {5, 250, 17}, {15, 200, 16}, {25, 150, 15}, {35, 150, 13}, {45, 150, 10},
  };
  Start();
  float farBefore = 400;
  int trafficBefore = 20;
  for (const Look& look : looks) {
    SCOPED_TRACE(look.at);
    RunAt(20, look.at - 0.1);
    EXPECT_EQ(camera->farClipPlane, farBefore);
    EXPECT_EQ(spawner->amount, trafficBefore);
    RunAt(20, look.at + 0.1);
    EXPECT_EQ(camera->farClipPlane, look.farClipPlane);
    EXPECT_EQ(spawner->amount, look.traffic);
    EXPECT_NEAR(watchdog->avgFrameRate, 20, 0.5f);
    farBefore = look.farClipPlane;
    trafficBefore = look.traffic;
  }
  RunAt(20, 120);  // the routine has ended
  EXPECT_EQ(spawner->amount, 10);
}

TEST_F(GameplayPerformanceTest, ASteadyThirtyFramesASecondNeverSteps) {
  Start();
  RunAt(30, 50);
  EXPECT_EQ(camera->farClipPlane, 400);
  EXPECT_EQ(spawner->amount, 20);
  EXPECT_NEAR(watchdog->avgFrameRate, 30, 0.1f);
}

// The first two looks see 20 frames a second and lower both values. By the third, about 302 + 1980
// frames in 25 s average 91, so no further step follows, and nothing goes back up.
TEST_F(GameplayPerformanceTest, ARateThatRisesAfterTheSecondLookKeepsWhatWasLoweredAndRaisesNothing) {
  Start();
  RunAt(20, 15.1);
  RunAt(200, 50);
  EXPECT_EQ(camera->farClipPlane, 200);
  EXPECT_EQ(spawner->amount, 16);
  EXPECT_GT(watchdog->avgFrameRate, 28.5f);
}

TEST_F(GameplayPerformanceTest, PausedFramesRaiseTheAverage) {
  engine->time().timeScale = 0;
  // These frames count although the watchdog is not active yet: 300 here and 100 in the 5 s after
  // Start make 400, or 80 a second.
  for (int i = 0; i < 300; ++i) engine->RunFrame(1.f / 20);  // a pause: frames, no game time
  engine->time().timeScale = 1;
  Start();
  RunAt(20, 5.1);  // 400 frames in 5 s of game
  EXPECT_NEAR(watchdog->avgFrameRate, 80, 1);
  EXPECT_EQ(camera->farClipPlane, 400);
}

TEST_F(GameplayPerformanceTest, WithNoCameraListedOnlyTheLastTwoLooksLowerTheTraffic) {
  Start(false);
  RunAt(20, 25.1);
  EXPECT_EQ(spawner->amount, 20);
  RunAt(20, 45.1);
  // The same end amount as with a camera, though the traffic enters the last two looks at 20
  // instead of 15; taking off 2 and 3 would have left 15.
  EXPECT_EQ(spawner->amount, 10);
}

}  // namespace
