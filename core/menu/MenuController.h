#pragma once

#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

class CharacterSelection;

// The menu's shared parts: the character screen's select and watch-ad buttons with the count
// of ads still needed, the coin reward panel and the menu's button sounds.
class MenuController : public engine::Component {
  KORVIN_COMPONENT(MenuController, engine::Component)
  static void Describe(engine::ClassBuilder<MenuController>& c);

  static engine::Handle<MenuController> Instance;

  engine::Handle<engine::Button> watchAdButton;
  engine::Handle<engine::Button> selectCharacterButton;
  engine::Handle<engine::Text> remainingAdsTxt;
  engine::Handle<CharacterSelection> charaterSelection;
  engine::Handle<engine::GameObject> weaponSelection;
  engine::Handle<engine::GameObject> rewardPanel;
  engine::Handle<engine::AudioSource> buttonAudioSource;
  std::string nextButtonClip;
  std::string backButtonClip;
  std::string characterChangeClip;
  std::string gunChangeClip;
  std::string rewardClip;
  std::string dialogClip;

  void Awake() override;

  // Each cuts off whatever the button source played.
  void NextButtonAudio();
  void BackButtonAudio();
  void CharacterAudio();
  void GunChangeAudio();
  void RewardAudio();
  void OpenDialogAudio();

  void GoToWeaponSelection();
  // Select button for a free character, else the watch-ad button and the ads still needed.
  void CheckUnLockCharacter(const std::string& name);
  // One ad watched for the character: one fewer needed.
  void UpdateWatchAdButton(const std::string& name);

 private:
  void Play(const std::string& clip);
  void ShowButtons(bool unlocked);
};
