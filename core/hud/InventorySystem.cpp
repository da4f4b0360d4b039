/*
 * Gates weapons behind a stored unlock key and runs the panel that earns it. CanEquipSlot looks
 * the key up and points the panel at the weapon through weaponName and index, which the later
 * steps read back. From there a granted ad reaches UpdateWatchAdButton through WatchInventoryAd,
 * while the buy button calls BuyWeapon. Both end in Unlock followed by EquipLockedSet, in that
 * order, because a set with a locked weapon is refused.
 */
#include "core/hud/InventorySystem.h"

#include "core/hub/KorvinController.h"
#include "core/hub/Wallet.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

engine::Handle<InventorySystem> InventorySystem::Instance;

namespace {

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
  if (engine::Text* target = label.get()) target->SetText(std::move(text));
}

// Hiding leaves the dialog canvas on; only showing touches it.
void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  engine::GameObject* target = object.get();
  if (!target) return;
  // The panels sit on the hub's dialog canvas, which a resumed pause hides.
  if (shown) {
    if (KorvinController* hub = KorvinController::manager.get()) engine::SetActive(hub->dialogCanvas, true);
  }
  target->SetActive(shown);
}

}  // namespace

void InventorySystem::Describe(engine::ClassBuilder<InventorySystem>& c) {
  c.Method("WatchRewardedAd", &InventorySystem::WatchRewardedAd);
  c.Method("UpdateWatchAdButton", &InventorySystem::UpdateWatchAdButton);
  c.Method("BuyWeapon", &InventorySystem::BuyWeapon);
}

void InventorySystem::Awake() {
  Instance = this;
  // Fills the label from the current balance; later amounts come through OnCoinsChanged.
  ShowCoins(Wallet::Balance());
  Wallet::onChanged.Add(this, &InventorySystem::OnCoinsChanged);
}

void InventorySystem::OnDestroy() { Wallet::onChanged.Remove(this, &InventorySystem::OnCoinsChanged); }

void InventorySystem::OnCoinsChanged(std::int32_t coins) { ShowCoins(coins); }

void InventorySystem::ShowCoins(std::int32_t coins) { SetText(userEarningText, "$" + std::to_string(coins)); }

void InventorySystem::ShowAdCount(std::int32_t remaining) {
  SetText(adCountText, " WATCH <color=green>" + std::to_string(remaining) + "</color> VIDEO ADS TO UNLOCK");
}

// weaponName wins when set; otherwise index picks from the list, so an empty name with index 2
// gives weapons[2]. An empty result means there is no weapon, and the ad and purchase paths stop
// on it.
std::string InventorySystem::LockedWeapon() const {
  if (!weaponName.empty()) return weaponName;
  // A set index outside the list names no weapon.
  if (index >= 0 && static_cast<std::size_t>(index) < weapons.size()) return weapons[static_cast<std::size_t>(index)];
  return {};
}

void InventorySystem::ActiveLockPanel(bool show, const std::string& name, int itemSetIndex) {
  // The old listeners go first because this runs again for each weapon checked; otherwise they
  // would pile up and one click would buy or ask for an ad several times.
  if (engine::Button* watch = watchAdButton.get()) watch->onClick.RemoveListener(watchListener_);
  if (engine::Button* buy = buyButton.get()) buy->onClick.RemoveListener(buyListener_);
  weaponName = name;
  index = itemSetIndex;
  Show(lockedPanel, show);
  SetText(itemIsLockedText, name + " : ITEM IS LOCKED");
  // The count and the price are read for the same weapon, the one the panel names.
  const std::string weapon = LockedWeapon();
  engine::PreferenceStore& prefs = engine().prefs();
  ShowAdCount(prefs.GetInt(AdKey(weapon), 0));
  SetText(weaponPriceText, "PRICE:$" + std::to_string(prefs.GetInt(PriceKey(weapon), 0)));
  // The listeners hold a handle rather than a raw pointer, so a click after the panel is destroyed
  // does nothing.
  engine::Handle<InventorySystem> self(this);
  if (engine::Button* watch = watchAdButton.get()) {
    watchListener_ = watch->onClick.AddListener([self] {
      if (InventorySystem* panel = self.get()) panel->WatchRewardedAd();
    });
  }
  if (engine::Button* buy = buyButton.get()) {
    buyListener_ = buy->onClick.AddListener([self] {
      if (InventorySystem* panel = self.get()) panel->BuyWeapon();
    });
  }
}

void InventorySystem::ActiveLockPanel(bool show) { Show(lockedPanel, show); }

// Only asks for the ad; the count drops when the granted reward calls UpdateWatchAdButton.
void InventorySystem::WatchRewardedAd() { VideoAdEvent.Invoke(); }

void InventorySystem::UpdateWatchAdButton() {
  const std::string weapon = LockedWeapon();
  if (weapon.empty()) return;
  engine::PreferenceStore& prefs = engine().prefs();
  const std::int32_t remaining = engine::SaturatingSub(prefs.GetInt(AdKey(weapon), 0), 1);
  prefs.SetInt(AdKey(weapon), remaining);
  // A stored 3 becomes 2 and only the label changes; a stored 1 becomes 0 and unlocks the weapon.
  if (remaining == 0) {
    Unlock();
    EquipLockedSet();
    weaponUnlockEvent.Invoke();
  }
  ShowAdCount(remaining);
}

void InventorySystem::BuyWeapon() {
  const std::string weapon = LockedWeapon();
  if (weapon.empty()) return;
  engine::PreferenceStore& prefs = engine().prefs();
  // When the wallet refuses, no key has been written yet, so the weapon stays locked and its ad
  // count is kept.
  if (!Wallet::Spend(prefs.GetInt(PriceKey(weapon), 0))) {
    Show(rewardedAdPanel, true);
    return;
  }
  prefs.SetInt(AdKey(weapon), 0);
  Unlock();
  EquipLockedSet();
}

void InventorySystem::Unlock() {
  // The one-argument overload hides the panel without touching weaponName or index, which the key
  // below and EquipLockedSet still need.
  ActiveLockPanel(false);
  engine().prefs().SetInt(UnlockKey(LockedWeapon()), 1);
}

void InventorySystem::EquipLockedSet() {
  // Without the player's equip ability the weapon stays unlocked, not in hand.
  auto* locomotion = engine().FindObjectOfType<character::CharacterLocomotion>();
  if (!locomotion) return;
  auto* equip = locomotion->gameObject().GetComponent<character::EquipUnequip>();
  if (equip) equip->EquipItemSet(index);
}

void WatchInventoryAd::Describe(engine::ClassBuilder<WatchInventoryAd>& c) {
  c.Method("AssignReward", &WatchInventoryAd::AssignReward);
  c.Method("WatchAd", &WatchInventoryAd::WatchAd);
  c.Method("LogEvent", &WatchInventoryAd::LogEvent);
}

void WatchInventoryAd::AssignReward() {
  if (InventorySystem* panel = inventorySystem.get()) panel->UpdateWatchAdButton();
}

void WeaponLockEquip::OnItemSetRefused(int) {
  if (InventorySystem* panel = InventorySystem::Instance.get()) panel->ActiveLockPanel(false);
}

// Besides answering, this retargets the panel: an unlocked weapon hides it but still becomes the
// current weaponName and index.
bool WeaponLockEquip::CanEquipSlot(int, const std::string& itemName, int itemSetIndex) {
  // A free slot holds nothing to unlock (bare hands).
  if (itemName.empty()) return true;
  // The presence of the key decides, not its value.
  const bool unlocked = engine().prefs().HasKey(InventorySystem::UnlockKey(itemName));
  InventorySystem* panel = InventorySystem::Instance.get();
  if (panel) panel->ActiveLockPanel(!unlocked, itemName, itemSetIndex);
  return unlocked;
}
