#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/navigation/CrowdSystem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "scenes/Scenes.h"

namespace {

// A walkable point of the city, drawn from a seeded source.
engine::Vector3 RandomPoint(std::mt19937& random) {
  std::uniform_real_distribution<float> coordinate(-180, 180);
  for (;;) {
    const auto hit = navigation::SamplePosition({coordinate(random), 0, coordinate(random)}, 4);
    if (hit) return hit->position;
  }
}

// One step of the crowd with 50 walkers crossing the city among its buildings, each sent on to a
// new point when it gets to its last one.
void CityCrowdStep(benchmark::State& state) {
  engine::ScopedLogEnabled quiet{false};
  const auto folder = std::filesystem::temp_directory_path() / ("korvin-crowdbench-" + std::to_string(::getpid()));
  {
    engine::Engine engine(engine::EngineOptions{folder});
    scenes::RegisterAll(engine);
    engine::Scene* city = engine.LoadSceneNow("MainPlay");
    if (!city || !engine.Service<navigation::NavigationWorld>().mesh()) {
      state.SkipWithError("the city has no navigation mesh");
      return;
    }
    std::mt19937 random(7);
    std::vector<navigation::NavMeshAgent*> walkers;  // owned by the scene, alive for the whole run
    for (int i = 0; i < 50; ++i) {
      engine::GameObject& object = city->CreateObject("Walker");
      object.transform().SetPosition(RandomPoint(random));
      auto& walker = object.AddComponent<navigation::NavMeshAgent>();
      walker.SetDestination(RandomPoint(random));
      walkers.push_back(&walker);
    }
    engine.RunFrames(30);
    auto& crowd = engine.Service<navigation::CrowdSystem>();
    int steps = 0;
    for (auto _ : state) {
      crowd.OnUpdate();
      if (++steps % 30 != 0) continue;
      state.PauseTiming();
      for (navigation::NavMeshAgent* walker : walkers) {
        if (walker->remainingDistance() < 1) walker->SetDestination(RandomPoint(random));
      }
      state.ResumeTiming();
    }
    int walking = 0;
    for (const navigation::NavMeshAgent* walker : walkers) walking += walker->velocity().magnitude() > 0.5f ? 1 : 0;
    state.counters["members"] = crowd.memberCount();
    state.counters["walking"] = walking;
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(CityCrowdStep)->Unit(benchmark::kMicrosecond);

}  // namespace
