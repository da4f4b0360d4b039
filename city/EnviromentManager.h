#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "city/Enviroment.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

// Blends the scene's render settings, its sun and its sky from the current mood to a target mood
// over a few seconds. The sky material carries two face sets; a blend fades the second in and,
// once done, moves the target's faces into the first.
class EnviromentManager : public engine::Component {
  KORVIN_COMPONENT(EnviromentManager, engine::Component)
  static void Describe(engine::ClassBuilder<EnviromentManager>& c);

  using PresetRef = std::shared_ptr<Enviroment::EnviromentPreset>;

  // The manager of the running scene; found in the scene when unset.
  static engine::Handle<EnviromentManager> _instance;
  static EnviromentManager* Instance();

  // The sun.
  engine::Handle<engine::Light> mDirectionalLight;
  // The moods the scene offers, by their names.
  std::vector<PresetRef> mEnviromentPresets;
  std::map<std::string, PresetRef, std::less<>> mPreloadEnviromentPresets;
  // The target of the last blend (at first the scene's own settings) and the one before it.
  PresetRef mCurrentPreset;
  PresetRef mPrevPreset;
  // The scene's own copy of the sky material, and its "_Rotation" at start-up.
  std::shared_ptr<engine::Material> mSkyboxMat;
  float mCurrentSkyboxRot = 0;
  // The running blend; 0 when idle.
  engine::RoutineId mCoBlendEnviroment = 0;

  void Awake() override;
  void OnDestroy() override;

  // Stops the running blend and blends toward the preset over duration seconds (0: at once).
  void BlendEnviroment(const PresetRef& preset, float duration);
  // The same for the preset stored under key; a missing key is an error and changes nothing.
  void BlendEnviroment(std::string_view key, float duration);
  // Blends back to the preset before the last blend; false, with a warning, when there is none.
  bool TryInvertEnviromentPreset(float duration);

 private:
  engine::Routine<> CoBlendEnviroment(PresetRef preset, float duration);
  void SetFaces(const Enviroment::EnviromentPreset& preset, const char* const (&names)[6]);
};
