/*
 * Times the engine's frame loop under small loads (many updating components, one timed invocation,
 * one waiting routine) and the loading of the city scene, and supplies the benchmark program's
 * main. Each benchmark builds a BenchEngine of its own and does its setup before the timed loop.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/Scenes.h"

namespace {

// Its methods only add to a float, so the timings show what the engine spends on reaching them.
class Spinner : public engine::Component {
  KORVIN_COMPONENT(Spinner, engine::Component)
  static void Describe(engine::ClassBuilder<Spinner>& c) { c.Method("Spin", &Spinner::Spin); }
  void Update() override { angle += 1.f; }
  // Registered in Describe under the name that TimedInvocation passes to Invoke; the two strings
  // must match.
  void Spin() { angle += 1.f; }
  float angle = 0;
};

// The process id keeps parallel runs apart. Each call in a process gives the same path, so
// BenchEngine's destructor can ask for it again.
std::filesystem::path BenchFolder() {
  auto folder = std::filesystem::temp_directory_path() / ("korvin-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

struct BenchEngine {
  BenchEngine() : engine(engine::EngineOptions{BenchFolder()}) {
    engine.RegisterScene("Bench", [](engine::Scene&) {});
    engine.LoadSceneNow("Bench");
  }
  ~BenchEngine() { std::filesystem::remove_all(BenchFolder()); }
  engine::Engine engine;
};

// One frame's update dispatch over 10,000 components.
void UpdateDispatch(benchmark::State& state) {
  BenchEngine bench;
  engine::Scene& scene = *bench.engine.activeScene();
  for (int i = 0; i < 10000; ++i) scene.CreateObject("Spinner").AddComponent<Spinner>();
  // An untimed frame first, so that work done only once for the new components stays out of the
  // measurement.
  bench.engine.RunFrame();
  for (auto _ : state) bench.engine.RunFrame();
  // One item is one component's update, so the reported rate is updates per second.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(UpdateDispatch);

// Scheduling and running one timed invocation.
void TimedInvocation(benchmark::State& state) {
  BenchEngine bench;
  auto& spinner = bench.engine.activeScene()->CreateObject("Spinner").AddComponent<Spinner>();
  for (auto _ : state) {
    spinner.Invoke("Spin", 0);
    bench.engine.RunFrame();
  }
}
BENCHMARK(TimedInvocation);

// Never finishes by itself and holds a reference, so the spinner must outlive it.
engine::Routine<> EveryFrame(Spinner& spinner) {
  for (;;) {
    co_await engine::NextFrame{};
    spinner.angle += 1.f;
  }
}

// Resuming one routine that waits a frame.
void RoutineResumption(benchmark::State& state) {
  BenchEngine bench;
  auto& spinner = bench.engine.activeScene()->CreateObject("Spinner").AddComponent<Spinner>();
  spinner.StartRoutine(EveryFrame(spinner));
  for (auto _ : state) bench.engine.RunFrame();
}
BENCHMARK(RoutineResumption);

// Loading the city scene, hub start-up included.
void LoadMainPlay(benchmark::State& state) {
  // Declared before the engine and so destroyed after it: logging stays off through the engine's
  // teardown too.
  engine::ScopedLogEnabled quiet(false);
  BenchEngine bench;
  scenes::RegisterAll(bench.engine);
  for (auto _ : state) bench.engine.LoadSceneNow("MainPlay");
}
BENCHMARK(LoadMainPlay);

}  // namespace

BENCHMARK_MAIN();
