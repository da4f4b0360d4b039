#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"

// The menu's panels and the stack that remembers the way back through them.
enum class MenueScreenType {
  MainMenueScreen = 0,
  ShopScreen = 1,
  OptionsScreen = 2,
  WeaponSelectionScreen = 3,
  WeaponUpgradeScreen = 4,
  ItemSelectionScreen = 5,
  ModeSelectionScreen = 6,
  Setting = 7,
  CharacterSelectionScreen = 8,
  WeatherSelectionScreen = 9,
  SpawnPointSelection = 10,
};

// One menu panel: it fades in when shown and fires its scene-wired events after a wait.
class MenueScreen : public engine::Component {
  KORVIN_COMPONENT(MenueScreen, engine::Component)
  static void Describe(engine::ClassBuilder<MenueScreen>& c);

  MenueScreenType screenType = MenueScreenType::MainMenueScreen;
  engine::Handle<engine::CanvasGroup> canvasGroup;
  // The controller waits one more frame before showing this panel.
  bool showPrerecLoadingScreen = false;
  float onEnableWait = 0;
  bool IsRealtimeWait = false;
  float RealTimeonEnableWait = 0;
  engine::UiEvent<> onEnableEvents;
  float onDisableWait = 0;
  engine::UiEvent<> onDisableEvents;

  void OnEnable() override;
  void OnDisable() override;

  void OnEnableEvent();
  void OnDisableEvent();

 private:
  engine::Routine<> FireEnableEventsInRealTime();
};

class MenueScreensController : public engine::Component {
  KORVIN_COMPONENT(MenueScreensController, engine::Component)
  static void Describe(engine::ClassBuilder<MenueScreensController>& c);

  static engine::Handle<MenueScreensController> instance;

  // Searched in order.
  std::vector<engine::Handle<MenueScreen>> availableScreens;
  // The way back: the panel shown last on top.
  std::vector<engine::Handle<MenueScreen>> screensStack;
  engine::Handle<MenueScreen> defaultScreen;
  // Shown when the player backs out of the first panel.
  engine::Handle<engine::GameObject> exitScreen;
  MenueScreenType previousScreen = MenueScreenType::MainMenueScreen;
  MenueScreenType currentScreen = MenueScreenType::MainMenueScreen;

  void Awake() override;

  void OpenNewScreen(MenueScreen& screen);
  void OpenNewScreen(MenueScreenType type);
  // Back: the panel below the current one, or the exit dialog from the first.
  void OpenLastScreen();
  MenueScreen* GetScreen(MenueScreenType type) const;
  MenueScreenType GetLastScreen() const { return previousScreen; }
  // Runs the enable and disable events of the panel shown now once more.
  void RefreshCurrentScreen();
  void QUITAPP();

  // A type from a wired number; out of range gives none.
  static bool ToScreenType(int value, MenueScreenType& type);

 private:
  void OpenNewScreenByNumber(int type);
  bool Stacked(const MenueScreen& screen) const;
  engine::Routine<> Open(MenueScreenType type);
};
