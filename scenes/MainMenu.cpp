#include "scenes/MainMenu.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

// Somewhere for "home" to go until the menu's screens are built: a camera and the scene's name.
void BuildMainMenu(engine::Scene& scene) {
  engine::GameObject& camera = kit::Place(scene, "MenuCamera", {0, 1.5f, -6});
  camera.SetTag("MainCamera");
  camera.AddComponent<engine::Camera>();
  engine::GameObject& canvas = kit::Canvas(scene, "MenuCanvas");
  kit::Label(scene, "SceneName", canvas.transform(), "MainMenu", {0.5f, 0.5f}, {0, 0}, 48);
}

}  // namespace

void RegisterMainMenu(engine::Engine& engine) { engine.RegisterScene("MainMenu", BuildMainMenu); }

}  // namespace scenes
