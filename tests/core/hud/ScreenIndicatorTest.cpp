#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hud/ScreenIndicator.h"
#include "platform/character/CameraController.h"
#include "platform/engine/Engine.h"
#include "tests/support/CityFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// The city with its on-foot camera held at the origin looking north, on the default 1280 x 720
// screen: the indicators' screen is 1280 x 620 (the top 100 pixels are the HUD's), its centre
// (640, 310) and the default border keeps the arrow 23.25 pixels inside each edge. The camera's
// follow is switched off so it stays where the test puts it.
class ScreenIndicatorTest : public testsupport::CityFixture {
 protected:
  ScreenIndicatorTest() : hub(LoadCity()) {
    auto* follow = hub.playerCamera->GetComponent<character::CameraController>();
    EXPECT_NE(follow, nullptr);
    if (follow) follow->SetEnabled(false);
    camera().transform().SetPositionAndRotation({0, 0, 0}, engine::Quaternion::identity());
  }

  engine::Camera& camera() { return *hub.Camera_Player; }

  Transform& Target(const Vector3& position) {
    GameObject& object = engine->activeScene()->CreateObject("Target");
    object.transform().SetPosition(position);
    return object.transform();
  }

  // A fresh indicator from the hub, on the on-foot camera.
  ScreenIndicator& Indicator(Transform& target) {
    hub.InitScreenIndicator(&camera(), &target);
    EXPECT_TRUE(hub.tempIndicator);
    return *hub.tempIndicator->GetComponent<ScreenIndicator>();
  }

  static Vector2 Arrow(ScreenIndicator& indicator) { return indicator.indicator->anchoredPosition; }

  // Frames until the next one whose count is a multiple of 30 has run.
  void RunToDistanceFrame() {
    do {
      engine->RunFrame();
    } while (engine->time().frameCount % 30 != 0);
  }

  KorvinController& hub;
};

TEST_F(ScreenIndicatorTest, TheArrowStandsOnTheTargetOrOnTheEdgeTowardsIt) {
  struct Case {
    const char* where;
    Vector3 target;
    bool onScreen;
    Vector2 arrow;  // NaN: checked against the projection below
  };
  const float projected = NAN;
  const std::vector<Case> cases{
      {"ahead", {0, 0, 10}, true, {640, 360}},
      {"far right at screen height", {100, 0, 10}, false, {1256.75f, projected}},
      {"far left at screen height", {-100, 0, 10}, false, {23.25f, projected}},
      {"straight up", {0, 100, 10}, false, {640, 596.75f}},
      {"straight down", {0, -100, 10}, false, {640, 23.25f}},
      {"behind the HUD strip at the top", {0, 4.65f, 10}, false, {projected, 596.75f}},
      {"behind, projected slightly left", {0.3f, 0, -10}, false, {projected, 23.25f}},
  };
  for (const Case& c : cases) {
    Transform& target = Target(c.target);
    ScreenIndicator& indicator = Indicator(target);
    engine->RunFrame();
    const Vector3 screen = camera().WorldToScreenPoint(target.position());
    EXPECT_EQ(indicator._isElementOnScreen, c.onScreen) << c.where;
    EXPECT_EQ(indicator.IndicatorImage->color, c.onScreen ? indicator.onScreenColor : indicator.offScreenColor)
        << c.where;
    const Vector2 at = Arrow(indicator);
    if (!std::isnan(c.arrow.x)) {
      EXPECT_NEAR(at.x, c.arrow.x, 0.01f) << c.where;
    }
    if (!std::isnan(c.arrow.y)) {
      EXPECT_NEAR(at.y, c.arrow.y, 0.01f) << c.where;
    }
    if (std::string(c.where).starts_with("far")) {
      // On the side border, along the line from the centre to the projected point.
      const float slope = (screen.y - 310) / (screen.x - 640);
      EXPECT_NEAR(at.y, 310 + slope * (at.x - 640), 0.01f) << c.where;
    }
    if (std::string(c.where).starts_with("behind the HUD")) {
      EXPECT_GT(screen.y, 620);
      EXPECT_LT(screen.y, 720);
      EXPECT_NEAR(at.x, 640, 0.01f);
    }
    if (std::string(c.where).starts_with("behind,")) {
      EXPECT_LT(screen.z, 0);
      EXPECT_LT(screen.x, 640);  // the projection puts it left of centre ...
      EXPECT_GT(at.x, 640);      // ... the arrow stands mirrored, right of it, on the bottom edge
      EXPECT_LT(at.x, 1256.75f);
    }
    engine->Destroy(indicator.gameObject());
  }
}

// The arrow's place is in canvas units: a target straight ahead stands at the middle of the
// screen at every window size, however many pixels that is.
TEST_F(ScreenIndicatorTest, TheArrowStandsInCanvasUnitsAtEveryWindowSize) {
  struct Case {
    int width;
    int height;
    Vector2 arrow;  // the screen's middle, in canvas units
  };
  const Case cases[] = {
      {1280, 720, {640, 360}},
      {2560, 1440, {640, 360}},   // two pixels a unit
      {640, 360, {640, 360}},     // half a pixel a unit
      {1920, 720, {960, 360}},    // wider: the canvas grows sideways at one pixel a unit
      {1280, 1024, {640, 512}},   // taller: it grows upwards
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Screen::SetResolution(c.width, c.height);
    Transform& target = Target({0, 0, 10});
    ScreenIndicator& indicator = Indicator(target);
    engine->RunFrame();
    EXPECT_TRUE(indicator._isElementOnScreen);
    EXPECT_NEAR(Arrow(indicator).x, c.arrow.x, 0.01f);
    EXPECT_NEAR(Arrow(indicator).y, c.arrow.y, 0.01f);
    engine->Destroy(indicator.gameObject());
    engine->Destroy(target.gameObject());
  }
}

TEST_F(ScreenIndicatorTest, TheBorderIsClampedBetweenTheEdgeAndTheCentre) {
  struct Case {
    float border;
    Vector2 arrow;
  };
  const Case cases[] = {
      {0.075f, {1256.75f, 310}},
      {2, {640, 310}},  // as 1: the arrow at the centre
      {-1, {1280, 310}},  // as 0: on the very edge
  };
  Transform& target = Target({100, -0.802f, 10});  // projects at the centre's height
  for (const Case& c : cases) {
    ScreenIndicator& indicator = Indicator(target);
    indicator.indicatorOffscreenBorder = c.border;
    engine->RunFrame();
    EXPECT_NEAR(camera().WorldToScreenPoint(target.position()).y, 310, 0.5f);
    EXPECT_NEAR(Arrow(indicator).x, c.arrow.x, 0.01f) << c.border;
    EXPECT_NEAR(Arrow(indicator).y, c.arrow.y, 0.1f) << c.border;
    engine->Destroy(indicator.gameObject());
  }
}

TEST_F(ScreenIndicatorTest, TheColourIsSetOnlyWhenTheArrowGoesOnOrOffScreen) {
  Transform& target = Target({0, 0, 10});
  ScreenIndicator& indicator = Indicator(target);
  engine->RunFrame();
  ASSERT_EQ(indicator.IndicatorImage->color, indicator.onScreenColor);

  const engine::Color tinted{0.2f, 0.2f, 0.2f, 1};
  indicator.IndicatorImage->color = tinted;
  engine->RunFrames(3);
  EXPECT_EQ(indicator.IndicatorImage->color, tinted);

  target.SetPosition({0, 0, -10});
  engine->RunFrame();
  EXPECT_EQ(indicator.IndicatorImage->color, indicator.offScreenColor);
  EXPECT_TRUE(indicator.offScreenColorChanged);
  EXPECT_FALSE(indicator.onScreenColorChanged);
}

TEST_F(ScreenIndicatorTest, TheDistanceOnTheGroundIsWrittenEveryThirtiethFrame) {
  Transform& body = *hub.player;
  body.SetPosition({0, 0, 0});
  Transform& target = Target({30, 12, 40});  // 50 m away on the ground, whatever the height
  ScreenIndicator& indicator = Indicator(target);
  RunToDistanceFrame();
  EXPECT_EQ(indicator.distanceText->text, "50m");

  // Walking on: the label keeps its value between the 30th frames, then shows the truncated one.
  for (int i = 0; i < 29; ++i) {
    body.SetPosition({0, 0, 0.1f * static_cast<float>(i + 1)});
    engine->RunFrame();
    EXPECT_EQ(indicator.distanceText->text, "50m");
  }
  body.SetPosition({0, 0, 3});
  engine->RunFrame();
  ASSERT_EQ(engine->time().frameCount % 30, 0u);
  EXPECT_FLOAT_EQ(indicator._distance, std::hypot(30.f, 37.f));
  EXPECT_EQ(indicator.distanceText->text, "47m");
}

TEST_F(ScreenIndicatorTest, AnIndicatorWhoseTargetIsDestroyedDestroysItself) {
  Transform& target = Target({0, 0, 10});
  engine::Handle<GameObject> indicator = Indicator(target).gameObject();
  engine->RunFrame();
  ASSERT_TRUE(indicator);
  engine->Destroy(target.gameObject());
  engine->RunFrame();
  EXPECT_FALSE(indicator);
}

TEST_F(ScreenIndicatorTest, ItTakesTheHubsPlayerAndFollowsTheCameraOfTheVehicleMode) {
  ScreenIndicator& indicator = Indicator(Target({0, 0, 10}));
  EXPECT_EQ(indicator.player.get(), hub.player.get());
  EXPECT_EQ(indicator.screenWidth, 1280);
  EXPECT_EQ(indicator.screenHeight, 620);

  hub.isPlayerOnBike = true;
  hub.CurrentActiveCamera();
  EXPECT_EQ(indicator.cam.get(), hub.Camera_Bike.get());

  // A hidden indicator no longer listens.
  indicator.gameObject().SetActive(false);
  hub.isPlayerOnBike = false;
  hub.CurrentActiveCamera();
  EXPECT_EQ(indicator.cam.get(), hub.Camera_Bike.get());
}

TEST_F(ScreenIndicatorTest, AGivenSpriteReplacesTheTemplatesPicture) {
  ScreenIndicator& plain = Indicator(Target({0, 0, 10}));
  const std::string picture = plain.IndicatorImage->sprite;
  plain.SetValues(&camera(), &Target({0, 0, 10}), "");
  EXPECT_EQ(plain.IndicatorImage->sprite, picture);

  hub.InitScreenIndicator(&Target({0, 0, 10}), hub.enemyIndicator);
  auto& enemy = *hub.tempIndicator->GetComponent<ScreenIndicator>();
  EXPECT_EQ(enemy.IndicatorImage->sprite, hub.enemyIndicator);
  EXPECT_NE(enemy.IndicatorImage->sprite, picture);
  EXPECT_EQ(enemy.cam.get(), hub.Camera_Player.get());
}

TEST_F(ScreenIndicatorTest, TheGuideArrowHidesWithItsIconWithinThirtyMetres) {
  auto* guide = engine->activeScene()->FindByPath("HUD/GuideIndicator")->GetComponent<GuideScreenIndicator>();
  ASSERT_NE(guide, nullptr);
  hub.player->SetPosition({0, 0, 0});
  Transform& target = Target({0, 0, 45});
  guide->SetValues(&target);
  EXPECT_EQ(guide->cam.get(), hub.Camera_Player.get());
  guide->gameObject().SetActive(true);
  guide->LocationIcon->SetActive(true);
  RunToDistanceFrame();
  EXPECT_TRUE(guide->gameObject().activeSelf());
  EXPECT_EQ(guide->distanceText->text, "45m");
  EXPECT_NEAR(guide->indicator->anchoredPosition.x, 640, 0.01f);

  target.SetPosition({0, 0, 29.5f});
  engine->RunFrames(29);
  EXPECT_TRUE(guide->gameObject().activeSelf());  // only the 30th frame looks
  engine->RunFrame();
  EXPECT_FALSE(guide->gameObject().activeSelf());
  EXPECT_FALSE(guide->LocationIcon->activeSelf());
}

}  // namespace
