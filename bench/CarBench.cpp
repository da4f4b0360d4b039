#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/PlayerRig.h"
#include "scenes/Scenes.h"
#include "vehicles/MCarController.h"

namespace {

// The city in a run of its own, with a hundred more of its test car driving round in circles.
struct DrivenCars {
  static constexpr int kCars = 100;

  // With idle characters standing about too, in rows between the cars' squares.
  explicit DrivenCars(int characters = 0)
      : folder(std::filesystem::temp_directory_path() / ("korvin-carbench-" + std::to_string(::getpid()))),
        engine(engine::EngineOptions{folder}) {
    scenes::RegisterAll(engine);
    engine.RegisterTemplate("IdleFigure", [](engine::GameObject& root) { scenes::BuildPlayerRig(root); });
    engine.LoadSceneNow("MainPlay");
    for (int i = 0; i < characters; ++i) {
      const engine::Vector3 at{-165.f + 15.f * static_cast<float>(i % 20), 0, -165.f + 30.f * static_cast<float>(i / 20)};
      if (engine.Instantiate("IdleFigure", at, engine::Quaternion::identity())) ++standing;
    }
    for (int i = 0; i < kCars; ++i) {
      const engine::Vector3 at{-150.f + 30.f * static_cast<float>(i % 10), 0.16f, -150.f + 30.f * static_cast<float>(i / 10)};
      engine::GameObject* car = engine.Instantiate("TestCar", at, engine::Quaternion::identity());
      auto* controller = car ? car->GetComponent<MCarController>() : nullptr;
      if (!controller) continue;
      controller->SetEnabled(true);
      controller->StartEngine();
      controller->externalController = true;
      controller->maxSpeed = 40;  // round and round in its own square of the city
      controller->gasInput = 1;
      controller->steerInput = 0.6f;
      ++driven;
    }
    for (int i = 0; i < 250; ++i) engine.RunFrame(kStep);  // up to speed on their circles
  }
  ~DrivenCars() { std::filesystem::remove_all(folder); }

  static constexpr float kStep = 0.02f;  // one physics step a frame
  engine::ScopedLogEnabled quiet{false};
  std::filesystem::path folder;
  engine::Engine engine;
  int driven = 0;
  int standing = 0;
};

// One physics step of the city with a hundred cars driving: their engines, wheels and bodies.
void DrivenCarsPhysicsStep(benchmark::State& state) {
  DrivenCars city;
  if (city.driven != DrivenCars::kCars) {
    state.SkipWithError("the city has no test car to drive");
    return;
  }
  for (auto _ : state) city.engine.RunFrame(DrivenCars::kStep);
  float speeds = 0;
  int fallen = 0;
  for (MCarController* car : city.engine.FindObjectsOfType<MCarController>()) {
    speeds += car->speed();
    fallen += car->transform().position().y < -1 ? 1 : 0;
  }
  state.counters["fallen"] = fallen;
  state.counters["cars"] = city.driven;
  state.counters["kmh"] = speeds / static_cast<float>(city.driven);
}
BENCHMARK(DrivenCarsPhysicsStep)->Unit(benchmark::kMicrosecond);

// The same with 200 idle characters of the player's rig standing about: capsules, locomotion,
// abilities and their checks.
void CityPhysicsStep(benchmark::State& state) {
  DrivenCars city(200);
  if (city.driven != DrivenCars::kCars || city.standing != 200) {
    state.SkipWithError("the city has no test car or no player rig");
    return;
  }
  for (auto _ : state) city.engine.RunFrame(DrivenCars::kStep);
  state.counters["cars"] = city.driven;
  state.counters["characters"] = city.standing;
}
BENCHMARK(CityPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
