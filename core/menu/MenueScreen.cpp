/*
 * Shows one menu panel at a time and remembers the way back. Requests to open a panel end in the
 * Open routine, which waits a frame, activates the panels of the wanted type, deactivates the
 * others and pushes the shown one on screensStack. Each MenueScreen then fades itself in and fires
 * its scene events after its own wait.
 */
#include "core/menu/MenueScreen.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/tween/Tween.h"

engine::Handle<MenueScreensController> MenueScreensController::instance;

void MenueScreen::Describe(engine::ClassBuilder<MenueScreen>& c) {
  c.Method("OnEnableEvent", &MenueScreen::OnEnableEvent);
  c.Method("OnDisableEvent", &MenueScreen::OnDisableEvent);
}

void MenueScreen::OnEnable() {
  canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
  if (engine::CanvasGroup* group = canvasGroup.get()) {
    // Starts from transparent at each showing, so the half-second fade also plays when the panel
    // is reopened.
    group->SetAlpha(0);
    tween::Alpha(*group, 1, 0.5f);
  }
  if (IsRealtimeWait) {
    // This wait counts real seconds, so it still ends while game time is stopped.
    StartRoutine(FireEnableEventsInRealTime());
  } else {
    // The string must match the name registered in Describe; rename both together.
    Invoke("OnEnableEvent", onEnableWait);
  }
}

void MenueScreen::OnDisable() { Invoke("OnDisableEvent", onDisableWait); }

engine::Routine<> MenueScreen::FireEnableEventsInRealTime() {
  co_await engine::WaitForSecondsRealtime(RealTimeonEnableWait);
  onEnableEvents.Invoke();
}

void MenueScreen::OnEnableEvent() { onEnableEvents.Invoke(); }

void MenueScreen::OnDisableEvent() { onDisableEvents.Invoke(); }

void MenueScreensController::Describe(engine::ClassBuilder<MenueScreensController>& c) {
  // Scene events pass a plain number, so the wired name leads to the variant that checks the range
  // first.
  c.Method("OpenNewScreen", &MenueScreensController::OpenNewScreenByNumber);
  c.Method("OpenLastScreen", &MenueScreensController::OpenLastScreen);
  c.Method("RefreshCurrentScreen", &MenueScreensController::RefreshCurrentScreen);
  c.Method("QUITAPP", &MenueScreensController::QUITAPP);
}

// Accepts 0 to 10, the first and last enumerators. On failure the output is left untouched, so
// callers must test the result before using it. A new type added at the end needs the upper bound
// moved.
bool MenueScreensController::ToScreenType(int value, MenueScreenType& type) {
  if (value < static_cast<int>(MenueScreenType::MainMenueScreen) ||
      value > static_cast<int>(MenueScreenType::SpawnPointSelection)) {
    return false;
  }
  type = static_cast<MenueScreenType>(value);
  return true;
}

void MenueScreensController::Awake() {
  previousScreen = MenueScreenType::MainMenueScreen;
  currentScreen = MenueScreenType::MainMenueScreen;
  if (MenueScreen* first = defaultScreen.get()) OpenNewScreen(*first);
  instance = this;
}

void MenueScreensController::OpenNewScreen(MenueScreen& screen) { OpenNewScreen(screen.screenType); }

void MenueScreensController::OpenNewScreen(MenueScreenType type) { StartRoutine(Open(type)); }

void MenueScreensController::OpenNewScreenByNumber(int type) {
  MenueScreenType screen;
  if (!ToScreenType(type, screen)) {
    engine::Log::Warning("OpenNewScreen: there is no menu screen " + std::to_string(type));
    return;
  }
  OpenNewScreen(screen);
}

bool MenueScreensController::Stacked(const MenueScreen& screen) const {
  return std::any_of(screensStack.begin(), screensStack.end(),
                     [&](const engine::Handle<MenueScreen>& entry) { return entry.get() == &screen; });
}

engine::Routine<> MenueScreensController::Open(MenueScreenType type) {
  co_await engine::NextFrame();
  // A copy: the panels' own handlers may not change the list under the loop.
  const std::vector<engine::Handle<MenueScreen>> screens = availableScreens;
  for (const engine::Handle<MenueScreen>& entry : screens) {
    MenueScreen* screen = entry.get();
    if (!screen) continue;
    const bool wanted = screen->screenType == type;
    if (wanted && screen->showPrerecLoadingScreen) {
      co_await engine::NextFrame();
      // The panel may have been destroyed during the extra frame, so the pointer is fetched again.
      screen = entry.get();
      if (!screen) continue;
    }
    screen->gameObject().SetActive(wanted);
    // A panel already on the stack is shown without a second entry, which would otherwise make the
    // way back pass through it twice.
    if (wanted && !Stacked(*screen)) {
      screensStack.emplace_back(screen);
      previousScreen = currentScreen;
      currentScreen = type;
    }
  }
}

void MenueScreensController::OpenLastScreen() {
  if (screensStack.empty()) return;
  if (screensStack.size() == 1) {
    if (engine::GameObject* exit = exitScreen.get()) exit->SetActive(true);
    engine::Log::Info("Show Exit Panel");
    return;
  }
  screensStack.pop_back();
  const engine::Handle<MenueScreen> below = screensStack.back();
  // The panel below is popped too, because Open pushes it again. From Main, Shop, Options both
  // upper entries go, then Shop returns, leaving Main, Shop.
  screensStack.pop_back();
  if (MenueScreen* screen = below.get()) OpenNewScreen(*screen);
}

MenueScreen* MenueScreensController::GetScreen(MenueScreenType type) const {
  for (const engine::Handle<MenueScreen>& entry : availableScreens) {
    if (MenueScreen* screen = entry.get(); screen && screen->screenType == type) return screen;
  }
  return nullptr;
}

void MenueScreensController::RefreshCurrentScreen() {
  for (const engine::Handle<MenueScreen>& entry : availableScreens) {
    MenueScreen* screen = entry.get();
    if (!screen || !screen->gameObject().activeInHierarchy()) continue;
    // Disabling can run handlers that destroy the panel, so a handle is checked before it is
    // enabled again.
    engine::Handle<engine::GameObject> shown(screen->gameObject());
    shown->SetActive(false);
    if (engine::GameObject* again = shown.get()) again->SetActive(true);
    return;
  }
}

void MenueScreensController::QUITAPP() { engine().app().Quit(); }
