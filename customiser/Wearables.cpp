/*
 * Copies an original item's data into its variant, finds items by name or category, and keeps the
 * per-slot arrays of a look. An item's categoryIndex picks its entry in setArray and meshArray;
 * its colour arrives through a separate call that takes the slot number. Morph lists are built
 * from a mesh's blend shapes first and refreshed in place later, so refreshing a list that was
 * never built adds nothing.
 */
#include "customiser/Wearables.h"

#include "platform/engine/SkinnedMesh.h"

namespace Vantor {

void Wearable_Variant::PopulateData() {
  // A back link is weak and gives null once the original is freed; the variant then keeps the
  // values it already has.
  const WearableRef original = linkedVariant.get();
  if (!original) return;
  // The variant keeps its own texts, icons, mesh, held scale, status and link.
  wearableName = original->wearableName;
  // Copies pointers, so both forms share the same material objects and a colour index means the
  // same on either.
  availableMaterials = original->availableMaterials;
  categoryIndex = original->categoryIndex;
  wearableType = original->wearableType;
  wearableCategory = original->wearableCategory;
  requiresVariant = original->requiresVariant;
  requiredVariantType = original->requiredVariantType;
  requiredVariantIndex = original->requiredVariantIndex;
  variantFor = original->variantFor;
  variantForIndex = original->variantForIndex;
  attachmentType = original->attachmentType;
  heldPosition = original->heldPosition;
  heldEulers = original->heldEulers;
  clothingType = original->clothingType;
  usesSkinMat = original->usesSkinMat;
  usesWearableMat = original->usesWearableMat;
  skinMatIndex = original->skinMatIndex;
  wearableMatIndex = original->wearableMatIndex;
  usesFlatFoot = original->usesFlatFoot;
  containsLegs = original->containsLegs;
  cosmeticType = original->cosmeticType;
  hasCustomBones = original->hasCustomBones;
  customRig = original->customRig;
  topBoneName = original->topBoneName;
  eyeMaterialIndex = original->eyeMaterialIndex;
  browMaterialIndex = original->browMaterialIndex;
  faceMaterialIndex = original->faceMaterialIndex;
  topBonePosition = original->topBonePosition;
  topBoneEulers = original->topBoneEulers;
  // Set rather than copied: the original may hold true, but a variant's link leads back to the
  // original, not to a further form.
  hasVariant = false;
}

WearableRef WearableDatabase::GetWearableByName(std::string_view name) const {
  for (const WearableRef& wearable : wearables) {
    if (wearable && wearable->wearableName == name) return wearable;
  }
  return nullptr;
}

// An item listed in two databases is returned twice, since nothing removes duplicates.
std::vector<WearableRef> CharacterStyle::GetAllWearablesOfCategory(WearableCategory _category) const {
  std::vector<WearableRef> found;
  for (const auto& database : wearableDatabases) {
    if (!database) continue;
    for (const WearableRef& wearable : database->wearables) {
      if (wearable && wearable->wearableCategory == _category) found.push_back(wearable);
    }
  }
  return found;
}

WearableRef CharacterStyle::DefaultItem(int slot) const {
  return defaultSetObject ? defaultSetObject->wearableSet.ItemAt(slot) : nullptr;
}

// ---- Sets -----------------------------------------------------------------------------------

void WearableSet::UpdateArrayReferences(const WearableRef& _wearableRef, engine::Renderer* _rendRef) {
  if (!_wearableRef || !WearableIndices::IsSlot(_wearableRef->categoryIndex)) return;
  const std::size_t slot = Index(_wearableRef->categoryIndex);
  // The slot's colour is left alone, so a replaced item's colour stays until
  // SetWearableMaterialReference or ClearArrayIndex changes it.
  setArray[slot] = _wearableRef;
  meshArray[slot] = engine::Handle<engine::Renderer>(_rendRef);
}

void WearableSet::ClearArrayIndex(int _index) {
  if (!WearableIndices::IsSlot(_index)) return;
  const std::size_t slot = Index(_index);
  setArray[slot] = nullptr;
  wearableMaterialReferences[slot] = nullptr;
  meshArray[slot] = nullptr;
}

// A null material clears the slot's colour; the slot need not hold an item.
void WearableSet::SetWearableMaterialReference(MaterialRef _matRef, int _matIndex) {
  if (WearableIndices::IsSlot(_matIndex)) wearableMaterialReferences[Index(_matIndex)] = std::move(_matRef);
}

namespace {

// Gives null both for a null renderer and for one that is not skinned, so callers need a single
// check.
const engine::SkinnedMeshRenderer* Skinned(const engine::Renderer* renderer) {
  return dynamic_cast<const engine::SkinnedMeshRenderer*>(renderer);
}

// A listed morph whose shape the mesh lacks keeps the value it had: nothing is lost by refreshing
// from a mesh of another cut.
void RefreshMorphs(std::vector<CharacterMorph>& morphs, const engine::Renderer* renderer) {
  const engine::SkinnedMeshRenderer* skinned = Skinned(renderer);
  if (!skinned || !skinned->sharedMesh()) return;
  for (CharacterMorph& morph : morphs) {
    // Looked up by name because the same morph may be shape 2 on one mesh and shape 5 on another.
    const int shape = skinned->sharedMesh()->GetBlendShapeIndex(morph.morphName);
    if (shape >= 0) morph.SetMorphValue(skinned->GetBlendShapeWeight(shape));
  }
}

}  // namespace

std::vector<CharacterMorph> WearableSet::CreateMorphList(const engine::Renderer* renderer) {
  std::vector<CharacterMorph> morphs;
  const engine::SkinnedMeshRenderer* skinned = Skinned(renderer);
  // The callers assign this result, so a renderer without a skinned mesh empties the old list,
  // whereas a refresh would keep it.
  if (!skinned || !skinned->sharedMesh()) return morphs;
  const engine::Mesh& mesh = *skinned->sharedMesh();
  for (int shape = 0; shape < mesh.blendShapeCount(); ++shape) {
    std::string name = mesh.GetBlendShapeName(shape);
    // "Morph_Nose" would be listed with its current weight, "Blink" would not; the name test is
    // case-sensitive.
    if (CharacterMorph::IsMorph(name)) morphs.emplace_back(std::move(name), skinned->GetBlendShapeWeight(shape));
  }
  return morphs;
}

void WearableSet::CreateSetMorphList(const engine::Renderer* _bodyMesh, const engine::Renderer* _faceMesh) {
  CreateBodyMorphList(_bodyMesh);
  CreateFaceMorphList(_faceMesh);
}

void WearableSet::UpdateBodyMorphList(const engine::Renderer* _skinMesh) { RefreshMorphs(bodyMorphs, _skinMesh); }

void WearableSet::UpdateFaceMorphList(const engine::Renderer* _skinMesh) { RefreshMorphs(faceMorphs, _skinMesh); }

}  // namespace Vantor
