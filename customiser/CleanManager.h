#pragma once

#include "customiser/ModularCharacterManager.h"

namespace Vantor {

// Destroys a replaced mesh and builds a fresh one each time an item goes on: memory holds only
// what is worn. The builder screen's strategy.
class CleanManager : public ModularCharacterManager {
  KORVIN_COMPONENT(CleanManager, ModularCharacterManager)

  void AddWearable(const WearableRef& _wearable, bool _rebindWearable) override;
  void RemoveWearable(int _slotIndex, bool _preserveDefaults) override;
  void RemoveWearableOverride(int _slotIndex) override;
  void UpdateCharacterRig(const WearableRef& _wearable) override;
  engine::Renderer* CreateNewMeshForWearable(const WearableRef& _wearable, engine::Transform* _wearableParent) override;
  void SetWearableToNewMaterial(const WearableRef& _wearable, const MaterialRef& _newMaterial) override;
  using ModularCharacterManager::RemoveWearable;

 private:
  // The grafted bone named after the item's top bone, found and destroyed.
  void RemoveCustomBones(const Wearable& item);
};

}  // namespace Vantor
