#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/hub/SavedKeys.h"
#include "platform/character/Items.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// The city's weapon lock panel: a weapon can be used once it is unlocked (its name followed by
// "Unlocked" is stored). The panel shows how many rewarded ads are still needed and the price,
// and unlocks and equips the weapon after the last granted ad or a purchase.
class InventorySystem : public engine::Component {
  KORVIN_COMPONENT(InventorySystem, engine::Component)
  static void Describe(engine::ClassBuilder<InventorySystem>& c);

  static engine::Handle<InventorySystem> Instance;

  static std::string UnlockKey(const std::string& weapon) { return weapon + saved_keys::kUnlockedSuffix; }
  static std::string AdKey(const std::string& weapon) { return weapon + "Ad"; }
  static std::string PriceKey(const std::string& weapon) { return weapon + "Price"; }

  engine::Handle<engine::GameObject> lockedPanel;
  engine::Handle<engine::Text> itemIsLockedText;
  engine::Handle<engine::Text> adCountText;      // the rewarded ads still needed
  engine::Handle<engine::Text> userEarningText;  // the player's coins
  engine::Handle<engine::Text> weaponPriceText;
  std::vector<std::string> weapons;  // weapon names by item set index
  engine::Handle<engine::Button> watchAdButton;
  engine::Handle<engine::Button> buyButton;
  engine::Handle<engine::GameObject> rewardedAdPanel;  // offered when the coins fall short
  engine::UiEvent<> VideoAdEvent;       // asks for the rewarded ad
  engine::UiEvent<> weaponUnlockEvent;  // a weapon was unlocked by ads
  std::string weaponName;               // the weapon the panel is about
  int index = 0;                        // its item set index

  void Awake() override;
  void OnDestroy() override;

  void ActiveLockPanel(bool show, const std::string& name, int itemSetIndex);
  void ActiveLockPanel(bool show);
  void WatchRewardedAd();
  // One rewarded ad was watched for the weapon the panel is about.
  void UpdateWatchAdButton();
  void BuyWeapon();

 private:
  // The weapon the panel's keys are read for: its own name, or the name listed for its set.
  std::string LockedWeapon() const;
  void ShowAdCount(std::int32_t remaining);
  void ShowCoins(std::int32_t coins);
  void OnCoinsChanged(std::int32_t coins);
  void Unlock();
  void EquipLockedSet();

  engine::ListenerId watchListener_ = 0;
  engine::ListenerId buyListener_ = 0;
};

// Hands a granted rewarded ad to the lock panel.
class WatchInventoryAd : public engine::Component {
  KORVIN_COMPONENT(WatchInventoryAd, engine::Component)
  static void Describe(engine::ClassBuilder<WatchInventoryAd>& c);

  engine::Handle<InventorySystem> inventorySystem;

  void AssignReward();
  void WatchAd() {}
  void LogEvent() {}
};

// The player's equip ability with the weapon lock: a set holding a locked weapon is refused and
// opens the lock panel; an unlocked one closes it.
class WeaponLockEquip : public character::EquipUnequip {
  KORVIN_COMPONENT(WeaponLockEquip, character::EquipUnequip)

 protected:
  void OnItemSetRefused(int index) override;
  bool CanEquipSlot(int slot, const std::string& itemName, int itemSetIndex) override;
};
