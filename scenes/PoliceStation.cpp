#include "scenes/PoliceStation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

// Somewhere for the station door to lead until the interior is built: a camera and the
// scene's name.
void BuildPoliceStation(engine::Scene& scene) {
  engine::GameObject& camera = kit::Place(scene, "StationCamera", {0, 1.7f, -4});
  camera.SetTag("MainCamera");
  camera.AddComponent<engine::Camera>();
  engine::GameObject& canvas = kit::Canvas(scene, "StationCanvas");
  kit::Label(scene, "SceneName", canvas.transform(), "PoliceStation", {0.5f, 0.5f}, {0, 0}, 48);
}

}  // namespace

void RegisterPoliceStation(engine::Engine& engine) { engine.RegisterScene("PoliceStation", BuildPoliceStation); }

}  // namespace scenes
