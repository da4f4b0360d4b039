/*
 * Runs a character's input component and its camera controller on simulated frames and checks
 * where both end up. Every test makes a hero whose input is a LockableInput, sets the engine's
 * named axes and reads the result, in most cases after Steps or Seconds has let frames pass. The
 * camera is a separate object made after the hero. It finds the character on its first step and
 * becomes the look source of the character's locomotion, so from then on the camera's yaw decides
 * which way a forward axis moves the hero.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "platform/character/CameraController.h"
#include "platform/character/PlayerInput.h"
#include "tests/platform/character/CharacterFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// A game's input that can lock the movement axes.
class LockableInput final : public character::PlayerInput {
  KORVIN_COMPONENT(LockableInput, character::PlayerInput)
  bool locked = false;
  float GetAxis(std::string_view name) const override {
    // Only the two movement names are held at zero; look axes and others still reach the base
    // class while locked.
    if (locked && (name == "Horizontal" || name == "Vertical")) return 0;
    return PlayerInput::GetAxis(name);
  }
  // Going through GetAxis makes the lock hold for raw reads too.
  float GetAxisRaw(std::string_view name) const override { return GetAxis(name); }
};

class InputAndCameraTest : public testsupport::CharacterFixture {
 protected:
  engine::GameObject& Hero() {
    return MakeCharacter("Hero", {}, {false, true, [](engine::GameObject& h) { h.AddComponent<LockableInput>(); }});
  }
  character::CameraController& Camera() {
    engine::GameObject& eye = Object("PlayerCamera", {0, 3, -6});
    return eye.AddComponent<character::CameraController>();
  }
};

TEST_F(InputAndCameraTest, AGameMayLockTheMovementAxesThroughItsOwnInput) {
  engine::GameObject& hero = Hero();
  auto& input = *hero.GetComponent<LockableInput>();
  input.locked = true;
  Axes(0, 1);
  Seconds(0.5f);
  EXPECT_NEAR(hero.transform().position().z, 0, 0.01f);
  EXPECT_EQ(Locomotion(hero).rawInputVector(), engine::Vector2::zero());
  // The vertical axis is still held at 1, so lifting the lock is enough to start the walk.
  input.locked = false;
  Seconds(0.5f);
  EXPECT_GT(hero.transform().position().z, 1.5f);
}

TEST_F(InputAndCameraTest, TheLookSensitivityScalesTheLookAxes) {
  engine::GameObject& hero = Hero();
  auto& input = *hero.GetComponent<LockableInput>();
  engine->input().SetAxis("Mouse X", 2);
  engine->input().SetAxis("Mouse Y", -1);
  EXPECT_EQ(input.LookInput(), (engine::Vector2{2, -1}));
  // One number sent by name scales both axes: 2 * 3.5 = 7 and -1 * 3.5 = -3.5.
  hero.SendMessage("SetLookSensitivity", engine::Value{3.5f});
  EXPECT_EQ(input.LookInput(), (engine::Vector2{7, -3.5f}));
  // A new sensitivity replaces the old one instead of multiplying it: -1 * 0.5 = -0.5.
  input.SetLookSensitivity({1, 0.5f});
  EXPECT_EQ(input.LookInput(), (engine::Vector2{2, -0.5f}));
}

TEST_F(InputAndCameraTest, TheCameraFindsThePlayerOrbitsItByTheLookInputAndClampsThePitch) {
  engine::GameObject& hero = Hero();
  // Turned before the camera exists, so that the camera's first step has a heading of 90 to take
  // over.
  hero.transform().SetEulerAngles({0, 90, 0});
  character::CameraController& camera = Camera();
  Steps(1);
  ASSERT_EQ(camera.character(), &Locomotion(hero));
  EXPECT_EQ(Locomotion(hero).lookSource.get(), &camera.transform());
  EXPECT_NEAR(camera.yaw(), 90, 1e-3f);

  // Behind the character's anchor, at the view's offset.
  const Vector3 anchor = camera.AnchorPosition();
  EXPECT_TRUE(engine::Approximately(anchor, hero.transform().position() + Vector3{0, 1.6f, 0}, 1e-3f));
  // The offset is in the camera's own space, so it has to be turned by the camera's rotation
  // before it is added to the anchor.
  const Vector3 wanted = anchor + camera.transform().rotation() * camera.activeViewType()->lookOffset;
  EXPECT_TRUE(engine::Approximately(camera.transform().position(), wanted, 1e-3f));

  engine->input().SetAxis("Mouse X", 3);
  engine->input().SetAxis("Mouse Y", -10);
  Steps(10);
  // Ten steps of 3 on top of the starting 90 give 120. A negative Mouse Y raises the pitch, which
  // stops at its upper limit.
  EXPECT_NEAR(camera.yaw(), 120, 1e-3f);
  EXPECT_NEAR(camera.pitch(), camera.activeViewType()->maxPitch, 1e-3f);
  engine->input().SetAxis("Mouse Y", 1000);
  Steps(1);
  EXPECT_NEAR(camera.pitch(), camera.activeViewType()->minPitch, 1e-3f);
  EXPECT_TRUE(engine::Approximately(camera.transform().rotation(), Quaternion::Euler(camera.pitch(), camera.yaw(), 0), 0.01f));

  camera.activeViewTypeIndex = 7;  // out of range: the first view
  EXPECT_EQ(camera.activeViewType(), &camera.viewTypes.front());
}

TEST_F(InputAndCameraTest, MovingReadsTheInputRelativeToTheCamera) {
  engine::GameObject& hero = Hero();
  character::CameraController& camera = Camera();
  Steps(1);
  camera.SetAngles(-90, 20);  // looking along -x
  Axes(0, 1);
  Seconds(1);
  // The camera's pitch of 20 must not leak into the walk: forward is the yaw direction alone.
  EXPECT_LT(hero.transform().position().x, -1.5f);
  EXPECT_NEAR(hero.transform().position().z, 0, 0.05f);
}

TEST_F(InputAndCameraTest, AWallBehindTheCharacterPullsTheCameraIn) {
  engine::GameObject& hero = Hero();
  character::CameraController& camera = Camera();
  Build([&] {
    engine::GameObject& wall = Object("Wall", {0, 2, -2});
    wall.AddComponent<physics::BoxCollider>().SetSize({10, 4, 0.5f});
  });
  camera.SetCharacter(&Locomotion(hero));
  camera.SetAngles(0, 0);
  Steps(1);
  // The wall is 0.5 thick around z = -2, so its near face lies at -1.75 and the camera has to stay
  // in front of it.
  EXPECT_GT(camera.transform().position().z, -1.75f);
  EXPECT_LT(camera.transform().position().z, 0.f);
  camera.collisionEnabled = false;
  Steps(1);
  // With collision off the camera returns to its full distance of 3, beyond the wall.
  EXPECT_NEAR(camera.transform().position().z, -3, 1e-3f);
}

}  // namespace
