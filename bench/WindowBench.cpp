#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/window/Display.h"
#include "platform/window/GameWindow.h"
#include "scenes/Scenes.h"

namespace {

constexpr float kFrameStep = 1.f / 30.f;
constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;
constexpr int kTrafficCars = 17;

std::filesystem::path BenchFolder() {
  auto folder = std::filesystem::temp_directory_path() / ("korvin-window-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

int TrafficCarsDriving(const engine::Engine& engine) {
  int cars = 0;
  for (const traffic::TrafficAI* agent : engine.FindObjectsOfType<traffic::TrafficAI>()) {
    if (agent->IsAlive()) ++cars;
  }
  return cars;
}

// The city from the player's camera at 1280x720, its traffic on the streets and the HUD over it:
// the time of one Present (the world, the canvases and the swap), after the traffic has come out
// and the first frames have warmed the drawing up. The simulation's frame is not timed.
void DrawCityWithTraffic(benchmark::State& state) {
  if (!window::DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run -a -s \"-screen 0 1280x720x24\")");
    return;
  }
  engine::ScopedLogEnabled quiet(false);
  const std::filesystem::path folder = BenchFolder();
  {
    engine::Engine engine(engine::EngineOptions{folder, kFrameStep});
    scenes::RegisterAll(engine);
    window::WindowOptions options;
    options.visible = false;
    options.sound = false;
    options.screenshots = false;  // as in play
    std::string error;
    std::unique_ptr<window::GameWindow> shown = window::GameWindow::Open(options, &error);
    if (!shown) {
      state.SkipWithError(("no window: " + error).c_str());
      return;
    }
    engine.LoadSceneNow("MainPlay");
    auto frame = [&] {
      shown->PumpEvents(engine);
      engine.RunFrame(kFrameStep);
      shown->Present(engine, kFrameStep);
    };
    // The spawner brings its cars out over the first seconds.
    for (int i = 0; i < 600 && TrafficCarsDriving(engine) < kTrafficCars; ++i) frame();
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    double wholeFrames = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      shown->PumpEvents(engine);
      engine.RunFrame(kFrameStep);
      const auto drawn = std::chrono::steady_clock::now();
      shown->Present(engine, kFrameStep);
      const auto end = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(end - drawn).count());
      wholeFrames += std::chrono::duration<double>(end - start).count();
    }
    state.counters["cars"] = TrafficCarsDriving(engine);
    state.counters["width"] = shown->width();
    state.counters["height"] = shown->height();
    state.counters["whole_frame_ms"] = 1000 * wholeFrames / static_cast<double>(state.iterations());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(DrawCityWithTraffic)->UseManualTime()->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
