#include "customiser/CharacterLookShowcase.h"

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace Vantor {

namespace {

// The entry a look names by index; none when the list has no such entry.
template <class T>
const T* Entry(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

void CharacterLookShowcase::WearLook(int look) {
  ModularCharacterManager* dresser = manager.get();
  if (!dresser || !dresser->model() || look < 0 || look >= static_cast<int>(looks.size())) {
    engine::Log::Warning("CharacterStage: no look " + std::to_string(look));
    return;
  }
  const CharacterLook& wanted = looks[static_cast<std::size_t>(look)];
  if (!dresser->model()->charStyle) {
    engine::Log::Warning("CharacterStage: the model has no style to dress it from");
    return;
  }
  const CharacterStyle& style = *dresser->model()->charStyle;
  dresser->RevertSetToDefaults();
  for (const auto& [name, colour] : wanted.items) {
    for (const auto& database : style.wearableDatabases) {
      const WearableRef item = database->GetWearableByName(name);
      if (!item) continue;
      dresser->EquipWearable(item);
      if (const MaterialRef* material = Entry(item->availableMaterials, colour)) {
        dresser->SetWearableToNewMaterial(dresser->model()->currentSet.ItemAt(item->categoryIndex), *material);
      }
    }
  }
  // A choice the style does not have leaves what the defaults put on.
  if (const auto* skin = Entry(style.availableSkinStyles, wanted.skin); skin && *skin) {
    if (!(*skin)->bodyMats.empty()) dresser->SetBodyMaterial((*skin)->bodyMats.front());
    if (!(*skin)->faceMats.empty()) dresser->SetFaceMaterial((*skin)->faceMats.front());
  }
  if (const auto* eyes = Entry(style.availableEyeStyles, 0); eyes && *eyes) {
    if (const StyleMaterial* choice = Entry((*eyes)->styleMaterials, wanted.eyes)) dresser->SetEyeMaterial(choice->styleMaterial);
  }
  if (const auto* brows = Entry(style.availableBrowStyles, 0); brows && *brows) {
    if (const StyleMaterial* choice = Entry((*brows)->styleMaterials, wanted.brows)) dresser->SetBrowMaterial(choice->styleMaterial);
  }
  // The defaults shape nothing, and the meshes kept through the revert keep their shapes: every
  // shape a look drives starts again from nothing, so none stays from the look worn before.
  for (const CharacterLook& other : looks) {
    for (const auto& [shape, weight] : other.morphs) dresser->SetBlendshapeOnAllMeshes(shape, 0);
  }
  for (const auto& [shape, weight] : wanted.morphs) dresser->SetBlendshapeOnAllMeshes(shape, weight);
  if (engine::Text* label = caption.get()) label->text = wanted.caption;
}

}  // namespace Vantor
