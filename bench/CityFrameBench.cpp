#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/ProfileCount.h"
#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/traffic/TrafficSpawner.h"
#include "scenes/Scenes.h"

namespace {

double ProcessCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The timed frames, apart so a profiler can count them alone
// (valgrind --tool=callgrind --instr-atstart=no: only they are counted).
[[gnu::noinline]] void RunSteadyFrames(benchmark::State& state, engine::Engine& engine, float frame) {
  KORVIN_PROFILE_COUNT_ON();
  for (auto _ : state) engine.RunFrame(frame);
  KORVIN_PROFILE_COUNT_OFF();
}

// One headless frame of the city as the game runs it (1/30 s of game a frame), with `cars` of
// traffic out on its streets and `walkers` on its sidewalks (-1: the city's own number).
// Counters: the heap allocations and bytes of a frame, how many times faster than real time the
// frame runs, and the CPU time of all the process's threads over the frame's wall time.
void RunCityFrame(benchmark::State& state, int cars, int walkers) {
  constexpr float kFrame = 1.f / 30;
  engine::ScopedLogEnabled quiet{false};
  const auto folder = std::filesystem::temp_directory_path() / ("korvin-citybench-" + std::to_string(::getpid()));
  {
    engine::Engine engine(engine::EngineOptions{folder, kFrame, 0});
    scenes::RegisterAll(engine);
    engine.LoadSceneNow("MainPlay");
    engine.RunFrame(kFrame);
    auto* spawner = engine.FindObjectOfType<traffic::TrafficSpawner>();
    if (!spawner) {
      state.SkipWithError("the city has no traffic");
      return;
    }
    spawner->amount = cars;
    if (walkers >= 0) spawner->pedestrianAmount = walkers;
    spawner->spawnsPerStep = 8;
    for (int i = 0; i < 900; ++i) engine.RunFrame(kFrame);  // everybody out and driving
    const bench::AllocationCount before = bench::Allocations();
    const double cpuBefore = ProcessCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    RunSteadyFrames(state, engine, kFrame);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const bench::AllocationCount after = bench::Allocations();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["cars"] = spawner->activeAgentCount() - spawner->activePedestrianCount();
    state.counters["walkers"] = spawner->activePedestrianCount();
    state.counters["allocs"] = static_cast<double>(after.calls - before.calls) / frames;
    state.counters["bytes"] = static_cast<double>(after.bytes - before.bytes) / frames;
    state.counters["xRealTime"] = kFrame * frames / wall;
    state.counters["cpuPerWall"] = cpu / wall;
  }
  std::filesystem::remove_all(folder);
}
void CityFrame(benchmark::State& state) { RunCityFrame(state, static_cast<int>(state.range(0)), -1); }
BENCHMARK(CityFrame)->Arg(17)->Arg(136)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same frame with its cars and no walkers, so the walkers' share of the frame shows.
void CityFrameNoWalkers(benchmark::State& state) { RunCityFrame(state, static_cast<int>(state.range(0)), 0); }
BENCHMARK(CityFrameNoWalkers)->Arg(17)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
