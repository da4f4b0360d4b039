/*
 * Puts one dressed character on a stage of its own and gives tests short ways to read what it
 * wears. Stage has to run first, because it sets the model through which the worn set is reached
 * without a null check. Items are looked up by name in the style, while worn pieces and their
 * blend shapes are read by slot.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "customiser/CleanManager.h"
#include "customiser/HiddenCacheManager.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SkinnedMesh.h"
#include "scenes/ModularCharacterContent.h"
#include "tests/support/EngineFixture.h"

namespace customisertest {

// Picks the manager that Stage adds, so the same checks can run against both.
enum class Strategy { Clean, Hidden };

// Has the signature gtest wants of a name generator for parameterised suites. The results become
// part of the test names, so they must stay distinct and alphanumeric.
inline const char* StrategyName(const ::testing::TestParamInfo<Strategy>& info) {
  return info.param == Strategy::Clean ? "Clean" : "Hidden";
}

// A stage with the StylizedMale model dressed in its default set and a manager of either strategy.
class CharacterFixture : public testsupport::EngineFixture {
 protected:
  void Stage(Strategy strategy) {
    scenes::RegisterModularCharacter(*engine);
    LoadScene([&](engine::Scene& scene) {
      engine::GameObject& stage = scene.CreateObject("Stage");
      model = engine->Instantiate(std::string(scenes::kStylizedMaleModel), &stage.transform());
      if (strategy == Strategy::Clean) {
        manager = &model->AddComponent<Vantor::CleanManager>();
      } else {
        hidden = &model->AddComponent<Vantor::HiddenCacheManager>();
        manager = hidden;
      }
      manager->wearableCharAnim = model->GetComponent<engine::Animator>();
    });
    engine->RunFrame();
  }

  Vantor::ModularCharacter& character() { return *model->GetComponent<Vantor::ModularCharacter>(); }
  Vantor::WearableSet& worn() { return character().currentSet; }
  // The first database that knows the name wins. An unknown name records a failure but does not
  // stop the test, so callers should assert before using the result.
  Vantor::WearableRef Item(const std::string& name) const {
    for (const auto& database : style()->wearableDatabases) {
      if (auto found = database->GetWearableByName(name)) return found;
    }
    ADD_FAILURE() << "no wearable " << name;
    return nullptr;
  }
  std::shared_ptr<const Vantor::CharacterStyle> style() const {
    return engine->Service<engine::Assets>().Load<Vantor::CharacterStyle>(scenes::kStylizedMaleStyle);
  }
  std::string NameIn(int slot) {
    const Vantor::WearableRef item = worn().ItemAt(slot);
    return item ? item->wearableName : "";
  }
  engine::SkinnedMeshRenderer* Skinned(int slot) {
    return dynamic_cast<engine::SkinnedMeshRenderer*>(worn().RendererAt(slot));
  }
  float Weight(int slot, const char* shape) {
    engine::SkinnedMeshRenderer* mesh = Skinned(slot);
    // No skinned mesh in the slot gives -1, which cannot be mistaken for a weight of 0.
    if (!mesh) return -1;
    return mesh->GetBlendShapeWeight(mesh->sharedMesh()->GetBlendShapeIndex(shape));
  }
  // Renderers of the model that are drawn (live and enabled), after the frame's destruction.
  int LiveMeshes() {
    int count = 0;
    for (engine::Renderer* renderer : model->GetComponentsInChildren<engine::Renderer>(true)) {
      if (renderer->IsAlive()) ++count;
    }
    return count;
  }

  engine::GameObject* model = nullptr;
  Vantor::ModularCharacterManager* manager = nullptr;
  // Set only for Strategy::Hidden and null otherwise; manager points to the same component.
  Vantor::HiddenCacheManager* hidden = nullptr;
};

}  // namespace customisertest
