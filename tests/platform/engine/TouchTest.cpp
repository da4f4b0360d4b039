#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

class TouchTest : public testsupport::EngineFixture {
 protected:
  TouchTest() { LoadScene([](engine::Scene&) {}); }
  engine::Input& input() { return engine->input(); }
  TouchPhase Phase(int index) { return input().GetTouch(index).phase; }
};

// A finger shows as began for one frame, then moved or standing, then ended for one frame.
TEST_F(TouchTest, AFingerBeginsMovesStandsAndEndsEachForItsFrames) {
  input().TouchDown(7, {100, 50});
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(Phase(0), TouchPhase::Began);
  EXPECT_EQ(input().GetTouch(0).fingerId, 7);
  engine->RunFrame();
  EXPECT_EQ(Phase(0), TouchPhase::Stationary);

  input().TouchMove(7, {110, 40});
  input().TouchMove(7, {130, 45});
  EXPECT_EQ(Phase(0), TouchPhase::Moved);
  EXPECT_EQ(input().GetTouch(0).deltaPosition, (Vector2{30, -5}));
  EXPECT_EQ(input().GetTouch(0).position, (Vector2{130, 45}));
  engine->RunFrame();
  EXPECT_EQ(Phase(0), TouchPhase::Stationary);
  EXPECT_EQ(input().GetTouch(0).deltaPosition, Vector2::zero());

  input().TouchUp(7);
  EXPECT_EQ(Phase(0), TouchPhase::Ended);
  input().TouchMove(7, {0, 0});  // a lifted finger does not move
  EXPECT_EQ(input().GetTouch(0).position, (Vector2{130, 45}));
  engine->RunFrame();
  EXPECT_EQ(input().touchCount(), 0);
}

// A tap within one frame still shows its beginning, then its end; strays change nothing.
TEST_F(TouchTest, ATapWithinAFrameBeginsThenEndsAndStraysAreIgnored) {
  input().TouchDown(1, {10, 10});
  input().TouchUp(1);
  EXPECT_EQ(Phase(0), TouchPhase::Began);
  engine->RunFrame();
  EXPECT_EQ(Phase(0), TouchPhase::Ended);
  engine->RunFrame();
  EXPECT_EQ(input().touchCount(), 0);

  input().TouchMove(4, {1, 1});
  input().TouchUp(4);
  EXPECT_EQ(input().touchCount(), 0);
  EXPECT_EQ(input().GetTouch(3).phase, TouchPhase::Began);  // outside the list: a default touch
  EXPECT_EQ(input().GetTouch(-1).fingerId, 0);

  input().TouchDown(2, {5, 5});
  input().TouchDown(3, {6, 6});
  EXPECT_EQ(input().touchCount(), 2);
  EXPECT_EQ(input().GetTouch(1).fingerId, 3);
}

}  // namespace
