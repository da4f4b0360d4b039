#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "city/Police.h"
#include "core/hub/KorvinController.h"
#include "platform/carphysics/CarAIController.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PortableMath.h"
#include "platform/traffic/TrafficSpawner.h"
#include "scenes/Scenes.h"

namespace {

using engine::Vector3;

// A chase in the city: six police cars under their AI drivers after a runaway that circles the
// middle of the city at 15 m/s, among 17 cars of traffic. The engine steps everything else; the
// bench calls the six drivers' physics steps itself, timed, in the place of the engine's own
// call, so their share of the fixed step is measured alone. Counters: the six drivers' time a
// step (aiMicros), its share of the whole step (aiShare) and the chasers' mean speed.
void PoliceChaseStep(benchmark::State& state) {
  constexpr int kPoliceCars = 6;
  constexpr int kTrafficCars = 17;
  constexpr float kStep = 0.02f;  // one physics step a frame
  constexpr float kRunawayRadius = 60;
  constexpr float kRunawaySpeed = 15;
  engine::ScopedLogEnabled quiet{false};
  const auto folder = std::filesystem::temp_directory_path() / ("korvin-policebench-" + std::to_string(::getpid()));
  {
    engine::Engine engine(engine::EngineOptions{folder});
    scenes::RegisterAll(engine);
    engine.LoadSceneNow("MainPlay");
    engine.RunFrame(kStep);
    auto* spawner = engine.FindObjectOfType<traffic::TrafficSpawner>();
    KorvinController* hub = KorvinController::manager.get();
    if (!spawner || !hub) {
      state.SkipWithError("the city has no traffic or no hub");
      return;
    }
    spawner->amount = kTrafficCars;
    spawner->spawnsPerStep = 8;
    hub->isPlayerInCar = true;  // chased at the wheel: the cars never stop for him on foot

    const Vector3 centre{40, 0, 0};
    engine::GameObject& runaway = engine.activeScene()->CreateObject("Runaway");
    float angle = 0;
    const auto moveRunaway = [&] {
      angle += kRunawaySpeed / kRunawayRadius * kStep;
      runaway.transform().SetPosition(centre + Vector3{engine::mathf::Cos(angle), 0, engine::mathf::Sin(angle)} * kRunawayRadius);
    };
    moveRunaway();

    // The police cars at the spots of the streets, on the city's own chase steps.
    std::vector<engine::Handle<carphysics::CarAIController>> drivers;
    engine::GameObject* spots = engine.Find("PoliceSpawnSpots");
    const int spotCount = spots ? spots->transform().childCount() : 0;
    for (int i = 0; i < kPoliceCars && spotCount > 0; ++i) {
      const engine::Transform& spot = *spots->transform().GetChild((i * 7) % spotCount);
      engine::GameObject* car = engine.Instantiate("PoliceCar", spot.position(), spot.rotation());
      auto* driver = car ? car->GetComponent<carphysics::CarAIController>() : nullptr;
      if (driver) drivers.emplace_back(driver);
    }
    for (int i = 0; i < 60; ++i) {  // activated half a second in
      moveRunaway();
      engine.RunFrame(kStep);
    }
    std::vector<carphysics::CarAIController*> chasing;
    for (const auto& handle : drivers) {
      carphysics::CarAIController* driver = handle.get();
      if (!driver || !driver->enabled()) continue;
      driver->target = runaway.transform();
      driver->SetEnabled(false);  // the bench steps it
      chasing.push_back(driver);
    }
    if (chasing.size() != kPoliceCars) {
      state.SkipWithError("not every police car chases");
      return;
    }
    const auto chaseStep = [&] {
      moveRunaway();
      engine.RunFrame(kStep);
      const auto before = std::chrono::steady_clock::now();
      for (carphysics::CarAIController* driver : chasing) driver->FixedUpdate();
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    };
    for (int i = 0; i < 500; ++i) chaseStep();  // the traffic out and the chase under way

    double driverSeconds = 0;
    const auto wallBefore = std::chrono::steady_clock::now();
    for (auto _ : state) driverSeconds += chaseStep();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const auto steps = static_cast<double>(state.iterations());
    float speeds = 0;
    for (carphysics::CarAIController* driver : chasing) {
      if (auto* car = driver->gameObject().GetComponent<carphysics::CarController>()) speeds += car->speed();
    }
    state.counters["aiMicros"] = driverSeconds / steps * 1e6;
    state.counters["aiShare"] = wall > 0 ? driverSeconds / wall : 0;
    state.counters["police"] = static_cast<double>(chasing.size());
    state.counters["cars"] = spawner->activeAgentCount() - spawner->activePedestrianCount();
    state.counters["kmh"] = speeds / static_cast<float>(chasing.size());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(PoliceChaseStep)->Unit(benchmark::kMicrosecond);

}  // namespace
