#include "core/hud/SpinWheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "platform/character/Health.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rendering.h"
#include "platform/physics2d/Physics2D.h"
#include "services/MaxAdManager.h"
#include "tests/support/CityFixture.h"
#include "tests/support/RewardingAds.h"

namespace {

constexpr const char* kValues[] = {"100", "500", "250", "1000", "150", "2000", "50", "750"};

// Raw draws of all ones: a float range gives its upper bound, so the wheel starts at full speed.
std::unique_ptr<engine::RandomSource> TopDraws() {
  return std::make_unique<engine::SequenceRandomSource>(std::vector<std::uint64_t>(64, ~0ull));
}

// The city with the ad manager a run through the boot scene has, opened on the wheel through the
// HUD's button.
class SpinWheelTest : public testsupport::CityFixture {
 protected:
  SpinWheelTest() {
    engine->prefs().SetInt("TrafficDenisty", 0);
    testsupport::AddRewardingAds(*engine);
    hub = &LoadCity();
    engine->RunFrames(3);
    engine::Log::SetEnabled(true);  // the city switched it off
    MGameManager::Instance().volume = 0.7f;
  }
  ~SpinWheelTest() override { MaxAdManager::OnRewardedAdCompletedEvent.Clear(); }

  void OpenWheel() {
    engine->activeScene()->FindByPath("HUD/SpinWheelButton")->GetComponent<engine::Button>()->Press();
    engine->RunFrame();
    wheelScene = nullptr;
    for (engine::Scene* scene : engine->loadedScenes()) {
      if (scene->name() == SpinWheel::kSceneName) wheelScene = scene;
    }
    ASSERT_NE(wheelScene, nullptr);
    wheel = wheelScene->FindByPath("SpinWheel")->GetComponent<SpinWheel>();
  }
  void Press(const std::string& path) { wheelScene->FindByPath(path)->GetComponent<engine::Button>()->Press(); }
  float Angle() const { return wheel->wheel->localEulerAngles().z; }
  bool RewardShown() const { return wheelScene->FindByPath("WheelCanvas/RewardPanel")->activeSelf(); }
  // Runs until the wheel stopped and was scored; false if it never does.
  bool RunUntilScored() {
    for (int frame = 0; frame < 30 * 60 && !(wheel->isRewarded && !wheel->spinning); ++frame) engine->RunFrame();
    return wheel->isRewarded && !wheel->spinning;
  }
  int Coins() { return engine->prefs().GetInt("coins", 0); }

  KorvinController* hub = nullptr;
  engine::Scene* wheelScene = nullptr;
  SpinWheel* wheel = nullptr;
  engine::LogCapture log;
};

// Loaded over the city, the wheel is lit by the city's sun and sky as well as by its own light:
// its shapes give their colours themselves, with nothing for those lights to add to, so the
// segments keep their colours over the city by day and by night.
TEST_F(SpinWheelTest, OverTheCityTheWheelsShapesShowTheirOwnColoursWhateverLightsThem) {
  OpenWheel();
  std::vector<engine::Color> faces;
  int shapes = 0;
  for (engine::GameObject* object : engine->AllObjects()) {
    if (&object->scene() != wheelScene) continue;
    auto* renderer = object->GetComponent<engine::Renderer>();
    if (!renderer) continue;
    ++shapes;
    const std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
    ASSERT_NE(material, nullptr) << engine::PathOf(*object);
    const engine::Color lit = material->color;
    EXPECT_EQ(lit.r + lit.g + lit.b, 0) << engine::PathOf(*object) << " is lit by the scene under it";
    EXPECT_EQ(material->GetFloat("_EmissionIntensity"), 1) << engine::PathOf(*object);
    if (object->name() == "Face") faces.push_back(material->GetColor("_EmissionColor", lit));
  }
  EXPECT_EQ(shapes, 8 + 3);  // the faces, the disc, the hub and the pointer
  ASSERT_EQ(faces.size(), 8u);
  for (std::size_t a = 0; a < faces.size(); ++a) {
    EXPECT_GT(std::max({faces[a].r, faces[a].g, faces[a].b}), 0.5f);
    for (std::size_t b = a + 1; b < faces.size(); ++b) EXPECT_NE(faces[a], faces[b]);
  }
}

// The wheel's camera is over every camera of the city, and shows its own plain background
// behind the wheel rather than the city's sky.
TEST_F(SpinWheelTest, OverTheCityTheWheelIsSeenOnItsOwnBackgroundNotTheCitysSky) {
  OpenWheel();
  const engine::Camera* view = wheelScene->FindByPath("WheelCamera")->GetComponent<engine::Camera>();
  ASSERT_NE(view, nullptr);
  for (const engine::Camera* other : engine->FindObjectsOfType<engine::Camera>()) {
    if (other == view || !other->enabled() || other->targetTexture) continue;
    EXPECT_LT(other->depth, view->depth);
  }
  EXPECT_EQ(view->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_NE(view->backgroundColor, engine->Service<engine::RenderSettings>().skyColor);
}

TEST_F(SpinWheelTest, TheWheelFreezesAndMutesTheCityAndTurnsInRealTimeWithTheSoundsPitch) {
  engine::Camera* cityCamera = engine::Camera::main();
  OpenWheel();
  EXPECT_EQ(engine->time().timeScale, 0);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  EXPECT_EQ(cityCamera->farClipPlane, SpinWheel::kHiddenFarClip);
  EXPECT_FALSE(engine->activeScene()->FindByPath("HUD")->GetComponent<engine::Canvas>()->enabled());
  EXPECT_TRUE(engine->Service<physics2d::Physics2D>().autoSyncTransforms);

  engine::ScopedRandomSource draws(TopDraws());
  Press("WheelCanvas/TapArea");
  EXPECT_TRUE(wheel->spinning);
  EXPECT_FLOAT_EQ(wheel->currentSpeed, 1000);
  EXPECT_FALSE(wheelScene->FindByPath("WheelCanvas/TapText")->activeSelf());
  engine->RunFrame();
  EXPECT_NEAR(wheel->audioSource->pitch, 1.5f, 0.01f);
  EXPECT_TRUE(wheel->audioSource->isPlaying());

  // A tap while it turns changes nothing.
  const float speed = wheel->currentSpeed;
  const float angle = Angle();
  Press("WheelCanvas/TapArea");
  EXPECT_EQ(wheel->currentSpeed, speed);
  engine->RunFor(1);
  EXPECT_NE(Angle(), angle) << "it turns while the game stands still";
  EXPECT_NEAR(wheel->currentSpeed, speed - 50, 2);
  EXPECT_EQ(engine->time().timeScale, 0);

  while (wheel->currentSpeed >= 200) engine->RunFrame();
  engine->RunFrame();
  EXPECT_FLOAT_EQ(wheel->audioSource->pitch, 0.3f);
}

TEST_F(SpinWheelTest, TheSegmentUnderThePointerPaysThroughTheHubAndAnAdBuysAnotherSpin) {
  OpenWheel();
  const int before = Coins();
  Press("WheelCanvas/TapArea");
  ASSERT_TRUE(RunUntilScored());
  ASSERT_TRUE(RewardShown());
  EXPECT_FALSE(wheel->audioSource->isPlaying());
  EXPECT_NE(std::find(std::begin(kValues), std::end(kValues), std::to_string(wheel->reward)), std::end(kValues));
  EXPECT_EQ(Coins(), before + wheel->reward);
  const std::string won = std::to_string(wheel->reward);
  EXPECT_EQ(wheelScene->FindByPath("WheelCanvas/RewardPanel/RewardText")->GetComponent<engine::Text>()->text,
            "YOU GOT\n<color=green>$" + won + "</color>\nIN GAME CASH");
  EXPECT_EQ(wheelScene->FindByPath("WheelCanvas/RewardPanel/TotalRewardText")->GetComponent<engine::Text>()->text,
            std::to_string(Coins()));

  // After the reward a tap does nothing until an ad resets the wheel.
  Press("WheelCanvas/TapArea");
  EXPECT_FALSE(wheel->spinning);
  Press("WheelCanvas/RewardPanel/WatchAdButton");
  for (int frame = 0; frame < 200 && !wheel->watchedRewardedAd; ++frame) engine->RunFrame();
  ASSERT_TRUE(wheel->watchedRewardedAd);
  EXPECT_FALSE(RewardShown());
  EXPECT_TRUE(wheelScene->FindByPath("WheelCanvas/TapText")->activeSelf());
  Press("WheelCanvas/TapArea");
  EXPECT_TRUE(wheel->spinning);
  ASSERT_TRUE(RunUntilScored());
  EXPECT_TRUE(RewardShown());

  // Closing after a watched ad asks for no interstitial and gives the city back.
  log.Clear();
  Press("WheelCanvas/RewardPanel/CloseButton");
  engine->RunFrame();
  EXPECT_EQ(log.Contains("ShowInterstitial"), false);
  for (engine::Scene* scene : engine->loadedScenes()) EXPECT_NE(scene->name(), SpinWheel::kSceneName);
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
  EXPECT_EQ(engine::Camera::main()->farClipPlane, SpinWheel::kRestoredFarClip);
  EXPECT_TRUE(engine->activeScene()->FindByPath("HUD")->GetComponent<engine::Canvas>()->enabled());
  EXPECT_FALSE(engine->Service<physics2d::Physics2D>().autoSyncTransforms);
}

// Closing the wheel sets the city going again, so it is not opened over what stopped the city nor
// between the player's death and his death dialog, which would be left up with the city running.
TEST_F(SpinWheelTest, TheWheelDoesNotOpenOverAStoppedCityNorForADeadPlayer) {
  auto wheelLoaded = [&] {
    for (engine::Scene* scene : engine->loadedScenes()) {
      if (scene->name() == SpinWheel::kSceneName) return true;
    }
    return false;
  };
  auto pressSpin = [&] {
    engine->activeScene()->FindByPath("HUD/SpinWheelButton")->GetComponent<engine::Button>()->Press();
    engine->RunFrame();
  };
  engine->activeScene()->FindByPath("HUD/PauseButton")->GetComponent<engine::Button>()->Press();
  pressSpin();
  EXPECT_FALSE(wheelLoaded());
  engine->activeScene()->FindByPath("DialogCanvas/PauseDialog/ResumeButton")->GetComponent<engine::Button>()->Press();

  hub->player->gameObject().GetComponent<character::Health>()->Damage(1000);
  engine->RunFrame();
  pressSpin();
  EXPECT_FALSE(wheelLoaded());
  for (int frame = 0; frame < 90; ++frame) engine->RunFrame();
  EXPECT_TRUE(engine->activeScene()->FindByPath("DialogCanvas/DeadDialog")->activeInHierarchy());
  EXPECT_EQ(engine->time().timeScale, 0);
}

TEST_F(SpinWheelTest, ClosingWithoutAnAdAsksForTheInterstitial) {
  OpenWheel();
  log.Clear();
  Press("WheelCanvas/CloseButton");
  engine->RunFrame();
  EXPECT_TRUE(log.Contains("ShowInterstitial"));
  EXPECT_EQ(engine->time().timeScale, 1);
}

// The wheel over a scene of its own: no hub, and segments the test places.
class BareWheelTest : public ::testing::Test {
 protected:
  BareWheelTest() { MGameManager::DiscardForTests(); }
  ~BareWheelTest() override { MGameManager::DiscardForTests(); }

  SpinWheel& Load(const std::vector<std::string>& names, bool coverPointer) {
    engine->RegisterScene("Bare", [&](engine::Scene& scene) {
      engine::GameObject& turning = scene.CreateObject("Wheel");
      for (std::size_t i = 0; i < names.size(); ++i) {
        engine::GameObject& segment = scene.CreateObject(names[i], &turning.transform());
        auto& collider = segment.AddComponent<physics2d::PolygonCollider2D>();
        // Only the first one covers the pointer, and only when asked.
        const float top = (i == 0 && coverPointer) ? 2.f : -1.f;
        collider.points = {{-1, -2}, {1, -2}, {1, top}, {-1, top}};
      }
      engine::GameObject& pointer = scene.CreateObject("SpinWheel");
      pointer.transform().SetPosition({0, 1, 0});
      auto& spin = pointer.AddComponent<SpinWheel>();
      spin.wheel = turning.transform();
      engine::GameObject& panel = scene.CreateObject("Panel");
      panel.AddComponent<SpinWheelRewardPanel>().spinWheel = spin;
      panel.SetActive(false);
      spin.rewardPanel = panel;
    });
    engine->LoadSceneNow("Bare");
    SpinWheel* spin = engine->activeScene()->FindByPath("SpinWheel")->GetComponent<SpinWheel>();
    spin->maxSpeed = spin->minSpeed = 100;
    spin->slowdownSpeed = 400;
    return *spin;
  }

  engine::ScopedLogEnabled logOn{true};
  engine::LogCapture log;
  testsupport::TempFolder folder;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
};

TEST_F(BareWheelTest, WithoutAHubTheWinGoesToTheStoredCoins) {
  engine->prefs().SetInt("coins", 40);
  SpinWheel& spin = Load({"300"}, true);
  spin.MoveWheel();
  engine->RunFor(1);
  EXPECT_EQ(spin.reward, 300);
  EXPECT_EQ(engine->prefs().GetInt("coins", 0), 340);
}

TEST_F(BareWheelTest, ASegmentNamedOtherThanByAWholeNumberPaysNothingAndTheWheelCanSpinAgain) {
  for (const char* name : {"lots", "12abc", "-500", "99999999999", ""}) {
    SCOPED_TRACE(name);
    engine->prefs().SetInt("coins", 40);
    SpinWheel& spin = Load({name}, true);
    spin.MoveWheel();
    engine->RunFor(1);
    EXPECT_EQ(engine->prefs().GetInt("coins", 0), 40);
    EXPECT_FALSE(engine->activeScene()->FindByPath("Panel")->activeSelf());
    EXPECT_FALSE(spin.isMoved) << "ready for another spin";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is not a whole number"));
    log.Clear();
  }
}

TEST_F(BareWheelTest, AStopBetweenSegmentsTurnsOnAndLooksAgain) {
  SpinWheel& spin = Load({"300"}, false);
  spin.MoveWheel();
  engine->RunFor(0.3);
  EXPECT_TRUE(spin.spinning) << "nothing under the pointer: it spins on";
  EXPECT_GE(spin.currentSpeed, 0);
  EXPECT_LT(spin.currentSpeed, 50);
  EXPECT_FALSE(spin.isRewarded);
}

}  // namespace
