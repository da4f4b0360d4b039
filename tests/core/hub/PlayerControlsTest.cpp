#include "core/hub/PlayerControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/hub/KorvinController.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/CityFixture.h"

namespace {

using engine::Vector2;

class PlayerControlsTest : public testsupport::CityFixture {
 protected:
  CustomPlayerInput& Input(KorvinController& hub) {
    CustomPlayerInput* input = hub.playerInput.get();
    EXPECT_NE(input, nullptr);
    return *input;
  }
  KorvinCameraController& View(KorvinController& hub) {
    auto* view = hub.playerCamera->GetComponent<KorvinCameraController>();
    EXPECT_NE(view, nullptr);
    return *view;
  }
};

// The saved sensitivity is the look's on both axes; without one the default is stored first.
TEST_F(PlayerControlsTest, ThePlayersLookTakesTheSavedSensitivityAndStoresTheDefaultWithoutOne) {
  struct Case {
    const char* name;
    bool saved;
    float value;
    float expected;
  };
  const float infinity = std::numeric_limits<float>::infinity();
  // A value that is no number counts as none: the look would turn into NaN and stay so.
  const Case cases[] = {{"nothing saved", false, 0, 3.5f},
                        {"saved 6", true, 6, 6},
                        {"saved nan", true, std::numeric_limits<float>::quiet_NaN(), 3.5f},
                        {"saved inf", true, infinity, 3.5f},
                        {"saved -inf", true, -infinity, 3.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->prefs().DeleteAll();
    if (c.saved) engine->prefs().SetFloat("CameraSens", c.value);
    CustomPlayerInput& input = Input(LoadCity());
    EXPECT_EQ(input.lookSensitivity, (Vector2{c.expected, c.expected}));
    EXPECT_FLOAT_EQ(engine->prefs().GetFloat("CameraSens", -1), c.expected);
  }

  // The reset reads the saved value again and says so.
  CustomPlayerInput& input = Input(*KorvinController::manager);
  engine->prefs().SetFloat("CameraSens", 8);
  engine::LogCapture log;
  input.ResetCameraSensitivity();
  EXPECT_EQ(input.lookSensitivity, (Vector2{8, 8}));
  EXPECT_TRUE(log.Contains("Camera sensitivity reset to 8"));
  engine->prefs().SetFloat("CameraSens", std::numeric_limits<float>::quiet_NaN());
  input.ResetCameraSensitivity();
  EXPECT_EQ(input.lookSensitivity, (Vector2{3.5f, 3.5f}));
}

// A damaged saved sensitivity never reaches the view: dragging the look keeps it a rotation.
TEST_F(PlayerControlsTest, ALookWithANonNumberSavedSensitivityStillTurnsTheView) {
  engine->prefs().SetFloat("CameraSens", std::numeric_limits<float>::quiet_NaN());
  KorvinController& hub = LoadCity();
  engine->RunFrames(5);
  engine->input().SetAxis("Mouse X", 0.5f);
  engine->input().SetAxis("Mouse Y", 0.25f);
  engine->RunFrames(10);
  const engine::Quaternion view = hub.playerCamera->transform().rotation();
  for (float part : {view.x, view.y, view.z, view.w}) EXPECT_TRUE(std::isfinite(part));
}

// Locked, the walk axes read nothing, plain or raw, and the player stands; the look still turns.
TEST_F(PlayerControlsTest, LockedMovementReadsZeroOnTheWalkAxesOnly) {
  KorvinController& hub = LoadCity();
  CustomPlayerInput& input = Input(hub);
  engine->RunFrames(10);
  input.LockCharacterMovement = true;
  engine->input().SetAxis("Vertical", 1);
  engine->input().SetAxis("Horizontal", 1);
  engine->input().SetAxis("Mouse X", 0.5f);
  EXPECT_EQ(input.GetAxis("Vertical"), 0);
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.5f);
  const engine::Vector3 before = hub.player->position();
  engine->RunFrames(15);
  EXPECT_LT(engine::Vector3::Distance(hub.player->position(), before), 0.05f);

  input.LockCharacterMovement = false;
  EXPECT_EQ(input.GetAxis("Vertical"), 1);
  engine->RunFrames(15);
  EXPECT_GT(engine::Vector3::Distance(hub.player->position(), before), 0.5f);
}

// The view never rolls, and stands still while the character's clock or the fixed step does.
TEST_F(PlayerControlsTest, TheCameraTurnsWithoutRollAndNotWhileTheClockStands) {
  KorvinController& hub = LoadCity();
  KorvinCameraController& view = View(hub);
  engine->RunFrames(5);
  view.transform().SetEulerAngles({10, 20, 30});
  view.Rotate(5, 2);
  EXPECT_NEAR(view.transform().eulerAngles().z, 0, 1e-3f);
  EXPECT_TRUE(view.tempRotation);

  const float yaw = view.yaw();
  view.character()->timeScale = 0;
  view.Rotate(30, 0);
  EXPECT_EQ(view.yaw(), yaw);
  view.character()->timeScale = 1;
  engine->time().fixedDeltaTime = 0;
  view.Rotate(30, 0);
  EXPECT_EQ(view.yaw(), yaw);
  engine->time().fixedDeltaTime = 0.02f;
  view.Rotate(30, 0);
  EXPECT_NE(view.yaw(), yaw);
}

// The rifle's model hides below 25 degrees and comes back above; at 25 nothing changes. Held, it
// tells the camera.
TEST_F(PlayerControlsTest, TheSniperRifleHidesItsModelWhenTheViewZoomsIn) {
  engine->prefs().SetInt("SniperUnlocked", 1);
  engine->prefs().SetInt("SelectedWeapon", 4);  // the rifle's item set
  KorvinController& hub = LoadCity();
  MSniperRifle* rifle = hub.player->gameObject().GetComponentInChildren<MSniperRifle>(true);
  ASSERT_NE(rifle, nullptr);
  engine->RunFrames(30);
  ASSERT_TRUE(rifle->gameObject().activeInHierarchy());  // taken up
  KorvinCameraController& view = View(hub);
  engine::Camera& camera = *hub.Camera_Player;
  EXPECT_TRUE(view.isSniperActive);
  EXPECT_EQ(rifle->cameraController.get(), &view);

  struct Step {
    float fieldOfView;
    bool shown;
  };
  for (const Step& step : {Step{60, true}, Step{20, false}, Step{25, false}, Step{30, true}, Step{25, true}}) {
    SCOPED_TRACE(step.fieldOfView);
    camera.fieldOfView = step.fieldOfView;
    engine->RunFrame();
    EXPECT_EQ(rifle->sniperRenderer->enabled(), step.shown);
    EXPECT_EQ(rifle->isRenderOff, !step.shown);
  }
  rifle->gameObject().SetActive(false);
  EXPECT_FALSE(view.isSniperActive);
}

}  // namespace
