#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/ProfileCount.h"
#include "city/PersonReaction.h"
#include "core/hub/KorvinController.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/traffic/TrafficSpawner.h"
#include "scenes/Scenes.h"

namespace {

// The timed steps, apart so a profiler can count them alone
// (valgrind --tool=callgrind --instr-atstart=no: only they are counted).
[[gnu::noinline]] void RunPeopleSteps(benchmark::State& state, engine::Engine& engine, float step) {
  KORVIN_PROFILE_COUNT_ON();
  for (auto _ : state) engine.RunFrame(step);
  KORVIN_PROFILE_COUNT_OFF();
}

// One fixed step of the city (a frame as long as one step) with the default 17 cars and that many
// walkers on its sidewalks, 20 of them reacting to the player (running, shooting or punching),
// with the traffic's pass on the main thread alone.
void CityPeopleStep(benchmark::State& state) {
  const int walkers = static_cast<int>(state.range(0));
  constexpr int kReacting = 20;
  engine::ScopedLogEnabled quiet{false};
  const auto folder = std::filesystem::temp_directory_path() / ("korvin-peoplebench-" + std::to_string(::getpid()));
  {
    engine::Engine engine(engine::EngineOptions{folder, 1.f / 30, 0});
    scenes::RegisterAll(engine);
    engine.LoadSceneNow("MainPlay");
    const float step = engine.time().fixedDeltaTime;
    engine.RunFrame(step);
    KorvinController* hub = KorvinController::manager.get();
    auto* spawner = engine.FindObjectOfType<traffic::TrafficSpawner>();
    if (!hub || !spawner || !hub->player) {
      state.SkipWithError("the city has no traffic or no player");
      return;
    }
    spawner->amount = 17;
    spawner->pedestrianAmount = walkers;
    spawner->spawnsPerStep = 8;
    spawner->workerThreads = 0;
    if (auto* health = hub->player->gameObject().GetComponent<character::Health>()) health->invincible = true;
    for (int i = 0; i < 1000; ++i) engine.RunFrame(step);  // everybody out and walking
    int reacting = 0;
    for (HitBehvaior* reaction : engine.FindObjectsOfType<HitBehvaior>()) {
      if (reacting == kReacting) break;
      if (!reaction->gameObject().activeInHierarchy()) continue;
      reaction->SetEnabled(true);
      ++reacting;
    }
    for (int i = 0; i < 60; ++i) engine.RunFrame(step);
    RunPeopleSteps(state, engine, step);
    state.counters["walkers"] = spawner->activePedestrianCount();
    state.counters["cars"] = spawner->activeAgentCount() - spawner->activePedestrianCount();
    state.counters["reacting"] = reacting;
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(CityPeopleStep)->Arg(40)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
