/*
 * Puts items on a character by building a new mesh for each and destroying the one it replaces.
 * AddWearable creates the mesh and records it in the current set, then removes the old one;
 * UpdateCharacterRig does the same for items that bring their own bones, clearing the slot and
 * grafting the bone before it calls AddWearable. Removal reads the slot's item and mesh from the
 * set, so the slot is cleared last.
 */
#include "customiser/CleanManager.h"

#include "platform/engine/Engine.h"

namespace Vantor {

void CleanManager::AddWearable(const WearableRef& _wearable, bool _rebindWearable) {
  if (!_wearable || !WearableIndices::IsSlot(_wearable->categoryIndex) || !model()) return;
  engine::GameObject* old = MeshObject(_wearable->categoryIndex);
  // CreateNewMeshForWearable records the new renderer in the current set, so the old mesh has to
  // be looked up before that call.
  const engine::Handle<engine::GameObject> previous = old ? old->handle() : engine::Handle<engine::GameObject>();
  engine::Renderer* renderer = CreateNewMeshForWearable(_wearable, MeshParent(*_wearable));
  // An item whose mesh cannot be made leaves the slot as it was.
  if (!renderer) return;
  DestroyCheck(previous.get());
  // An attachment hangs from its parent by its held pose and needs no skinned mesh work.
  if (_wearable->wearableType == WearableType::Attachment) return;
  FinishSkinnedMesh(renderer, _rebindWearable);
}

engine::Renderer* CleanManager::CreateNewMeshForWearable(const WearableRef& _wearable, engine::Transform* _wearableParent) {
  if (!_wearable) return nullptr;
  engine::Renderer* renderer = nullptr;
  engine::GameObject* instance = InstantiateMesh(*_wearable, renderer);
  if (!instance) return nullptr;
  instance->transform().SetParent(_wearableParent, true);
  instance->SetName(_wearable->name);
  // Position and angles go on the instance but the scale on the renderer's own transform, which
  // may be a child of it. Other items take over the morphs instead.
  if (_wearable->wearableType == WearableType::Attachment) {
    instance->transform().SetLocalPosition(_wearable->heldPosition);
    instance->transform().SetLocalEulerAngles(_wearable->heldEulers);
    renderer->transform().SetLocalScale(_wearable->heldScale);
  } else {
    CarryMorphsOnto(*_wearable, renderer);
  }
  CurrentSet().UpdateArrayReferences(_wearable, renderer);
  ReplaceInstantiatedMaterialArray(_wearable, renderer);
  return renderer;
}

void CleanManager::RemoveCustomBones(const Wearable& item) {
  ModularCharacter* character = model();
  if (!item.hasCustomBones || !character) return;
  engine::Transform* head = character->charHeadBone.get();
  engine::Transform* top = nullptr;
  if (head) {
    // Only direct children of the head bone are searched. Without a match customTopBone becomes
    // null and nothing is destroyed.
    for (engine::Transform* child : head->children()) {
      if (child->IsAlive() && child->gameObject().name() == item.topBoneName) {
        top = child;
        break;
      }
    }
  }
  character->customTopBone = top;
  if (top) DestroyCheck(&top->gameObject());
}

void CleanManager::RemoveWearable(int _slotIndex, bool _preserveDefaults) {
  if (!BeginRemoval(_slotIndex, _preserveDefaults)) return;
  RemoveWearableOverride(_slotIndex);
}

void CleanManager::RemoveWearableOverride(int _slotIndex) {
  // The item is held in a local because its bones and mesh must still be found before the slot is
  // cleared.
  const WearableRef item = CurrentSet().ItemAt(_slotIndex);
  if (!item) return;
  RemoveCustomBones(*item);
  DestroyCheck(MeshObject(_slotIndex));
  CurrentSet().ClearArrayIndex(_slotIndex);
}

void CleanManager::UpdateCharacterRig(const WearableRef& _wearable) {
  if (!_wearable || !WearableIndices::IsSlot(_wearable->categoryIndex)) return;
  if (CurrentSet().ItemAt(_wearable->categoryIndex)) {
    // A missing or destroyed top bone is simply not there to remove.
    DestroyCheck(MeshObject(_wearable->categoryIndex));
    DestroyTopBone();
    CurrentSet().ClearArrayIndex(_wearable->categoryIndex);
  }
  // The bone must be in the skeleton before the mesh is added, since AddWearable is told here to
  // rebind the mesh to it.
  GraftTopBone(*_wearable);
  AddWearable(_wearable, true);
}

void CleanManager::SetWearableToNewMaterial(const WearableRef& _wearable, const MaterialRef& _newMaterial) {
  if (_wearable) PaintSlot(*_wearable, _newMaterial);
}

}  // namespace Vantor
