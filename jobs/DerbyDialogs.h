#pragma once

#include <cstdint>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

class DerbyCar;

// The derby's panels. Each stops the game while it is open and starts it again on every way
// out; the offers are paid by the rewarded-ad button each holds, whose completion calls the
// panel's OnRewardedAdDone.

// The win: the reward is paid into the coins at once, and one rewarded ad doubles it.
class DerbyMissionComplete : public engine::Component {
  KORVIN_COMPONENT(DerbyMissionComplete, engine::Component)
  static void Describe(engine::ClassBuilder<DerbyMissionComplete>& c);

  std::int32_t reward = 10000;
  engine::Handle<engine::Text> rewardText;  // "Reward : $" and the reward
  engine::Handle<engine::Text> earning;     // "$" and the coin total

  void OnEnable() override;

  void Restart();
  void CloseDialog();
  void WatchAd();
  // Doubles the reward and pays the first payment again, once per win.
  void OnRewardedAdDone();

  bool doubled() const { return doubled_; }

 private:
  bool doubled_ = false;
};

// The failure: the player's car is a wreck, or the time ran out and no extra time was taken.
class DerbyMissionFailed : public engine::Component {
  KORVIN_COMPONENT(DerbyMissionFailed, engine::Component)
  static void Describe(engine::ClassBuilder<DerbyMissionFailed>& c);

  void OnEnable() override;
  void Restart();
  void CloseDialog();
};

// The countdown ran out: extra time for a rewarded ad, or the failure.
class DerbyOutOfTime : public engine::Component {
  KORVIN_COMPONENT(DerbyOutOfTime, engine::Component)
  static void Describe(engine::ClassBuilder<DerbyOutOfTime>& c);

  static constexpr int kExtraMinutes = 1;
  static constexpr int kExtraSeconds = 45;

  engine::Handle<engine::GameObject> missionFailedDialog;

  void OnEnable() override;
  void WatchAd();
  void NoButton();
  void OnRewardedAdDone();
};

// The player's car fell below 10 for the first time: a full health for a rewarded ad.
class DerbyRefillHealth : public engine::Component {
  KORVIN_COMPONENT(DerbyRefillHealth, engine::Component)
  static void Describe(engine::ClassBuilder<DerbyRefillHealth>& c);

  engine::Handle<DerbyCar> derbyCar;

  void OnEnable() override;
  void WatchAd();
  // The car keeps its health, even at 0 or below; its next damaging hit wrecks it.
  void NoButton();
  void OnRewardedAdDone();
};
