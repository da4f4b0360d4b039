#include "city/SampleScript.h"

#include "city/EnviromentManager.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/Log.h"

namespace {

constexpr float kNightLights = 0.3f;

}  // namespace

void SampleScript::Describe(engine::ClassBuilder<SampleScript>& c) {
  c.Method("TurnOnCityLight", &SampleScript::TurnOnCityLight);
  c.Method("StartCycle", &SampleScript::StartCycle);
}

void SampleScript::Start() { StartCycle(MGameManager::Instance().startDay); }

void SampleScript::StartCycle(const std::string& startDay) {
  StopAllRoutines();
  MGameManager::Instance().startDay = startDay;
  // No choice made: the scene keeps its own settings and nothing cycles.
  if (startDay != "Day" && startDay != "Mid" && startDay != "Night") return;
  if (EnviromentManager* manager = EnviromentManager::Instance()) {
    manager->BlendEnviroment(startDay, 0);
  } else {
    engine::Log::Error("SampleScript: there is no environment manager to blend \"" + startDay + "\" in");
  }
  StartRoutine(startDay == "Day" ? CoStartAtDay() : startDay == "Mid" ? CoStartAtMid() : CoStartAtNight());
}

void SampleScript::TurnOnCityLight(float intensity) {
  if (intensity > 0) {
    if (engine::GameObject* lights = streetLights.get()) lights->SetActive(true);
    OnNightCome.Raise();
  } else if (engine::GameObject* lights = streetLights.get()) {
    lights->SetActive(false);
  }
  for (const engine::Handle<engine::Renderer>& window : renderer) {
    engine::Renderer* shown = window.get();
    if (!shown) continue;
    if (const std::shared_ptr<engine::Material> material = shown->sharedMaterial()) {
      material->SetFloat("_EmissionIntensity", intensity);
    }
  }
}

void SampleScript::Step(const char* mood, float lights) {
  if (EnviromentManager* manager = EnviromentManager::Instance()) manager->BlendEnviroment(mood, kBlendSeconds);
  TurnOnCityLight(lights);
}

engine::Routine<> SampleScript::CoStartAtDay() {
  co_await engine::WaitForSeconds(time);
  while (true) {
    Step("Mid", 0);
    co_await engine::WaitForSeconds(time);
    Step("Night", kNightLights);
    co_await engine::WaitForSeconds(time / 2);
    Step("Day", 0);
    OnDayCome.Raise();
    co_await engine::WaitForSeconds(time);
  }
}

engine::Routine<> SampleScript::CoStartAtMid() {
  co_await engine::WaitForSeconds(time);
  while (true) {
    Step("Night", kNightLights);
    co_await engine::WaitForSeconds(time / 2);
    Step("Day", 0);
    OnDayCome.Raise();
    co_await engine::WaitForSeconds(time);
    Step("Mid", 0);
    co_await engine::WaitForSeconds(time);
  }
}

engine::Routine<> SampleScript::CoStartAtNight() {
  TurnOnCityLight(kNightLights);
  co_await engine::WaitForSeconds(time);
  while (true) {
    Step("Night", kNightLights);
    co_await engine::WaitForSeconds(time / 2);
    Step("Day", 0);
    OnDayCome.Raise();
    co_await engine::WaitForSeconds(time);
    // The dusk of this cycle already has its lights on, and says so.
    Step("Mid", 0);
    TurnOnCityLight(kNightLights);
    co_await engine::WaitForSeconds(time);
  }
}

engine::Routine<> SampleScript::CoBlendSkies() {
  co_await engine::WaitForSeconds(time);
  while (true) {
    Step("Mid", 0);
    co_await engine::WaitForSeconds(time);
    Step("Night", kNightLights);
    co_await engine::WaitForSeconds(time);
    Step("Day", 0);
    OnDayCome.Raise();
    co_await engine::WaitForSeconds(time);
  }
}
