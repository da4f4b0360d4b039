/*
 * Dresses a modular character: it decides which items may be worn together, builds and binds their
 * meshes, and keeps materials and morphs consistent across slots. EquipWearable is the main path;
 * it settles variants and the chest and legs conflict, then leaves the mesh work to AddWearable or
 * UpdateCharacterRig, which a strategy class overrides. The model's current set is the shared
 * record of items, renderers and colours that nearly all steps read. Whole looks are applied item
 * by item, then skin, then morphs, since the later steps act on the meshes already worn. Looks can
 * also be turned into names and back.
 */
#include "customiser/ModularCharacterManager.h"

#include <array>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SkinnedMesh.h"

namespace Vantor {

using engine::Log;
using engine::Renderer;
using engine::SkinnedMeshRenderer;
using engine::Transform;

namespace {

// Gives null for a null renderer as well as for one that is not skinned, so callers need one
// check.
SkinnedMeshRenderer* Skinned(Renderer* renderer) { return dynamic_cast<SkinnedMeshRenderer*>(renderer); }

// Writes one entry of a material list; an index the list does not have is left alone.
void SetEntry(std::vector<MaterialRef>& materials, int index, const MaterialRef& material) {
  if (index >= 0 && index < static_cast<int>(materials.size())) materials[static_cast<std::size_t>(index)] = material;
}

}  // namespace

void ModularCharacterManager::Awake() {
  // A character assigned in the scene is kept; the lookup on this object is a fallback.
  if (!modularCharacter) modularCharacter = gameObject().GetComponent<ModularCharacter>();
}

// Items the model starts with did not pass through EquipWearable, so the foot shape for its shoes
// is set here.
void ModularCharacterManager::Start() {
  // A template authored without shoes keeps the shape it has.
  if (const WearableRef feet = CurrentSet().ItemAt(WearableIndices::feetIndex)) SetFootPosition(feet->usesFlatFoot);
}

// Returns a reference in each case, so callers need no null check. Without a model it is a scratch
// set, emptied on each call, so anything written to it is gone by the next call.
WearableSet& ModularCharacterManager::CurrentSet() {
  if (ModularCharacter* character = model()) return character->currentSet;
  orphanSet_ = WearableSet{};
  return orphanSet_;
}

WearableRef ModularCharacterManager::DefaultItem(int slot) const {
  const ModularCharacter* character = model();
  return character && character->charStyle ? character->charStyle->DefaultItem(slot) : nullptr;
}

// Reads the colour recorded for the slot, and falls back to the item's default when none was
// recorded. Callers take it before a swap, because putting on the other form records that form's
// own colour.
MaterialRef ModularCharacterManager::MaterialOrDefault(int slot, const Wearable& item) {
  const MaterialRef recorded = CurrentSet().MaterialAt(slot);
  return recorded ? recorded : item.DefaultMaterial();
}

engine::GameObject* ModularCharacterManager::MeshObject(int slot) const {
  const ModularCharacter* character = model();
  Renderer* renderer = character ? character->currentSet.RendererAt(slot) : nullptr;
  return renderer ? &renderer->gameObject() : nullptr;
}

// ---- Put on and take off --------------------------------------------------------------------

void ModularCharacterManager::EquipWearable(const WearableRef& _wearable) {
  // The checks come first, so a refused item changes nothing. Next the variants are settled and
  // conflicting slots adjusted, and the item's own mesh goes on last.
  ModularCharacter* character = model();
  if (!_wearable || !character) return;
  if (!character->charArmature) {
    Log::Info("(MODULAR CHARACTER MANAGER) ADD NEW RIGGED PART: No character armature has been assigned.");
    return;
  }
  if (!character->charRootBone) {
    Log::Info("(MODULAR CHARACTER MANAGER) ADD NEW RIGGED PART: No root bone has been assigned to the character.");
    return;
  }
  // An item authored with a slot the model does not have would index past every array.
  if (!WearableIndices::IsSlot(_wearable->categoryIndex)) {
    Log::Warning("(MODULAR CHARACTER MANAGER) " + _wearable->wearableName + " names slot " +
                 std::to_string(_wearable->categoryIndex) + ", which the model does not have.");
    return;
  }
  // The same item in its slot is left alone, which also keeps its present colour.
  if (CurrentSet().ItemAt(_wearable->categoryIndex) == _wearable) return;

  // May return the linked variant instead of the item asked for, so the slot is checked again
  // below and the rest works with the returned item.
  const WearableRef wearable = PrepareVariantsToAdd(_wearable);
  if (!wearable || !WearableIndices::IsSlot(wearable->categoryIndex)) return;
  if (wearable->wearableType == WearableType::Clothing) {
    switch (wearable->clothingType) {
      case ClothingType::Feet:
        SetFootPosition(wearable->usesFlatFoot);
        break;
      case ClothingType::Chest: {
        // A chest item may include the legs. With containsLegs set and legs worn, the legs come
        // off; without it and with the leg slot empty, the style's default legs go on. In the
        // other two cases the slots already agree.
        const bool legsWorn = CurrentSet().ItemAt(WearableIndices::legIndex) != nullptr;
        if (wearable->containsLegs && legsWorn) {
          // The override skips BeginRemoval, which could put default legs back under a chest item
          // that brings its own.
          RemoveWearableOverride(WearableIndices::legIndex);
        } else if (!wearable->containsLegs && !legsWorn) {
          if (const WearableRef legs = DefaultItem(WearableIndices::legIndex)) AddWearable(legs, false);
        }
        break;
      }
      case ClothingType::Legs: {
        // The reverse conflict: separate legs cannot share the model with a chest item that
        // includes them, so the default chest replaces it first.
        const WearableRef chest = CurrentSet().ItemAt(WearableIndices::chestIndex);
        if (chest && chest->containsLegs) {
          if (const WearableRef defaultChest = DefaultItem(WearableIndices::chestIndex)) AddWearable(defaultChest, false);
        }
        break;
      }
      default:
        break;
    }
  }
  // Custom bones have to be on the skeleton before the mesh is bound by bone name, so these items
  // take the route that grafts them first.
  if (wearable->hasCustomBones) {
    UpdateCharacterRig(wearable);
  } else {
    AddWearable(wearable, true);
  }
}

WearableRef ModularCharacterManager::PrepareVariantsToAdd(WearableRef _wearableToAdd) {
  if (!_wearableToAdd) return nullptr;
  WearableSet& set = CurrentSet();
  // First direction: the new item adapts to what is worn. If the partner slot holds an item that
  // requires a variant of this category, the linked variant is put on instead. Without a linked
  // variant the item goes on as it is.
  if (_wearableToAdd->hasVariant) {
    const WearableRef partner = set.ItemAt(_wearableToAdd->variantForIndex);
    if (partner && partner->requiresVariant && partner->requiredVariantType == _wearableToAdd->wearableCategory) {
      if (WearableRef variant = _wearableToAdd->linkedVariant.get()) _wearableToAdd = std::move(variant);
    }
  }
  // Second direction: worn items made for the new item's category adapt to it. They switch to the
  // variant when the new item requires one, and back to the original when it does not.
  for (int slot = 0; slot < WearableIndices::slotCount; ++slot) {
    const WearableRef worn = CurrentSet().ItemAt(slot);
    if (!worn || worn->variantFor != _wearableToAdd->wearableCategory) continue;
    const MaterialRef colour = MaterialOrDefault(slot, *worn);
    const bool wantsVariant = _wearableToAdd->requiresVariant;
    const bool isVariant = worn->variantStatus == VariantStatus::Variant;
    // Equal flags mean the right form is already worn. For example, a new item that requires a
    // variant meets a worn original: true against false, so it is swapped; against a worn variant,
    // true and true, it stays.
    if (wantsVariant == isVariant) continue;
    const WearableRef otherForm = worn->linkedVariant.get();
    if (!otherForm) continue;
    AddWearable(otherForm, false);
    // The swap gave the slot the other form's own colour, so the colour read before it is painted
    // back on whatever the slot now holds.
    if (const WearableRef now = CurrentSet().ItemAt(slot); now && colour) SetWearableToNewMaterial(now, colour);
  }
  return _wearableToAdd;
}

// Undoes what putting the item on did to its partner: when the item required a variant, the
// partner returns to its original form in the same colour. The item passed in is returned in each
// case, and nothing is taken off here.
WearableRef ModularCharacterManager::PrepareVariantsToRemove(const WearableRef& _wearableToRemove) {
  if (!_wearableToRemove || !_wearableToRemove->requiresVariant) return _wearableToRemove;
  const int slot = _wearableToRemove->requiredVariantIndex;
  const WearableRef partner = CurrentSet().ItemAt(slot);
  if (!partner) return _wearableToRemove;
  const MaterialRef colour = MaterialOrDefault(slot, *partner);
  if (partner->variantStatus == VariantStatus::Variant) {
    if (const WearableRef original = partner->linkedVariant.get()) {
      AddWearable(original, true);
      // The variant shares the original's slot and material indices, so the colour lands on the
      // original's new mesh.
      if (colour) SetWearableToNewMaterial(partner, colour);
    }
  }
  return _wearableToRemove;
}

// Returns true only when the caller still has to take the item off. An empty slot, a default item
// that must stay, and a slot already refilled with its default all give false.
bool ModularCharacterManager::BeginRemoval(int slot, bool preserveDefaults) {
  const WearableRef item = CurrentSet().ItemAt(slot);
  if (!item) return false;
  PrepareVariantsToRemove(item);
  if (!preserveDefaults) return true;
  const WearableRef fallback = DefaultItem(slot);
  if (fallback == item) {
    Log::Info(
        "'Preserve Defaults' is true. The Wearable you are trying to remove is a default item and can not be "
        "removed.");
    return false;
  }
  // Equipping the default replaces the item in the slot, so a removal afterwards would strip the
  // default again.
  if (fallback) {
    EquipWearable(fallback);
    return false;
  }
  return true;
}

// ---- Morphs ---------------------------------------------------------------------------------

void ModularCharacterManager::SetFootPosition(bool _flatFoot) {
  // Blend shape weights run on a scale of 0 to 100, so the flat shape is either fully on or fully
  // off.
  SetBlendshapeOnAllMeshes(CharacterMorph::flatFootShape, _flatFoot ? 100.f : 0.f);
}

void ModularCharacterManager::SetBlendshapeOnAllMeshes(std::string_view _shapeName, float _shapeValue) {
  WearableSet& set = CurrentSet();
  for (int slot = 0; slot < WearableIndices::slotCount; ++slot) {
    SkinnedMeshRenderer* skinned = Skinned(set.RendererAt(slot));
    if (!skinned || !skinned->sharedMesh()) continue;
    // The index is looked up per mesh because the same shape can sit at different indices. A mesh
    // that lacks the shape gives a negative index and is left as it is.
    const int shape = skinned->sharedMesh()->GetBlendShapeIndex(_shapeName);
    if (shape >= 0) skinned->SetBlendShapeWeight(shape, _shapeValue);
  }
}

void ModularCharacterManager::TransferMorphValues(const SkinnedMeshRenderer* _meshToCopyFrom,
                                                  SkinnedMeshRenderer* _meshToCopyTo) {
  if (!_meshToCopyFrom || !_meshToCopyTo || !_meshToCopyFrom->sharedMesh() || !_meshToCopyTo->sharedMesh()) return;
  const engine::Mesh& from = *_meshToCopyFrom->sharedMesh();
  const engine::Mesh& to = *_meshToCopyTo->sharedMesh();
  // Shapes are matched by name, not by index: shape 2 on the source may be shape 5 on the target.
  // Names that IsMorph rejects are skipped, so the target keeps its own values for them.
  for (int shape = 0; shape < from.blendShapeCount(); ++shape) {
    const std::string name = from.GetBlendShapeName(shape);
    if (!CharacterMorph::IsMorph(name)) continue;
    const int target = to.GetBlendShapeIndex(name);
    if (target >= 0) _meshToCopyTo->SetBlendShapeWeight(target, _meshToCopyFrom->GetBlendShapeWeight(shape));
  }
}

// Face items copy from the worn face and other items from the worn chest. Call it before the slot
// is pointed at the new renderer; otherwise a new chest or face would be copied onto itself.
void ModularCharacterManager::CarryMorphsOnto(const Wearable& wearable, Renderer* renderer) {
  if (!enableDynamicMorphs || wearable.wearableType == WearableType::Attachment) return;
  const int source =
      wearable.wearableCategory == WearableCategory::Face ? WearableIndices::faceIndex : WearableIndices::chestIndex;
  // An empty chest or face slot has no values to give: the new mesh keeps its own.
  TransferMorphValues(Skinned(CurrentSet().RendererAt(source)), Skinned(renderer));
}

// ---- Materials ------------------------------------------------------------------------------

void ModularCharacterManager::ReplaceInstantiatedMaterialArray(const WearableRef& _wearable, Renderer* _rend) {
  if (!_wearable || !_rend) return;
  WearableSet& set = CurrentSet();
  // The list is edited as a copy and takes effect when it is set back on the renderer at the end.
  std::vector<MaterialRef> materials = _rend->sharedMaterials();
  // A face takes its skin, eye and brow materials from the set, so a new face mesh keeps the
  // choices already made. Its slot colour is not recorded here.
  if (_wearable->wearableCategory == WearableCategory::Face) {
    SetEntry(materials, _wearable->faceMaterialIndex, set.setFaceMaterial);
    SetEntry(materials, _wearable->eyeMaterialIndex, set.setEyeMaterial);
    SetEntry(materials, _wearable->browMaterialIndex, set.setBrowMaterial);
  } else {
    // A new mesh arrives with its authored skin; the set's body material keeps it in line with the
    // rest of the body.
    if (_wearable->usesSkinMat) SetEntry(materials, _wearable->skinMatIndex, set.setBodyMaterial);
    // An item authored without colours keeps the mesh's own and records none, rather than the
    // colour of the item it replaced.
    const MaterialRef colour = _wearable->DefaultMaterial();
    if (_wearable->usesWearableMat && colour) {
      SetEntry(materials, _wearable->wearableMatIndex, colour);
      set.SetWearableMaterialReference(colour, _wearable->categoryIndex);
    } else if (!colour) {
      set.SetWearableMaterialReference(nullptr, _wearable->categoryIndex);
    }
  }
  _rend->SetSharedMaterials(std::move(materials));
}

void ModularCharacterManager::PaintSlot(const Wearable& wearable, const MaterialRef& material) {
  WearableSet& set = CurrentSet();
  if (Renderer* renderer = set.RendererAt(wearable.categoryIndex)) {
    std::vector<MaterialRef> materials = renderer->sharedMaterials();
    // A mesh with a single material takes the colour whatever the item's index says. With more,
    // skin and colour each go to their own entry, and an index outside the list changes nothing.
    if (materials.size() == 1) {
      materials.front() = material;
    } else {
      SetEntry(materials, wearable.skinMatIndex, set.setBodyMaterial);
      SetEntry(materials, wearable.wearableMatIndex, material);
    }
    renderer->SetSharedMaterials(std::move(materials));
  }
  // The colour is recorded even when the slot has no renderer, so the set and later saves still
  // know it.
  set.SetWearableMaterialReference(material, wearable.categoryIndex);
}

namespace {

// Swaps every entry that is the old material (by identity) for the new one.
void SwapMaterial(Renderer* renderer, const MaterialRef& from, const MaterialRef& to) {
  if (!renderer) return;
  std::vector<MaterialRef> materials = renderer->sharedMaterials();
  for (MaterialRef& entry : materials) {
    if (entry == from) entry = to;
  }
  renderer->SetSharedMaterials(std::move(materials));
}

}  // namespace

// The recorded material is what the swap searches for, so it is replaced only after the swap. If
// the list is A, B, C with A recorded, setting D gives D, B, C and then records D; recording D
// first would leave A on the mesh.
void ModularCharacterManager::SetFaceMaterial(const MaterialRef& _newMaterial) {
  WearableSet& set = CurrentSet();
  SwapMaterial(set.RendererAt(WearableIndices::faceIndex), set.setFaceMaterial, _newMaterial);
  set.SetFaceMaterialReference(_newMaterial);
}

void ModularCharacterManager::SetEyeMaterial(const MaterialRef& _newMaterial) {
  // Eyes have no slot of their own: their material is an entry on the face renderer, found by
  // identity like the face skin.
  WearableSet& set = CurrentSet();
  SwapMaterial(set.RendererAt(WearableIndices::faceIndex), set.setEyeMaterial, _newMaterial);
  set.SetEyeMaterialReference(_newMaterial);
}

void ModularCharacterManager::SetBrowMaterial(const MaterialRef& _newMaterial) {
  WearableSet& set = CurrentSet();
  SwapMaterial(set.RendererAt(WearableIndices::faceIndex), set.setBrowMaterial, _newMaterial);
  set.SetEyebrowMaterialReference(_newMaterial);
}

void ModularCharacterManager::SetBodyMaterial(const MaterialRef& _newMaterial) {
  WearableSet& set = CurrentSet();
  // Skin may show on the mesh of any slot, so all are searched for the old body material. The
  // reference changes after the loop, because each pass still needs the old one.
  for (int slot = 0; slot < WearableIndices::slotCount; ++slot) {
    SwapMaterial(set.RendererAt(slot), set.setBodyMaterial, _newMaterial);
  }
  set.SetBodyMaterialReference(_newMaterial);
}

// ---- Bones and objects ----------------------------------------------------------------------

Transform* ModularCharacterManager::SearchHierarchyForBone(Transform* _currentTransform, std::string_view _nameToFind) {
  // Searches depth first, starting with the given transform itself, and returns the first match.
  // Children already destroyed are passed over, so a bone on its way out is not found again.
  if (!_currentTransform) return nullptr;
  if (_currentTransform->gameObject().name() == _nameToFind) return _currentTransform;
  for (Transform* child : _currentTransform->children()) {
    if (!child->IsAlive()) continue;
    if (Transform* found = SearchHierarchyForBone(child, _nameToFind)) return found;
  }
  return nullptr;
}

void ModularCharacterManager::DestroyCheck(engine::GameObject* _objectToDestroy) {
  if (_objectToDestroy && _objectToDestroy->IsAlive()) engine().Destroy(*_objectToDestroy);
}

// Gives back both the instance and its renderer, or neither. An instance without a renderer is
// destroyed before returning, so a failed call leaves no stray object in the scene.
engine::GameObject* ModularCharacterManager::InstantiateMesh(const Wearable& wearable, Renderer*& renderer) {
  renderer = nullptr;
  if (wearable.wearableMesh.empty() || !engine().HasTemplate(wearable.wearableMesh.name)) {
    Log::Warning("(MODULAR CHARACTER MANAGER) " + wearable.wearableName + " has no mesh to put on.");
    return nullptr;
  }
  engine::GameObject* instance = engine().Instantiate(wearable.wearableMesh.name);
  if (!instance) return nullptr;
  renderer = instance->GetComponentInChildren<Renderer>(true);
  if (!renderer) {
    Log::Warning("(MODULAR CHARACTER MANAGER) the mesh of " + wearable.wearableName + " has no renderer.");
    engine().Destroy(*instance);
    return nullptr;
  }
  return instance;
}

// Attachments hang from the right hand or, for any other attachment type, the left. Other meshes
// become siblings of the armature, not part of its bone tree. Null when the model or that
// transform is not set.
Transform* ModularCharacterManager::MeshParent(const Wearable& wearable) const {
  const ModularCharacter* character = model();
  if (!character) return nullptr;
  if (wearable.wearableType == WearableType::Attachment) {
    return wearable.attachmentType == AttachmentType::RightHand ? character->rightHand.get() : character->leftHand.get();
  }
  Transform* armature = character->charArmature.get();
  return armature ? armature->parent() : nullptr;
}

// Points a new mesh at the character's skeleton: root bone first, then its bones by name. A
// renderer that is not skinned is left untouched. The animator is re-bound only when the caller
// asks and one is assigned.
void ModularCharacterManager::FinishSkinnedMesh(Renderer* renderer, bool rebind) {
  ModularCharacter* character = model();
  SkinnedMeshRenderer* skinned = Skinned(renderer);
  if (!character || !skinned) return;
  skinned->rootBone = character->charRootBone;
  if (Transform* armature = character->charArmature.get()) engine::RebindBonesByName(*skinned, *armature);
  if (rebind && wearableCharAnim) RebindAnimator();
}

void ModularCharacterManager::RebindAnimator() {
  engine::Animator* animator = wearableCharAnim.get();
  if (!animator) return;
  const int kept = std::min(animator->layerCount(), 2);
  // Rebinding starts the animator over, so the running states of up to two layers are kept aside.
  // A layer halfway through its state, at normalised time 0.5, resumes there instead of at the
  // beginning.
  std::array<engine::AnimatorStateInfo, 2> states{};
  for (int layer = 0; layer < kept; ++layer) states[static_cast<std::size_t>(layer)] = animator->GetCurrentAnimatorStateInfo(layer);
  animator->Rebind();
  for (int layer = 0; layer < kept; ++layer) {
    const engine::AnimatorStateInfo& state = states[static_cast<std::size_t>(layer)];
    if (!state.name.empty()) animator->Play(state.fullPathHash, layer, state.normalizedTime);
  }
}

// Brings an item's extra bone onto the head and remembers it as customTopBone. On failure it logs
// and returns with customTopBone unchanged. The handle holds one bone, so a caller that wants the
// previous one gone must destroy it first.
void ModularCharacterManager::GraftTopBone(const Wearable& wearable) {
  ModularCharacter* character = model();
  Transform* head = character ? character->charHeadBone.get() : nullptr;
  if (!head || wearable.customRig.empty() || !engine().HasTemplate(wearable.customRig.name)) {
    Log::Warning("(MODULAR CHARACTER MANAGER) the bones of " + wearable.wearableName + " have nowhere to go.");
    return;
  }
  engine::GameObject* rig = engine().Instantiate(wearable.customRig.name);
  if (!rig) return;
  Transform* top = SearchHierarchyForBone(&rig->transform(), wearable.topBoneName);
  if (top == &rig->transform()) {
    top->SetParent(nullptr);  // the rig is the bone itself: nothing else to clear away
  } else if (top) {
    // The bone is detached before the rig is destroyed, or it would be destroyed along with its
    // parent.
    top->SetParent(nullptr);
    engine().Destroy(*rig);
  } else {
    Log::Warning("(MODULAR CHARACTER MANAGER) the rig of " + wearable.wearableName + " has no bone named " +
                 wearable.topBoneName + ".");
    engine().Destroy(*rig);
    return;
  }
  top->gameObject().SetName(wearable.topBoneName);
  // Parenting comes before the local values, since they are offsets from the head.
  top->SetParent(head, false);
  top->SetLocalPosition(wearable.topBonePosition);
  top->SetLocalEulerAngles(wearable.topBoneEulers);
  top->SetLocalScale(engine::Vector3::one());
  character->customTopBone = top;
}

// Clears the handle as well as destroying the bone, so a second call finds nothing to do.
void ModularCharacterManager::DestroyTopBone() {
  ModularCharacter* character = model();
  if (!character) return;
  if (Transform* top = character->customTopBone.get()) DestroyCheck(&top->gameObject());
  character->customTopBone = nullptr;
}

// ---- Sets -----------------------------------------------------------------------------------

void ModularCharacterManager::EquipWearableSet(const WearableSet& _wearableSet, bool _replaceAll) {
  // The set may be the model's own (or share its items): read it from a copy.
  const WearableSet wanted = _wearableSet;
  for (int slot = 0; slot < WearableIndices::slotCount; ++slot) {
    const WearableRef item = wanted.ItemAt(slot);
    if (!item) continue;
    EquipWearable(item);
    // Equipping may paint the item's default colour, so the saved one goes on afterwards. A slot
    // without a recorded colour is left as equipping made it.
    if (const MaterialRef colour = wanted.MaterialAt(slot)) SetWearableToNewMaterial(item, colour);
  }
  // Slots the wanted set leaves empty are cleared after the rest is on. Defaults are preserved, so
  // such a slot goes back to the style's default item when it has one and is bare only when it
  // does not.
  if (_replaceAll) {
    for (int slot = 0; slot < WearableIndices::slotCount; ++slot) {
      if (!wanted.ItemAt(slot) && CurrentSet().ItemAt(slot)) RemoveWearable(slot, true);
    }
  }
  // Skin, eye and brow materials follow the items because the swaps reach only meshes already
  // worn. A material missing from the set leaves the present one in place.
  if (wanted.setBodyMaterial) SetBodyMaterial(wanted.setBodyMaterial);
  if (wanted.setFaceMaterial) SetFaceMaterial(wanted.setFaceMaterial);
  if (wanted.setEyeMaterial) SetEyeMaterial(wanted.setEyeMaterial);
  if (wanted.setBrowMaterial) SetBrowMaterial(wanted.setBrowMaterial);
  // Comes last so that the meshes put on above receive the morph values too.
  ApplySetMorphValues(wanted);
}

void ModularCharacterManager::RevertSetToDefaults() {
  const ModularCharacter* character = model();
  if (!character || !character->charStyle || !character->charStyle->defaultSetObject) return;
  EquipWearableSet(character->charStyle->defaultSetObject->wearableSet, true);
}

WearableSet ModularCharacterManager::SaveCurrentSet(const std::string& _newSetName) {
  WearableSet& current = CurrentSet();
  // Morph values live on the meshes, so they are read into the current set before it is copied.
  UpdateSetMorphValues(current);
  WearableSet saved;
  saved.setName = _newSetName;
  const ModularCharacter* character = model();
  if (character && character->charStyle) saved.styleName = character->charStyle->styleName;
  // A snapshot: a saved look must not change when the model is dressed again afterwards.
  saved.setArray = current.setArray;
  saved.wearableMaterialReferences = current.wearableMaterialReferences;
  saved.setFaceMaterial = current.setFaceMaterial;
  saved.setBodyMaterial = current.setBodyMaterial;
  saved.setEyeMaterial = current.setEyeMaterial;
  saved.setBrowMaterial = current.setBrowMaterial;
  saved.bodyMorphs = current.bodyMorphs;
  saved.faceMorphs = current.faceMorphs;
  return saved;
}

// Stores names instead of references, which ConvertWearableSetData looks up again in the style.
// Empty slots and missing materials leave their entries at the default.
WearableSetData ModularCharacterManager::SaveCurrentSetAsData(const std::string& /*_fileName*/) {
  WearableSet& current = CurrentSet();
  UpdateSetMorphValues(current);
  WearableSetData data;
  const ModularCharacter* character = model();
  if (character && character->charStyle) data.characterStyleName = character->charStyle->styleName;
  for (int slot = 0; slot < WearableIndices::slotCount; ++slot) {
    const WearableRef item = current.ItemAt(slot);
    if (!item) continue;
    const auto index = static_cast<std::size_t>(slot);
    data.equippedWearables[index] = item->wearableName;
    if (const MaterialRef colour = current.MaterialAt(slot)) data.wearableMaterials[index] = colour->name;
  }
  data.characterBodyMorphs = current.bodyMorphs;
  data.characterFaceMorphs = current.faceMorphs;
  if (current.setBodyMaterial) data.bodyMaterialName = current.setBodyMaterial->name;
  if (current.setFaceMaterial) data.faceMaterialName = current.setFaceMaterial->name;
  if (current.setEyeMaterial) data.eyeMaterialName = current.setEyeMaterial->name;
  if (current.setBrowMaterial) data.browMaterialName = current.setBrowMaterial->name;
  return data;
}

// The reverse of SaveCurrentSetAsData; it builds a set and does not dress the model. A name the
// style no longer has leaves its entry empty instead of failing, and without a style the whole set
// comes back empty.
WearableSet ModularCharacterManager::ConvertWearableSetData(const WearableSetData& _wearableSetData) const {
  WearableSet set;
  const ModularCharacter* character = model();
  const CharacterStyle* style = character ? character->charStyle.get() : nullptr;
  if (!style) return set;
  for (std::size_t slot = 0; slot < set.setArray.size(); ++slot) {
    for (const auto& database : style->wearableDatabases) {
      if (!database) continue;
      // A later database's namesake wins.
      if (WearableRef found = database->GetWearableByName(_wearableSetData.equippedWearables[slot])) {
        set.setArray[slot] = std::move(found);
      }
    }
    const WearableRef& item = set.setArray[slot];
    if (!item) continue;
    // Colours are sought among the found item's own materials, so the name of another item's
    // colour resolves to nothing.
    for (const MaterialRef& colour : item->availableMaterials) {
      if (colour && colour->name == _wearableSetData.wearableMaterials[slot]) set.wearableMaterialReferences[slot] = colour;
    }
  }
  set.bodyMorphs = _wearableSetData.characterBodyMorphs;
  set.faceMorphs = _wearableSetData.characterFaceMorphs;
  // The search goes on after a match, so if two skin styles hold a material of the same name, the
  // later one is used. Eyes and brows below work the same way.
  for (const auto& skin : style->availableSkinStyles) {
    if (!skin) continue;
    for (const MaterialRef& body : skin->bodyMats) {
      if (body && body->name == _wearableSetData.bodyMaterialName) set.setBodyMaterial = body;
    }
    for (const MaterialRef& face : skin->faceMats) {
      if (face && face->name == _wearableSetData.faceMaterialName) set.setFaceMaterial = face;
    }
  }
  for (const auto& eyes : style->availableEyeStyles) {
    if (!eyes) continue;
    for (const StyleMaterial& choice : eyes->styleMaterials) {
      if (choice.styleMaterial && choice.styleMaterial->name == _wearableSetData.eyeMaterialName) {
        set.setEyeMaterial = choice.styleMaterial;
      }
    }
  }
  for (const auto& brows : style->availableBrowStyles) {
    if (!brows) continue;
    for (const StyleMaterial& choice : brows->styleMaterials) {
      if (choice.styleMaterial && choice.styleMaterial->name == _wearableSetData.browMaterialName) {
        set.setBrowMaterial = choice.styleMaterial;
      }
    }
  }
  return set;
}

// Body values are read from the worn chest mesh and face values from the worn face mesh, the same
// two meshes that CarryMorphsOnto copies from. The argument is filled in; the model is only read.
void ModularCharacterManager::UpdateSetMorphValues(WearableSet& _wearableSet) const {
  const ModularCharacter* character = model();
  if (!character) return;
  _wearableSet.UpdateBodyMorphList(character->currentSet.RendererAt(WearableIndices::chestIndex));
  _wearableSet.UpdateFaceMorphList(character->currentSet.RendererAt(WearableIndices::faceIndex));
}

void ModularCharacterManager::ApplySetMorphValues(const WearableSet& _wearableSet) {
  // Body values go on after face values. If a name is in both lists, say 30 for the face and 60
  // for the body, each mesh that has the shape ends at 60.
  for (const CharacterMorph& morph : _wearableSet.faceMorphs) SetBlendshapeOnAllMeshes(morph.morphName, morph.morphValue);
  for (const CharacterMorph& morph : _wearableSet.bodyMorphs) SetBlendshapeOnAllMeshes(morph.morphName, morph.morphValue);
}

}  // namespace Vantor
