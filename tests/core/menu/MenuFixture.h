#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/hub/BlackBlend.h"
#include "core/hub/MGameManager.h"
#include "platform/ads/MediationSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "scenes/Scenes.h"
#include "services/MaxAdManager.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

// A fresh app run with the game's scenes registered; the menu is loaded on demand so that a test
// can prepare saved progress first. Public, so tables of cases can drive it from lambdas.
class MenuFixture : public ::testing::Test {
 public:
  // The panels of the menu's road and its dialogs, as the stack and the blends show them.
  static constexpr const char* kPanels[] = {
      "Canvas/MainMenuPanel", "Canvas/CharacterPanel", "Canvas/WeaponPanel",         "Canvas/SpawnPanel",
      "Canvas/SettingsDialog/SettingsPanel", "Canvas/ExitDialog", "Canvas/RewardPanel",
  };
  static constexpr float kBlendSeconds = 0.6f;  // a blend-in and the switch at its end

  MenuFixture() {
    MGameManager::DiscardForTests();
    BlackBlend::OnDone.Clear();
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
    scenes::RegisterAll(*engine);
  }
  ~MenuFixture() override {
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
    BlackBlend::OnDone.Clear();
    MGameManager::DiscardForTests();
  }

  // The menu after its first frames: the main panel is open.
  void LoadMenu() {
    engine->LoadSceneNow("MainMenu");
    engine->RunFrames(2);
  }

  // A missing object or component fails the test where it is asked for.
  engine::GameObject& At(const std::string& path) const {
    engine::GameObject* found = engine->activeScene()->FindByPath(path);
    if (!found) throw std::runtime_error("no object at " + path);
    return *found;
  }
  template <class T>
  T& On(const std::string& path) const {
    T* found = At(path).GetComponent<T>();
    if (!found) throw std::runtime_error("nothing of the kind asked for at " + path);
    return *found;
  }
  bool Shown(const std::string& path) const { return At(path).activeInHierarchy(); }

  // A press as the player makes it: ignored unless the button takes input.
  void Press(const std::string& path) { On<engine::Button>(path).Press(); }
  void Blend() { engine->RunFor(kBlendSeconds); }
  void PressAndBlend(const std::string& path) {
    Press(path);
    Blend();
  }

  // The menu's panels shown now, in the order of kPanels.
  std::vector<std::string> ShownPanels() const {
    std::vector<std::string> shown;
    for (const char* panel : kPanels) {
      if (Shown(panel)) shown.emplace_back(panel);
    }
    return shown;
  }

  // The road from the main panel to the given screen: "character", "weapon" or "spawn".
  void GoTo(const std::string& screen) {
    PressAndBlend("Canvas/MainMenuPanel/PlayButton");
    if (screen == "character") return;
    PressAndBlend("Canvas/CharacterPanel/SelectButton");
    if (screen == "weapon") return;
    PressAndBlend("Canvas/WeaponPanel/SelectButton");
  }

  // The ad manager of a run that came through the boot scene, with ads that load at once and
  // grant their reward after a second.
  void StartAds(ads::RewardedShow show = ads::RewardedShow::Grant) {
    ads::MediationSettings settings;
    settings.loadSeconds = 0;
    settings.rewardSeconds = 1;
    settings.closeEarlySeconds = 0.5;
    settings.rewardedShow = show;
    engine->Service<ads::MediationSdk>().Configure(settings);
    engine->persistentScene().CreateObject("MaxAdManager").AddComponent<MaxAdManager>();
    engine->RunFrames(2);
  }
  // Presses a watch-ad button and lets the ad play out and close.
  void WatchAd(const std::string& button) {
    Press(button);
    engine->RunFor(1.5);
  }

  engine::ScopedLogEnabled logRestored{true};  // the city turns the log off
  TempFolder folder;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
};

}  // namespace testsupport
