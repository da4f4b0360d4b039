/*
 * Dresses the model by switching renderers on and off instead of building a mesh for each change.
 * Putting an item on disables what its slot shows, then either enables the item's recorded mesh or
 * builds, binds and records a new one. The current set says which renderer a slot shows, while the
 * records remember built meshes and their colours, so a change of colour has to reach both.
 * Custom-bone items under limitCustomBones are the exception and are destroyed when taken off.
 */
#include "customiser/HiddenCacheManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SkinnedMesh.h"

namespace Vantor {

HiddenWearable* HiddenCacheManager::FindRecord(const WearableRef& wearable) {
  for (HiddenWearable& record : hiddenWearables) {
    // A record whose mesh was destroyed from outside has nothing left to show.
    if (record.wearableRef == wearable && record.rendererRef) return &record;
  }
  return nullptr;
}

void HiddenCacheManager::HideSlot(int slot) {
  if (engine::Renderer* renderer = CurrentSet().RendererAt(slot)) renderer->SetEnabled(false);
}

void HiddenCacheManager::AddWearable(const WearableRef& _wearable, bool _rebindWearable) {
  if (!_wearable || !WearableIndices::IsSlot(_wearable->categoryIndex) || !model()) return;
  const int slot = _wearable->categoryIndex;
  // Must come before the slot is pointed at another renderer, or the old mesh could no longer be
  // reached to hide it.
  HideSlot(slot);
  if (HiddenWearable* record = FindRecord(_wearable)) {
    engine::Renderer* renderer = record->rendererRef.get();
    // Morph changes reach worn meshes only, so a hidden one may be out of date. The copy runs
    // while the slot still holds the outgoing mesh: for a chest item, that is the source.
    if (enableDynamicMorphs) {
      const int source =
          _wearable->wearableCategory == WearableCategory::Face ? WearableIndices::faceIndex : WearableIndices::chestIndex;
      TransferMorphValues(dynamic_cast<engine::SkinnedMeshRenderer*>(CurrentSet().RendererAt(source)),
                          dynamic_cast<engine::SkinnedMeshRenderer*>(renderer));
    }
    renderer->SetEnabled(true);
    CurrentSet().UpdateArrayReferences(_wearable, renderer);
    // Brings back the colour last painted on this mesh, not the item's default.
    CurrentSet().SetWearableMaterialReference(record->materialRef, slot);
    return;
  }
  engine::Renderer* renderer = CreateNewMeshForWearable(_wearable, MeshParent(*_wearable));
  if (!renderer || _wearable->wearableType == WearableType::Attachment) return;
  FinishSkinnedMesh(renderer, _rebindWearable);
}

engine::Renderer* HiddenCacheManager::CreateNewMeshForWearable(const WearableRef& _wearable,
                                                               engine::Transform* _wearableParent) {
  if (!_wearable) return nullptr;
  engine::Renderer* renderer = nullptr;
  engine::GameObject* instance = InstantiateMesh(*_wearable, renderer);
  if (!instance) return nullptr;
  instance->SetName(_wearable->wearableName);
  instance->transform().SetParent(_wearableParent, true);
  if (_wearable->wearableType == WearableType::Attachment) {
    engine::Transform& held = renderer->transform();
    held.SetLocalPosition(_wearable->heldPosition);
    held.SetLocalEulerAngles(_wearable->heldEulers);
    held.SetLocalScale(_wearable->heldScale);
  } else {
    CarryMorphsOnto(*_wearable, renderer);
  }
  CurrentSet().UpdateArrayReferences(_wearable, renderer);
  ReplaceInstantiatedMaterialArray(_wearable, renderer);
  // These meshes are destroyed on removal, so a record would have nothing to bring back.
  if (!(_wearable->hasCustomBones && limitCustomBones)) {
    hiddenWearables.emplace_back(_wearable, renderer, _wearable->DefaultMaterial());
  }
  return renderer;
}

void HiddenCacheManager::DropCustomBones(const Wearable& item, int slot) {
  const ModularCharacter* character = model();
  if (!item.hasCustomBones || !limitCustomBones || !character || !character->customTopBone) return;
  DestroyTopBone();
  DestroyCheck(MeshObject(slot));
}

void HiddenCacheManager::RemoveWearable(int _slotIndex, bool _preserveDefaults) {
  // False means the item stays or its default has already replaced it.
  if (!BeginRemoval(_slotIndex, _preserveDefaults)) return;
  RemoveWearableOverride(_slotIndex);
}

void HiddenCacheManager::RemoveWearableOverride(int _slotIndex) {
  const WearableRef item = CurrentSet().ItemAt(_slotIndex);
  if (!item) return;
  HideSlot(_slotIndex);
  // The mesh is found through the slot, so the slot is cleared last.
  DropCustomBones(*item, _slotIndex);
  CurrentSet().ClearArrayIndex(_slotIndex);
}

void HiddenCacheManager::UpdateCharacterRig(const WearableRef& _wearable) {
  if (!_wearable || !WearableIndices::IsSlot(_wearable->categoryIndex)) return;
  if (FindRecord(_wearable)) {
    AddWearable(_wearable, false);  // the cached mesh and the bones it was bound to are reused
    return;
  }
  if (_wearable->hasCustomBones) {
    const int slot = _wearable->categoryIndex;
    // The outgoing mesh may be a recorded one; FindRecord then skips its dead renderer and the
    // item is built anew next time.
    if (limitCustomBones && CurrentSet().ItemAt(slot)) {
      DestroyCheck(MeshObject(slot));
      DestroyTopBone();
      CurrentSet().ClearArrayIndex(slot);
    }
    GraftTopBone(*_wearable);
  }
  AddWearable(_wearable, true);
}

void HiddenCacheManager::SetWearableToNewMaterial(const WearableRef& _wearable, const MaterialRef& _newMaterial) {
  if (!_wearable) return;
  PaintSlot(*_wearable, _newMaterial);
  if (HiddenWearable* record = FindRecord(_wearable)) record->materialRef = _newMaterial;
}

}  // namespace Vantor

