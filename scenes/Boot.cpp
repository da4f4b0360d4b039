#include "scenes/Boot.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "services/FirebaseInit.h"
#include "services/MaxAdManager.h"
#include "services/SolarEnginManager.h"
#include "services/Starter.h"

namespace scenes {

namespace {

// What the player sees from the first frame until the menu is up: the game's name on the
// menu's colours, and a word that something is on its way.
void BuildSplash(engine::Scene& scene) {
  engine::GameObject& canvas = kit::Canvas(scene, "BootCanvas");
  engine::GameObject& back = menukit::FullScreen(scene, "Splash", canvas.transform());
  menukit::Picture(back, "Splash", {0.16f, 0.2f, 0.28f, 1}).raycastTarget = false;
  kit::Label(scene, "Title", back.transform(), "KORVIN CITY", {0.5f, 0.5f}, {0, 40}, 64);
  kit::Label(scene, "Loading", back.transform(), "LOADING...", {0.5f, 0.5f}, {0, -60}, 28);
}

void BuildBoot(engine::Scene& scene) {
  scene.CreateObject("Starter").AddComponent<Starter>().sceneName = "MainMenu";
  BuildSplash(scene);

  // The ad manager keeps its object, with the start-up objects under it, across scene loads:
  // coming back here must not start a second set.
  if (MaxAdManager::Instance) return;
  engine::GameObject& services = scene.CreateObject("MaxAdManager");
  services.AddComponent<MaxAdManager>();
  scene.CreateObject("FirebaseInit", &services.transform()).AddComponent<FirebaseInit>();
  scene.CreateObject("SolarEnginManager", &services.transform()).AddComponent<SolarEnginManager>();
}

}  // namespace

void RegisterBoot(engine::Engine& engine) {
  engine.RegisterScene("Boot", BuildBoot);
}

}  // namespace scenes
