/*
 * Checks how a goal icon sizes itself and faces the player. The fixture stands the player at the
 * origin and gives the icon a renderer, whose bounds the tests compare with the icon's dist. Since
 * the icon updates only on frames whose count divides by ten, the tests step to such a frame
 * before they measure.
 */
#include <gtest/gtest.h>

#include "core/hud/CameraDistIcon.h"
#include "core/hub/KorvinController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "tests/support/CityFixture.h"

namespace {

using engine::Vector3;

class CameraDistIconTest : public testsupport::CityFixture {
 protected:
  CameraDistIconTest() : hub(LoadCity()) {
    hub.player->SetPosition({0, 0, 0});
    engine::GameObject& object = engine->activeScene()->CreateObject("GoalIcon");
    icon = &object.AddComponent<CameraDistIcon>();
    icon->sp = object.AddComponent<engine::Renderer>();
  }

  // Runs up to and including the next frame whose count is a multiple of 10.
  void RunToIconFrame() {
    // Runs at least one frame even when the count already divides by ten, so an icon just moved is
    // measured afresh.
    do {
      engine->RunFrame();
    } while (engine->time().frameCount % 10 != 0);
  }

  KorvinController& hub;
  CameraDistIcon* icon = nullptr;
};

// Between the bounds the height is a sixth of the distance: 36 / 6 = 6, while 90 / 6 = 15 is cut
// to 10.
TEST_F(CameraDistIconTest, TheHeightGrowsWithTheDistanceBetweenItsBounds) {
  struct Case {
    Vector3 at;
    float height;
  };
  const Case cases[] = {
      {{12, 0, 0}, 3},    // 2 by the distance, raised to the minimum
      {{0, 0, 36}, 6},
      {{0, 36, 0}, 6},    // the distance is taken in 3D
      {{-90, 0, 0}, 10},  // 15 by the distance, held at the maximum
  };
  for (const Case& c : cases) {
    icon->transform().SetPosition(c.at);
    RunToIconFrame();
    EXPECT_FLOAT_EQ(icon->dist, c.height);
    EXPECT_EQ(icon->sp->boundsSize.x, 2.5f);
    EXPECT_FLOAT_EQ(icon->sp->boundsSize.y, c.height);
  }
}

TEST_F(CameraDistIconTest, ItTurnsToThePlayerOnlyEveryTenthFrame) {
  icon->transform().SetPosition({0, 0, 36});
  RunToIconFrame();
  EXPECT_TRUE(engine::Approximately(icon->transform().forward(), Vector3{0, 0, -1}, 1e-5f));

  // The count divides by ten here, so the next nine frames must keep the old height and direction.
  hub.player->SetPosition({60, 0, 36});
  for (int i = 0; i < 9; ++i) {
    engine->RunFrame();
    EXPECT_FLOAT_EQ(icon->dist, 6);
    EXPECT_TRUE(engine::Approximately(icon->transform().forward(), Vector3{0, 0, -1}, 1e-5f));
  }
  engine->RunFrame();
  EXPECT_FLOAT_EQ(icon->dist, 10);
  EXPECT_TRUE(engine::Approximately(icon->transform().forward(), Vector3{1, 0, 0}, 1e-5f));
}

}  // namespace
