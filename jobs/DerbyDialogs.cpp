/*
 * Runs the derby's result and offer panels around one shared switch, the engine's time scale.
 * Enabling a panel sets the scale to 0, and the handlers that leave it set the scale to 1 before
 * they reload, change scene or hide the panel. The win panel also pays through Wallet and stops
 * the arena's countdown, while the two offers act on the arena's time or the car's health through
 * handles that may be empty.
 */
#include "jobs/DerbyDialogs.h"

#include <string>

#include "core/hub/MAudioManager.h"
#include "core/hub/Wallet.h"
#include "jobs/DerbyArena.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/loading/LoadingScreen.h"

namespace {

constexpr const char* kCityScene = "MainPlay";

void SetTimeScale(engine::Engine& game, float scale) { game.time().timeScale = scale; }

void PlayReward() {
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->RewardAudio();
}

void Reload(engine::Engine& game) {
  // The scale belongs to the engine and not to the panel, so it is set back here before the scene
  // is replaced.
  SetTimeScale(game, 1);
  game.Service<loading::LoadingScreen>().ReloadActive();
}

void BackToCity(engine::Engine& game) {
  SetTimeScale(game, 1);
  game.Service<loading::LoadingScreen>().LoadScene(kCityScene);
}

}  // namespace

// ---- DerbyMissionComplete -------------------------------------------------------------------

void DerbyMissionComplete::Describe(engine::ClassBuilder<DerbyMissionComplete>& c) {
  c.Method("Restart", &DerbyMissionComplete::Restart);
  c.Method("CloseDialog", &DerbyMissionComplete::CloseDialog);
  c.Method("WatchAd", &DerbyMissionComplete::WatchAd);
  c.Method("OnRewardedAdDone", &DerbyMissionComplete::OnRewardedAdDone);
}

// Enabling the panel is what pays, so it must be shown once per win: each further showing adds the
// reward to the wallet again.
void DerbyMissionComplete::OnEnable() {
  doubled_ = false;
  if (engine::Text* shown = rewardText.get()) shown->SetText("Reward : $" + std::to_string(reward));
  SetTimeScale(engine(), 0);
  DerbyManager* arena = DerbyManager::manager.get();
  // The countdown ends with the win, or its out-of-time offer would come over this panel.
  if (arena) arena->StopTimer();
  Wallet::OpenIfNew();
  const std::int32_t total = Wallet::Add(reward);
  engine().prefs().Save();
  if (engine::Text* shown = earning.get()) shown->SetText("$" + std::to_string(total));
  // Without an arena the payment above still stands; just the hiding of the cars is skipped.
  if (!arena) return;
  for (const engine::Handle<engine::Transform>& car : arena->vehicles) {
    if (engine::Transform* left = car.get()) left->gameObject().SetActive(false);
  }
}

void DerbyMissionComplete::Restart() { Reload(engine()); }
void DerbyMissionComplete::CloseDialog() { BackToCity(engine()); }
void DerbyMissionComplete::WatchAd() {}

void DerbyMissionComplete::OnRewardedAdDone() {
  // One doubling per win: more completions would pay again without end.
  if (doubled_) return;
  doubled_ = true;
  SetTimeScale(engine(), 1);
  PlayReward();
  // Kept because reward is overwritten next. With 10000, the panel then shows 20000 while the
  // wallet gets another 10000, which with the payment made in OnEnable comes to the 20000 shown.
  const std::int32_t firstPayment = reward;
  reward = engine::SaturatingAdd(reward, reward);
  if (engine::Text* shown = rewardText.get()) shown->SetText("Reward : $" + std::to_string(reward));
  const std::int32_t total = Wallet::Add(firstPayment);
  engine().prefs().Save();
  if (engine::Text* shown = earning.get()) shown->SetText("$" + std::to_string(total));
}

// ---- DerbyMissionFailed ---------------------------------------------------------------------

void DerbyMissionFailed::Describe(engine::ClassBuilder<DerbyMissionFailed>& c) {
  c.Method("Restart", &DerbyMissionFailed::Restart);
  c.Method("CloseDialog", &DerbyMissionFailed::CloseDialog);
}

void DerbyMissionFailed::OnEnable() { SetTimeScale(engine(), 0); }
void DerbyMissionFailed::Restart() { Reload(engine()); }
void DerbyMissionFailed::CloseDialog() { BackToCity(engine()); }

// ---- DerbyOutOfTime -------------------------------------------------------------------------

void DerbyOutOfTime::Describe(engine::ClassBuilder<DerbyOutOfTime>& c) {
  c.Method("WatchAd", &DerbyOutOfTime::WatchAd);
  c.Method("NoButton", &DerbyOutOfTime::NoButton);
  c.Method("OnRewardedAdDone", &DerbyOutOfTime::OnRewardedAdDone);
}

void DerbyOutOfTime::OnEnable() { SetTimeScale(engine(), 0); }
void DerbyOutOfTime::WatchAd() {}

void DerbyOutOfTime::NoButton() {
  // The scale goes to 1 before the failure panel opens, because that panel's OnEnable sets it to
  // 0; in the reverse order the game would run on behind it.
  SetTimeScale(engine(), 1);
  gameObject().SetActive(false);
  if (engine::GameObject* failed = missionFailedDialog.get()) failed->SetActive(true);
}

void DerbyOutOfTime::OnRewardedAdDone() {
  SetTimeScale(engine(), 1);
  // Minutes and seconds are passed apart: 1 and 45, so 105 seconds more.
  if (DerbyManager* arena = DerbyManager::manager.get()) arena->AddTime(kExtraMinutes, kExtraSeconds);
  PlayReward();
  gameObject().SetActive(false);
}

// ---- DerbyRefillHealth ----------------------------------------------------------------------

void DerbyRefillHealth::Describe(engine::ClassBuilder<DerbyRefillHealth>& c) {
  c.Method("WatchAd", &DerbyRefillHealth::WatchAd);
  c.Method("NoButton", &DerbyRefillHealth::NoButton);
  c.Method("OnRewardedAdDone", &DerbyRefillHealth::OnRewardedAdDone);
}

void DerbyRefillHealth::OnEnable() { SetTimeScale(engine(), 0); }
void DerbyRefillHealth::WatchAd() {}

void DerbyRefillHealth::NoButton() {
  SetTimeScale(engine(), 1);
  gameObject().SetActive(false);
}

void DerbyRefillHealth::OnRewardedAdDone() {
  SetTimeScale(engine(), 1);
  if (DerbyCar* car = derbyCar.get()) {
    // Health is restored before the hit of 0, so that the car's own damage code runs on the full
    // value and not on the low one that opened this offer.
    car->health = DerbyCar::kMaxHealth;
    car->TakeDamage(0);
  }
  PlayReward();
  gameObject().SetActive(false);
}
