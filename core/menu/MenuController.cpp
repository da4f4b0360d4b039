/*
 * Holds what the menu's screens share: one audio source for button sounds, and the pair of buttons
 * that either selects a character or offers an ad for it. Preferences keep, under each character's
 * name, the number of ads still to watch. CheckUnLockCharacter shows that number and
 * UpdateWatchAdButton lowers it; both leave the choice of button to ShowButtons.
 */
#include "core/menu/MenuController.h"

#include "core/hub/SavedKeys.h"
#include "core/menu/CharacterSelection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

engine::Handle<MenuController> MenuController::Instance;

void MenuController::Describe(engine::ClassBuilder<MenuController>& c) {
  c.Method("NextButtonAudio", &MenuController::NextButtonAudio);
  c.Method("BackButtonAudio", &MenuController::BackButtonAudio);
  c.Method("CharacterAudio", &MenuController::CharacterAudio);
  c.Method("GunChangeAudio", &MenuController::GunChangeAudio);
  c.Method("RewardAudio", &MenuController::RewardAudio);
  c.Method("OpenDialogAudio", &MenuController::OpenDialogAudio);
  c.Method("GoToWeaponSelection", &MenuController::GoToWeaponSelection);
  c.Method("CheckUnLockCharacter", &MenuController::CheckUnLockCharacter);
  c.Method("UpdateWatchAdButton", &MenuController::UpdateWatchAdButton);
}

void MenuController::Awake() {
  Instance = this;
  // The carousel starts at the character chosen last.
  if (CharacterSelection* carousel = charaterSelection.get()) {
    carousel->count = carousel->CheckedIndex(engine().prefs().GetInt(saved_keys::kLastSelectedCharacter, 0));
  }
}

// Sounds share one source, so setting a new clip replaces the last one. Without a source the menu
// stays silent.
void MenuController::Play(const std::string& clip) {
  engine::AudioSource* source = buttonAudioSource.get();
  if (!source) return;
  source->SetClip(clip);
  source->Play();
}

void MenuController::NextButtonAudio() { Play(nextButtonClip); }
void MenuController::BackButtonAudio() { Play(backButtonClip); }
void MenuController::CharacterAudio() { Play(characterChangeClip); }
void MenuController::GunChangeAudio() { Play(gunChangeClip); }
void MenuController::RewardAudio() { Play(rewardClip); }
void MenuController::OpenDialogAudio() { Play(dialogClip); }

// Switches panels at once, with no blend between them.
void MenuController::GoToWeaponSelection() {
  if (CharacterSelection* carousel = charaterSelection.get()) carousel->gameObject().SetActive(false);
  if (engine::GameObject* weapons = weaponSelection.get()) weapons->SetActive(true);
}

// Exactly one of the two buttons is meant to show, so both are set from the same flag.
void MenuController::ShowButtons(bool unlocked) {
  if (engine::Button* select = selectCharacterButton.get()) select->gameObject().SetActive(unlocked);
  if (engine::Button* watch = watchAdButton.get()) watch->gameObject().SetActive(!unlocked);
}

// A name with no stored count reads as 0 and so counts as free. A stored 3 shows the watch-ad
// button and "REMAINING ADS : 3".
void MenuController::CheckUnLockCharacter(const std::string& name) {
  const std::int32_t remaining = engine().prefs().GetInt(name, 0);
  ShowButtons(remaining <= 0);
  engine::Text* text = remainingAdsTxt.get();
  if (!text) return;
  // A free character shows no count: the last locked one's would stand under its select button.
  text->SetText(remaining <= 0 ? std::string() : "REMAINING ADS : " + std::to_string(remaining));
}

void MenuController::UpdateWatchAdButton(const std::string& name) {
  engine::PreferenceStore& prefs = engine().prefs();
  // A stored 3 becomes 2 and the character stays locked; a stored 1 becomes 0 and the select
  // button appears. The saturating subtraction keeps the lowest integer from wrapping to a large
  // positive count, which would lock the character again.
  const std::int32_t remaining = engine::SaturatingSub(prefs.GetInt(name, 0), 1);
  prefs.SetInt(name, remaining);
  if (engine::Text* text = remainingAdsTxt.get()) text->SetText("REMAINING ADS : " + std::to_string(remaining));
  ShowButtons(remaining <= 0);
}
