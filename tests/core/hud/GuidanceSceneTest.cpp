/*
 * Loads the whole city and checks that its guidance objects are wired together: the arrow
 * template, the two path guiders, the minimap camera and the navigation mesh. The fixture's
 * constructor loads the scene and keeps the hub it gets back. The tests then reach their objects
 * through that hub, the minimap world or a path in the active scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/hub/KorvinController.h"
#include "core/hud/PathGuider.h"
#include "core/hud/ScreenIndicator.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"
#include "platform/navigation/Navigation.h"
#include "tests/support/CityFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class GuidanceSceneTest : public testsupport::CityFixture {
 protected:
  GuidanceSceneTest() : hub(LoadCity()) {}
  KorvinController& hub;
};

TEST_F(GuidanceSceneTest, TheIndicatorTemplateMakesAnArrowWithItsDistanceLabel) {
  ASSERT_FALSE(hub.screenIndicator.empty());
  GameObject* made = engine->Instantiate(hub.screenIndicator.name, &hub.playerControls->transform());
  ASSERT_NE(made, nullptr);
  auto* indicator = made->GetComponent<ScreenIndicator>();
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(indicator->IndicatorImage);
  EXPECT_TRUE(indicator->indicator);
  ASSERT_TRUE(indicator->distanceText);
  // The label must belong to this copy, not to the template it was made from.
  EXPECT_TRUE(indicator->distanceText->gameObject().transform().IsChildOf(made->transform()));
  EXPECT_NE(indicator->onScreenColor, indicator->offScreenColor);
}

TEST_F(GuidanceSceneTest, TheGuideLinesAreWiredAndThePathAssistWaitsHidden) {
  ASSERT_TRUE(hub.pathGuider);
  EXPECT_TRUE(hub.pathGuider->gameObject().activeInHierarchy());
  ASSERT_TRUE(hub.pathGuider->myLineRenderer);
  EXPECT_FALSE(hub.pathGuider->myLineRenderer->enabled());

  ASSERT_TRUE(hub.guidePath);
  EXPECT_FALSE(hub.guidePath->activeSelf());
  auto* assist = hub.guidePath->GetComponent<PathGuider>();
  ASSERT_NE(assist, nullptr);
  EXPECT_TRUE(assist->myLineRenderer);
  // The assist needs a guider of its own, because the hub's guider is active from the start while
  // this object waits inactive.
  EXPECT_NE(assist, hub.pathGuider.get());
}

TEST_F(GuidanceSceneTest, TheMinimapFollowsThePlayer) {
  minimap::MinimapController* map = minimap::MinimapWorld::current().controller();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->target.get(), hub.player.get());
  hub.player->SetPosition({25, 0, 10});
  engine->RunFrame();
  ASSERT_TRUE(map->mapCamera);
  // The camera takes x and z from the player and y from its own cameraHeight, and it has done so
  // within one frame.
  EXPECT_TRUE(engine::Approximately(map->mapCamera->position(), Vector3{25, map->cameraHeight, 10}, 1e-4f));
}

TEST_F(GuidanceSceneTest, TheNavigationMeshCoversTheCityAndKeepsOutOfItsBuildingsAndObstacles) {
  navigation::NavMeshPath across;
  ASSERT_TRUE(navigation::CalculatePath({-190, 0, -190}, {190, 0, 190}, navigation::kAllAreas, across));
  EXPECT_EQ(across.status, navigation::PathStatus::Complete);

  int solids = 0;
  for (const char* group : {"Buildings", "NavObstacles"}) {
    GameObject* parent = engine->activeScene()->FindByPath(group);
    ASSERT_NE(parent, nullptr) << group;
    for (engine::Transform* solid : parent->transform().children()) {
      ++solids;
      const Vector3 centre = solid->position();
      const Vector3 half = solid->lossyScale() * 0.5f;
      const auto outside = navigation::SamplePosition({centre.x, 0, centre.z}, 30);
      ASSERT_TRUE(outside.has_value()) << solid->gameObject().name();
      const bool beyondX = std::fabs(outside->position.x - centre.x) > half.x;
      const bool beyondZ = std::fabs(outside->position.z - centre.z) > half.z;
      // Being past the half size on one axis is enough. With half sizes 10 and 5, a point 3 off in
      // x and 6 off in z is outside.
      EXPECT_TRUE(beyondX || beyondZ) << solid->gameObject().name();
    }
  }
  // Without this count, two empty groups would pass with nothing checked.
  EXPECT_GE(solids, 6);
}

}  // namespace
