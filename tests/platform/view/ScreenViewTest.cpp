/*
 * Checks which camera view::ScreenCamera picks for the screen when several could draw on it. Each
 * row of the table loads a new scene through Build, applies one change and compares the name of
 * the chosen camera's object, first right away and then again after a frame. The pointers in the
 * fixture link the two steps: Build fills them and the rows' lambdas use them, so Build has to
 * come before the change.
 */
#include "platform/view/ScreenView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/minimap/Minimap.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Camera;
using engine::GameObject;

class ScreenViewTest : public testsupport::EngineFixture {
 protected:
  // Two cameras of equal depth, First made before Second, and a minimap whose camera is its own,
  // on a panel hidden from the start or not.
  void Build(bool mapHidden) {
    // The lambda overwrites the four pointers on each load, so what one row did to its cameras
    // does not reach the next.
    LoadScene([this, mapHidden](engine::Scene& scene) {
      first = &scene.CreateObject("First").AddComponent<Camera>();
      second = &scene.CreateObject("Second").AddComponent<Camera>();
      GameObject& mapView = scene.CreateObject("MinimapCamera");
      map = &mapView.AddComponent<Camera>();
      // Off at first, so that rows that do not touch it choose between First and Second alone.
      map->SetEnabled(false);
      mapController = &scene.CreateObject("Minimap").AddComponent<minimap::MinimapController>();
      mapController->mapCamera = mapView.transform();
      mapController->gameObject().SetActive(!mapHidden);
    });
  }
  // No camera becomes "none", so the row that expects nothing compares text like the others.
  std::string Shown() {
    const Camera* camera = view::ScreenCamera(*engine);
    return camera ? camera->gameObject().name() : "none";
  }

  Camera* first = nullptr;
  Camera* second = nullptr;
  Camera* map = nullptr;
  minimap::MinimapController* mapController = nullptr;
};

// The deepest enabled camera on an active object that draws on the screen; of equal depths the one
// made last, whatever the order they were enabled in.
TEST_F(ScreenViewTest, TheScreenShowsTheDeepestEnabledCameraOfTheScreenAndOfEqualDepthsTheLastMade) {
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* shown;
    bool mapHidden = false;
  };
  // The lambdas read the fixture's pointers when they are called, so the table can be made before
  // any scene is loaded.
  const Case cases[] = {
      {"equal depths: the later made", [] {}, "Second"},
      {"equal depths, the earlier enabled last",
       [&] {
         // Off and on again makes First the one enabled last; Second must still win, by being made
         // later.
         first->SetEnabled(false);
         first->SetEnabled(true);
       },
       "Second"},
      {"higher depth", [&] { first->depth = 2; }, "First"},
      {"disabled left out", [&] { second->SetEnabled(false); }, "First"},
      {"on an inactive object left out", [&] { second->gameObject().SetActive(false); }, "First"},
      {"a parent made inactive", [&] {
         GameObject& holder = engine->activeScene()->CreateObject("Holder");
         second->transform().SetParent(&holder.transform(), true);
         holder.SetActive(false);
       },
       "First"},
      {"one drawing into a picture left out",
       [&] {
         // At depth 5 it would beat First if its target did not rule it out.
         second->depth = 5;
         second->targetTexture = std::make_shared<engine::RenderTexture>(engine::RenderTexture{"Picture", 8, 8});
       },
       "First"},
      {"destroyed: gone at once", [&] { engine->Destroy(second->gameObject()); }, "First"},
      {"the minimap's camera, even deepest",
       [&] {
         map->depth = 5;
         map->SetEnabled(true);
       },
       "Second"},
      {"the camera of a minimap never shown, even deepest",
       [&] {
         map->depth = 5;
         map->SetEnabled(true);
       },
       "Second", true},
      {"a camera whose minimap is gone",
       [&] {
         // With its controller destroyed nothing claims this camera any more, so depth 5 wins,
         // even before a frame has run.
         engine->Destroy(mapController->gameObject());
         map->depth = 5;
         map->SetEnabled(true);
       },
       "MinimapCamera"},
      {"none enabled",
       [&] {
         first->SetEnabled(false);
         second->SetEnabled(false);
       },
       "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.mapHidden);
    c.change();
    EXPECT_EQ(Shown(), c.shown);
    // And so it stays across frames, once the destroyed are freed.
    engine->RunFrame();
    EXPECT_EQ(Shown(), c.shown);
  }
}

}  // namespace
