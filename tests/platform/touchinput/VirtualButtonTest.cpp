/*
 * Presses and releases an on-screen button by calling its pointer handlers, then reads the
 * engine's input to see the key or axis it drives. The effect is read straight after the call,
 * without a frame in between.
 */
#include "platform/touchinput/VirtualButton.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

class VirtualButtonTest : public testsupport::EngineFixture {
 protected:
  touchinput::VirtualButton& Button() {
    touchinput::VirtualButton* made = nullptr;
    // The callback fills a local by reference, so the scene has to be built before LoadScene
    // returns.
    LoadScene([&](engine::Scene& scene) { made = &scene.CreateObject("Hold").AddComponent<touchinput::VirtualButton>(); });
    return *made;
  }
};

TEST_F(VirtualButtonTest, AKeyIsHeldFromThePressToTheRelease) {
  touchinput::VirtualButton& button = Button();
  button.key = "N";
  button.OnPointerDown();
  EXPECT_TRUE(engine->input().GetKey("N"));
  EXPECT_TRUE(engine->input().GetKeyDown("N"));
  // The key-down edge lasts only for the frame of the press; the held state outlives it.
  engine->RunFrame();
  EXPECT_TRUE(engine->input().GetKey("N"));
  EXPECT_FALSE(engine->input().GetKeyDown("N"));
  button.OnPointerUp();
  EXPECT_FALSE(engine->input().GetKey("N"));
  EXPECT_TRUE(engine->input().GetKeyUp("N"));
}

TEST_F(VirtualButtonTest, AnAxisIsPushedWhileHeldAndLetGoWhenTheButtonIsSwitchedOff) {
  touchinput::VirtualButton& button = Button();
  button.axis = "movecranehorizontal";
  button.axisValue = -1;
  button.OnPointerDown();
  EXPECT_EQ(engine->input().GetAxis("movecranehorizontal"), -1);
  // Switching the object off must release the axis itself, as no pointer release has come yet.
  button.gameObject().SetActive(false);
  EXPECT_EQ(engine->input().GetAxis("movecranehorizontal"), 0);
  EXPECT_FALSE(button.held());
  button.OnPointerUp();  // the release that comes later changes nothing
  EXPECT_EQ(engine->input().GetAxis("movecranehorizontal"), 0);
}

}  // namespace
