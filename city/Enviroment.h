#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

namespace engine {
class Engine;
}

// The lighting moods of the city ("Day", "Mid", "Night"): each a sky, fog, sun and the scene's
// intensities, blended into the scene by the environment manager.
namespace Enviroment {

// The six faces of the sky.
struct SidedSkyboxPreset {
  std::shared_ptr<const engine::Texture> FrontTex, BackTex, LeftTex, RightTex, UpTex, DownTex;
};

// Linear fog.
struct FogPreset {
  float FogStart = 0;
  float FogEnd = 300;
  engine::Color FogColor = {0.5f, 0.5f, 0.5f, 1};
};

// The sun light.
struct SunPreset {
  float SunIntensity = 1;
  engine::Color SunColor = engine::Color::white();
};

// One mood, a data asset: its name is its key in the manager.
class EnviromentPreset {
 public:
  EnviromentPreset() = default;
  explicit EnviromentPreset(std::string assetName) : name(std::move(assetName)) {}

  std::string name;
  // Each part is unset when the mood does not say it.
  std::optional<Enviroment::SidedSkyboxPreset> SidedSkyboxPreset;
  std::optional<Enviroment::FogPreset> FogPreset;
  std::optional<Enviroment::SunPreset> SunPreset;
  float LightningIntensityMultiplier = 1;    // the scene's ambient intensity
  float ReflectionsIntensityMultiplier = 1;  // the scene's reflection intensity

  // Fills the mood from the running scene: its render settings, its "Directional Light" and its
  // sky material's first face set. A part that cannot be read is logged and left unset.
  void LoadCurrentSettings(engine::Engine& engine);
};

// The material names of the sky's faces: the first set, and the second ("_FrontTex2"...) that a
// blend fades in as "_Blend" goes from 0 to 1.
inline constexpr const char* kSkyFaces[6] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};
inline constexpr const char* kSkyFaces2[6] = {"_FrontTex2", "_BackTex2", "_LeftTex2",
                                              "_RightTex2", "_UpTex2",   "_DownTex2"};

// The faces in the order of kSkyFaces.
inline constexpr std::shared_ptr<const engine::Texture> SidedSkyboxPreset::*kFaceFields[6] = {
    &SidedSkyboxPreset::FrontTex, &SidedSkyboxPreset::BackTex, &SidedSkyboxPreset::LeftTex,
    &SidedSkyboxPreset::RightTex, &SidedSkyboxPreset::UpTex,   &SidedSkyboxPreset::DownTex};

}  // namespace Enviroment
