/*
 * Reads the running scene's look into a mood, part by part. The two intensities are taken in every
 * case, while fog, sun and sky are set only where the scene can supply them. A part that fails is
 * logged and does not stop those after it.
 */
#include "city/Enviroment.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace Enviroment {

void EnviromentPreset::LoadCurrentSettings(engine::Engine& engine) {
  const engine::RenderSettings& settings = engine.Service<engine::RenderSettings>();
  LightningIntensityMultiplier = settings.ambientIntensity;
  ReflectionsIntensityMultiplier = settings.reflectionIntensity;

  if (settings.fogMode == engine::FogMode::Linear) {
    FogPreset = Enviroment::FogPreset{settings.fogStartDistance, settings.fogEndDistance, settings.fogColor};
  } else {
    engine::Log::Warning("FogPreset was skipped. Fog mode is not Linear");
  }

  constexpr const char* kSunName = "Directional Light";
  if (engine::GameObject* sun = engine.Find(kSunName)) {
    if (const auto* light = sun->GetComponent<engine::Light>()) {
      Enviroment::SunPreset preset;
      preset.SunIntensity = light->intensity;
      // With a colour temperature in use the sun part is still set: its intensity is the light's
      // and its colour stays SunPreset's default white.
      if (!light->useColorTemperature) {
        preset.SunColor = light->color;
      } else {
        engine::Log::Warning("SunPreset.SunColor was skipped. Light.useColorTemperature is true");
      }
      SunPreset = preset;
    } else {
      engine::Log::Warning(std::string("SunPreset was skipped. Cannot find light component in \"") + kSunName +
                           "\" object");
    }
  } else {
    engine::Log::Warning(std::string("SunPreset was skipped. Cannot find \"") + kSunName + "\" in scene");
  }

  std::string failure;
  Enviroment::SidedSkyboxPreset faces;
  if (const engine::Material* sky = settings.skybox.get()) {
    // All six faces or none: the first one missing ends the loop, say at i = 2 for "_LeftTex", and
    // the faces gathered so far are dropped, so SidedSkyboxPreset keeps what it held before.
    for (int i = 0; i < 6 && failure.empty(); ++i) {
      std::shared_ptr<const engine::Texture> face = sky->GetTexture(kSkyFaces[i]);
      if (!face) failure = "the sky material \"" + sky->name + "\" has no texture \"" + kSkyFaces[i] + "\"";
      faces.*kFaceFields[i] = std::move(face);
    }
  } else {
    failure = "the render settings have no sky material";
  }
  if (failure.empty()) {
    SidedSkyboxPreset = std::move(faces);
  } else {
    engine::Log::Error(
        "<color=orange>Preset Cannot Loaded! Did you load skybox material completely on RenderSettings?</color>");
    engine::Log::Error("EnviromentPreset.LoadCurrentSettings: " + failure);
  }
}

}  // namespace Enviroment
