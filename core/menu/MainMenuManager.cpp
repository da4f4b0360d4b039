/*
 * Runs the menu scene's shared state: the time of day the game will start with and the coin label.
 * Start picks the first time of day and reads the balance once; after that the wallet's onChanged
 * event brings each new balance to the label. The listener lives from Awake to OnDestroy, and ads
 * are requested only when an ad manager exists.
 */
#include "core/menu/MainMenuManager.h"

#include "core/hub/MGameManager.h"
#include "core/menu/MenuRewards.h"
#include "core/hub/Wallet.h"
#include "platform/engine/Engine.h"
#include "services/MaxAdManager.h"

engine::Handle<MainMenuManager> MainMenuManager::Instance;

void MainMenuManager::Describe(engine::ClassBuilder<MainMenuManager>& c) {
  c.Method("ChooseWeather", &MainMenuManager::ChooseWeather);
  c.Method("UpdaticEconomy", &MainMenuManager::UpdaticEconomy);
  c.Method("CashReward", &MainMenuManager::CashReward);
  c.Method("OPenLink", &MainMenuManager::OPenLink);
  c.Method("ShowInstan_Interstitial", &MainMenuManager::ShowInstan_Interstitial);
}

void MainMenuManager::Awake() {
  Instance = this;
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowBanner();
  MGameManager::Instance().LogEvent("MainMenuStart");
  Wallet::onChanged.Add(this, &MainMenuManager::OnCoinsChanged);
}

void MainMenuManager::Start() {
  ChooseWeather(0);
  UpdaticEconomy();
}

void MainMenuManager::OnDestroy() {
  Wallet::onChanged.Remove(this, &MainMenuManager::OnCoinsChanged);
  // Another manager may have taken Instance over in its own Awake; only the current holder clears
  // it.
  if (Instance == this) Instance.Reset();
}

// Moves the selector onto the chosen button and stores the matching name in startDay. With three
// buttons, 1 gives "Mid", while -1 or 7 falls back to 0 and gives "Day".
void MainMenuManager::ChooseWeather(int val) {
  // A button the scene does not have counts as the first one.
  if (val < 0 || static_cast<std::size_t>(val) >= WeahterBtns.size()) val = 0;
  engine::Image* selector = Selector.get();
  const engine::Image* button = WeahterBtns.empty() ? nullptr : WeahterBtns[static_cast<std::size_t>(val)].get();
  if (selector && button) {
    selector->transform().SetPosition(button->transform().position());
    const auto* from = button->gameObject().GetComponent<engine::RectTransform>();
    if (auto* to = selector->gameObject().GetComponent<engine::RectTransform>(); from && to) {
      // The anchors go first because anchoredPosition is measured from them.
      to->anchorMin = from->anchorMin;
      to->anchorMax = from->anchorMax;
      to->anchoredPosition = from->anchoredPosition;
    }
  }
  static constexpr const char* kTimesOfDay[] = {"Day", "Mid", "Night"};
  // Guards the table when a scene has more buttons than names: a fourth button, val 3, moves the
  // selector but leaves startDay as it was.
  if (val < static_cast<int>(std::size(kTimesOfDay))) {
    MGameManager::Instance().startDay = kTimesOfDay[static_cast<std::size_t>(val)];
  }
}

void MainMenuManager::UpdaticEconomy() {
  if (engine::Text* label = Coins.get()) label->SetText(std::to_string(Wallet::Balance()));
  // The menu's cash bar shows the new balance too.
  if (PlayerEarning* cash = PlayerEarning::Instance.get()) cash->UpdateEarning();
}

void MainMenuManager::OnCoinsChanged(std::int32_t balance) {
  if (engine::Text* label = Coins.get()) label->SetText(std::to_string(balance));
}

void MainMenuManager::CashReward(int reward) {
  Wallet::Add(reward);
  UpdaticEconomy();
}

void MainMenuManager::OPenLink(std::string Url) { engine().app().OpenUrl(std::move(Url)); }

void MainMenuManager::ShowInstan_Interstitial() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowInterstitial();
}
