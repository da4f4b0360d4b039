#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

class CharacterSelection;

// What a weapon is worth; the damage, rate and range are only shown.
class WeaponStats : public engine::Component {
  KORVIN_COMPONENT(WeaponStats, engine::Component)

  float damage = 0;
  float fireRate = 0;
  float range = 0;
  std::int32_t price = 0;
  std::int32_t videoAdCount = 3;  // not read: the screen's AdUnlockCount decides
};

// The weapon the player starts with. A locked weapon shows its price and the ads still needed;
// it unlocks for coins or after that many rewarded ads. The keys written here are the ones the
// city's weapon lock reads.
class WeaponSelection : public engine::Component {
  KORVIN_COMPONENT(WeaponSelection, engine::Component)
  static void Describe(engine::ClassBuilder<WeaponSelection>& c);

  std::vector<engine::Handle<engine::GameObject>> weapons;
  std::vector<std::int32_t> AdUnlockCount;
  std::int32_t lastIndex = -1;
  engine::Handle<engine::Text> priceText;
  engine::Handle<engine::Text> remainVideoAdCountText;
  engine::Handle<engine::GameObject> selectButton;
  engine::Handle<engine::GameObject> lockedPanel;
  engine::Handle<engine::Button> watchAdButton;
  engine::Handle<engine::Button> selectWeaponButton;
  engine::Handle<engine::Button> buyWeaponButton;
  engine::Handle<engine::Transform> characterCamera;
  engine::Handle<CharacterSelection> cS;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::Animator> weaponBoxAnimator;
  std::int32_t weaponIndex = 0;
  bool toSpawnSelection = false;
  engine::Handle<engine::GameObject> largeMap;
  engine::Handle<engine::GameObject> mainCamera;
  engine::Handle<engine::GameObject> spawnPointSelection;
  engine::Handle<engine::GameObject> damageObj;
  engine::Handle<engine::GameObject> fireRateObj;
  engine::Handle<engine::GameObject> rangeObj;
  float barAnimSpeed = 0.25f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Stores the free weapons' unlocks and, once, each weapon's price and ads to watch: the keys
  // the city's weapon lock reads. Also asked for by a road to the city that passes this screen by.
  void StoreWeaponKeys();

  // A weapon button: the box animates, then shows that weapon.
  void UpdateWeapon(int wIndex);
  void WeaponChanged();
  void SelectWeapon(int index);
  // Confirms the shown weapon and goes on to the spawn points.
  void SelectWeapon();
  void BuyWeapon();
  void WatchVideoAd();
  void OnRewardedAdDone();
  void GoBackToCharacterSelection();
  void OpenBox();
  void UpdateCameraPosition();

  // The index itself when it names a weapon, else the first weapon.
  std::int32_t CheckedIndex(std::int32_t index) const;
  std::string WeaponName(std::int32_t index) const;

 private:
  void ConfirmShown() { SelectWeapon(); }
  void ShowUnlocked(bool unlocked) const;
  void ShowRemainingAds(std::int32_t remaining) const;
  std::int32_t PriceOf(std::int32_t index) const;
  // Listeners this screen put on the shared buttons; nobody else's are touched.
  struct Listening {
    engine::Handle<engine::Button> button;
    engine::ListenerId id = 0;
  };
  void Replace(Listening& slot, const engine::Handle<engine::Button>& button, void (WeaponSelection::*method)());
  Listening select_;
  Listening watch_;
  Listening buy_;
};

// On the weapon box: its change animation ends here.
class WeaponBox : public engine::Component {
  KORVIN_COMPONENT(WeaponBox, engine::Component)
  static void Describe(engine::ClassBuilder<WeaponBox>& c);

  engine::Handle<WeaponSelection> ws;

  void UpdateWeapon();
};
