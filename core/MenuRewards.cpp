/*
 * Shows the saved coins in the menu and pays a fixed reward into them. Both classes go through the
 * "coins" preference, which the city's hub also reads and writes, so no label holds a balance of
 * its own and each has to be refreshed after a change.
 */
#include "core/MenuRewards.h"

#include "core/KorvinController.h"
#include "core/MAudioManager.h"
#include "core/MenuController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

engine::Handle<PlayerEarning> PlayerEarning::Instance;

void PlayerEarning::Describe(engine::ClassBuilder<PlayerEarning>& c) {
  c.Method("UpdateEarning", &PlayerEarning::UpdateEarning);
}

void PlayerEarning::Awake() {
  Instance = this;
  engine::PreferenceStore& prefs = engine().prefs();
  // Tests for the key, not for zero: a player who has spent everything does not get the starting
  // coins again. It must come before UpdateEarning, which would otherwise show "$0" to a new
  // player.
  if (!prefs.HasKey("coins")) prefs.SetInt("coins", kStartingCoins);
  UpdateEarning();
}

void PlayerEarning::UpdateEarning() {
  if (engine::Text* label = playerEarning.get()) {
    label->SetText("$" + std::to_string(engine().prefs().GetInt("coins", 0)));
  }
}

void RewardPanel::Describe(engine::ClassBuilder<RewardPanel>& c) {
  c.Method("OnRewardDone", &RewardPanel::OnRewardDone);
  c.Method("DialogClose", &RewardPanel::DialogClose);
  c.Method("WatchRewardAd", &RewardPanel::WatchRewardAd);
}

void RewardPanel::OnEnable() {
  // Each sound source is looked up separately, so the panel also opens where one or both are
  // absent.
  if (MenuController* menu = MenuController::Instance.get()) menu->OpenDialogAudio();
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->DialogOpenAudio();
}

void RewardPanel::OnRewardDone() {
  engine::PreferenceStore& prefs = engine().prefs();
  // Added with saturation, so a balance near the integer limit stays there and does not turn
  // negative.
  prefs.SetInt("coins", engine::SaturatingAdd(prefs.GetInt("coins", 0), kReward));
  prefs.Save();
  if (MenuController* menu = MenuController::Instance.get()) menu->RewardAudio();
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->RewardAudio();
  // The city's cash label follows at once; the menu's show the new balance when next created.
  if (KorvinController* hub = KorvinController::manager.get()) hub->UpdateUIEarning();
}

void RewardPanel::DialogClose() {
  if (MenuController* menu = MenuController::Instance.get()) menu->BackButtonAudio();
}

void RewardPanel::WatchRewardAd() {}
