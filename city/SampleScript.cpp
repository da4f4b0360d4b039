/*
 * Drives a looping change of sky mood, city lights and window glow. StartCycle ends whatever cycle
 * is running, applies the chosen mood and starts one routine. That routine, CoCycle, waits and
 * then goes through Step for each new mood, which blends the sky and passes the light level to
 * TurnOnCityLight. It has no end of its own, so it runs until the routines are stopped.
 */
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
  // Stopping comes before the check of the name, so an unknown name also ends a running cycle.
  // Without it, a second call would leave two cycles changing the same sky and lights.
  StopAllRoutines();
  MGameManager::Instance().startDay = startDay;
  // No choice made: the scene keeps its own settings and nothing cycles.
  if (startDay != "Day" && startDay != "Mid" && startDay != "Night") return;
  // A blend time of 0 brings in the starting mood without the gradual change that later steps use.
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
    // The value is set on the shared material, so other renderers using that material change with
    // it.
    if (const std::shared_ptr<engine::Material> material = shown->sharedMaterial()) {
      material->SetFloat("_EmissionIntensity", intensity);
    }
  }
}

void SampleScript::Step(const char* mood, float lights) {
  if (EnviromentManager* manager = EnviromentManager::Instance()) manager->BlendEnviroment(mood, kBlendSeconds);
  TurnOnCityLight(lights);
}

// With time at 10, Mid comes at 10 s, Night at 20 s, Day at 25 s after the halved wait, and Mid
// again at 35 s.
engine::Routine<> SampleScript::CoStartAtDay() { return CoCycle(Mood::Mid, 0.5f, false); }

engine::Routine<> SampleScript::CoStartAtMid() { return CoCycle(Mood::Night, 0.5f, false); }

// The dusk of every cycle already has its lights on, and says so.
engine::Routine<> SampleScript::CoStartAtNight() { return CoCycle(Mood::Night, 0.5f, true); }

engine::Routine<> SampleScript::CoBlendSkies() { return CoCycle(Mood::Mid, 1, false); }

engine::Routine<> SampleScript::CoCycle(Mood first, float nightShare, bool litDusk) {
  if (litDusk) TurnOnCityLight(kNightLights);
  co_await engine::WaitForSeconds(time);
  for (Mood mood = first;; mood = Next(mood)) {
    switch (mood) {
      case Mood::Mid:
        Step("Mid", 0);
        // Step has just put the lights out; there is no wait between the two calls, so the dusk
        // ends up lit. OnNightCome is therefore raised here and again at Night, and its listeners
        // must accept repeats.
        if (litDusk) TurnOnCityLight(kNightLights);
        co_await engine::WaitForSeconds(time);
        break;
      case Mood::Night:
        Step("Night", kNightLights);
        co_await engine::WaitForSeconds(time * nightShare);
        break;
      case Mood::Day:
        Step("Day", 0);
        OnDayCome.Raise();
        co_await engine::WaitForSeconds(time);
        break;
    }
  }
}
