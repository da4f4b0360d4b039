/*
 * Runs the menu's weapon choice: it shows one weapon at a time with either its confirm button or
 * its locked panel, and keeps unlocks, ad progress and the confirmed choice in the preference
 * store. A weapon button sets weaponIndex and starts the box animation; WeaponBox::UpdateWeapon or
 * WeaponChanged then hands that index to SelectWeapon(int), which makes it lastIndex, the weapon
 * that buying, ad rewards and confirming act on. Leaving takes two steps: a blend is triggered
 * first, and UpdateCameraPosition swaps the screens once BlackBlend::OnDone is raised, with
 * toSpawnSelection giving the direction.
 */
#include "core/menu/WeaponSelection.h"

#include "core/hub/BlackBlend.h"
#include "core/hub/SavedKeys.h"
#include "core/menu/CharacterSelection.h"
#include "core/menu/MenuController.h"
#include "core/hub/Wallet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace {

void Trigger(const engine::Handle<engine::Animator>& animator, const char* name) {
  if (engine::Animator* target = animator.get()) target->SetTrigger(name);
}

// Null when no menu controller is live, so callers test it and go on without the sound or the
// panel.
MenuController* Menu() { return MenuController::Instance.get(); }

}  // namespace

void WeaponSelection::Describe(engine::ClassBuilder<WeaponSelection>& c) {
  c.Method("UpdateWeapon", &WeaponSelection::UpdateWeapon);
  c.Method("WeaponChanged", &WeaponSelection::WeaponChanged);
  // SelectWeapon is overloaded, so the name is bound through ConfirmShown, which calls the version
  // without an argument.
  c.Method("SelectWeapon", &WeaponSelection::ConfirmShown);
  c.Method("BuyWeapon", &WeaponSelection::BuyWeapon);
  c.Method("WatchVideoAd", &WeaponSelection::WatchVideoAd);
  c.Method("OnRewardedAdDone", &WeaponSelection::OnRewardedAdDone);
  c.Method("GoBackToCharacterSelection", &WeaponSelection::GoBackToCharacterSelection);
  c.Method("OpenBox", &WeaponSelection::OpenBox);
  c.Method("UpdateCameraPosition", &WeaponSelection::UpdateCameraPosition);
}

// An empty list also gives 0, so a caller that indexes weapons with the result must first know
// that the list has an entry.
std::int32_t WeaponSelection::CheckedIndex(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= weapons.size()) return 0;
  return index;
}

// A bad index gives an empty name here, not the first weapon's. The name is the prefix of the
// weapon's preference keys, so renaming a weapon object cuts it off from its stored unlock.
std::string WeaponSelection::WeaponName(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= weapons.size()) return {};
  const engine::GameObject* weapon = weapons[static_cast<std::size_t>(index)].get();
  return weapon ? weapon->name() : std::string();
}

std::int32_t WeaponSelection::PriceOf(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= weapons.size()) return 0;
  const engine::GameObject* weapon = weapons[static_cast<std::size_t>(index)].get();
  const WeaponStats* stats = weapon ? weapon->GetComponent<WeaponStats>() : nullptr;
  return stats ? stats->price : 0;
}

void WeaponSelection::Awake() {
  // The keys come first: SelectWeapon reads them, and on an empty store the free weapons would
  // otherwise be shown as locked.
  StoreWeaponKeys();
  SelectWeapon(CheckedIndex(engine().prefs().GetInt(saved_keys::kSelectedWeapon, 0)));
}

void WeaponSelection::StoreWeaponKeys() {
  engine::PreferenceStore& prefs = engine().prefs();
  // The fist and the first two guns are always the player's.
  prefs.SetInt("PunchUnlocked", 1);
  for (std::int32_t always : {1, 2}) {
    if (const std::string name = WeaponName(always); !name.empty()) prefs.SetInt(name + "Unlocked", 1);
  }
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    const std::string name = WeaponName(static_cast<std::int32_t>(i));
    // The Ad key also marks a weapon as already stored. Writing it again would undo progress: with
    // 3 ads to watch and 1 seen, the stored 2 would go back to 3. The same test means that a price
    // changed later does not reach a Price key written before.
    if (name.empty() || prefs.HasKey(name + "Ad")) continue;
    prefs.SetInt(name + "Price", PriceOf(static_cast<std::int32_t>(i)));
    prefs.SetInt(name + "Ad", i < AdUnlockCount.size() ? AdUnlockCount[i] : 0);
  }
}

void WeaponSelection::OnEnable() {
  // The screen is switched off and on again, so the direction of the last exit has to be cleared;
  // otherwise going back would lead to the spawn points.
  toSpawnSelection = false;
  BlackBlend::OnDone.Add(this, &WeaponSelection::UpdateCameraPosition);
  Invoke("OpenBox", 0.3f);
}

void WeaponSelection::OnDisable() {
  BlackBlend::OnDone.Remove(this, &WeaponSelection::UpdateCameraPosition);
  Trigger(weaponBoxAnimator, "Closed");
}

void WeaponSelection::OpenBox() { Trigger(weaponBoxAnimator, "Open"); }

// Until the animation calls back, weaponIndex is the weapon asked for and lastIndex the one on
// show. Asking for the weapon already on show plays no animation.
void WeaponSelection::UpdateWeapon(int wIndex) {
  weaponIndex = CheckedIndex(wIndex);
  if (weaponIndex != lastIndex) Trigger(weaponBoxAnimator, "Changed");
}

void WeaponSelection::WeaponChanged() { SelectWeapon(weaponIndex); }

void WeaponSelection::Replace(Listening& slot, const engine::Handle<engine::Button>& button,
                              void (WeaponSelection::*method)()) {
  // The listener is taken off the button it was put on, which need not be the one passed in now.
  // Without this, each newly shown weapon would add another call per click.
  if (engine::Button* previous = slot.button.get()) previous->onClick.RemoveListener(slot.id);
  slot = {};
  engine::Button* target = button.get();
  if (!target) return;
  // The listener holds a handle and looks the screen up at each click, so a button that outlives
  // the screen does nothing.
  engine::Handle<WeaponSelection> self(this);
  slot.id = target->onClick.AddListener([self, method] {
    if (WeaponSelection* screen = self.get()) (screen->*method)();
  });
  slot.button = target;
}

void WeaponSelection::ShowUnlocked(bool unlocked) const {
  SetActive(selectButton, unlocked);
  SetActive(lockedPanel, !unlocked);
}

void WeaponSelection::ShowRemainingAds(std::int32_t remaining) const {
  if (engine::Text* text = remainVideoAdCountText.get()) {
    text->SetText("WATCH " + std::to_string(remaining) + " ADs TO UNLOCK");
  }
}

void WeaponSelection::SelectWeapon(int index) {
  if (weapons.empty()) return;
  index = CheckedIndex(index);
  // Choosing the shown weapon again changes nothing and plays no sound. With lastIndex at -1 the
  // first selection always gets past this test.
  if (index == lastIndex) return;
  if (lastIndex >= 0) SetActive(weapons[static_cast<std::size_t>(CheckedIndex(lastIndex))], false);
  if (MenuController* menu = Menu()) menu->GunChangeAudio();
  lastIndex = index;
  SetActive(weapons[static_cast<std::size_t>(index)], true);

  Replace(select_, selectWeaponButton, &WeaponSelection::ConfirmShown);
  const std::string name = WeaponName(index);
  engine::PreferenceStore& prefs = engine().prefs();
  // Only the presence of the key counts, not its value: a stored 0 would also read as unlocked. A
  // locked weapon must therefore have no such key at all.
  if (prefs.HasKey(name + "Unlocked")) {
    ShowUnlocked(true);
    return;
  }
  Replace(watch_, watchAdButton, &WeaponSelection::WatchVideoAd);
  Replace(buy_, buyWeaponButton, &WeaponSelection::BuyWeapon);
  Replace(select_, selectWeaponButton, &WeaponSelection::ConfirmShown);
  ShowUnlocked(false);
  if (engine::Text* text = priceText.get()) text->SetText("PRICE : $" + std::to_string(PriceOf(index)));
  ShowRemainingAds(prefs.GetInt(name + "Ad", 0));
}

void WeaponSelection::WatchVideoAd() {}

void WeaponSelection::OnRewardedAdDone() {
  if (lastIndex < 0 || static_cast<std::size_t>(lastIndex) >= weapons.size()) return;
  const std::string name = WeaponName(lastIndex);
  engine::PreferenceStore& prefs = engine().prefs();
  // The reward goes to the weapon on show. A stored 2 becomes 1 and the weapon stays locked; a
  // stored 1 becomes 0, which unlocks it below. The subtraction stops at the lowest integer
  // instead of wrapping.
  const std::int32_t remaining = engine::SaturatingSub(prefs.GetInt(name + "Ad", 0), 1);
  prefs.SetInt(name + "Ad", remaining);
  if (remaining == 0) {
    ShowUnlocked(true);
    prefs.SetInt(name + "Unlocked", 1);
  }
  ShowRemainingAds(remaining);
  if (MenuController* menu = Menu()) menu->RewardAudio();
}

void WeaponSelection::BuyWeapon() {
  if (lastIndex < 0 || static_cast<std::size_t>(lastIndex) >= weapons.size()) return;
  engine::PreferenceStore& prefs = engine().prefs();
  const std::int32_t price = PriceOf(lastIndex);
  // Spending comes before any key is written, so a refused payment leaves the weapon locked and
  // opens the menu's reward panel instead.
  if (!Wallet::Spend(price)) {
    if (MenuController* menu = Menu()) SetActive(menu->rewardPanel, true);
    return;
  }
  const std::string name = WeaponName(lastIndex);
  prefs.SetInt(name + "Ad", 0);
  ShowUnlocked(true);
  prefs.SetInt(name + "Unlocked", 1);
  // Stored at once, the coins and the unlock in one write: a crash cannot keep one without the other.
  prefs.Save();
}

void WeaponSelection::SelectWeapon() {
  if (MenuController* menu = Menu()) menu->NextButtonAudio();
  engine().prefs().SetInt(saved_keys::kSelectedWeapon, CheckedIndex(lastIndex));
  // Set before the blend starts, because UpdateCameraPosition reads it when the blend is done.
  toSpawnSelection = true;
  Trigger(anim, "BlendIn");
}

void WeaponSelection::GoBackToCharacterSelection() {
  Trigger(anim, "BlendIn");
  if (MenuController* menu = Menu()) menu->BackButtonAudio();
}

void WeaponSelection::UpdateCameraPosition() {
  if (toSpawnSelection) {
    Trigger(anim, "BlendOut");
    gameObject().SetActive(false);
    SetActive(mainCamera, false);
    SetActive(largeMap, true);
    SetActive(spawnPointSelection, true);
    return;
  }
  // The way back: the camera's view and pose are restored and the weapon holder is hidden before
  // the character screen is switched on.
  CharacterSelection* characters = cS.get();
  if (characters) {
    if (engine::Camera* camera = characters->mainCamera.get()) camera->fieldOfView = 45;
    SetActive(characters->weaponHolder, false);
    engine::Transform* camera = characterCamera.get();
    if (const engine::Transform* pose = characters->characterCameraPos.get(); camera && pose) {
      camera->SetPositionAndRotation(pose->position(), pose->rotation());
    }
  }
  Trigger(anim, "BlendOut");
  gameObject().SetActive(false);
  if (CharacterSelection* screen = cS.get()) screen->gameObject().SetActive(true);
}

void WeaponBox::Describe(engine::ClassBuilder<WeaponBox>& c) { c.Method("UpdateWeapon", &WeaponBox::UpdateWeapon); }

// This callback carries no index, so the one last stored by WeaponSelection::UpdateWeapon is used.
void WeaponBox::UpdateWeapon() {
  if (WeaponSelection* screen = ws.get()) screen->SelectWeapon(screen->weaponIndex);
}
