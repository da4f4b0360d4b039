/*
 * Extends the package's AI driver with a target, a top speed and a layer that depend on the scene
 * and on how near the player is. In the derby scene the arena supplies the target; elsewhere it is
 * the player. In the city a check repeated each second sets isClosedToPlayer, which FixedUpdate
 * reads before the base step.
 */
#include "core/hub/Layers.h"
#include "jobs/GameAIDriver.h"

#include <string>

#include "core/hub/KorvinController.h"
#include "jobs/DerbyArena.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {

constexpr const char* kDerbyScene = "K3Derby";
constexpr const char* kCityScene = "MainPlay";

}  // namespace

void GameAIDriver::Describe(engine::ClassBuilder<GameAIDriver>& c) {
  // Invoke finds the method by this string, so it must match the one used in Start.
  c.Method("StartRoutine", &GameAIDriver::StartCloseCheck);
}

void GameAIDriver::Start() {
  const std::string scene = gameObject().scene().name();
  if (scene == kDerbyScene) {
    aiDerbyCar = gameObject().GetComponent<AI_DerbyCar>();
    DerbyManager* arena = DerbyManager::manager.get();
    target = arena && aiDerbyCar ? arena->GetTarget(aiDerbyCar->health) : nullptr;
  } else if (KorvinController* hub = KorvinController::manager.get()) {
    target = hub->player;
  }
  if (carphysics::CarController* car = gameObject().GetComponent<carphysics::CarController>()) car->StartEngine();
  if (engine::GameObject* sounds = audioObject.get()) {
    int made = 0;
    for (engine::AudioSource* source : sounds->GetComponentsInChildren<engine::AudioSource>(true)) {
      // The first three sources become fully 3D; the fourth ends the loop.
      if (made++ >= 3) break;
      source->SetSpatialBlend(1);
    }
  }
  if (scene == kCityScene) Invoke("StartRoutine", 5);
}

void GameAIDriver::StartCloseCheck() { StartRoutine(GetCloseToPlayer()); }

engine::Routine<> GameAIDriver::GetCloseToPlayer() {
  while (true) {
    co_await engine::WaitForSeconds(1);
    // A car the player took over is his, on his vehicle's layer: the check waits for the AI to
    // drive it again.
    if (!enabled()) continue;
    if (!limitSpeed) maxSpeed = static_cast<float>(engine::Random::Range(30, 100));
    KorvinController* hub = KorvinController::manager.get();
    const engine::Transform* player = hub ? hub->player.get() : nullptr;
    const bool close = player && engine::Vector3::Distance(player->position(), transform().position()) < kCloseToPlayer;
    gameObject().SetLayer(close ? layers::kTraffic : layers::kFarAiCar);
    isClosedToPlayer = close;
  }
}

void GameAIDriver::FixedUpdate() {
  // The package's step with the obstacle casts only near the player: a derby car rams.
  const bool casts = useObstacleCasts;
  // The setting is narrowed for the base step only and then put back. Without that, one step far
  // from the player would switch the casts off for good; a car configured without them never gets
  // them.
  useObstacleCasts = casts && isClosedToPlayer;
  carphysics::CarAIController::FixedUpdate();
  useObstacleCasts = casts;
}

void GameAIDriver::Stop() {
  // A derby car whose target is gone asks the arena for another before the base class stops it. If
  // none is returned, the next Stop asks again.
  if (aiDerbyCar && !target) {
    if (DerbyManager* arena = DerbyManager::manager.get()) {
      target = arena->GetTarget(aiDerbyCar->health);
      engine::Log::Info(gameObject().name() + " takes a new target");
    }
  }
  carphysics::CarAIController::Stop();
}
