#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/traffic/AgentPass.h"
#include "platform/traffic/CityRoads.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/traffic/WorkerPool.h"

namespace {

using engine::Vector3;

// A city of 12 x 12 blocks: room for 800 agents with gaps between them.
traffic::CityRoadsOptions BigCity() {
  traffic::CityRoadsOptions options;
  options.columns = 12;
  options.rows = 12;
  options.blockSize = 80;
  options.surfaces = false;
  return options;
}

// n agents spread over the lanes of a graph, each with its route planned and a speed, the way a
// snapshot of a busy city has them.
struct Snapshot {
  Snapshot(const traffic::RoadGraph& graph, int n) : slots(static_cast<std::size_t>(n)) {
    const auto& lanes = graph.lanes();
    inputs.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const int lane = lanes[static_cast<std::size_t>((i * 7) % static_cast<int>(lanes.size()))];
      const float along = graph.path(lane).length() * (0.15f + 0.7f * static_cast<float>((i * 37) % 100) / 100.f);
      traffic::AgentInput& in = inputs[static_cast<std::size_t>(i)];
      in.stamp = 1;
      in.view = i;
      in.position = graph.PointAt(lane, along);
      in.forward = graph.DirectionAt(lane, along);
      in.up = Vector3::up();
      in.speed = 4 + static_cast<float>(i % 9);
      in.route.paths[0] = lane;
      in.route.along = along;
      const int connector = graph.path(lane).next[static_cast<std::size_t>(i) % graph.path(lane).next.size()];
      in.route.paths[1] = connector;
      in.route.paths[2] = graph.path(connector).next.front();
      in.route.granted = i % 3 == 0;
      views.push_back({in.position, in.forward, in.speed, 4.2f, 1.9f, lane, along});
    }
    grid.Build(views, 16);
    for (int i = 0; i < n; ++i) slots[static_cast<std::size_t>(i)].store(&inputs[static_cast<std::size_t>(i)]);
    outputs.resize(static_cast<std::size_t>(n));
    frame = traffic::PassFrame{&graph, &views, &grid, 1};
  }

  // What a worker does with its share of the slots: one read of each, then the agent's step.
  void Run(int begin, int end) {
    for (int i = begin; i < end; ++i) {
      const traffic::AgentInput* in = slots[static_cast<std::size_t>(i)].load(std::memory_order_acquire);
      if (!in || in->stamp != frame.stamp) continue;
      traffic::DriveAgent(frame, *in, outputs[static_cast<std::size_t>(i)]);
    }
  }

  std::vector<traffic::AgentInput> inputs;
  std::vector<traffic::AgentView> views;
  traffic::AgentGrid grid;
  std::vector<std::atomic<const traffic::AgentInput*>> slots;
  std::vector<traffic::DriveOutput> outputs;
  traffic::PassFrame frame;
};

// The worker pass of one fixed step: the agents driven by `threads` threads, the caller and its
// pool's workers, from start to the last one done.
void TrafficPass(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  const auto graph = traffic::BuildRoadGraph(traffic::CityRoadPlan(BigCity()));
  Snapshot snapshot(*graph, agents);
  traffic::WorkerPool pool(threads - 1);
  for (auto _ : state) {
    pool.Start(agents, [&](int begin, int end) { snapshot.Run(begin, end); });
    pool.Wait();
    benchmark::DoNotOptimize(snapshot.outputs.data());
  }
  state.counters["agents"] = agents;
  state.counters["threads"] = threads;
}
BENCHMARK(TrafficPass)
    ->ArgsProduct({{50, 200, 800}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// A car without a body for the whole-step benchmark: it rolls where the AI steers it.
class RollingCar final : public engine::Component {
  KORVIN_COMPONENT(RollingCar, engine::Component)
  float speed = 0, steering = 0, brake = 0, throttle = 0;

  void Awake() override {
    auto* ai = gameObject().GetComponent<traffic::TrafficAI>();
    engine::Handle<RollingCar> self(this);
    ai->OnUpdateAI = [self](float s, float b, float t, bool) {
      if (RollingCar* car = self.get()) {
        car->steering = s;
        car->brake = b;
        car->throttle = t;
      }
    };
    ai->UpdateCarSpeed = [self]() { return Vector3{0, 0, self ? self->speed : 0.f}; };
  }
  void FixedUpdate() override {
    const float dt = engine().time().fixedDeltaTime;
    speed = std::max(0.f, engine::mathf::MoveTowards(speed + throttle * 4 * dt, 0, brake * 9 * dt));
    engine::Transform& t = transform();
    const float yaw = speed * std::tan(steering * 0.6f) / 2.6f * engine::mathf::Rad2Deg * dt;
    t.SetRotation(engine::Quaternion::AngleAxis(yaw, Vector3::up()) * t.rotation());
    t.SetPosition(t.position() + t.forward() * (speed * dt));
  }
};

// The machine made busy while it lives: one spinning thread for each core, as other programs
// load a shared machine, so the traffic's threads must compete for every core.
class BusyMachine {
 public:
  BusyMachine() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
      spinners_.emplace_back([](std::stop_token stop) {
        while (!stop.stop_requested()) {
        }
      });
    }
  }

 private:
  std::vector<std::jthread> spinners_;
};

// A whole fixed step of a city with n rolling cars: the spawner's snapshot on the main thread,
// the pass on `threads` threads (the main one and its workers), the results handed to the cars,
// and the cars' own step; on a busy machine when `loaded`.
void RunTrafficStep(benchmark::State& state, bool loaded) {
  const int agents = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  engine::ScopedLogEnabled quiet{false};
  const auto folder = std::filesystem::temp_directory_path() / ("korvin-trafficbench-" + std::to_string(::getpid()));
  {
    engine::Engine engine(engine::EngineOptions{folder, 0.02f});
    engine.RegisterTemplate("RollingCar", [](engine::GameObject& root) {
      root.AddComponent<traffic::TrafficAI>();
      root.AddComponent<RollingCar>();
    });
    engine.RegisterScene("City", [&](engine::Scene& scene) {
      traffic::BuildCityRoads(scene, BigCity());
      auto& spawner = scene.CreateObject("TrafficSpawner").AddComponent<traffic::TrafficSpawner>();
      spawner.amount = agents;
      spawner.workerThreads = threads - 1;
      spawner.spawnRadius = 1000;
      spawner.despawnRadius = 2000;
      spawner.spawnsPerStep = 50;
      spawner.agentTemplates.push_back({"RollingCar"});
    });
    engine.LoadSceneNow("City");
    engine.RunFrames(250);  // everybody on the road and driving
    std::optional<BusyMachine> busy;
    if (loaded) busy.emplace();
    for (auto _ : state) engine.RunFrame();
    busy.reset();
    state.counters["agents"] = engine.FindObjectOfType<traffic::TrafficSpawner>()->activeAgentCount();
  }
  std::filesystem::remove_all(folder);
}
void TrafficStep(benchmark::State& state) { RunTrafficStep(state, false); }
BENCHMARK(TrafficStep)
    ->ArgsProduct({{50, 200, 800}, {1, 4}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same step with every core of the machine kept busy by other threads.
void TrafficStepLoaded(benchmark::State& state) { RunTrafficStep(state, true); }
BENCHMARK(TrafficStepLoaded)->ArgsProduct({{800}, {1, 4}})->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
