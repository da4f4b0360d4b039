#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/navigation/Navigation.h"
#include "scenes/Scenes.h"

namespace {

// The city loaded in a run of its own, with its navigation mesh baked.
struct CityNavigation {
  CityNavigation()
      : folder(std::filesystem::temp_directory_path() / ("korvin-navbench-" + std::to_string(::getpid()))),
        engine(engine::EngineOptions{folder}) {
    scenes::RegisterAll(engine);
    engine.LoadSceneNow("MainPlay");
  }
  ~CityNavigation() { std::filesystem::remove_all(folder); }

  engine::ScopedLogEnabled quiet{false};
  std::filesystem::path folder;
  engine::Engine engine;
};

// A guide-line query from one corner of the city to the opposite one, round the buildings.
void CityPathQuery(benchmark::State& state) {
  CityNavigation city;
  const navigation::NavMesh* mesh = city.engine.Service<navigation::NavigationWorld>().mesh();
  if (!mesh) {
    state.SkipWithError("the city has no navigation mesh");
    return;
  }
  navigation::NavMeshPath path;
  for (auto _ : state) {
    mesh->CalculatePath({-190, 0, -190}, {190, 0, 190}, navigation::kAllAreas, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(CityPathQuery);

// The first guide-line query after the city has loaded: the scene is loaded afresh (untimed)
// before each one, so whatever the load leaves for the first query shows here. Counter: the
// bake the load itself did, in milliseconds.
void FirstCityPathQuery(benchmark::State& state) {
  CityNavigation city;
  navigation::NavMeshPath path;
  for (auto _ : state) {
    state.PauseTiming();
    city.engine.LoadSceneNow("MainPlay");
    state.ResumeTiming();
    navigation::CalculatePath({-190, 0, -190}, {190, 0, 190}, navigation::kAllAreas, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
  state.counters["loadBakeMs"] = city.engine.Service<navigation::NavigationWorld>().lastBakeSeconds() * 1e3;
}
BENCHMARK(FirstCityPathQuery)->Unit(benchmark::kMicrosecond)->Iterations(20);

// Baking the city's mesh from its ground and obstacles, as the city's load does.
void BakeCityMesh(benchmark::State& state) {
  CityNavigation city;
  navigation::NavigationWorld& world = city.engine.Service<navigation::NavigationWorld>();
  for (auto _ : state) {
    world.MarkDirty();
    benchmark::DoNotOptimize(world.mesh());
  }
}
BENCHMARK(BakeCityMesh)->Unit(benchmark::kMillisecond);

}  // namespace
