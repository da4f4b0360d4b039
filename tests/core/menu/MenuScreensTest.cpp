#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/BlackBlend.h"
#include "core/hub/MGameManager.h"
#include "core/menu/MainMenuManager.h"
#include "core/menu/MenuController.h"
#include "core/menu/MenuSounds.h"
#include "core/menu/MenueScreen.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "services/FirebaseInit.h"
#include "tests/core/menu/MenuFixture.h"

namespace {

using Strings = std::vector<std::string>;
using Type = MenueScreenType;

class MenuScreensTest : public testsupport::MenuFixture {
 public:
  MenueScreensController& Screens() { return On<MenueScreensController>("MenueScreensController"); }
  MenueScreen& Panel(const std::string& path) { return On<MenueScreen>(path); }
  Strings Stack() {
    Strings names;
    for (const auto& entry : Screens().screensStack) names.push_back(entry ? entry->gameObject().name() : "(gone)");
    return names;
  }
};

TEST_F(MenuScreensTest, TheMenuLogsItsStartShowsTheCoinsAndOpensItsMainPanelAFrameLater) {
  auto& analytics = engine->persistentScene().CreateObject("Analytics").AddComponent<FirebaseInit>();
  engine->LoadSceneNow("MainMenu");
  EXPECT_EQ(analytics.loggedEvents(), Strings{"MainMenuStart"});
  EXPECT_TRUE(ShownPanels().empty());
  engine->RunFrame();
  EXPECT_EQ(ShownPanels(), Strings{"Canvas/MainMenuPanel"});
  EXPECT_EQ(Stack(), Strings{"MainMenuPanel"});
  // A new player's balance, once, on the cash label.
  EXPECT_EQ(engine->activeScene()->FindByPath("Canvas/MainMenuPanel/Coins"), nullptr);
  EXPECT_EQ(On<engine::Text>("Canvas/CoinBar/Cash").text, "$1000");
  EXPECT_EQ(MGameManager::Instance().startDay, "Day");
  EXPECT_TRUE(Shown("Background"));
}

TEST_F(MenuScreensTest, BackingOutWalksDownTheStackAndFromTheFirstPanelAsksToQuit) {
  struct Case {
    const char* name;
    std::function<void(MenuScreensTest&)> before;  // from the main panel, one frame after the start
    Strings stackAfter;
    Strings shownAfter;
    bool logsExit;
  };
  const std::vector<Case> cases{
      {"no entries", [](MenuScreensTest& t) { t.Screens().screensStack.clear(); }, {},
       {"Canvas/MainMenuPanel"}, false},
      {"one entry", [](MenuScreensTest&) {}, {"MainMenuPanel"}, {"Canvas/MainMenuPanel", "Canvas/ExitDialog"}, true},
      {"two entries",
       [](MenuScreensTest& t) {
         t.Press("Canvas/MainMenuPanel/SettingsButton");
         t.engine->RunFrame();
         ASSERT_EQ(t.ShownPanels(), Strings{"Canvas/SettingsDialog/SettingsPanel"});
       },
       {"MainMenuPanel"}, {"Canvas/MainMenuPanel"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->prefs().DeleteAll();
    LoadMenu();
    c.before(*this);
    engine::LogCapture log;
    Screens().OpenLastScreen();
    engine->RunFrame();
    EXPECT_EQ(Stack(), c.stackAfter);
    EXPECT_EQ(ShownPanels(), c.shownAfter);
    EXPECT_EQ(log.Contains("Show Exit Panel"), c.logsExit);
  }
  EXPECT_EQ(Screens().currentScreen, Type::MainMenueScreen);
  EXPECT_EQ(Screens().GetLastScreen(), Type::Setting);
}

TEST_F(MenuScreensTest, TheExitDialogsNoHidesItAndYesQuits) {
  LoadMenu();
  Press("Canvas/MainMenuPanel/ExitButton");
  ASSERT_TRUE(Shown("Canvas/ExitDialog"));
  EXPECT_EQ(On<MenuController>("MenuManager").buttonAudioSource->clip, "DialogOpen");
  Press("Canvas/ExitDialog/NoButton");
  EXPECT_FALSE(Shown("Canvas/ExitDialog"));
  EXPECT_FALSE(engine->app().quitRequested());
  Press("Canvas/MainMenuPanel/ExitButton");
  Press("Canvas/ExitDialog/YesButton");
  EXPECT_TRUE(engine->app().quitRequested());
}

TEST_F(MenuScreensTest, ReopeningAStackedPanelShowsItAndLeavesTheStackAndTheTypesAlone) {
  LoadMenu();
  Screens().OpenNewScreen(Type::Setting);
  engine->RunFrame();
  ASSERT_EQ(Stack(), (Strings{"MainMenuPanel", "SettingsPanel"}));
  ASSERT_EQ(Screens().previousScreen, Type::MainMenueScreen);
  ASSERT_EQ(Screens().currentScreen, Type::Setting);

  Screens().OpenNewScreen(Type::MainMenueScreen);
  engine->RunFrame();
  EXPECT_EQ(ShownPanels(), Strings{"Canvas/MainMenuPanel"});
  EXPECT_EQ(Stack(), (Strings{"MainMenuPanel", "SettingsPanel"}));
  EXPECT_EQ(Screens().previousScreen, Type::MainMenueScreen);
  EXPECT_EQ(Screens().currentScreen, Type::Setting);
  EXPECT_EQ(Screens().GetScreen(Type::Setting), &Panel("Canvas/SettingsDialog/SettingsPanel"));
  EXPECT_EQ(Screens().GetScreen(Type::WeaponUpgradeScreen), nullptr);
}

TEST_F(MenuScreensTest, APanelWithThePrerecLoadingScreenShowsAFrameAfterTheOthersWould) {
  for (bool prerec : {false, true}) {
    SCOPED_TRACE(prerec);
    LoadMenu();
    Panel("Canvas/SettingsDialog/SettingsPanel").showPrerecLoadingScreen = prerec;
    Screens().OpenNewScreen(Type::Setting);
    int frames = 0;
    while (!Shown("Canvas/SettingsDialog/SettingsPanel") && frames < 5) {
      engine->RunFrame();
      ++frames;
    }
    EXPECT_EQ(frames, prerec ? 2 : 1);
    // Panels before it in the list are switched without that wait.
    EXPECT_FALSE(Shown("Canvas/MainMenuPanel"));
  }
}

TEST_F(MenuScreensTest, WiredScreenNumbersOutsideTheListOpenNothing) {
  LoadMenu();
  engine::LogCapture log;
  for (int number : {-1, 11}) EXPECT_TRUE(Screens().CallMethod("OpenNewScreen", engine::Value{number}));
  engine->RunFrames(2);
  EXPECT_EQ(ShownPanels(), Strings{"Canvas/MainMenuPanel"});
  EXPECT_TRUE(log.Contains("there is no menu screen 11"));
}

TEST_F(MenuScreensTest, APanelFiresItsEventsAfterItsWaitInScaledOrRealTime) {
  struct Case {
    const char* name;
    bool realtime;
    float timeScale;
    bool firedAfterASecond;
  };
  const std::vector<Case> cases{
      {"scaled", false, 1, true},
      {"scaled while paused", false, 0, false},
      {"real time while paused", true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadMenu();
    MenueScreen& settings = Panel("Canvas/SettingsDialog/SettingsPanel");
    auto& probe = settings.gameObject().AddComponent<ButtonClickSound>();  // any by-name method will do
    probe.audioSource = On<MenuController>("MenuManager").buttonAudioSource;
    probe.clickSound = "Probe";
    settings.IsRealtimeWait = c.realtime;
    settings.onEnableWait = 0.8f;
    settings.RealTimeonEnableWait = 0.8f;
    settings.onEnableEvents.AddPersistentListener(engine::Handle<engine::Component>(&probe), "PlayClickSound");
    engine->time().timeScale = c.timeScale;
    Screens().OpenNewScreen(Type::Setting);
    engine->RunFor(0.5);
    EXPECT_EQ(probe.audioSource->oneShotCount(), 0);
    engine->RunFor(0.5);
    EXPECT_EQ(probe.audioSource->oneShotCount() == 1, c.firedAfterASecond);
    engine->time().timeScale = 1;
  }
}

TEST_F(MenuScreensTest, RefreshingRunsTheShownPanelsDisableAndEnableEventsAgain) {
  LoadMenu();
  MenueScreen& main = Panel("Canvas/MainMenuPanel");
  engine::AudioSource& source = *On<MenuController>("MenuManager").buttonAudioSource;
  auto& probe = main.gameObject().AddComponent<ButtonClickSound>();
  probe.audioSource = source;
  probe.clickSound = "Probe";
  main.onEnableEvents.AddPersistentListener(engine::Handle<engine::Component>(&probe), "PlayClickSound");
  main.onDisableEvents.AddPersistentListener(engine::Handle<engine::Component>(&probe), "PlayClickSound");
  Screens().RefreshCurrentScreen();
  engine->RunFrame();
  EXPECT_TRUE(Shown("Canvas/MainMenuPanel"));
  EXPECT_EQ(source.oneShotCount(), 2);
}

TEST_F(MenuScreensTest, TheTimeOfDayFollowsTheButtonAndTheSelectorSitsOnIt) {
  LoadMenu();
  MainMenuManager& manager = On<MainMenuManager>("MenuManager");
  // A scene with a fourth button: its choice moves the selector only.
  engine::GameObject& extra = engine->activeScene()->CreateObject("DuskButton", &manager.WeahterBtns[2]->transform());
  extra.transform().SetLocalPosition({200, 0, 0});
  manager.WeahterBtns.emplace_back(extra.AddComponent<engine::Image>());
  struct Case {
    int button;
    const char* startDay;
    int shownButton;
  };
  const std::vector<Case> cases{
      {1, "Mid", 1}, {0, "Day", 0}, {2, "Night", 2}, {3, "Night", 3},
      {-1, "Day", 0},  // out of range: the first button
      {9, "Day", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    manager.ChooseWeather(c.button);
    EXPECT_EQ(MGameManager::Instance().startDay, c.startDay);
    const auto shown = static_cast<std::size_t>(c.shownButton);
    EXPECT_EQ(manager.Selector->transform().position(), manager.WeahterBtns[shown]->transform().position());
  }
  // The scene's buttons carry their number.
  Press("Canvas/MainMenuPanel/Weather/MidButton");
  EXPECT_EQ(MGameManager::Instance().startDay, "Mid");
}

TEST_F(MenuScreensTest, TheCoinLabelShowsTheStoredNumberAndARewardAddsToIt) {
  engine->prefs().SetInt("coins", 42);
  LoadMenu();
  MainMenuManager& manager = On<MainMenuManager>("MenuManager");
  const engine::Text& cash = On<engine::Text>("Canvas/CoinBar/Cash");
  EXPECT_EQ(cash.text, "$42");
  manager.CashReward(958);
  EXPECT_EQ(cash.text, "$1000");
  engine->prefs().SetInt("coins", 2147483000);
  manager.CashReward(1000);
  EXPECT_EQ(engine->prefs().GetInt("coins"), 2147483647);
  engine->LoadSceneNow("PoliceStation");
  EXPECT_FALSE(MainMenuManager::Instance);
}

TEST_F(MenuScreensTest, LinksOpenTheMakersPagesTheStoreAndTheVideoChannel) {
  LoadMenu();
  for (const char* button : {"MoreAppsButton", "RateUsButton", "PrivacyButton", "YoutubeButton"}) {
    Press(std::string("Canvas/MainMenuPanel/") + button);
  }
  On<MainMenuManager>("MenuManager").OPenLink("https://korvincity.example/news");
  const Strings& opened = engine->app().openedUrls();
  ASSERT_EQ(opened.size(), 5u);
  EXPECT_EQ(opened[1], "market://details?id=com.korvin.city.police");
  EXPECT_EQ(opened[3], MGameManager::Instance().youtubeLink);
  EXPECT_EQ(opened[4], "https://korvincity.example/news");
}

TEST_F(MenuScreensTest, TheBlendChainEndsOnTheScreenEachStepAsksFor) {
  LoadMenu();
  struct Step {
    const char* press;
    Strings shown;
    bool mainCamera;
    bool largeMap;
  };
  // Every blend raises OnDone while the next screen subscribes from inside it: only the screen
  // that started the blend may answer, else the back step would run straight on.
  const std::vector<Step> road{
      {"Canvas/MainMenuPanel/PlayButton", {"Canvas/CharacterPanel"}, true, false},
      {"Canvas/CharacterPanel/SelectButton", {"Canvas/WeaponPanel"}, true, false},
      {"Canvas/WeaponPanel/SelectButton", {"Canvas/SpawnPanel"}, false, true},
      {"Canvas/SpawnPanel/BackButton", {"Canvas/WeaponPanel"}, true, false},
      {"Canvas/WeaponPanel/BackButton", {"Canvas/CharacterPanel"}, true, false},
      {"Canvas/CharacterPanel/BackButton", {"Canvas/MainMenuPanel"}, true, false},
      {"Canvas/MainMenuPanel/PlayButton", {"Canvas/CharacterPanel"}, true, false},
  };
  for (const Step& step : road) {
    SCOPED_TRACE(step.press);
    Press(step.press);
    engine->RunFrames(3);
    EXPECT_NE(ShownPanels(), step.shown);  // behind the black image only at its end
    Blend();
    EXPECT_EQ(ShownPanels(), step.shown);
    EXPECT_EQ(Shown("MainCamera"), step.mainCamera);
    EXPECT_EQ(Shown("LargeMap"), step.largeMap);
  }
  // Once the blend is out again the image is clear.
  Blend();
  EXPECT_FLOAT_EQ(On<engine::Image>("BlendCanvas/BlackBlend").alpha(), 0.f);
}

TEST_F(MenuScreensTest, TheBlendsEndRaisesOnDoneOnceToItsSubscribersOnly) {
  LoadMenu();
  BlackBlend& blend = On<BlackBlend>("BlendCanvas/BlackBlend");
  EXPECT_EQ(BlackBlend::Instance.get(), &blend);
  EXPECT_EQ(BlackBlend::OnDone.size(), 1u);  // the main panel, while it is shown
  Press("Canvas/MainMenuPanel/PlayButton");
  engine->RunFrames(20);
  EXPECT_EQ(ShownPanels(), Strings{"Canvas/CharacterPanel"});
  EXPECT_TRUE(BlackBlend::OnDone.empty());
  blend.OnEnd();  // nobody listens: nothing happens
  EXPECT_EQ(ShownPanels(), Strings{"Canvas/CharacterPanel"});
}

TEST_F(MenuScreensTest, EachMenuSoundCutsOffTheOneBefore) {
  LoadMenu();
  MenuController& menu = On<MenuController>("MenuManager");
  engine::AudioSource& source = *menu.buttonAudioSource;
  const std::vector<std::pair<void (MenuController::*)(), std::string>> sounds{
      {&MenuController::NextButtonAudio, "MenuNext"},   {&MenuController::BackButtonAudio, "MenuBack"},
      {&MenuController::CharacterAudio, "CharacterChange"}, {&MenuController::GunChangeAudio, "GunChange"},
      {&MenuController::RewardAudio, "Reward"},          {&MenuController::OpenDialogAudio, "DialogOpen"},
  };
  for (const auto& [play, clip] : sounds) {
    engine->RunFrames(3);
    (menu.*play)();
    EXPECT_EQ(source.clip, clip);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.f);
  }
}

TEST_F(MenuScreensTest, TheGeneralSoundsWaitForTheSourceAndTheFirstManagerStays) {
  LoadMenu();
  GeneralAudioManager& general = On<GeneralAudioManager>("MenuManager");
  EXPECT_EQ(GeneralAudioManager::Instance.get(), &general);
  auto& second = engine->activeScene()->CreateObject("Second").AddComponent<GeneralAudioManager>();
  EXPECT_EQ(GeneralAudioManager::Instance.get(), &general);
  (void)second;
  general.PlayDialogOpeningAudio();
  general.PlayPurchaseConfrimAudio();  // still playing the first
  EXPECT_EQ(general.audioSource->clip, "DialogOpen");
  engine->RunFor(1.1);
  general.PlayDialogClosingAudio();
  EXPECT_EQ(general.audioSource->clip, "DialogClose");
}

}  // namespace
