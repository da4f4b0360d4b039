#pragma once

#include <utility>
#include <vector>

#include "customiser/ModularCharacterManager.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

namespace Vantor {

// One look of a character: items with a colour each, the skin, eye and brow choices and morphs.
struct CharacterLook {
  const char* caption;
  std::vector<std::pair<const char*, int>> items;  // wearable name, colour index
  int skin;
  int eyes;
  int brows;
  std::vector<std::pair<const char*, float>> morphs;
};

// Dresses a model in one of its looks, from the defaults up.
class CharacterLookShowcase : public engine::Component {
  KORVIN_COMPONENT(CharacterLookShowcase, engine::Component)
  static void Describe(engine::ClassBuilder<CharacterLookShowcase>& c) {
    c.Method("WearLook", &CharacterLookShowcase::WearLook);
  }

  engine::Handle<ModularCharacterManager> manager;
  engine::Handle<engine::Text> caption;

  std::vector<CharacterLook> looks;

  void WearLook(int look);
};

}  // namespace Vantor
