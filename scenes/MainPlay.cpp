#include "scenes/MainPlay.h"

#include "platform/engine/Engine.h"

namespace scenes {

void RegisterMainPlay(engine::Engine& engine) {
  engine.RegisterScene("MainPlay", [](engine::Scene& scene) { scene.CreateObject("Hub"); });
}

}  // namespace scenes
