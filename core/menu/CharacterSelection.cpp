/*
 * Runs the carousel of characters and ties the menu's shared buttons to the one on show. Opening
 * the screen keeps the menu camera's pose once and shows the holder at the current index; the
 * arrows swap holders and wrap around. Leaving takes two steps: NextScreen or GoBackToMenu
 * subscribes to BlackBlend::OnDone, sets a flag and triggers the blend, then UpdateCameraPosition
 * moves the camera and hands over to the next panel. ItemUnlockerOnRewarded hooks the buttons
 * while its object is enabled and passes completed ads to the menu controller.
 */
#include "core/menu/CharacterSelection.h"

#include "core/hub/BlackBlend.h"
#include "core/hub/MGameManager.h"
#include "core/hub/SavedKeys.h"
#include "core/menu/MenuController.h"
#include "core/menu/MenuVisuals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

// Null for an index outside the list as well as for an empty handle, so the holder and camera
// lists may be shorter than the character list.
template <class T>
T* At(const std::vector<engine::Handle<T>>& list, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

void Trigger(const engine::Handle<engine::Animator>& animator, const char* name) {
  if (engine::Animator* target = animator.get()) target->SetTrigger(name);
}

}  // namespace

void CharacterSelection::Describe(engine::ClassBuilder<CharacterSelection>& c) {
  c.Method("NextPlayer", &CharacterSelection::NextPlayer);
  c.Method("PreviousPlayer", &CharacterSelection::PreviousPlayer);
  c.Method("NextScreen", &CharacterSelection::NextScreen);
  c.Method("GoBackToMenu", &CharacterSelection::GoBackToMenu);
  c.Method("UpdateCameraPosition", &CharacterSelection::UpdateCameraPosition);
}

std::int32_t CharacterSelection::CheckedIndex(std::int32_t index) const {
  // An empty list also gives 0, which At then turns into null.
  if (index < 0 || static_cast<std::size_t>(index) >= charactes.size()) return 0;
  return index;
}

std::string CharacterSelection::CurrentName() const {
  const engine::Transform* character = At(charactes, CheckedIndex(count));
  return character ? character->gameObject().name() : std::string();
}

void CharacterSelection::Awake() {
  // Existing counters are never reset: an unlock stays.
  engine::PreferenceStore& prefs = engine().prefs();
  for (const engine::Handle<engine::Transform>& entry : charactes) {
    const engine::Transform* character = entry.get();
    if (!character) continue;
    const std::string& name = character->gameObject().name();
    if (prefs.HasKey(name)) continue;
    const auto* unlocker = character->gameObject().GetComponent<ItemUnlockerOnRewarded>();
    // A character with 3 ads to watch starts with 3 under its name and 3 under its name plus
    // "Total". One without an unlocker starts at 0, which is free.
    const std::int32_t ads = unlocker ? unlocker->totalAdsToUnlock : 0;
    prefs.SetInt(name, ads);
    prefs.SetInt(name + "Total", ads);
  }
}

void CharacterSelection::OnEnable() {
  // Kept the first time the screen opens, before its shots move the camera.
  if (!menuCameraKept_) {
    if (const engine::Transform* camera = characterCamera.get()) {
      menuCameraKept_ = true;
      menuCameraPosition_ = camera->position();
      menuCameraRotation_ = camera->rotation();
      if (const engine::Camera* lens = mainCamera.get()) menuFieldOfView_ = lens->fieldOfView;
    }
  }
  // The last exit left its flag set. UpdateCameraPosition tests goBackToMenu first, so a stale one
  // would turn the next move to the weapons into a return to the menu.
  switchToWeaponSelection = false;
  goBackToMenu = false;
  // ShowHolder uses the index as it stands, so it is checked first.
  count = CheckedIndex(count);
  ShowHolder(true);
  if (MenuCameraLerping* drift = menuCameraLerping.get()) drift->SetEnabled(true);
}

void CharacterSelection::ShowHolder(bool shown) const {
  if (engine::GameObject* holder = At(charactesHolder, count)) holder->SetActive(shown);
}

void CharacterSelection::SetFieldOfView(float degrees) const {
  if (engine::Camera* camera = mainCamera.get()) camera->fieldOfView = degrees;
}

void CharacterSelection::NextPlayer() {
  if (MenuController* menu = MenuController::Instance.get()) menu->CharacterAudio();
  if (charactes.empty()) return;
  count = CheckedIndex(count);
  // Hidden before the index moves, because ShowHolder acts on the current one.
  ShowHolder(false);
  // With three characters, index 2 goes to 0 and index 1 to 2.
  count = static_cast<std::size_t>(count) + 1 >= charactes.size() ? 0 : count + 1;
  ShowHolder(true);
}

void CharacterSelection::PreviousPlayer() {
  if (charactes.empty()) return;
  count = CheckedIndex(count);
  ShowHolder(false);
  // The wrap the other way: with three characters, index 0 goes to 2.
  count = count == 0 ? static_cast<std::int32_t>(charactes.size()) - 1 : count - 1;
  ShowHolder(true);
}

void CharacterSelection::NextScreen() {
  SetActive(weaponHolder, true);
  // Subscribed before the blend is triggered, so its end cannot be missed.
  BlackBlend::OnDone.Add(this, &CharacterSelection::UpdateCameraPosition);
  if (MenuController* menu = MenuController::Instance.get()) menu->NextButtonAudio();
  switchToWeaponSelection = true;
  Trigger(anim, "BlendIn");
  count = CheckedIndex(count);
  engine().prefs().SetInt(saved_keys::kLastSelectedCharacter, count);
  // The index is saved to preferences, while the name goes to the game manager. Without a name the
  // manager keeps the one it had.
  if (const std::string name = CurrentName(); !name.empty()) MGameManager::Instance().playerName = name;
}

void CharacterSelection::GoBackToMenu() {
  BlackBlend::OnDone.Add(this, &CharacterSelection::UpdateCameraPosition);
  if (MenuController* menu = MenuController::Instance.get()) menu->BackButtonAudio();
  goBackToMenu = true;
  Trigger(anim, "BlendIn");
}

// Back on the menu its background is seen as it was: the character's shot and drift let go of
// the camera, which is put back where the menu had it.
void CharacterSelection::RestoreMenuCamera() {
  if (MenuCameraLerping* drift = menuCameraLerping.get()) drift->SetEnabled(false);
  ShowHolder(false);
  // Without a kept pose, the camera and its field of view are left alone.
  if (!menuCameraKept_) return;
  if (engine::Transform* camera = characterCamera.get()) camera->SetPositionAndRotation(menuCameraPosition_, menuCameraRotation_);
  SetFieldOfView(menuFieldOfView_);
}

void CharacterSelection::UpdateCameraPosition() {
  // Tested before the weapon flag, so going back wins if both are set.
  if (goBackToMenu) {
    RestoreMenuCamera();
    HandOverTo(menuPanel);
    return;
  }
  if (switchToWeaponSelection) {
    // The drift and the character's shot are switched off before the camera is placed, so that
    // they do not hold it away from the weapon pose.
    if (MenuCameraLerping* drift = menuCameraLerping.get()) drift->SetEnabled(false);
    if (engine::GameObject* shot = At(CMBlendCameras, CheckedIndex(count))) shot->SetActive(false);
    engine::Transform* camera = characterCamera.get();
    if (const engine::Transform* pose = weaponCameraPos.get(); camera && pose) {
      camera->SetPositionAndRotation(pose->position(), pose->rotation());
    }
    HandOverTo(weaponSelectionPanel);
    SetFieldOfView(60);
    return;
  }
  // A blend this screen did not start: it stays subscribed.
  SetFieldOfView(45);
  Trigger(anim, "BlendOut2");
}

void CharacterSelection::HandOverTo(const engine::Handle<engine::GameObject>& panel) {
  Trigger(anim, "BlendOut");
  SetActive(panel, true);
  gameObject().SetActive(false);
  // Both ways out end here. Left subscribed, the hidden screen would also answer later blends and
  // open its panel again. The flags stay set until OnEnable clears them.
  BlackBlend::OnDone.Remove(this, &CharacterSelection::UpdateCameraPosition);
}

void ItemUnlockerOnRewarded::Describe(engine::ClassBuilder<ItemUnlockerOnRewarded>& c) {
  c.Method("OnRewardedDone", &ItemUnlockerOnRewarded::OnRewardedDone);
  c.Method("WatchAdButton", &ItemUnlockerOnRewarded::WatchAdButton);
  c.Method("SelectPlayer", &ItemUnlockerOnRewarded::SelectPlayer);
}

// The buttons are shared by all the characters, so an unlocker listens only while enabled, and
// OnDisable must undo what is added here. Without a menu controller nothing is hooked.
void ItemUnlockerOnRewarded::OnEnable() {
  MenuController* menu = MenuController::Instance.get();
  if (!menu) return;
  // The listener holds a handle instead of the bare pointer, so a click after this component is
  // gone does nothing.
  engine::Handle<ItemUnlockerOnRewarded> self(this);
  if (engine::Button* watch = menu->watchAdButton.get()) {
    watchListener_ = watch->onClick.AddListener([self] {
      if (ItemUnlockerOnRewarded* unlocker = self.get()) unlocker->WatchAdButton();
    });
    // The button is remembered along with the listener's id, so OnDisable removes it from the same
    // button without asking the menu controller.
    watchButton_ = watch;
  }
  if (engine::Button* select = menu->selectCharacterButton.get()) {
    engine::Handle<CharacterSelection> carousel = menu->charaterSelection;
    selectListener_ = select->onClick.AddListener([carousel] {
      if (CharacterSelection* screen = carousel.get()) screen->NextScreen();
    });
    selectButton_ = select;
  }
  // Brings the shared buttons in line with this character's lock state, since they last served
  // another one.
  menu->CheckUnLockCharacter(gameObject().name());
}

void ItemUnlockerOnRewarded::OnDisable() {
  if (engine::Button* watch = watchButton_.get()) watch->onClick.RemoveListener(watchListener_);
  if (engine::Button* select = selectButton_.get()) select->onClick.RemoveListener(selectListener_);
  // Cleared so that a second disable finds nothing to remove, and an enable without a menu
  // controller leaves no old ids behind.
  watchButton_.Reset();
  selectButton_.Reset();
  watchListener_ = selectListener_ = 0;
}

void ItemUnlockerOnRewarded::OnRewardedDone() {
  // The menu controller plays the sound and keeps the count; without it nothing changes.
  MenuController* menu = MenuController::Instance.get();
  if (!menu) return;
  menu->RewardAudio();
  menu->UpdateWatchAdButton(gameObject().name());
}

void ItemUnlockerOnRewarded::WatchAdButton() { engine::Log::Info("WatchAdButton"); }

// Sets the name alone; the saved index is written by NextScreen.
void ItemUnlockerOnRewarded::SelectPlayer() { MGameManager::Instance().playerName = gameObject().name(); }
