/*
 * Shows the wallet's balance in the menu and pays out the reward for a watched ad. The two classes
 * never call each other: RewardPanel adds coins to the wallet, and PlayerEarning hears of changes
 * through Wallet::onChanged.
 */
#include "core/menu/MenuRewards.h"

#include "core/hub/MAudioManager.h"
#include "core/menu/MenuController.h"
#include "core/hub/Wallet.h"
#include "platform/engine/Engine.h"

engine::Handle<PlayerEarning> PlayerEarning::Instance;

void PlayerEarning::Describe(engine::ClassBuilder<PlayerEarning>& c) {
  c.Method("UpdateEarning", &PlayerEarning::UpdateEarning);
}

void PlayerEarning::Awake() {
  Instance = this;
  // Comes before UpdateEarning, so a new player's first label already shows the starting coins.
  Wallet::OpenIfNew();
  Wallet::onChanged.Add(this, &PlayerEarning::OnCoinsChanged);
  UpdateEarning();
}

void PlayerEarning::OnDestroy() {
  Wallet::onChanged.Remove(this, &PlayerEarning::OnCoinsChanged);
  if (Instance == this) Instance.Reset();
}

// Ignores the balance it is handed and reads the wallet again, so the "$" format stays in one
// place.
void PlayerEarning::OnCoinsChanged(std::int32_t) { UpdateEarning(); }

void PlayerEarning::UpdateEarning() {
  if (engine::Text* label = playerEarning.get()) {
    label->SetText("$" + std::to_string(Wallet::Balance()));
  }
}

void RewardPanel::Describe(engine::ClassBuilder<RewardPanel>& c) {
  c.Method("OnRewardDone", &RewardPanel::OnRewardDone);
  c.Method("DialogClose", &RewardPanel::DialogClose);
  c.Method("WatchRewardAd", &RewardPanel::WatchRewardAd);
}

void RewardPanel::OnEnable() {
  if (MenuController* menu = MenuController::Instance.get()) menu->OpenDialogAudio();
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->DialogOpenAudio();
}

void RewardPanel::OnRewardDone() {
  Wallet::Add(kReward);
  // Saves right after the coins are added instead of waiting for a later save.
  engine().prefs().Save();
  if (MenuController* menu = MenuController::Instance.get()) menu->RewardAudio();
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->RewardAudio();
}

// Plays the sound only; the panel is not hidden here.
void RewardPanel::DialogClose() {
  if (MenuController* menu = MenuController::Instance.get()) menu->BackButtonAudio();
}

void RewardPanel::WatchRewardAd() {}
