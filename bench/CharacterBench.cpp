#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/character/PlayerInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/PlayerRig.h"

namespace {

// A flat ground with 200 characters of the player's rig standing on it in rows, 3 m apart.
struct IdleCrowd {
  static constexpr int kCharacters = 200;
  static constexpr float kStep = 0.02f;  // one physics step a frame

  explicit IdleCrowd(bool playerInput)
      : folder(std::filesystem::temp_directory_path() / ("korvin-characterbench-" + std::to_string(::getpid()))),
        engine(engine::EngineOptions{folder}) {
    engine.RegisterTemplate("Figure", [playerInput](engine::GameObject& root) {
      scenes::BuildPlayerRig(root);
      // Without the player's hands nothing evaluates the input-started abilities.
      if (!playerInput) root.GetComponent<character::PlayerInput>()->SetEnabled(false);
    });
    engine.RegisterScene("Crowd", [](engine::Scene& scene) {
      engine::GameObject& ground = scene.CreateObject("Ground");
      ground.transform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<physics::BoxCollider>().SetSize({200, 1, 200});
    });
    engine.LoadSceneNow("Crowd");
    for (int i = 0; i < kCharacters; ++i) {
      const engine::Vector3 at{-30.f + 3.f * static_cast<float>(i % 20), 0, -15.f + 3.f * static_cast<float>(i / 20)};
      if (engine.Instantiate("Figure", at, engine::Quaternion::identity())) ++standing;
    }
    for (int i = 0; i < 50; ++i) engine.RunFrame(kStep);  // settled on their feet
  }
  ~IdleCrowd() { std::filesystem::remove_all(folder); }

  engine::ScopedLogEnabled quiet{false};
  std::filesystem::path folder;
  engine::Engine engine;
  int standing = 0;
};

void Run(benchmark::State& state, bool playerInput) {
  IdleCrowd crowd(playerInput);
  if (crowd.standing != IdleCrowd::kCharacters) {
    state.SkipWithError("the player rig made no character");
    return;
  }
  for (auto _ : state) crowd.engine.RunFrame(IdleCrowd::kStep);
  int asleep = 0;
  for (physics::Rigidbody* body : crowd.engine.FindObjectsOfType<physics::Rigidbody>()) asleep += body->IsSleeping() ? 1 : 0;
  state.counters["characters"] = crowd.standing;
  state.counters["asleep"] = asleep;
}

// One physics step, with its frame, of 200 idle player characters: their capsules on the ground,
// locomotion, and each frame's check of the seven drive abilities for a vehicle nearby.
void IdleCharactersStep(benchmark::State& state) { Run(state, true); }
BENCHMARK(IdleCharactersStep)->Unit(benchmark::kMicrosecond);

// The same characters without the player's input, as people of the city would stand.
void IdleCharactersWithoutInputStep(benchmark::State& state) { Run(state, false); }
BENCHMARK(IdleCharactersWithoutInputStep)->Unit(benchmark::kMicrosecond);

}  // namespace
