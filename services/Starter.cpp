#include "services/Starter.h"

#include "platform/engine/Engine.h"
#include "platform/loading/LoadingScreen.h"
#include "services/MaxAdManager.h"

void Starter::Describe(engine::ClassBuilder<Starter>& c) {
  c.Method("LoadScene", &Starter::LoadScene);
  c.Method("ShowMainMenuBanner", &Starter::ShowMainMenuBanner);
  c.Method("ShowAppOpenAd", &Starter::ShowAppOpenAd);
}

// The later two go with this component once the next scene has replaced the boot scene.
void Starter::Start() {
  Invoke("LoadScene", 1);
  Invoke("ShowMainMenuBanner", 5);
  Invoke("ShowAppOpenAd", 8);
}

void Starter::LoadScene() { engine().Service<loading::LoadingScreen>().LoadScene(sceneName); }

void Starter::ShowMainMenuBanner() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowBanner();
}

// App-open ads are never shown.
void Starter::ShowAppOpenAd() {}
