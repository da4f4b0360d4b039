#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/menu/MenuRewards.h"
#include "core/hub/MyAudioManger.h"
#include "core/hud/SettingsDialog.h"
#include "platform/engine/Audio.h"
#include "platform/touchinput/TouchInput.h"
#include "tests/core/menu/MenuFixture.h"

namespace {

using Strings = std::vector<std::string>;

class SettingsAndRewardsTest : public testsupport::MenuFixture {
 protected:
  SettingsDialog& Dialog() { return On<SettingsDialog>("Canvas/SettingsDialog"); }
  engine::Slider& Slider(const std::string& name) {
    return On<engine::Slider>("Canvas/SettingsDialog/SettingsPanel/" + name);
  }
  KorvinController& LoadCity() {
    engine->LoadSceneNow("MainPlay");
    return *KorvinController::manager;
  }
  engine::GameObject& CityObject(const std::string& path) { return *engine->activeScene()->FindByPath(path); }
  void OpenSettings() {
    Press("Canvas/MainMenuPanel/SettingsButton");
    engine->RunFrame();
    ASSERT_EQ(ShownPanels(), std::vector<std::string>{"Canvas/SettingsDialog/SettingsPanel"});
  }
};

TEST_F(SettingsAndRewardsTest, AFirstRunStoresTheDefaultSettingsAndTheStartingCoins) {
  engine::AudioListener::SetVolume(0.3f);
  LoadMenu();
  // The menu's rating prompt also counts the first open.
  EXPECT_EQ(engine->prefs().ToJson(), nlohmann::json({{"CameraSens", 3.5}, {"Resolution", 1.0}, {"TrafficDenisty", 17},
                                                      {"Volume", 1.0}, {"coins", 1000}, {"gameOpenCounter", 1}}));
  EXPECT_FLOAT_EQ(Slider("Traffic").value(), 0.7f);
  EXPECT_FLOAT_EQ(Slider("Sensitivity").value(), 3.5f);
  EXPECT_FLOAT_EQ(Slider("Volume").value(), 1.f);
  EXPECT_FLOAT_EQ(MGameManager::Instance().volume, 1.f);
  EXPECT_EQ(engine->app().sleepTimeout(), engine::SleepTimeout::NeverSleep);
}

TEST_F(SettingsAndRewardsTest, StoredSettingsComeBackOnTheSlidersAndTheListener) {
  engine::PreferenceStore& prefs = engine->prefs();
  prefs.SetFloat("Volume", 0.25f);
  prefs.SetInt("TrafficDenisty", 17);
  prefs.SetFloat("Resolution", 0.75f);
  prefs.SetFloat("CameraSens", 6);
  LoadMenu();
  EXPECT_FLOAT_EQ(Slider("Volume").value(), 0.25f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
  EXPECT_FLOAT_EQ(MGameManager::Instance().volume, 0.25f);
  EXPECT_EQ(Slider("Traffic").value(), 0.68f);
  EXPECT_EQ(prefs.GetInt("TrafficDenisty"), 17);  // the slider's own change stored it back unchanged
  EXPECT_FLOAT_EQ(Slider("Resolution").value(), 0.75f);
  EXPECT_FLOAT_EQ(engine->Service<ResolutionScaling>().fixedDpiFactor, 0.75f);
  EXPECT_FLOAT_EQ(Slider("Sensitivity").value(), 6.f);
}

TEST_F(SettingsAndRewardsTest, TheTrafficSliderRoundTripsEveryStoredDensityInFloats) {
  for (std::int32_t density = 0; density <= 25; ++density) {
    const float shown = SettingsDialog::SliderFromTraffic(density);
    EXPECT_EQ(SettingsDialog::TrafficFromSlider(shown), density) << density;
  }
  EXPECT_EQ(SettingsDialog::SliderFromTraffic(17), 0.68f);
  EXPECT_EQ(SettingsDialog::TrafficFromSlider(0.7f), 17);
  EXPECT_EQ(SettingsDialog::TrafficFromSlider(1.f), 25);
  EXPECT_EQ(SettingsDialog::TrafficFromSlider(0.039f), 0);  // toward zero
  EXPECT_EQ(SettingsDialog::TrafficFromSlider(1e30f), INT_MAX);

  LoadMenu();
  Slider("Traffic").SetValue(1.f);
  EXPECT_EQ(engine->prefs().GetInt("TrafficDenisty"), 25);
  Slider("Traffic").SetValue(0.7f);
  EXPECT_EQ(engine->prefs().GetInt("TrafficDenisty"), 17);
}

TEST_F(SettingsAndRewardsTest, TheSlidersStoreAsTheyMoveAndResetPutsTheDefaultsBack) {
  LoadMenu();
  Slider("Volume").SetValue(0.4f);
  Slider("Sensitivity").SetValue(8);
  Slider("Resolution").SetValue(0.6f);
  engine::PreferenceStore& prefs = engine->prefs();
  OpenSettings();
  EXPECT_FLOAT_EQ(prefs.GetFloat("Volume"), 0.4f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);
  EXPECT_FLOAT_EQ(MGameManager::Instance().volume, 0.4f);
  EXPECT_FLOAT_EQ(prefs.GetFloat("CameraSens"), 8.f);
  EXPECT_FLOAT_EQ(engine->Service<ResolutionScaling>().fixedDpiFactor, 0.6f);

  Press("Canvas/SettingsDialog/SettingsPanel/ResetButton");
  EXPECT_FLOAT_EQ(prefs.GetFloat("Volume"), 1.f);
  EXPECT_FLOAT_EQ(MGameManager::Instance().volume, 1.f);
  EXPECT_FLOAT_EQ(prefs.GetFloat("CameraSens"), 3.5f);
  EXPECT_EQ(prefs.GetInt("TrafficDenisty"), 17);
  EXPECT_FLOAT_EQ(prefs.GetFloat("Resolution"), 1.f);
  EXPECT_FLOAT_EQ(Slider("Traffic").value(), 0.7f);
}

TEST_F(SettingsAndRewardsTest, SavingInTheMenuStoresTheSlidersAndTouchesNoPlayer) {
  LoadMenu();
  // A city loaded beside the menu: its hub and player are there, but the menu is the scene.
  engine->LoadSceneAdditive("MainPlay");
  engine->RunFrame();
  ASSERT_EQ(engine->activeSceneName(), "MainMenu");
  ASSERT_TRUE(KorvinController::manager && KorvinController::manager->player);
  auto& touch = KorvinController::manager->player->gameObject().AddComponent<touchinput::TouchInput>();
  Slider("Sensitivity").SetValueWithoutNotify(5);
  Slider("Traffic").SetValueWithoutNotify(0.4f);
  Slider("Resolution").SetValueWithoutNotify(0.8f);
  OpenSettings();
  Press("Canvas/SettingsDialog/SettingsPanel/SaveButton");
  EXPECT_FLOAT_EQ(engine->prefs().GetFloat("CameraSens"), 5.f);
  EXPECT_EQ(engine->prefs().GetInt("TrafficDenisty"), 10);
  EXPECT_FLOAT_EQ(engine->prefs().GetFloat("Resolution"), 0.8f);
  EXPECT_EQ(touch.lookSensitivity, engine::Vector2::one());
}

TEST_F(SettingsAndRewardsTest, SavingInTheCityGivesThePlayersTouchInputTheSensitivity) {
  KorvinController& hub = LoadCity();
  ASSERT_TRUE(hub.player);
  auto& touch = hub.player->gameObject().AddComponent<touchinput::TouchInput>();
  engine::GameObject& dialog = CityObject("DialogCanvas/SettingsDialog");
  engine::GameObject& panel = CityObject("DialogCanvas/SettingsDialog/SettingsPanel");
  EXPECT_FALSE(panel.activeSelf());
  CityObject("HUD/SettingsButton").GetComponent<engine::Button>()->Press();
  ASSERT_TRUE(panel.activeInHierarchy());
  panel.transform().Find("Sensitivity")->gameObject().GetComponent<engine::Slider>()->SetValue(6);
  panel.transform().Find("SaveButton")->gameObject().GetComponent<engine::Button>()->Press();
  EXPECT_EQ(touch.lookSensitivity, (engine::Vector2{6, 6}));
  EXPECT_EQ(engine->prefs().GetInt("TrafficDenisty"), 17);
  panel.transform().Find("CloseButton")->gameObject().GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(dialog.activeSelf());

  engine->input().SetAxis("Mouse X", 0.5f);
  engine->input().SetAxis("Mouse Y", -1);
  EXPECT_EQ(touch.Look(), (engine::Vector2{3, -6}));
}

TEST_F(SettingsAndRewardsTest, AWatchedRewardAdAddsAThousandCoinsAndBothCashLabelsShowItAtOnce) {
  StartAds();
  engine->prefs().SetInt("coins", 250);
  LoadMenu();
  engine::GameObject& panel = At("Canvas/RewardPanel");
  panel.SetActive(true);
  WatchAd("Canvas/RewardPanel/WatchAdButton");
  EXPECT_EQ(engine->prefs().GetInt("coins"), 1250);
  EXPECT_EQ(On<engine::Text>("Canvas/CoinBar/Cash").text, "$1250");
  EXPECT_EQ(engine::PreferenceStore(folder.path() / "prefs.json").GetInt("coins", -1), 1250);
  Press("Canvas/RewardPanel/CloseButton");
  EXPECT_FALSE(panel.activeSelf());

  KorvinController& hub = LoadCity();
  engine::GameObject& cityPanel = CityObject("DialogCanvas/RewardPanel");
  cityPanel.SetActive(true);
  cityPanel.transform().Find("WatchAdButton")->gameObject().GetComponent<engine::Button>()->Press();
  engine->RunFor(1.5);
  EXPECT_EQ(engine->prefs().GetInt("coins"), 2250);
  EXPECT_EQ(hub.userEarningText->text, "$0002250");
}

TEST_F(SettingsAndRewardsTest, TheRewardSaturatesAtTheLargestBalance) {
  engine->prefs().SetInt("coins", INT_MAX - 10);
  LoadMenu();
  On<RewardPanel>("Canvas/RewardPanel").OnRewardDone();
  EXPECT_EQ(engine->prefs().GetInt("coins"), INT_MAX);
}

TEST_F(SettingsAndRewardsTest, TheMusicStepsThroughItsTracksAndOffAndOnAgain) {
  LoadMenu();
  MyAudioManger& music = On<MyAudioManger>("MenuMusic");
  engine::AudioSource& source = *music.gameObject().GetComponent<engine::AudioSource>();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip, "MenuTrack1");
  ASSERT_EQ(music.count, 1);
  struct Step {
    bool next;
    bool playing;
    const char* clip;
    bool on;
    bool off;
    int count;
  };
  const std::vector<Step> steps{
      {true, true, "MenuTrack2", true, false, 2},
      {true, false, "MenuTrack2", false, true, 0},  // past the last: off
      {true, true, "MenuTrack0", true, false, 1},
      {false, false, "MenuTrack0", true, false, 2},  // back from the first: stops, ready at the last
      {false, true, "MenuTrack1", true, false, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.count);
    if (step.next) {
      Press("Canvas/MainMenuPanel/Music/NextTrack");
    } else {
      Press("Canvas/MainMenuPanel/Music/PreviousTrack");
    }
    EXPECT_EQ(source.isPlaying(), step.playing);
    EXPECT_EQ(source.clip, step.clip);
    EXPECT_EQ(music.trackon->activeSelf(), step.on);
    EXPECT_EQ(music.trackoff->activeSelf(), step.off);
    EXPECT_EQ(music.count, step.count);
  }
  music.stoptrack();
  EXPECT_FALSE(source.isPlaying());
  music.Playtrack();
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(SettingsAndRewardsTest, WithoutTracksTheMusicStaysSilent) {
  LoadMenu();
  MyAudioManger& music = On<MyAudioManger>("MenuMusic");
  music.myaduios.clear();
  for (int i = 0; i < 3; ++i) {
    music.nexttrack();
    music.Previoustracktrack();
  }
  music.count = 0;
  music.nexttrack();
  EXPECT_EQ(music.count, 1);
}

TEST_F(SettingsAndRewardsTest, TheOlderVolumePanelSetsTheListenerAndItsOwnKey) {
  LoadMenu();
  engine::GameObject& object = engine->activeScene()->CreateObject("OldVolume");
  object.SetActive(false);
  auto& slider = object.AddComponent<engine::Slider>();
  slider.SetValue(0.3f);
  auto& panel = object.AddComponent<settingpanel>();
  panel.voulmeslider = slider;
  object.SetActive(true);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
  slider.SetValue(0.6f);
  panel.volumesetting();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.6f);
  EXPECT_FLOAT_EQ(engine->prefs().GetFloat("volume"), 0.6f);
  EXPECT_FLOAT_EQ(engine->prefs().GetFloat("Volume"), 1.f);
}

}  // namespace
