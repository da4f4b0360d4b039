/*
 * Decides which items a character holds and shows. The inventory counts items by name, an item set
 * names one item for each slot, and the set manager activates the child items that match the
 * active set. EquipUnequip changes sets in two steps: the old items go away when the ability
 * starts, the new ones appear once equipDuration has passed. Aim and HeightChange mirror their
 * running state into animator parameters.
 */
#include "platform/character/Items.h"

#include "platform/character/CharacterLocomotion.h"

namespace character {

// ---- Inventory ----------------------------------------------------------------------------

void Inventory::AddItem(const std::string& name, int count) {
  if (name.empty() || count <= 0) return;
  // A new name starts at 0 here; the guard above keeps names without any items from being entered.
  int& held = items_[name];
  held = engine::SaturatingAdd(held, count);
}

bool Inventory::RemoveItem(const std::string& name, int count) {
  auto found = items_.find(name);
  // All or nothing: asking for 5 when 3 are held removes none and returns false.
  if (count <= 0 || found == items_.end() || found->second < count) return false;
  found->second -= count;
  if (found->second == 0) items_.erase(found);
  return true;
}

int Inventory::GetItemCount(std::string_view name) const {
  auto found = items_.find(name);
  return found == items_.end() ? 0 : found->second;
}

// ---- Item ---------------------------------------------------------------------------------

void Item::SetEquipped(bool equipped) {
  equipped_ = equipped;
  gameObject().SetActive(equipped);
}

// ---- ItemSetManager -----------------------------------------------------------------------

const ItemSet* ItemSetManager::GetItemSet(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= itemSets.size()) return nullptr;
  return &itemSets[static_cast<std::size_t>(index)];
}

Item* ItemSetManager::FindItem(std::string_view name) const {
  if (name.empty()) return nullptr;
  // Items put away are inactive objects, so the search has to take those in as well.
  for (Item* item : gameObject().GetComponentsInChildren<Item>(true)) {
    if (item->itemName == name) return item;
  }
  return nullptr;
}

bool ItemSetManager::IsItemSetValid(int index) const {
  const ItemSet* set = GetItemSet(index);
  if (!set || !set->enabled) return false;
  const Inventory* inventory = gameObject().GetComponent<Inventory>();
  for (const std::string& name : set->slots) {
    if (name.empty()) continue;
    // The inventory is optional: without one, having the item among the children is enough. Empty
    // slots ask for nothing, so a set made only of them is valid.
    if (inventory && !inventory->HasItem(name)) return false;
    if (!FindItem(name)) return false;
  }
  return true;
}

void ItemSetManager::SetActiveItemSet(int index) {
  const ItemSet* set = GetItemSet(index);
  // An index outside the list counts as no set: it is stored as -1 and every item is put away.
  active_ = set ? index : -1;
  for (Item* item : gameObject().GetComponentsInChildren<Item>(true)) {
    bool held = false;
    if (set) {
      const std::size_t slot = static_cast<std::size_t>(item->slotID);
      // An item is held only if its own slot names it. With slots Sword and Shield, a Shield with
      // slotID 1 is held, one with slotID 0 is not.
      held = item->slotID >= 0 && slot < set->slots.size() && set->slots[slot] == item->itemName;
    }
    // Both states are compared, so an item that was never equipped but whose object is active gets
    // put away too.
    if (item->equipped() != held || item->gameObject().activeSelf() != held) item->SetEquipped(held);
  }
}

// ---- ItemAbility --------------------------------------------------------------------------

ItemAbility::ItemAbility() { concurrent = true; }

// ---- EquipUnequip -------------------------------------------------------------------------

void EquipUnequip::Describe(engine::ClassBuilder<EquipUnequip>& c) {
  c.Method("EquipItemSet", &EquipUnequip::EquipByName);
}

EquipUnequip::EquipUnequip() { abilityIndexParameter = 2; }

ItemSetManager* EquipUnequip::Manager() const { return gameObject().GetComponent<ItemSetManager>(); }

bool EquipUnequip::EquipItemSet(int index) {
  if (IsActive()) {
    // A new set while one is coming out: the new one comes out instead, in a full equip time.
    if (!Accepts(index)) return false;
    target_ = index;
    elapsed_ = 0;
    if (equipDuration <= 0) Finish();
    return true;
  }
  // CanStartAbility and AbilityStarted take no index, so it reaches them through this field.
  // Afterwards it is -1 again, which Accepts refuses as no valid set.
  requested_ = index;
  const bool started = StartAbility();
  requested_ = -1;
  return started;
}

bool EquipUnequip::Accepts(int index) {
  const ItemSetManager* manager = Manager();
  // While a set is coming out the active index is already -1, so a repeat has to be recognised by
  // target_ instead.
  const bool refused = !manager || !manager->IsItemSetValid(index) ||
                       (IsActive() ? index == target_ : index == manager->activeItemSetIndex());
  if (refused) {
    OnItemSetRefused(index);
    return false;
  }
  const ItemSet& set = *manager->GetItemSet(index);
  for (std::size_t slot = 0; slot < set.slots.size(); ++slot) {
    // Empty slots are asked about too. A refusal here ends the attempt without a call to
    // OnItemSetRefused.
    if (!CanEquipSlot(static_cast<int>(slot), set.slots[slot], index)) return false;
  }
  return true;
}

bool EquipUnequip::CanStartAbility() { return Accepts(requested_); }

void EquipUnequip::AbilityStarted() {
  Super::AbilityStarted();
  // Copied because EquipItemSet clears requested_ as soon as StartAbility returns.
  target_ = requested_;
  elapsed_ = 0;
  // The old items are put away at once.
  if (ItemSetManager* manager = Manager()) manager->SetActiveItemSet(-1);
  if (equipDuration <= 0) Finish();
}

void EquipUnequip::UpdateAbility(float deltaTime) {
  elapsed_ += deltaTime;
  // With a duration of 0.5 and updates of 0.2, the set comes out on the third update, at 0.6.
  if (elapsed_ >= equipDuration) Finish();
}

void EquipUnequip::Finish() {
  // Must come before the stop, since AbilityStopped sets target_ to -1.
  if (ItemSetManager* manager = Manager()) manager->SetActiveItemSet(target_);
  StopAbility(true);
}

void EquipUnequip::AbilityStopped(bool force) {
  Super::AbilityStopped(force);
  // If the ability is stopped before Finish, the old items are away and the new ones never came
  // out, so no set is active.
  target_ = -1;
}

// ---- Aim ----------------------------------------------------------------------------------

Aim::Aim() {
  startType = StartType::ButtonDown;
  stopType = StopType::ButtonUp;
  inputName = "Fire2";
  abilityIndexParameter = 3;
}

void Aim::AbilityStarted() {
  Super::AbilityStarted();
  // The locomotion and its animator may both be missing; the ability then runs without the
  // parameter.
  if (CharacterLocomotion* body = locomotion(); body && body->animator()) body->animator()->SetBool("Aiming", true);
}

void Aim::AbilityStopped(bool force) {
  Super::AbilityStopped(force);
  if (CharacterLocomotion* body = locomotion(); body && body->animator()) body->animator()->SetBool("Aiming", false);
}

// ---- HeightChange -------------------------------------------------------------------------

HeightChange::HeightChange() {
  concurrent = true;
  startType = StartType::ButtonDown;
  stopType = StopType::ButtonToggle;
  inputName = "Crouch";
}

void HeightChange::AbilityStarted() {
  Super::AbilityStarted();
  if (CharacterLocomotion* body = locomotion(); body && body->animator()) body->animator()->SetInteger("Height", height);
}

void HeightChange::AbilityStopped(bool force) {
  Super::AbilityStopped(force);
  // The parameter goes back to 0 whatever it was before the start, so a height of 0 would show the
  // animator no change.
  if (CharacterLocomotion* body = locomotion(); body && body->animator()) body->animator()->SetInteger("Height", 0);
}

}  // namespace character
