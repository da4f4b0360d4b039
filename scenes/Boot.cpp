#include "scenes/Boot.h"

#include "platform/engine/Engine.h"
#include "services/FirebaseInit.h"
#include "services/MaxAdManager.h"
#include "services/SolarEnginManager.h"
#include "services/Starter.h"

namespace scenes {

namespace {

void BuildBoot(engine::Scene& scene) {
  scene.CreateObject("Starter").AddComponent<Starter>().sceneName = "MainMenu";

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
  // The ad manager loads the spin wheel's scene on top of the running one; until the wheel is
  // built it is empty. The wheel's own registration replaces this one.
  if (!engine.HasScene("K3WheelGame")) engine.RegisterScene("K3WheelGame", [](engine::Scene&) {});
}

}  // namespace scenes
