/*
 * Builds a small lit set with one character model on it and a caption above, for viewing outfits.
 * Registration makes sure that the model's template exists, then hands the builder to the engine.
 * The builder instantiates the model, puts the clothing manager on it, and gives that manager, the
 * list of looks and the caption to a showcase component on the "Stage" object.
 */
#include "scenes/CharacterStage.h"

#include <string>
#include <vector>

#include "customiser/CharacterLookShowcase.h"
#include "customiser/CleanManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "scenes/ModularCharacterContent.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

using namespace Vantor;

// The looks of the stage, in the order its buttons and scripts name them.
const std::vector<CharacterLook> kLooks = {
    {"Default", {}, 0, 0, 0, {}},
    {"On patrol",
     {{"Police Shirt", 0}, {"Jeans", 0}, {"Boots", 1}, {"Police Hat", 0}, {"Gloves", 1}, {"Belt", 0}, {"Baton", 0},
      {"Watch", 0}, {"Moustache", 0}},
     1, 0, 0, {{"Body_Fat_Morph", 45}, {"Jaw_Morph", 60}}},
    {"Off duty",
     {{"Tank Top", 0}, {"Shorts", 1}, {"Sneakers", 1}, {"Ponytail", 1}, {"Glasses", 1}, {"Backpack", 0},
      {"Earrings", 0}, {"Phone", 0}, {"Scarf", 1}},
     2, 1, 1, {{"Body_Fat_Morph", 15}, {"Nose_Morph", 70}, {"Head_Size_Morph", 30}}},
};

// The camera aims at 0.98 m, about the middle of a standing figure, so the whole body stays in
// frame.
void BuildCharacterStage(engine::Scene& scene) {
  engine::Engine& engine = scene.engine();
  engine::RenderSettings& settings = engine.Service<engine::RenderSettings>();
  settings.skyColor = {0.16f, 0.18f, 0.24f, 1};
  settings.ambientLight = {0.35f, 0.35f, 0.38f, 1};
  settings.fog = false;

  engine::GameObject& eye = kit::Place(scene, "Camera", {1.3f, 1.55f, 3.6f});
  eye.SetTag("MainCamera");
  eye.AddComponent<engine::Camera>().fieldOfView = 40;
  eye.transform().LookAt({0, 0.98f, 0});
  engine::GameObject& sun = kit::Place(scene, "Sun", {0, 4, 0});
  auto& light = sun.AddComponent<engine::Light>();
  light.type = engine::LightType::Directional;
  light.intensity = 0.9f;
  sun.transform().SetEulerAngles({35, 150, 0});
  kit::Shape(scene, "Floor", engine::Shape::Cylinder, {0, -0.05f, 0}, {1.6f, 0.05f, 1.6f}, {0.32f, 0.3f, 0.34f, 1});

  engine::GameObject& stage = scene.CreateObject("Stage");
  // The result is used without a check, so the template must be registered before this scene is
  // built.
  engine::GameObject* model = engine.Instantiate(std::string(kStylizedMaleModel), &stage.transform());
  model->transform().SetLocalEulerAngles({0, -25, 0});  // a three-quarter view from the camera
  // The manager sits on the model itself and takes the animator from there, while the showcase
  // sits on the parent, where scripts can reach it by the name "Stage".
  auto& dresser = model->AddComponent<CleanManager>();
  dresser.wearableCharAnim = model->GetComponent<engine::Animator>();
  auto& showcase = stage.AddComponent<CharacterLookShowcase>();
  showcase.manager = dresser;
  showcase.looks = kLooks;

  engine::GameObject& canvas = kit::Canvas(scene, "Canvas");
  showcase.caption = kit::Label(scene, "Caption", canvas.transform(), "Default", {0.5f, 1}, {0, -40}, 30);
}

}  // namespace

// The template is registered only if nobody has done so yet, so this can be called along with
// other code that needs the same model.
void RegisterCharacterStage(engine::Engine& engine) {
  if (!engine.HasTemplate(kStylizedMaleModel)) RegisterModularCharacter(engine);
  engine.RegisterScene("CharacterStage", BuildCharacterStage);
}

}  // namespace scenes
