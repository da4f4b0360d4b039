#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/window/GlContext.h"
#include "platform/window/SceneRenderer.h"
#include "scenes/Scenes.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The city a few seconds into a run, its traffic out on the streets.
struct City {
  City()
      : folder(std::filesystem::temp_directory_path() / ("korvin-scenebench-" + std::to_string(::getpid()))),
        engine(engine::EngineOptions{folder}) {
    scenes::RegisterAll(engine);
    engine.LoadSceneNow("MainPlay");
    engine::Screen::SetResolution(kWidth, kHeight);
    engine.RunFor(5);
  }
  ~City() { std::filesystem::remove_all(folder); }

  engine::ScopedLogEnabled quiet{false};
  std::filesystem::path folder;
  engine::Engine engine;
};

// The city's world alone at 1280x720, drawn to the end (glFinish), without the UI or the swap.
// Where no OpenGL context can be had it says so and measures nothing.
void DrawCityWorld(benchmark::State& state) {
  std::string error;
  std::unique_ptr<window::GlContext> gl = window::GlContext::Create("bench", kWidth, kHeight, false, &error);
  if (!gl) {
    state.SkipWithError(("no OpenGL display: " + error).c_str());
    return;
  }
  City city;
  window::SceneRenderer renderer;
  for (auto _ : state) {
    renderer.Draw(city.engine, kWidth, kHeight);
    glFinish();
  }
  state.counters["shapes"] = renderer.stats().shapes;
  state.counters["cars"] = static_cast<double>(city.engine.FindObjectsOfType<traffic::TrafficAI>().size());
}
BENCHMARK(DrawCityWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
