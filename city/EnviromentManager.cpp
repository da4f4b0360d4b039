/*
 * Moves the scene's intensities, fog, sun and sky toward a preset, one step a frame. Awake gives
 * the scene its own copy of the sky material, indexes the presets by name and records the scene's
 * look as the current preset. A blend by key or back to the previous preset goes through the same
 * BlendEnviroment, which stops the running routine first, so two blends do not write the settings
 * at once.
 */
#include "city/EnviromentManager.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

using engine::Color;
using engine::mathf::Lerp;

Color LerpColor(const Color& from, const Color& to, float c) {
  return Color{Lerp(from.r, to.r, c), Lerp(from.g, to.g, c), Lerp(from.b, to.b, c), Lerp(from.a, to.a, c)};
}

}  // namespace

engine::Handle<EnviromentManager> EnviromentManager::_instance;

void EnviromentManager::Describe(engine::ClassBuilder<EnviromentManager>&) {}

EnviromentManager* EnviromentManager::Instance() {
  if (!_instance) _instance = engine::Engine::current().FindObjectOfType<EnviromentManager>(true);
  return _instance.get();
}

void EnviromentManager::Awake() {
  if (!mDirectionalLight) {
    if (engine::GameObject* sun = engine().Find("Directional Light")) mDirectionalLight = sun->GetComponent<engine::Light>();
  }
  engine::RenderSettings& settings = engine().Service<engine::RenderSettings>();
  if (settings.skybox) {
    // The blends write faces and "_Blend" into the material, so they work on a copy, and the
    // material the scene came with keeps its own values.
    mSkyboxMat = std::make_shared<engine::Material>(*settings.skybox);
    settings.skybox = mSkyboxMat;
    mCurrentSkyboxRot = mSkyboxMat->GetFloat("_Rotation");
  }
  for (const PresetRef& preset : mEnviromentPresets) {
    if (!preset) continue;
    if (!mPreloadEnviromentPresets.try_emplace(preset->name, preset).second) {
      engine::Log::Error("EnviromentManager: a second preset is named \"" + preset->name + "\"; it is left out");
    }
  }
  // The scene's own look counts as the first preset, so that after the first blend
  // TryInvertEnviromentPreset has something to go back to.
  mCurrentPreset = std::make_shared<Enviroment::EnviromentPreset>();
  mCurrentPreset->LoadCurrentSettings(engine());
}

void EnviromentManager::OnDestroy() {
  // The city's moods leave with it: the next scene starts from the engine's own settings.
  engine::RenderSettings& settings = engine().Service<engine::RenderSettings>();
  // Reset only while the sky in the settings is still this manager's copy; once another has taken
  // its place, the settings are left alone.
  if (mSkyboxMat && settings.skybox == mSkyboxMat) settings = engine::RenderSettings{};
}

void EnviromentManager::BlendEnviroment(const PresetRef& preset, float duration) {
  if (!preset) {
    engine::Log::Error("EnviromentManager.BlendEnviroment: no preset to blend to");
    return;
  }
  if (mCoBlendEnviroment != 0) StopRoutine(mCoBlendEnviroment);
  mCoBlendEnviroment = 0;
  mCoBlendEnviroment = StartRoutine(CoBlendEnviroment(preset, duration));
}

void EnviromentManager::BlendEnviroment(std::string_view key, float duration) {
  auto found = mPreloadEnviromentPresets.find(key);
  if (found == mPreloadEnviromentPresets.end()) {
    engine::Log::Error("EnviromentManager.BlendEnviroment: there is no preset named \"" + std::string(key) + "\"");
    return;
  }
  BlendEnviroment(found->second, duration);
}

bool EnviromentManager::TryInvertEnviromentPreset(float duration) {
  if (!mPrevPreset || !mCurrentPreset) {
    engine::Log::Warning("Not Preset Loaded!");
    return false;
  }
  // The blend makes the preset being left the previous one, so calls in a row go to and fro: after
  // Day to Night, the first returns to Day and the second to Night.
  BlendEnviroment(mPrevPreset, duration);
  return true;
}

// The names choose which face set is written, and they follow the order of kFaceFields, so one
// index serves both.
void EnviromentManager::SetFaces(const Enviroment::EnviromentPreset& preset, const char* const (&names)[6]) {
  if (!mSkyboxMat || !preset.SidedSkyboxPreset) return;
  for (int i = 0; i < 6; ++i) mSkyboxMat->SetTexture(names[i], (*preset.SidedSkyboxPreset).*Enviroment::kFaceFields[i]);
}

// The preset comes by value because TryInvertEnviromentPreset passes mPrevPreset itself, which the
// first line here overwrites; the copy also keeps target alive across the waits.
engine::Routine<> EnviromentManager::CoBlendEnviroment(PresetRef preset, float duration) {
  mPrevPreset = mCurrentPreset;
  mCurrentPreset = preset;
  const Enviroment::EnviromentPreset& target = *preset;
  // A target without a part leaves that part of the scene as it is.
  if (!target.FogPreset) engine::Log::Error("EnviromentManager: the preset \"" + target.name + "\" has no fog");
  if (!target.SunPreset) engine::Log::Error("EnviromentManager: the preset \"" + target.name + "\" has no sun");
  if (!target.SidedSkyboxPreset) engine::Log::Error("EnviromentManager: the preset \"" + target.name + "\" has no sky");

  engine::RenderSettings& settings = engine().Service<engine::RenderSettings>();
  // The start values are read once, before the loop. Each step blends from them and not from the
  // last step's result, so the change runs evenly over the duration, and a blend that replaces
  // another sets out from where that one stopped.
  const float ambient = settings.ambientIntensity;
  const float reflection = settings.reflectionIntensity;
  const float blend = mSkyboxMat ? mSkyboxMat->GetFloat("_Blend") : 0;
  const engine::Light* sunAtStart = mDirectionalLight.get();
  const Color sunColor = sunAtStart ? sunAtStart->color : Color::white();
  const float sunIntensity = sunAtStart ? sunAtStart->intensity : 1;
  const Color fogColor = settings.fogColor;
  const float fogStart = settings.fogStartDistance;
  const float fogEnd = settings.fogEndDistance;
  SetFaces(target, Enviroment::kSkyFaces2);

  float t = 0;
  while (true) {
    // A duration of 0 or less (or none at all) gets there in the first step.
    t = duration > 0 ? t + engine().time().deltaTime / duration : 1;
    // With a duration of 2 and frames of 0.1 s, t grows by 0.05 a step; the clamp keeps a long
    // last frame from going past the target.
    const float c = std::clamp(t, 0.f, 1.f);
    settings.ambientIntensity = Lerp(ambient, target.LightningIntensityMultiplier, c);
    settings.reflectionIntensity = Lerp(reflection, target.ReflectionsIntensityMultiplier, c);
    if (target.FogPreset) {
      settings.fogColor = LerpColor(fogColor, target.FogPreset->FogColor, c);
      settings.fogStartDistance = Lerp(fogStart, target.FogPreset->FogStart, c);
      settings.fogEndDistance = Lerp(fogEnd, target.FogPreset->FogEnd, c);
    }
    // The light is fetched anew each step, as it may have gone during the wait.
    if (engine::Light* sun = mDirectionalLight.get(); sun && target.SunPreset) {
      sun->color = LerpColor(sunColor, target.SunPreset->SunColor, c);
      sun->intensity = Lerp(sunIntensity, target.SunPreset->SunIntensity, c);
    }
    if (mSkyboxMat) mSkyboxMat->SetFloat("_Blend", Lerp(blend, 1, c));
    co_await engine::NextFrame{};
    if (t >= 1) break;
  }
  // With the target's faces now in the first set too, "_Blend" can return to 0 without a change in
  // the picture, and the second set is free for the next blend.
  SetFaces(target, Enviroment::kSkyFaces);
  if (mSkyboxMat) mSkyboxMat->SetFloat("_Blend", 0);
  mCoBlendEnviroment = 0;
}
