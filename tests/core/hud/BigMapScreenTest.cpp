#include "core/hud/BigMapScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/MTimer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "tests/support/CityFixture.h"

namespace {

class BigMapScreenTest : public testsupport::CityFixture {
 protected:
  engine::GameObject& At(const std::string& path) {
    engine::GameObject* object = engine->activeScene()->FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  void Press(const std::string& path) { At(path).GetComponent<engine::Button>()->Press(); }
  void OpenMap() {
    Press("HUD/MapButton");
    engine->RunFrame();
  }
  void CloseMap() {
    Press("HUD/BigMap/CloseButton");
    engine->RunFrame();
  }
};

// The city goes on while the map is open, and so does a mission's countdown.
TEST_F(BigMapScreenTest, TheMissionCountdownRunsOnWhileTheMapIsOpen) {
  KorvinController& hub = LoadCity();
  engine->RunFrames(2);
  hub.SetTime(1, 0);
  engine->RunFor(5);
  OpenMap();
  engine->RunFor(20);
  CloseMap();
  const std::string shown = hub.timer->mission_time_text->text;
  EXPECT_TRUE(shown == "00:34" || shown == "00:35") << shown;

  OpenMap();
  engine->RunFor(40);
  EXPECT_FALSE(hub.timer->isTimeStart);
  EXPECT_TRUE(At("DialogCanvas/OutOfTimeDialog").activeSelf());
}

}  // namespace

namespace {

// A job taken on the map shows its LEAVE JOB button while the map is still open: the button
// waits, put away with the other HUD pieces, and comes back when the map closes.
TEST_F(BigMapScreenTest, AButtonShownWhileTheMapIsOpenWaitsUntilItCloses) {
  LoadCity();
  engine->RunFrames(2);
  OpenMap();
  Press("HUD/BigMap/JobButtons/JobButton1");
  Press("HUD/BigMap/JobButtons/AcceptButton");
  engine->RunFrame();
  ASSERT_TRUE(At("HUD/BigMap").activeSelf());
  EXPECT_FALSE(At("HUD/LeaveJobButton").activeSelf());
  CloseMap();
  EXPECT_TRUE(At("HUD/LeaveJobButton").activeSelf());
  EXPECT_TRUE(At("HUD/MapButton").activeSelf());
}

}  // namespace
