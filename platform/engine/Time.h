#pragma once

#include <cstdint>

namespace engine {

// The clocks of one run. Headless runs and tests advance real time by a fixed step per frame,
// so the same inputs and seed always give the same run.
struct Time {
  float deltaTime = 0;          // scaled and capped
  float unscaledDeltaTime = 0;
  double time = 0;              // scaled seconds since the app started
  double realtimeSinceStartup = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.f / 3.f;
  std::uint64_t frameCount = 0;
  std::uint64_t fixedStepCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
