#pragma once

#include <cstdint>

#include "core/hub/Wallet.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// The menu's cash label, following the wallet's every change. A new player starts with 1000
// coins: the label stores them the first time it is created.
class PlayerEarning : public engine::Component {
  KORVIN_COMPONENT(PlayerEarning, engine::Component)
  static void Describe(engine::ClassBuilder<PlayerEarning>& c);

  static constexpr std::int32_t kStartingCoins = Wallet::kStartingCoins;
  static engine::Handle<PlayerEarning> Instance;

  engine::Handle<engine::Text> playerEarning;

  void Awake() override;
  void OnDestroy() override;
  void UpdateEarning();

 private:
  void OnCoinsChanged(std::int32_t balance);
};

// Trades a rewarded ad for 1000 coins, in the menu and in the city. Its ad button's completion
// event calls OnRewardDone.
class RewardPanel : public engine::Component {
  KORVIN_COMPONENT(RewardPanel, engine::Component)
  static void Describe(engine::ClassBuilder<RewardPanel>& c);

  static constexpr std::int32_t kReward = 1000;

  void OnEnable() override;

  void OnRewardDone();
  void DialogClose();
  void WatchRewardAd();
};
