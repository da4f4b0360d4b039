/*
 * Checks how the minimap turns world positions into icon positions on its panel, and when icons
 * appear and vanish. A shared builder sets up a tracked object, a panel, a camera, a controller
 * and one marker; the tests then move transforms or switch components, run a frame so the
 * controller can act, and read the icon back through the marker. The last test builds its own
 * scene instead, after installing hooks on the MinimapWorld service.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using minimap::MinimapController;
using minimap::MinimapMarker;
using minimap::MinimapWorld;

// A 200-pixel round map showing 100 m around the tracked object: one pixel per metre.
class MinimapTest : public testsupport::EngineFixture {
 protected:
  // Can be called several times in one test. Each call loads a fresh scene and points the four
  // fields at its objects, so references taken from an earlier build must not be used afterwards.
  void Build(bool controllerEnabled = true) {
    LoadScene([this, controllerEnabled](engine::Scene& scene) {
      tracked = &scene.CreateObject("Tracked");
      GameObject& panel = scene.CreateObject("MapPanel");
      panel.AddComponent<engine::RectTransform>().sizeDelta = {200, 200};
      GameObject& camera = scene.CreateObject("MapCamera");
      GameObject& map = scene.CreateObject("Minimap");
      controller = &map.AddComponent<MinimapController>();
      controller->target = tracked->transform();
      controller->mapCamera = camera.transform();
      controller->mapPanel = *panel.GetComponent<engine::RectTransform>();
      controller->worldRadius = 100;
      controller->SetEnabled(controllerEnabled);
      markerObject = &scene.CreateObject("Shop");
      marker = &markerObject->AddComponent<MinimapMarker>();
      marker->icon = "ShopIcon";
    });
  }

  // Dereferences markerImage unchecked, so call it only once the marker has its icon; the tests
  // run a frame after Build first.
  GameObject& Icon() { return marker->markerImage->gameObject(); }
  Vector2 IconAt() { return Icon().GetComponent<engine::RectTransform>()->anchoredPosition; }

  GameObject* tracked = nullptr;
  GameObject* markerObject = nullptr;
  MinimapController* controller = nullptr;
  MinimapMarker* marker = nullptr;
};

TEST_F(MinimapTest, IconsStandWhereTheirTargetsAreAndTurnWithTheMap) {
  struct Case {
    float heading;
    bool rotate;
    Vector2 icon;
  };
  // The marker lies at (40 - 10, 30 + 10) = (30, 40) metres from the tracked object, and its
  // height of 5 plays no part. Heading 90 makes east the top of the map, so 30 east becomes 30 up
  // and 40 north becomes 40 to the left. Heading 180 flips both signs.
  const Case cases[] = {
      {0, true, {30, 40}},
      {90, true, {-40, 30}},  // heading east, the north-east target is ahead and to the left
      {90, false, {30, 40}},
      {180, true, {-30, -40}},
  };
  for (const Case& c : cases) {
    Build();
    controller->rotateWithTarget = c.rotate;
    tracked->transform().SetPosition({10, 0, -10});
    tracked->transform().SetEulerAngles({0, c.heading, 0});
    markerObject->transform().SetPosition({40, 5, 30});
    engine->RunFrame();
    ASSERT_TRUE(marker->markerImage);
    EXPECT_TRUE(Icon().activeSelf());
    EXPECT_TRUE(engine::Approximately(IconAt(), c.icon, 1e-3f)) << c.heading << " " << c.rotate;
    EXPECT_EQ(marker->markerImage->sprite, "ShopIcon");
  }
}

TEST_F(MinimapTest, TheMapCameraHoversOverTheTargetFacingItsHeading) {
  Build();
  tracked->transform().SetPosition({5, 2, 7});
  tracked->transform().SetEulerAngles({0, 30, 0});
  engine->RunFrame();
  const engine::Transform& view = *controller->mapCamera;
  // The camera takes over x and z and stands 100 above the target's own height: 2 + 100 = 102.
  EXPECT_TRUE(engine::Approximately(view.position(), Vector3{5, 102, 7}, 1e-4f));
  EXPECT_TRUE(engine::Approximately(view.forward(), Vector3::down(), 1e-4f));
  // Looking straight down, the camera can show a heading only through its up vector, which
  // therefore has to match the target's forward.
  EXPECT_TRUE(engine::Approximately(view.up(), tracked->transform().forward(), 1e-4f));
}

TEST_F(MinimapTest, ATargetBeyondTheMapHidesItsIconOrKeepsItOnTheRim) {
  Build();
  // 150 m to the south, outside the radius of 100.
  markerObject->transform().SetPosition({0, 0, -150});
  engine->RunFrame();
  EXPECT_FALSE(Icon().activeSelf());

  marker->showOnRim = true;
  engine->RunFrame();
  EXPECT_TRUE(Icon().activeSelf());
  // The direction is kept and the distance is cut from 150 to the radius of 100.
  EXPECT_TRUE(engine::Approximately(IconAt(), Vector2{0, -100}, 1e-3f));

  marker->showOnRim = false;
  // Back within the radius, the icon needs no rim setting and stands at its true distance.
  markerObject->transform().SetPosition({0, 0, -60});
  engine->RunFrame();
  EXPECT_TRUE(Icon().activeSelf());
  EXPECT_TRUE(engine::Approximately(IconAt(), Vector2{0, -60}, 1e-3f));
}

TEST_F(MinimapTest, AnIconIsMadeHiddenAndOnlyTheControllerShowsIt) {
  Build(false);
  // The marker gets its icon even while the controller is off, but these frames must not make it
  // visible.
  engine->RunFrames(3);
  ASSERT_TRUE(marker->markerImage);
  EXPECT_FALSE(Icon().activeSelf());

  controller->SetEnabled(true);
  engine->RunFrame();
  EXPECT_TRUE(Icon().activeSelf());
  // The icon hangs under the panel, so its anchored position is measured within the map.
  EXPECT_EQ(Icon().transform().parent(), &controller->mapPanel->transform());
}

TEST_F(MinimapTest, ADisabledHiddenOrDestroyedMarkerTakesItsIconAway) {
  Build();
  engine->RunFrame();
  ASSERT_TRUE(Icon().activeSelf());

  marker->SetEnabled(false);
  // Hidden right away, before a frame has run.
  EXPECT_FALSE(Icon().activeSelf());
  // The controller is still running and must not bring the icon of a disabled marker back.
  engine->RunFrame();
  EXPECT_FALSE(Icon().activeSelf());
  marker->SetEnabled(true);
  engine->RunFrame();
  EXPECT_TRUE(Icon().activeSelf());

  // Deactivating the whole object has to act like disabling the marker alone.
  markerObject->SetActive(false);
  EXPECT_FALSE(Icon().activeSelf());
  markerObject->SetActive(true);
  engine->RunFrame();
  EXPECT_TRUE(Icon().activeSelf());

  // Copied out because the marker dies with its object and can't be asked for its icon afterwards.
  engine::Handle<engine::Image> icon = marker->markerImage;
  engine->Destroy(*markerObject);
  engine->RunFrame();
  EXPECT_FALSE(icon);
  // The marker must leave the world's list too, not just lose its icon.
  EXPECT_TRUE(MinimapWorld::current().markers().empty());
}

TEST_F(MinimapTest, ColourAndPictureChangesReachTheIcon) {
  Build();
  engine->RunFrame();
  // Both setters are checked without a frame in between: they write straight to the existing icon.
  marker->SetIconColor({0, 1, 0, 1});
  marker->SetIcon("DropIcon");
  EXPECT_EQ(marker->markerImage->color, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(marker->markerImage->sprite, "DropIcon");
}

TEST_F(MinimapTest, TheHooksGiveATargetWhenNoneIsSetAndSeeEachNewIcon) {
  // Captured by reference, so the hook installed below sees the player once the scene creates it
  // and gives null until then.
  engine::GameObject* fallback = nullptr;
  std::vector<std::string> seen;
  MinimapWorld& world = engine->Service<MinimapWorld>();
  world.hooks.defaultTarget = [&fallback]() { return fallback ? &fallback->transform() : nullptr; };
  world.hooks.markerStarted = [&seen](MinimapMarker& started, GameObject& icon) {
    seen.push_back(started.gameObject().name() + (icon.activeSelf() ? " shown" : " hidden"));
  };
  LoadScene([&fallback](engine::Scene& scene) {
    // Created ahead of the controllers, so the hook has a target to give however early one of them
    // asks.
    fallback = &scene.CreateObject("Player");
    scene.CreateObject("Untracked").AddComponent<MinimapController>();
    GameObject& set = scene.CreateObject("Tracking");
    set.AddComponent<MinimapController>().target = fallback->transform();
    scene.CreateObject("Elsewhere").SetActive(false);
    scene.CreateObject("Dealer").AddComponent<MinimapMarker>();
  });
  auto* untracked = engine->Find("Untracked")->GetComponent<MinimapController>();
  // No frame has run yet: the default target is already in place when the load returns.
  EXPECT_EQ(untracked->target.get(), &fallback->transform());

  engine::GameObject& other = *engine->activeScene()->FindByPath("Elsewhere");
  auto& late = engine->Find("Tracking")->AddComponent<MinimapController>();
  late.target = other.transform();
  // Switching the controller off and on must not swap a target that was set by hand for the
  // default one.
  late.SetEnabled(false);
  late.SetEnabled(true);
  EXPECT_EQ(late.target.get(), &other.transform());

  engine->RunFrame();
  // One marker gives one entry. The text is put together during the call, so the icon was already
  // active when the hook saw it.
  EXPECT_EQ(seen, std::vector<std::string>{"Dealer shown"});
}

}  // namespace
