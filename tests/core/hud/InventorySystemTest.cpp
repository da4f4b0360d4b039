/*
 * Follows a weapon from a refused equip to its unlock. WeaponLockEquip asks for an item set, the
 * stored preferences decide whether it is allowed, and the panel opens for a locked weapon and
 * closes otherwise. From there the weapon is won by counting down ads through WatchInventoryAd or
 * by paying its price. The constructor prepares the hero and the preferences; Panel() builds the
 * dialog and must run before a test uses panel or reward.
 */
#include "core/hud/InventorySystem.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hub/Wallet.h"
#include "platform/engine/Engine.h"
#include "tests/platform/character/CharacterFixture.h"

namespace {

class InventorySystemTest : public testsupport::CharacterFixture {
 protected:
  // Sets: 0 bare hands, 1 the pistol, 2 the rifle.
  InventorySystemTest() {
    hero = &MakeCharacter("Hero", {}, {true, true, [](engine::GameObject& h) {
                                         auto& inventory = h.AddComponent<character::Inventory>();
                                         inventory.AddItem("Pistol");
                                         inventory.AddItem("Rifle");
                                         h.AddComponent<character::ItemSetManager>().itemSets = {
                                             {{""}, true}, {{"Pistol"}, true}, {{"Rifle"}, true}};
                                         // With no equip duration a set is active as soon as the
                                         // call returns, so the tests can read the active index
                                         // without running frames.
                                         h.AddComponent<WeaponLockEquip>().equipDuration = 0;
                                       }});
    for (const char* item : {"Pistol", "Rifle"}) {
      engine::GameObject& model = Object(item, {}, &hero->transform());
      model.AddComponent<character::Item>().itemName = item;
      model.SetActive(false);
    }
    equip = hero->GetComponent<WeaponLockEquip>();
    sets = hero->GetComponent<character::ItemSetManager>();
    prefs().SetInt("PistolUnlocked", 1);
    // The rifle has no RifleUnlocked key and so starts locked. It costs two ads or 500 of the 700
    // coins.
    prefs().SetInt("RifleAd", 2);
    prefs().SetInt("RiflePrice", 500);
    prefs().SetInt("coins", 700);
  }

  engine::PreferenceStore& prefs() { return engine->prefs(); }

  engine::Text& Label(const std::string& name) { return Object(name, {}).AddComponent<engine::Text>(); }

  // The city's lock panel, closed.
  InventorySystem& Panel() {
    Build([&] {
      engine::GameObject& hud = Object("LockPanelOwner", {});
      panel = &hud.AddComponent<InventorySystem>();
      panel->lockedPanel = Object("LockedPanel", {});
      panel->lockedPanel->SetActive(false);
      panel->rewardedAdPanel = Object("RewardedAdPanel", {});
      panel->rewardedAdPanel->SetActive(false);
      panel->itemIsLockedText = Label("ItemIsLocked");
      panel->adCountText = Label("AdCount");
      panel->userEarningText = Label("Earning");
      panel->weaponPriceText = Label("Price");
      panel->watchAdButton = Object("WatchAd", {}).AddComponent<engine::Button>();
      panel->buyButton = Object("Buy", {}).AddComponent<engine::Button>();
      // The position in this list is the item set index, and the name is the prefix of the stored
      // keys: index 2 gives Rifle, hence RifleAd, RiflePrice and RifleUnlocked.
      panel->weapons = {"", "Pistol", "Rifle"};
      reward = &hud.AddComponent<WatchInventoryAd>();
      reward->inventorySystem = panel;
    });
    panel->VideoAdEvent.AddListener([this] { ++adsAsked; });
    // Counts the unlocks earned through ads, apart from the requests to watch one.
    panel->weaponUnlockEvent.AddListener([this] { ++unlockedByAds; });
    return *panel;
  }

  bool PanelOpen() const { return panel->lockedPanel->activeSelf(); }

  engine::GameObject* hero = nullptr;
  WeaponLockEquip* equip = nullptr;
  character::ItemSetManager* sets = nullptr;
  InventorySystem* panel = nullptr;
  WatchInventoryAd* reward = nullptr;
  int adsAsked = 0;
  int unlockedByAds = 0;
};

TEST_F(InventorySystemTest, ALockedWeaponIsRefusedAndOpensThePanelAnUnlockedOneClosesIt) {
  Panel();
  EXPECT_EQ(panel->userEarningText->text, "$700");
  EXPECT_FALSE(equip->EquipItemSet(2));
  EXPECT_TRUE(PanelOpen());
  EXPECT_EQ(panel->itemIsLockedText->text, "Rifle : ITEM IS LOCKED");
  EXPECT_EQ(panel->adCountText->text, " WATCH <color=green>2</color> VIDEO ADS TO UNLOCK");
  EXPECT_EQ(panel->weaponPriceText->text, "PRICE:$500");
  EXPECT_EQ(panel->index, 2);

  // Opened twice, the buttons still answer once each.
  EXPECT_FALSE(equip->EquipItemSet(2));
  panel->watchAdButton->onClick.Invoke();
  EXPECT_EQ(adsAsked, 1);

  EXPECT_TRUE(equip->EquipItemSet(1));
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(sets->activeItemSetIndex(), 1);

  // A refused set (the one held) closes an open panel too; bare hands need no unlock.
  panel->ActiveLockPanel(true);
  EXPECT_FALSE(equip->EquipItemSet(1));
  EXPECT_FALSE(PanelOpen());
  EXPECT_TRUE(equip->EquipItemSet(0));
}

TEST_F(InventorySystemTest, TheLastGrantedAdUnlocksAndEquipsTheWeapon) {
  Panel();
  prefs().SetInt("RifleAd", 1);
  // The refused equip has to come first: it tells the panel which weapon the reward is for. With
  // one ad left, a single reward then brings the count to 0.
  EXPECT_FALSE(equip->EquipItemSet(2));
  reward->AssignReward();
  EXPECT_EQ(prefs().GetInt("RifleUnlocked", 0), 1);
  EXPECT_EQ(sets->activeItemSetIndex(), 2);
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(panel->adCountText->text, " WATCH <color=green>0</color> VIDEO ADS TO UNLOCK");
  EXPECT_EQ(unlockedByAds, 1);
}

TEST_F(InventorySystemTest, AnAdWithNoAdKeyStoredLeavesTheWeaponLocked) {
  Panel();
  prefs().DeleteKey("RifleAd");
  EXPECT_FALSE(equip->EquipItemSet(2));
  reward->AssignReward();
  // A missing count reads as 0 and drops to -1. The unlock belongs to a count that arrives at 0,
  // so this one passes it by.
  EXPECT_EQ(prefs().GetInt("RifleAd", 0), -1);
  EXPECT_FALSE(prefs().HasKey("RifleUnlocked"));
  EXPECT_TRUE(PanelOpen());
  EXPECT_EQ(unlockedByAds, 0);
}

TEST_F(InventorySystemTest, BuyingTakesTheWholePriceOrOpensTheAdOffer) {
  struct Case {
    int coins;
    bool bought;
  };
  // 500 is exactly the price and leaves 0 coins; 499 is one short, so nothing is taken and the ad
  // offer opens.
  for (const Case c : {Case{500, true}, Case{499, false}}) {
    SCOPED_TRACE(c.coins);
    prefs().DeleteKey("RifleUnlocked");
    // The purchase in the first round set this count to 0, so it is restored for the second.
    prefs().SetInt("RifleAd", 2);
    // Built once for both rounds; a second call would put another panel in the scene.
    if (!panel) Panel();
    // Adds the difference, which may be negative, to reach the wanted balance: 500 - 700 takes 200
    // away, and later 499 - 0 adds 499.
    Wallet::Add(c.coins - Wallet::Balance());
    panel->rewardedAdPanel->SetActive(false);
    // The first round ends with the rifle in hand. Asking for a set already held closes the panel
    // instead of opening it, so the hero goes back to bare hands first.
    equip->EquipItemSet(0);
    EXPECT_FALSE(equip->EquipItemSet(2));
    panel->buyButton->onClick.Invoke();
    EXPECT_EQ(prefs().HasKey("RifleUnlocked"), c.bought);
    EXPECT_EQ(prefs().GetInt("coins", 0), c.bought ? 0 : c.coins);
    EXPECT_EQ(prefs().GetInt("RifleAd", 0), c.bought ? 0 : 2);
    EXPECT_EQ(panel->rewardedAdPanel->activeSelf(), !c.bought);
    EXPECT_EQ(PanelOpen(), !c.bought);
    EXPECT_EQ(sets->activeItemSetIndex(), c.bought ? 2 : 0);
    EXPECT_EQ(panel->userEarningText->text, "$" + std::to_string(c.bought ? 0 : c.coins));
  }
}

TEST_F(InventorySystemTest, WithoutAPanelALockedWeaponIsStillRefused) {
  // No panel has been built yet, so the refusal below has to come from the equip component and the
  // stored keys.
  EXPECT_EQ(InventorySystem::Instance.get(), nullptr);
  EXPECT_FALSE(equip->EquipItemSet(2));
  EXPECT_TRUE(equip->EquipItemSet(1));

  // A set index the panel does not list names no weapon: nothing is stored.
  Panel();
  panel->ActiveLockPanel(true, "", 9);
  reward->AssignReward();
  panel->BuyWeapon();
  // An empty weapon name would turn the stored keys into these bare suffixes, so their absence
  // shows that neither the reward nor the purchase wrote anything.
  EXPECT_FALSE(prefs().HasKey("Ad"));
  EXPECT_FALSE(prefs().HasKey("Unlocked"));
  EXPECT_EQ(prefs().GetInt("coins", 0), 700);
}

}  // namespace
