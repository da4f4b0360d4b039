/*
 * Sets the mouse axes by hand and checks that Look returns them multiplied by the sensitivity of
 * each axis.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/touchinput/TouchInput.h"
#include "tests/support/EngineFixture.h"

namespace {

class TouchInputTest : public testsupport::EngineFixture {};

TEST_F(TouchInputTest, TheLookPadsDragIsScaledPerAxis) {
  touchinput::TouchInput* touch = nullptr;
  LoadScene([&](engine::Scene& scene) { touch = &scene.CreateObject("Pad").AddComponent<touchinput::TouchInput>(); });
  engine->input().SetAxis("Mouse X", 0.5f);
  engine->input().SetAxis("Mouse Y", -0.25f);
  EXPECT_EQ(touch->Look(), (engine::Vector2{0.5f, -0.25f}));
  touch->lookSensitivity = {2, 4};
  // 0.5 * 2 = 1 and -0.25 * 4 = -1.
  EXPECT_EQ(touch->Look(), (engine::Vector2{1, -1}));
  // Nothing has set this axis, so it reads 0, while Y still comes from its old one.
  touch->lookAxisX = "Look X";
  EXPECT_EQ(touch->Look(), (engine::Vector2{0, -1}));
}

}  // namespace
