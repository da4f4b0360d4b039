#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"

class MenuCameraLerping;

// The carousel of player characters. A character's object name is its preference key (the ads
// still needed to unlock it) and the name of the template the city loads for it.
class CharacterSelection : public engine::Component {
  KORVIN_COMPONENT(CharacterSelection, engine::Component)
  static void Describe(engine::ClassBuilder<CharacterSelection>& c);

  std::vector<engine::Handle<engine::Transform>> charactes;
  std::vector<engine::Handle<engine::GameObject>> charactesHolder;
  engine::Handle<engine::Transform> characterCameraPos;
  engine::Handle<engine::Transform> weaponCameraPos;
  engine::Handle<engine::GameObject> weaponHolder;
  std::int32_t count = 0;
  engine::Handle<engine::Button> nextButton;
  engine::Handle<engine::Transform> characterCamera;
  engine::Handle<engine::Camera> mainCamera;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::GameObject> weaponSelectionPanel;
  engine::Handle<engine::GameObject> menuPanel;
  std::vector<engine::Handle<engine::GameObject>> CMBlendCameras;
  engine::Handle<MenuCameraLerping> menuCameraLerping;
  bool switchToWeaponSelection = false;
  bool goBackToMenu = false;

  void Awake() override;
  void OnEnable() override;

  void NextPlayer();
  void PreviousPlayer();
  // Selects the shown character and blends over to the weapon screen.
  void NextScreen();
  void GoBackToMenu();
  void UpdateCameraPosition();

  // The index itself when it names a character, else the first character.
  std::int32_t CheckedIndex(std::int32_t index) const;
  // The shown character's name, empty without characters.
  std::string CurrentName() const;

 private:
  void ShowHolder(bool shown) const;
  void SetFieldOfView(float degrees) const;
  void RestoreMenuCamera();
  // Ends the blend this screen started: the next panel shows and this screen stops listening.
  void HandOverTo(const engine::Handle<engine::GameObject>& panel);

  // The menu's own camera, as the scene left it, for BACK to put back.
  bool menuCameraKept_ = false;
  engine::Vector3 menuCameraPosition_;
  engine::Quaternion menuCameraRotation_;
  float menuFieldOfView_ = 60;
};

// On each character: its lock state drives the menu's shared select and watch-ad buttons while
// it is shown.
class ItemUnlockerOnRewarded : public engine::Component {
  KORVIN_COMPONENT(ItemUnlockerOnRewarded, engine::Component)
  static void Describe(engine::ClassBuilder<ItemUnlockerOnRewarded>& c);

  std::int32_t totalAdsToUnlock = 3;  // 0 for a free character

  void OnEnable() override;
  void OnDisable() override;

  // One rewarded ad for this character completed.
  void OnRewardedDone();
  void WatchAdButton();
  void SelectPlayer();

 private:
  engine::Handle<engine::Button> watchButton_;
  engine::ListenerId watchListener_ = 0;
  engine::Handle<engine::Button> selectButton_;
  engine::ListenerId selectListener_ = 0;
};
