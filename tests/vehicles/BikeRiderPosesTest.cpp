/*
 * Checks how rider figures are posed on a bike and what switching the grip hook off does to the
 * bike. Figures are built with an animator and a humanoid IK, given the script under test, and
 * stepped through the fixture's world. The tests then read the IK weights and goals back from the
 * animator, so a script's effect counts only after a step has run.
 */
#include "vehicles/BikeRiderPoses.h"

#include <gtest/gtest.h>

#include "platform/character/LimbIK.h"
#include "tests/platform/bikephysics/BikeFixture.h"

namespace {

using engine::AvatarIKGoal;
using engine::Vector3;

class BikeRiderPosesTest : public testsupport::BikeFixture {
 protected:
  engine::GameObject& Figure(const char* name) {
    engine::GameObject* made = nullptr;
    Build([&] {
      made = &Object(name, {3, 0, 0});
      made->AddComponent<engine::Animator>();
      made->AddComponent<character::HumanoidIK>();
    });
    return *made;
  }
};

TEST_F(BikeRiderPosesTest, TheHandleIKTakesOverFromTheCharactersOwnAndPutsBothHandsOnTheGrips) {
  engine::GameObject& hero = Figure("Hero");
  auto& own = hero.AddComponent<character::CharacterIK>();
  auto& hands = hero.AddComponent<BikeHandleIK>();
  // Kept off for the first step, so that the takeover from the character's own IK happens at the
  // switch-on below.
  hands.SetEnabled(false);
  auto& animator = *hero.GetComponent<engine::Animator>();
  Steps(1);
  hands.SetEnabled(true);
  EXPECT_FALSE(own.enabled());
  Steps(1);
  EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightHand), 0.f) << "no grips yet";

  engine::Transform* left = body->transform().Find("RightGrip");  // any two points of the bike
  // The first point goes to the left hand and the second to the right, as the goal checks below
  // show.
  hands.UpdateBikeHanks(seat, left);
  EXPECT_TRUE(hands.activeIK);
  Steps(1);
  EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightHand), 1.f);
  EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::RightHand), left->position());
  EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::LeftHand), seat->position());

  hands.SetEnabled(false);
  EXPECT_TRUE(own.enabled());
  EXPECT_FALSE(hands.activeIK);
}

TEST_F(BikeRiderPosesTest, MyBikerFollowsTheBikeAndPutsTheLeftFootOnItsPegOnlyOnceItMoves) {
  engine::GameObject& rider = Figure("Rider");
  auto& biker = rider.AddComponent<MyBiker>();
  auto& animator = *rider.GetComponent<engine::Animator>();
  biker.animator = animator;
  biker.rmc = *bike;
  biker.steer = 0.5f;
  biker.IKPoints.rightHand = *bar;
  biker.IKPoints.leftHand = *bar;
  // Both feet share one target, so while the bike stands only the weights tell them apart: 1 for
  // the right, 0 for the left.
  biker.IKPoints.rightFoot = *seat;
  biker.IKPoints.leftFoot = *seat;
  Steps(2);
  EXPECT_EQ(animator.GetFloat("right"), 0.5f);
  EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightFoot), 1.f);
  EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0.f) << "standing, the left foot is down";

  GetOn();
  Ride(1);
  Seconds(2);
  EXPECT_GT(biker.speed, 3.f);
  EXPECT_FALSE(biker.grounded);
  EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::LeftFoot), 1.f);
  EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::LeftFoot), seat->position());
}

TEST_F(BikeRiderPosesTest, TheGripHookStopsTheBikeDeadWhenSwitchedOff) {
  GetOn();
  Ride(1);
  Seconds(2);
  // Asserted first, since a bike that never got going would pass the zero velocity check below for
  // nothing.
  ASSERT_GT(bike->speed(), 5.f);
  auto& hook = body->gameObject().AddComponent<BikeGripHook>();  // no player in this world: no hands to move
  hook.SetEnabled(false);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->velocity(), Vector3::zero());
  EXPECT_FALSE(bike->engineRunning());
}

}  // namespace
