#include "customiser/CharacterLookShowcase.h"

#include <string>

#include "platform/engine/Log.h"

namespace Vantor {

void CharacterLookShowcase::WearLook(int look) {
  ModularCharacterManager* dresser = manager.get();
  if (!dresser || !dresser->model() || look < 0 || look >= static_cast<int>(looks.size())) {
    engine::Log::Warning("CharacterStage: no look " + std::to_string(look));
    return;
  }
  const CharacterLook& wanted = looks[static_cast<std::size_t>(look)];
  const CharacterStyle& style = *dresser->model()->charStyle;
  dresser->RevertSetToDefaults();
  for (const auto& [name, colour] : wanted.items) {
    for (const auto& database : style.wearableDatabases) {
      const WearableRef item = database->GetWearableByName(name);
      if (!item) continue;
      dresser->EquipWearable(item);
      if (colour < static_cast<int>(item->availableMaterials.size())) {
        dresser->SetWearableToNewMaterial(dresser->model()->currentSet.ItemAt(item->categoryIndex),
                                          item->availableMaterials[static_cast<std::size_t>(colour)]);
      }
    }
  }
  const auto& skin = style.availableSkinStyles[static_cast<std::size_t>(wanted.skin)];
  dresser->SetBodyMaterial(skin->bodyMats.front());
  dresser->SetFaceMaterial(skin->faceMats.front());
  dresser->SetEyeMaterial(style.availableEyeStyles.front()->styleMaterials[static_cast<std::size_t>(wanted.eyes)].styleMaterial);
  dresser->SetBrowMaterial(style.availableBrowStyles.front()->styleMaterials[static_cast<std::size_t>(wanted.brows)].styleMaterial);
  for (const auto& [shape, weight] : wanted.morphs) dresser->SetBlendshapeOnAllMeshes(shape, weight);
  if (engine::Text* label = caption.get()) label->text = wanted.caption;
}

}  // namespace Vantor
