#pragma once

#include <vector>

#include "customiser/ModularCharacterManager.h"

namespace Vantor {

// One mesh the hidden-cache strategy built: the item, its renderer on the model and the colour
// last given to it.
struct HiddenWearable {
  HiddenWearable() = default;
  HiddenWearable(WearableRef wearable, engine::Renderer* renderer, MaterialRef material)
      : wearableRef(std::move(wearable)), rendererRef(renderer), materialRef(std::move(material)) {}

  WearableRef wearableRef;
  engine::Handle<engine::Renderer> rendererRef;
  MaterialRef materialRef;
};

// Hides a replaced mesh and keeps every mesh it built, so that an item chosen again is shown
// without being made or re-bound. The closet screen's strategy: cheap switches, more memory.
class HiddenCacheManager : public ModularCharacterManager {
  KORVIN_COMPONENT(HiddenCacheManager, ModularCharacterManager)

  std::vector<HiddenWearable> hiddenWearables;  // one record per mesh built (see limitCustomBones)
  bool limitCustomBones = true;  // items with custom bones are not cached and are destroyed when taken off

  void AddWearable(const WearableRef& _wearable, bool _rebindWearable) override;
  void RemoveWearable(int _slotIndex, bool _preserveDefaults) override;
  void RemoveWearableOverride(int _slotIndex) override;
  void UpdateCharacterRig(const WearableRef& _wearable) override;
  engine::Renderer* CreateNewMeshForWearable(const WearableRef& _wearable, engine::Transform* _wearableParent) override;
  void SetWearableToNewMaterial(const WearableRef& _wearable, const MaterialRef& _newMaterial) override;
  using ModularCharacterManager::RemoveWearable;

  // The first record of the item whose mesh is still there; null when none.
  HiddenWearable* FindRecord(const WearableRef& wearable);

 private:
  void HideSlot(int slot);
  // Under limitCustomBones, a custom-bone item's grafted bone and mesh are destroyed.
  void DropCustomBones(const Wearable& item, int slot);
};

}  // namespace Vantor
