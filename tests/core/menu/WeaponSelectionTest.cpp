/*
 * Follows the weapon screen from the first visit to a confirmed choice, comparing the visible
 * weapon and the panel's texts with the stored keys. A weapon's state sits in preferences named
 * after it (Unlocked, Ad, Price), next to the shared coins and SelectedWeapon. The screen starts
 * from what is stored when the menu loads, so tests write their wallet or index before LoadMenu. A
 * chosen weapon appears only after the box's animation, which is why Choose lets time pass before
 * anything is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hud/InventorySystem.h"
#include "core/menu/MenuController.h"
#include "core/menu/MenuSounds.h"
#include "core/menu/WeaponSelection.h"
#include "platform/ads/MediationSdk.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Rendering.h"
#include "tests/core/menu/MenuFixture.h"

namespace {

using Strings = std::vector<std::string>;

class WeaponSelectionTest : public testsupport::MenuFixture {
 protected:
  WeaponSelection& Screen() { return On<WeaponSelection>("Canvas/WeaponPanel"); }
  // A weapon button, and the box's change animation that ends in showing the weapon.
  void Choose(const std::string& weapon) {
    Press("Canvas/WeaponPanel/Weapons/" + weapon + "Button");
    engine->RunFor(0.4);
  }
  // Takes the first active entry of the screen's list; an empty string means that none is active.
  std::string ShownWeapon() {
    for (const auto& weapon : Screen().weapons) {
      if (weapon->activeSelf()) return weapon->name();
    }
    return {};
  }
  bool Locked() { return Shown("Canvas/WeaponPanel/LockedPanel"); }
  bool Selectable() { return Shown("Canvas/WeaponPanel/SelectButton"); }
  std::string AdsText() { return On<engine::Text>("Canvas/WeaponPanel/LockedPanel/RemainAds").text; }
  std::string PriceText() { return On<engine::Text>("Canvas/WeaponPanel/LockedPanel/Price").text; }
};

TEST_F(WeaponSelectionTest, TheFreeWeaponsAreRewrittenOnEveryVisitAndTheCountersSeededOnce) {
  LoadMenu();
  GoTo("weapon");
  engine::PreferenceStore& prefs = engine->prefs();
  for (const char* free : {"PunchUnlocked", "PistolUnlocked", "RifleUnlocked"}) EXPECT_EQ(prefs.GetInt(free), 1) << free;
  EXPECT_FALSE(prefs.HasKey("ShotgunUnlocked"));
  EXPECT_EQ(prefs.GetInt("ShotgunAd", -1), 2);
  EXPECT_EQ(prefs.GetInt("ShotgunPrice", -1), 1000);
  EXPECT_EQ(prefs.GetInt("SniperAd", -1), 3);
  EXPECT_EQ(prefs.GetInt("SniperPrice", -1), 2500);
  // A fallback of -1 tells a missing key from a stored 0, and 0 is just what a free weapon's
  // counter holds.
  EXPECT_EQ(prefs.GetInt("PunchAd", -1), 0);

  // Two unlock keys are removed and two seeded numbers changed before the second visit. The
  // unlocks must come back as 1, while the 1 and the 7 must not return to 2 and 2500.
  prefs.DeleteKey("PistolUnlocked");
  prefs.DeleteKey("PunchUnlocked");
  prefs.SetInt("ShotgunAd", 1);
  prefs.SetInt("SniperPrice", 7);
  LoadMenu();
  GoTo("weapon");
  EXPECT_EQ(prefs.GetInt("PunchUnlocked"), 1);
  EXPECT_EQ(prefs.GetInt("PistolUnlocked"), 1);
  EXPECT_EQ(prefs.GetInt("ShotgunAd"), 1);
  EXPECT_EQ(prefs.GetInt("SniperPrice"), 7);  // an existing ad key keeps its weapon's keys
}

// The customiser's PLAY goes to the city without the weapon screen; the weapons' keys are kept
// all the same, so there the free guns are the player's and a locked one costs its price.
TEST_F(WeaponSelectionTest, ThroughTheCustomiserTheCityFindsTheWeaponsKeptAsTheScreenKeepsThem) {
  LoadMenu();
  engine::PreferenceStore& prefs = engine->prefs();
  engine->RunFor(1);
  Press("Canvas/MainMenuPanel/CustomiseButton");
  engine->RunFor(1);
  Press("Canvas/CustomiserPanel/PlayButton");
  // Read before the wait for the city, so the keys exist by the time the lock panel there needs
  // them.
  for (const char* free : {"PunchUnlocked", "PistolUnlocked", "RifleUnlocked"}) EXPECT_EQ(prefs.GetInt(free), 1) << free;
  EXPECT_EQ(prefs.GetInt("ShotgunAd", -1), 2);
  EXPECT_EQ(prefs.GetInt("ShotgunPrice", -1), 1000);
  EXPECT_EQ(prefs.GetInt("SniperAd", -1), 3);
  EXPECT_EQ(prefs.GetInt("SniperPrice", -1), 2500);
  EXPECT_FALSE(prefs.HasKey("ShotgunUnlocked"));

  // The loop ends as soon as the city is active; 900 frames only bound the wait, and the assert
  // after it reports a run that never arrived.
  for (int frame = 0; frame < 900 && engine->activeSceneName() != "MainPlay"; ++frame) engine->RunFrame();
  ASSERT_EQ(engine->activeSceneName(), "MainPlay");
  engine->RunFrames(2);
  InventorySystem* lock = InventorySystem::Instance.get();
  ASSERT_NE(lock, nullptr);
  // 500 coins do not cover the 1000 asked, so BuyWeapon must leave both the wallet and the unlock
  // key as they are.
  prefs.SetInt("coins", 500);
  lock->ActiveLockPanel(true, "Shotgun", 3);
  EXPECT_EQ(lock->weaponPriceText->text, "PRICE:$1000");
  lock->BuyWeapon();
  EXPECT_EQ(prefs.GetInt("coins"), 500);
  EXPECT_FALSE(prefs.HasKey("ShotgunUnlocked"));
}

TEST_F(WeaponSelectionTest, ALockedWeaponShowsItsPriceAndAdsAndEachWatchedAdCountsDown) {
  StartAds();
  LoadMenu();
  GoTo("weapon");
  // With no choice stored the screen opens on Punch, which is free, so the select button shows at
  // once.
  EXPECT_EQ(ShownWeapon(), "Punch");
  EXPECT_TRUE(Selectable());
  Choose("Shotgun");
  EXPECT_EQ(ShownWeapon(), "Shotgun");
  EXPECT_TRUE(Locked());
  EXPECT_FALSE(Selectable());
  EXPECT_EQ(PriceText(), "PRICE : $1000");
  EXPECT_EQ(AdsText(), "WATCH 2 ADs TO UNLOCK");

  WatchAd("Canvas/WeaponPanel/LockedPanel/WatchAdButton");
  EXPECT_EQ(AdsText(), "WATCH 1 ADs TO UNLOCK");
  EXPECT_TRUE(Locked());
  EXPECT_FALSE(engine->prefs().HasKey("ShotgunUnlocked"));
  // The second ad takes the counter from 1 to 0. That writes the unlock key and swaps the locked
  // panel for the select button.
  WatchAd("Canvas/WeaponPanel/LockedPanel/WatchAdButton");
  // The label is still rewritten to 0 although its panel is hidden by now.
  EXPECT_EQ(AdsText(), "WATCH 0 ADs TO UNLOCK");
  EXPECT_FALSE(Locked());
  EXPECT_TRUE(Selectable());
  EXPECT_EQ(engine->prefs().GetInt("ShotgunUnlocked"), 1);
  EXPECT_EQ(engine->prefs().GetInt("ShotgunAd"), 0);
}

TEST_F(WeaponSelectionTest, BuyingTakesThePriceOnlyWhenTheCoinsCoverIt) {
  struct Case {
    int coins;
    bool unlocks;
    int coinsAfter;
  };
  const std::vector<Case> cases{
      {1000, true, 0},       // exactly the price
      {999, false, 999},     // one coin short: the reward panel instead
      {5000, true, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    // Without this the shotgun bought in the first round would still be unlocked in the second,
    // and its refusal could not be tested.
    engine->prefs().DeleteAll();
    engine->prefs().SetInt("coins", c.coins);
    LoadMenu();
    GoTo("weapon");
    Choose("Shotgun");
    Press("Canvas/WeaponPanel/LockedPanel/BuyButton");
    EXPECT_EQ(engine->prefs().GetInt("coins"), c.coinsAfter);
    EXPECT_EQ(engine->prefs().HasKey("ShotgunUnlocked"), c.unlocks);
    // Paying also sets the ad counter to 0, the same end state as watching the ads; a refused
    // purchase leaves the seeded 2.
    EXPECT_EQ(engine->prefs().GetInt("ShotgunAd"), c.unlocks ? 0 : 2);
    EXPECT_EQ(Locked(), !c.unlocks);
    EXPECT_EQ(Shown("Canvas/RewardPanel"), !c.unlocks);
    // The menu's labels follow the wallet.
    EXPECT_EQ(On<engine::Text>("Canvas/CoinBar/Cash").text, "$" + std::to_string(c.coinsAfter));
  }
  // A second store opened on the file shows what is on disk, not what the engine holds in memory.
  // The values are those of the last case: 5000 - 1000 = 4000.
  const engine::PreferenceStore stored(folder.path() / "prefs.json");
  EXPECT_EQ(stored.GetInt("coins", -1), 4000);  // stored at once
  // with what the coins paid for: a crash now costs neither
  EXPECT_EQ(stored.GetInt("ShotgunUnlocked", 0), 1);
  EXPECT_EQ(stored.GetInt("ShotgunAd", -1), 0);
}

TEST_F(WeaponSelectionTest, TheSameWeaponTwiceChangesNothingAndConfirmingStoresTheShownOne) {
  LoadMenu();
  GoTo("weapon");
  // This reference belongs to the scene loaded above and must not be used after the second
  // LoadMenu.
  auto& box = On<engine::Animator>("WeaponDisplay/WeaponBox");
  engine->RunFor(0.5);  // the box has opened
  Press("Canvas/WeaponPanel/Weapons/PunchButton");
  // Punch is already shown, so its button must not start the change animation.
  EXPECT_FALSE(box.IsTriggerSet("Changed"));
  Press("Canvas/WeaponPanel/Weapons/RifleButton");
  EXPECT_TRUE(box.IsTriggerSet("Changed"));
  EXPECT_EQ(ShownWeapon(), "Punch");  // until the box's animation ends
  engine->RunFor(0.4);
  EXPECT_EQ(ShownWeapon(), "Rifle");
  PressAndBlend("Canvas/WeaponPanel/SelectButton");
  // The choice is kept as a number, 2 for Rifle, and the next visit finds the weapon again from
  // it.
  EXPECT_EQ(engine->prefs().GetInt("SelectedWeapon", -1), 2);
  EXPECT_EQ(ShownPanels(), Strings{"Canvas/SpawnPanel"});
  // The closing may be still waiting or already done at this point, so either the pending trigger
  // or the reached state will do.
  EXPECT_TRUE(box.GetCurrentState() == "Closed" || box.IsTriggerSet("Closed"));

  LoadMenu();
  GoTo("weapon");
  EXPECT_EQ(ShownWeapon(), "Rifle");
}

TEST_F(WeaponSelectionTest, AStoredWeaponOutsideTheListShowsTheFirst) {
  // One index past the end of the list and one before its start.
  for (int stored : {5, -3}) {
    SCOPED_TRACE(stored);
    engine->prefs().SetInt("SelectedWeapon", stored);
    LoadMenu();
    GoTo("weapon");
    EXPECT_EQ(ShownWeapon(), "Punch");
    // The same index given directly to UpdateWeapon covers a change on the open screen, besides
    // the stored value read when it opens.
    Screen().UpdateWeapon(stored);
    engine->RunFor(0.4);
    EXPECT_EQ(ShownWeapon(), "Punch");
  }
}

TEST_F(WeaponSelectionTest, TheAdButtonsOwnListenersAndItsClickSoundOutliveAChangeOfWeapon) {
  StartAds();
  LoadMenu();
  GoTo("weapon");
  engine::Button& watch = On<engine::Button>("Canvas/WeaponPanel/LockedPanel/WatchAdButton");
  Choose("Shotgun");
  const int listeners = watch.onClick.runtimeListenerCount();
  EXPECT_EQ(listeners, 3);  // the rewarded ad, the click sound and the screen's own
  // Going to another locked weapon and back sets the button up again. Adding a listener each time
  // would raise the count above 3, and clearing them all would lose the ad and the click sound.
  Choose("Sniper");
  Choose("Shotgun");
  EXPECT_EQ(watch.onClick.runtimeListenerCount(), listeners);
  EXPECT_EQ(On<engine::Button>("Canvas/WeaponPanel/SelectButton").onClick.runtimeListenerCount(), 1);

  engine::AudioSource& source = *On<ButtonClickSound>("Canvas/WeaponPanel/LockedPanel/WatchAdButton").audioSource;
  const int clicks = source.oneShotCount();
  WatchAd("Canvas/WeaponPanel/LockedPanel/WatchAdButton");
  // One press gives one sound and one step of the counter, from 2 to 1; a listener registered
  // twice would show up here.
  EXPECT_EQ(source.oneShotCount(), clicks + 1);
  EXPECT_EQ(AdsText(), "WATCH 1 ADs TO UNLOCK");
}

TEST_F(WeaponSelectionTest, BackingOutReturnsToTheCharacterShot) {
  LoadMenu();
  GoTo("weapon");
  ASSERT_TRUE(Shown("WeaponDisplay"));
  PressAndBlend("Canvas/WeaponPanel/BackButton");
  EXPECT_EQ(ShownPanels(), Strings{"Canvas/CharacterPanel"});
  EXPECT_FALSE(Shown("WeaponDisplay"));
  EXPECT_FLOAT_EQ(On<engine::Camera>("MainCamera").fieldOfView, 45.f);
  // Compared with the pose object instead of fixed coordinates, so the pose can be moved in the
  // scene without touching this test.
  EXPECT_EQ(At("MainCamera").transform().position(), At("CameraPoses/CharacterCameraPos").transform().position());
  EXPECT_EQ(On<MenuController>("MenuManager").buttonAudioSource->clip, "MenuBack");
}

}  // namespace
