/*
 * Builds a bare scene with a camera, a goal and one object for each of four guidance components,
 * then uses them as a game would: targets are set, the camera event is raised and 1.5 seconds
 * pass. Afterwards their fields must still show an idle state. The component pointers are filled
 * in by the scene callback and used after it, so that scene has to stay loaded until the end.
 */
#include <gtest/gtest.h>

#include "core/hud/CameraDistIcon.h"
#include "core/hub/KorvinController.h"
#include "core/hud/PathGuider.h"
#include "core/hud/ScreenIndicator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

// A scene without the city's hub: the guidance components find no player and no camera rule, and
// keep quiet instead of failing.
class GuidanceWithoutHubTest : public testsupport::EngineFixture {};

TEST_F(GuidanceWithoutHubTest, EveryGuideRunsWithoutAHub) {
  ScreenIndicator* indicator = nullptr;
  GuideScreenIndicator* guide = nullptr;
  PathGuider* guider = nullptr;
  CameraDistIcon* icon = nullptr;
  LoadScene([&](engine::Scene& scene) {
    GameObject& view = scene.CreateObject("Camera");
    auto& camera = view.AddComponent<engine::Camera>();
    GameObject& goal = scene.CreateObject("Goal");
    goal.transform().SetPosition({0, 0, 20});

    GameObject& arrow = scene.CreateObject("Indicator");
    arrow.AddComponent<engine::RectTransform>();
    arrow.AddComponent<engine::Image>();
    indicator = &arrow.AddComponent<ScreenIndicator>();
    indicator->SetValues(&camera, &goal.transform());

    GameObject& guideArrow = scene.CreateObject("Guide");
    guideArrow.AddComponent<engine::RectTransform>();
    guide = &guideArrow.AddComponent<GuideScreenIndicator>();

    GameObject& line = scene.CreateObject("Line");
    guider = &line.AddComponent<PathGuider>();
    guider->myLineRenderer = line.AddComponent<engine::LineRenderer>();

    GameObject& sprite = scene.CreateObject("Icon");
    icon = &sprite.AddComponent<CameraDistIcon>();
    icon->sp = sprite.AddComponent<engine::Renderer>();
  });
  // Guards the premise: with a hub present, the checks below would prove nothing.
  ASSERT_FALSE(KorvinController::manager);

  guide->SetValues(&engine->activeScene()->FindByPath("Goal")->transform());
  guider->SetPath({10, 0, 10});
  // The event is static, so it can be raised although no controller exists.
  KorvinController::onCameraChanged.RaiseIfAny();
  engine->RunFor(1.5);

  EXPECT_FALSE(indicator->player);
  EXPECT_TRUE(indicator->_isElementOnScreen);
  EXPECT_EQ(indicator->_distance, 0);
  EXPECT_FALSE(guide->cam);
  EXPECT_TRUE(guide->gameObject().activeSelf());
  // A destination was given above, yet no line points may come of it.
  EXPECT_EQ(guider->myLineRenderer->positionCount(), 0);
  EXPECT_EQ(icon->dist, 0);
}

}  // namespace
