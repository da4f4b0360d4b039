#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// The menu scene's manager: it logs the menu start, keeps the time-of-day choice and shows the
// coin balance as it changes.
class MainMenuManager : public engine::Component {
  KORVIN_COMPONENT(MainMenuManager, engine::Component)
  static void Describe(engine::ClassBuilder<MainMenuManager>& c);

  static engine::Handle<MainMenuManager> Instance;

  // One per time of day: day, mid, night.
  std::vector<engine::Handle<engine::Image>> WeahterBtns;
  engine::Handle<engine::Image> Selector;
  engine::Handle<engine::Text> Coins;  // a plain count, where a scene has one

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ChooseWeather(int val);
  void UpdaticEconomy();
  void CashReward(int reward);
  void OPenLink(std::string Url);
  void ShowInstan_Interstitial();

 private:
  void OnCoinsChanged(std::int32_t balance);
};
