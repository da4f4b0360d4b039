#include "core/hub/GameplayPerformance.h"

#include <array>

#include "platform/engine/Engine.h"

namespace {

struct PerformanceStep {
  bool lowersView;  // the first three looks also shorten every camera's view
  float farClipPlane;
  int trafficAmount;
};

constexpr std::array<PerformanceStep, 5> kSteps{{
    {true, 250, 17},
    {true, 200, 16},
    {true, 150, 15},
    {false, 0, 13},
    {false, 0, 10},
}};

}  // namespace

void GameplayPerformance::Start() { StartRoutine(Watch()); }

void GameplayPerformance::CheckPerformanceAgain() { StartRoutine(Watch()); }

engine::Routine<> GameplayPerformance::Watch() {
  co_await engine::WaitForSeconds(kFirstLook);
  for (int look = 0; look < static_cast<int>(kSteps.size()); ++look) {
    if (look > 0) co_await engine::WaitForSeconds(kLookInterval);
    Look(look);
  }
}

void GameplayPerformance::Look(int look) {
  // The whole run of the app is averaged, paused frames included: a long stay in a fast menu
  // or a pause raises it.
  const engine::Time& clock = engine().time();
  if (clock.time <= 0) return;
  avgFrameRate = static_cast<float>(static_cast<double>(clock.frameCount) / clock.time);
  if (avgFrameRate >= kThreshold) return;

  const PerformanceStep& step = kSteps[static_cast<std::size_t>(look)];
  traffic::TrafficSpawner* spawner = trafficSpawner.get();
  if (step.lowersView) {
    // The traffic is lowered together with the view, camera by camera, so with no camera
    // listed it stays as it is at these looks.
    for (const auto& handle : allCamera) {
      engine::Camera* camera = handle.get();
      if (!camera) continue;
      camera->farClipPlane = step.farClipPlane;
      if (spawner) spawner->amount = step.trafficAmount;
    }
  } else if (spawner) {
    spawner->amount = step.trafficAmount;
  }
}
