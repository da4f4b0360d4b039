#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/character/Ability.h"
#include "platform/engine/Object.h"

namespace character {

// What a character carries, by item name and count.
class Inventory : public engine::Component {
  KORVIN_COMPONENT(Inventory, engine::Component)

  void AddItem(const std::string& name, int count = 1);
  // False, and nothing removed, when it holds fewer.
  bool RemoveItem(const std::string& name, int count = 1);
  int GetItemCount(std::string_view name) const;
  bool HasItem(std::string_view name) const { return GetItemCount(name) > 0; }

 private:
  std::map<std::string, int, std::less<>> items_;
};

// An item the character can hold in a slot (a hand); its object is shown only while equipped.
class Item : public engine::Component {
  KORVIN_COMPONENT(Item, engine::Component)

  std::string itemName;
  int slotID = 0;

  bool equipped() const { return equipped_; }
  void SetEquipped(bool equipped);

 private:
  bool equipped_ = false;
};

// One way of holding items: the item name per slot (empty for a free slot).
struct ItemSet {
  std::vector<std::string> slots;
  bool enabled = true;
};

// The character's item sets, and which one it holds.
class ItemSetManager : public engine::Component {
  KORVIN_COMPONENT(ItemSetManager, engine::Component)

  std::vector<ItemSet> itemSets;

  int activeItemSetIndex() const { return active_; }
  // In range, enabled, and every item it names is carried (when there is an inventory) and
  // present on the character.
  bool IsItemSetValid(int index) const;
  const ItemSet* GetItemSet(int index) const;
  // The item of that name under the character, or nullptr.
  Item* FindItem(std::string_view name) const;
  // Shows the set's items and hides the others; -1 holds nothing.
  void SetActiveItemSet(int index);

 private:
  int active_ = -1;
};

// An ability that works with the items in the character's hands; runs beside others.
class ItemAbility : public Ability {
  KORVIN_COMPONENT(ItemAbility, Ability)

  ItemAbility();
};

// Swaps the item set the character holds: the old items are put away, and after the equip time
// the new set's items are out. The game may refuse a set or a slot through the hooks.
class EquipUnequip : public ItemAbility {
  KORVIN_COMPONENT(EquipUnequip, ItemAbility)
  static void Describe(engine::ClassBuilder<EquipUnequip>& c);

  EquipUnequip();

  float equipDuration = 0.3f;  // seconds; 0 equips at once

  // Starts equipping the set; false when it is refused.
  bool EquipItemSet(int index);
  int targetItemSetIndex() const { return target_; }

  bool CanStartAbility() override;
  void AbilityStarted() override;
  void UpdateAbility(float deltaTime) override;
  void AbilityStopped(bool force) override;
  int AbilityIntData() const override { return target_; }

 protected:
  // The framework refused the set (invalid, or the one held or being equipped).
  virtual void OnItemSetRefused(int /*index*/) {}
  // Whether the item may go into its slot; asked for each slot before the equip starts.
  virtual bool CanEquipSlot(int /*slot*/, const std::string& /*itemName*/, int /*itemSetIndex*/) { return true; }

 private:
  void EquipByName(int index) { EquipItemSet(index); }
  ItemSetManager* Manager() const;
  bool Accepts(int index);
  void Finish();

  int target_ = -1;
  int requested_ = -1;
  float elapsed_ = 0;
};

// Raising the held item to aim, while the aim button is held.
class Aim : public ItemAbility {
  KORVIN_COMPONENT(Aim, ItemAbility)

  Aim();

  void AbilityStarted() override;
  void AbilityStopped(bool force) override;
};

// Crouching, toggled by its button: the animator's "Height" is set while it runs.
class HeightChange : public Ability {
  KORVIN_COMPONENT(HeightChange, Ability)

  HeightChange();

  int height = 1;

  void AbilityStarted() override;
  void AbilityStopped(bool force) override;
};

}  // namespace character
