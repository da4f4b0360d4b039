#pragma once

#include <string>
#include <string_view>

#include "customiser/WearableSetData.h"
#include "customiser/Wearables.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace Vantor {

// Changes the look of a ModularCharacter: the put-on and take-off rules (variants, the chest and
// legs exclusion, the flat-foot shape, grafted bones, morphs and materials kept across mesh
// changes) and whole sets. How a mesh is made, disposed of and re-bound is a strategy's:
// CleanManager or HiddenCacheManager.
class ModularCharacterManager : public engine::Component {
  KORVIN_COMPONENT(ModularCharacterManager, engine::Component)

  engine::Handle<ModularCharacter> modularCharacter;  // the model it dresses; its own when empty
  bool enableDynamicMorphs = true;  // new meshes take the body's (or face's) morph values
  engine::Handle<engine::Animator> wearableCharAnim;  // re-bound after bones change; none: never

  void Awake() override;
  void Start() override;

  // ---- The strategy's six operations --------------------------------------------------------
  // Shows the item's mesh in its slot, replacing the slot's item, and records it; no put-on rules.
  virtual void AddWearable(const WearableRef& _wearable, bool _rebindWearable) = 0;
  // Takes the slot's item off by the removal rule.
  virtual void RemoveWearable(int _slotIndex, bool _preserveDefaults) = 0;
  // Takes the slot's item off with no variant or default handling.
  virtual void RemoveWearableOverride(int _slotIndex) = 0;
  // Puts on an item with custom bones: grafts its top bone, then adds it.
  virtual void UpdateCharacterRig(const WearableRef& _wearable) = 0;
  // Makes and prepares the item's mesh under the parent; null when the item has no usable mesh.
  virtual engine::Renderer* CreateNewMeshForWearable(const WearableRef& _wearable,
                                                     engine::Transform* _wearableParent) = 0;
  // Gives the slot's mesh a new colour and records it.
  virtual void SetWearableToNewMaterial(const WearableRef& _wearable, const MaterialRef& _newMaterial) = 0;

  // ---- Put on and take off ------------------------------------------------------------------
  void EquipWearable(const WearableRef& _wearable);
  // Always keeps the defaults: a default item stays, another gives way to its slot's default.
  void RemoveWearable(int _slotIndex) { RemoveWearable(_slotIndex, true); }
  WearableRef PrepareVariantsToAdd(WearableRef _wearableToAdd);
  WearableRef PrepareVariantsToRemove(const WearableRef& _wearableToRemove);

  // ---- Morphs and materials -----------------------------------------------------------------
  void SetFootPosition(bool _flatFoot);
  void SetBlendshapeOnAllMeshes(std::string_view _shapeName, float _shapeValue);
  static void TransferMorphValues(const engine::SkinnedMeshRenderer* _meshToCopyFrom,
                                  engine::SkinnedMeshRenderer* _meshToCopyTo);
  void ReplaceInstantiatedMaterialArray(const WearableRef& _wearable, engine::Renderer* _rend);
  void SetFaceMaterial(const MaterialRef& _newMaterial);
  void SetEyeMaterial(const MaterialRef& _newMaterial);
  void SetBrowMaterial(const MaterialRef& _newMaterial);
  void SetBodyMaterial(const MaterialRef& _newMaterial);

  // ---- Bones and objects --------------------------------------------------------------------
  static engine::Transform* SearchHierarchyForBone(engine::Transform* _currentTransform, std::string_view _nameToFind);
  void DestroyCheck(engine::GameObject* _objectToDestroy);

  // ---- Sets ---------------------------------------------------------------------------------
  void EquipWearableSet(const WearableSet& _wearableSet, bool _replaceAll);
  void EquipWearableSet(const WearableSetObject& _wearableSetObject, bool _replaceAll) {
    EquipWearableSet(_wearableSetObject.wearableSet, _replaceAll);
  }
  void RevertSetToDefaults();
  // A snapshot of the look under a name.
  WearableSet SaveCurrentSet(const std::string& _newSetName);
  // The look as names and numbers; the argument is not used.
  WearableSetData SaveCurrentSetAsData(const std::string& _fileName);
  WearableSet ConvertWearableSetData(const WearableSetData& _wearableSetData) const;
  void UpdateSetMorphValues(WearableSet& _wearableSet) const;
  void ApplySetMorphValues(const WearableSet& _wearableSet);

  // The model, or null when it is gone.
  ModularCharacter* model() const { return modularCharacter.get(); }

 protected:
  // The current set of the model; an empty one when the model is gone.
  WearableSet& CurrentSet();
  WearableRef DefaultItem(int slot) const;
  // The recorded colour of the slot, else the item's first colour.
  MaterialRef MaterialOrDefault(int slot, const Wearable& item);
  // The removal rule's common beginning: true when the strategy should now dispose of the mesh.
  bool BeginRemoval(int slot, bool preserveDefaults);
  // Shared by both strategies' SetWearableToNewMaterial.
  void PaintSlot(const Wearable& wearable, const MaterialRef& material);
  // Instantiates the item's template, or null (and a log line) when it has none or no renderer.
  engine::GameObject* InstantiateMesh(const Wearable& wearable, engine::Renderer*& renderer);
  // The hand an attachment goes under, else the parent of the armature.
  engine::Transform* MeshParent(const Wearable& wearable) const;
  // Morphs from the chest (face, for a face item) onto a new mesh, when dynamic morphs are on.
  void CarryMorphsOnto(const Wearable& wearable, engine::Renderer* renderer);
  // The root bone and the re-bind, after a skinned mesh's bones were remapped.
  void FinishSkinnedMesh(engine::Renderer* renderer, bool rebind);
  // Keeps layers 0 and 1 where they were across the animator's re-bind.
  void RebindAnimator();
  // Instantiates the item's rig and moves its top bone under the head bone.
  void GraftTopBone(const Wearable& wearable);
  // Destroys the grafted top bone, if any, and forgets it.
  void DestroyTopBone();
  // The object of the slot's mesh, or null.
  engine::GameObject* MeshObject(int slot) const;

 private:
  WearableSet orphanSet_;  // what CurrentSet() gives while no model is there
};

}  // namespace Vantor
