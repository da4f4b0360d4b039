/*
 * Checks how a character changes between sets of held items, and what its inventory counts. Armed
 * builds a hero with an inventory, a list of item sets, a LockedEquip ability and one hidden model
 * per item. Equipping asks the ability for a set by index; it hides the old models at once and
 * shows the new ones when the equip time is over, and the tests read the outcome from the models'
 * active flags and the active set index. Refusals are seen through the return value and through
 * the indexes LockedEquip records.
 */
#include "platform/character/Items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/character/CharacterFixture.h"

namespace {

// The game's lock: refuses items it was told are locked, and hears of refused sets.
class LockedEquip final : public character::EquipUnequip {
  KORVIN_COMPONENT(LockedEquip, character::EquipUnequip)
  std::vector<std::string> locked;
  std::vector<int> refused;

 protected:
  void OnItemSetRefused(int index) override { refused.push_back(index); }
  // Matches on the item name alone and ignores slot and set, so one locked item blocks each set
  // that holds it.
  bool CanEquipSlot(int, const std::string& item, int) override {
    return std::find(locked.begin(), locked.end(), item) == locked.end();
  }
};

class ItemsTest : public testsupport::CharacterFixture {
 protected:
  // Sets: 0 bare hands, 1 pistol, 2 rifle and knife, 3 a switched-off shotgun, 4 a rocket
  // launcher the character does not carry.
  engine::GameObject& Armed() {
    engine::GameObject& hero = MakeCharacter("Hero", {}, {true, true, [](engine::GameObject& h) {
                                               auto& inventory = h.AddComponent<character::Inventory>();
                                               for (const char* item : {"Pistol", "Rifle", "Knife", "Shotgun"}) {
                                                 inventory.AddItem(item);
                                               }
                                               auto& sets = h.AddComponent<character::ItemSetManager>();
                                               // A set's place in this list is the index that
                                               // EquipItemSet takes, and a name's place within a
                                               // set is its slot.
                                               sets.itemSets = {{{"", ""}, true},
                                                                {{"Pistol", ""}, true},
                                                                {{"Rifle", "Knife"}, true},
                                                                {{"Shotgun", ""}, false},
                                                                {{"Launcher", ""}, true}};
                                               h.AddComponent<LockedEquip>();
                                             }});
    // The launcher gets a model although the inventory lacks it, so set 4 can fail only for want
    // of the item.
    for (const char* item : {"Pistol", "Rifle", "Knife", "Shotgun", "Launcher"}) {
      engine::GameObject& model = Object(item, {}, &hero.transform());
      auto& held = model.AddComponent<character::Item>();
      held.itemName = item;
      // The knife is the second name of the rifle set, hence slot 1; the others are first names,
      // slot 0.
      held.slotID = std::string(item) == "Knife" ? 1 : 0;
      model.SetActive(false);
    }
    return hero;
  }
  static bool Shown(engine::GameObject& hero, const char* item) {
    // Reads the model's own flag, which equipping switches, whatever the state of its parents.
    return hero.transform().Find(item)->gameObject().activeSelf();
  }
};

TEST_F(ItemsTest, TheEquipAbilityPutsTheOldSetAwayAndTheNewOneOutAfterItsTime) {
  engine::GameObject& hero = Armed();
  auto& equip = *hero.GetComponent<LockedEquip>();
  auto& sets = *hero.GetComponent<character::ItemSetManager>();
  hero.SendMessage("EquipItemSet", engine::Value{2});
  EXPECT_TRUE(equip.IsActive());
  EXPECT_FALSE(Shown(hero, "Rifle"));
  Seconds(0.34f);
  EXPECT_FALSE(equip.IsActive());
  EXPECT_EQ(sets.activeItemSetIndex(), 2);
  EXPECT_TRUE(Shown(hero, "Rifle"));
  EXPECT_TRUE(Shown(hero, "Knife"));

  equip.EquipItemSet(1);
  EXPECT_FALSE(Shown(hero, "Rifle"));  // away at once
  // Between putting away and taking out no set is active, which reads as -1.
  EXPECT_EQ(sets.activeItemSetIndex(), -1);
  Seconds(0.1f);
  equip.EquipItemSet(0);  // changed its mind: bare hands come out instead, in a full equip time
  Seconds(0.25f);
  // By now 0.35 s have passed since the first request but only 0.25 s since the second. Still
  // being active shows that the change of mind restarted the time.
  EXPECT_TRUE(equip.IsActive());
  Seconds(0.1f);
  EXPECT_EQ(sets.activeItemSetIndex(), 0);
  EXPECT_FALSE(Shown(hero, "Pistol"));
}

TEST_F(ItemsTest, RefusedSetsAndLockedItemsAreNotEquipped) {
  engine::GameObject& hero = Armed();
  auto& equip = *hero.GetComponent<LockedEquip>();
  // With no equip time a set is out when the call returns, so no frames are needed below.
  equip.equipDuration = 0;
  ASSERT_TRUE(equip.EquipItemSet(1));
  EXPECT_TRUE(Shown(hero, "Pistol"));
  // In turn: already out, switched off, not carried, past the end of the list, and negative. Each
  // is reported to OnItemSetRefused.
  for (int index : {1, 3, 4, 5, -1}) EXPECT_FALSE(equip.EquipItemSet(index)) << index;
  EXPECT_EQ(equip.refused, (std::vector<int>{1, 3, 4, 5, -1}));

  equip.locked = {"Knife"};
  EXPECT_FALSE(equip.EquipItemSet(2));
  EXPECT_EQ(equip.refused.size(), 5u);  // the game's own check refused it
  EXPECT_TRUE(Shown(hero, "Pistol"));
  equip.locked.clear();
  hero.GetComponent<character::Inventory>()->RemoveItem("Knife");
  // The lock is gone, but one missing item is enough to refuse the whole set, though the rifle is
  // still carried.
  EXPECT_FALSE(equip.EquipItemSet(2));
}

TEST_F(ItemsTest, TheInventoryCountsWhatItHolds) {
  engine::GameObject& hero = Armed();
  auto& inventory = *hero.GetComponent<character::Inventory>();
  inventory.AddItem("Bullet", 30);
  // Adding none must leave the count as it is.
  inventory.AddItem("Bullet", 0);
  inventory.AddItem("", 3);
  EXPECT_EQ(inventory.GetItemCount("Bullet"), 30);
  // Asking for more than is held takes nothing, which is why all 30 can still be removed next.
  EXPECT_FALSE(inventory.RemoveItem("Bullet", 31));
  EXPECT_TRUE(inventory.RemoveItem("Bullet", 30));
  EXPECT_FALSE(inventory.HasItem("Bullet"));
  EXPECT_FALSE(inventory.RemoveItem("Grenade"));
}

}  // namespace
