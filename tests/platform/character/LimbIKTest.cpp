/*
 * Tests inverse kinematics on two levels. The parameterised cases call SolveTwoBone directly with
 * one bent arm and many targets, and check that bones keep their lengths and that the hand arrives
 * or stretches towards the goal. The humanoid test runs the whole pass inside the engine: a
 * handler component writes the hand's goal and weight into the animator, then the rig reads them
 * and moves the arm's transforms. The handler therefore needs its grip before the first step.
 */
#include "platform/character/LimbIK.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::Vector3;

// A NaN fails every ordered comparison, so testing for it first gives a clear failure before the
// distances are measured.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct ReachCase {
  const char* what;
  Vector3 target;
  Vector3 pole;
  // False for targets that are too far and for those too near; the two are told apart by their
  // distance.
  bool reachable;
};

// An arm of 0.3 m and 0.25 m from the shoulder at the origin, hanging bent along -y.
const Vector3 kShoulder{0, 0, 0};
// The 0.02 off the line gives the arm a bend to start from and makes the bones slightly longer
// than 0.3 and 0.25: about 0.3007 and 0.2508, together 0.5515. A target at 0.549 is thus just
// within reach.
const Vector3 kElbow{0, -0.3f, 0.02f};
const Vector3 kHand{0, -0.55f, 0};

class TwoBoneTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(TwoBoneTest, ReachesAReachableTargetAndStretchesTowardAnUnreachableOne) {
  const ReachCase& c = GetParam();
  const character::TwoBonePose pose = character::SolveTwoBone(kShoulder, kElbow, kHand, c.target, c.pole);
  ASSERT_TRUE(Finite(pose.mid)) << c.what;
  ASSERT_TRUE(Finite(pose.end)) << c.what;
  const float upper = Vector3::Distance(kShoulder, kElbow);
  const float lower = Vector3::Distance(kElbow, kHand);
  EXPECT_NEAR(Vector3::Distance(kShoulder, pose.mid), upper, 1e-4f) << c.what;  // bones keep their lengths
  EXPECT_NEAR(Vector3::Distance(pose.mid, pose.end), lower, 1e-4f) << c.what;
  // A target nearer than the difference of the bones, about 0.05, meets neither branch: for it
  // only finite results and kept lengths are required, as with the one at 0.02.
  if (c.reachable) {
    EXPECT_LT(Vector3::Distance(pose.end, c.target), 0.001f) << c.what;
  } else if (c.target.magnitude() > upper + lower) {
    // Straight out along the line to the target.
    const Vector3 along = c.target.normalized() * (upper + lower);
    // The shoulder is the origin, so the target's own direction is the direction of the stretched
    // arm.
    EXPECT_LT(Vector3::Distance(pose.end, along), 0.001f) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Arm, TwoBoneTest,
    ::testing::Values(ReachCase{"ahead", {0, -0.2f, 0.4f}, {0, 0, -1}, true},
                      ReachCase{"to the side", {0.35f, 0.1f, 0.1f}, {0, -1, 0}, true},
                      ReachCase{"almost straight", {0, 0, -0.549f}, {0, 1, 0}, true},
                      ReachCase{"folded close", {0, -0.1f, 0}, {0, 0, 1}, true},
                      ReachCase{"pole on the line", {0, -0.4f, 0}, {0, -1, 0}, true},
                      ReachCase{"too far", {0, 0, 2}, {0, -1, 0}, false},
                      ReachCase{"far above", {0, 9, 0}, {0, 0, 1}, false},
                      ReachCase{"at the shoulder", {0, 0, 0}, {0, 0, 1}, false},
                      ReachCase{"inside the fold", {0, -0.02f, 0}, {0, 0, 1}, false}));

TEST(TwoBoneTest, ANonNumberTargetOrABoneOfNoLengthLeavesTheLimb) {
  const float nan = std::nanf("");
  const character::TwoBonePose pose = character::SolveTwoBone(kShoulder, kElbow, kHand, {nan, 0, 0}, {0, 0, 1});
  // Compared exactly, since the hand must come back untouched instead of as a NaN or a near value.
  EXPECT_EQ(pose.end, kHand);
  // The elbow sits on the shoulder here, which makes the upper bone's length zero.
  const character::TwoBonePose flat = character::SolveTwoBone(kShoulder, kShoulder, kHand, {0, 0, 0.3f}, {0, 0, 1});
  EXPECT_EQ(flat.end, kHand);
}

// Puts the right hand on a grip in every pass, and counts the passes.
class GripHandler final : public engine::Component, public character::AnimatorIKHandler {
  KORVIN_COMPONENT(GripHandler, engine::Component)
  engine::Handle<engine::Transform> grip;
  int passes = 0;
  void OnAnimatorIK(int) override {
    ++passes;
    auto* animator = gameObject().GetComponent<engine::Animator>();
    animator->SetIKPosition(engine::AvatarIKGoal::RightHand, grip->position());
    // Full weight, so the hand is expected on the grip itself and not part of the way there.
    animator->SetIKPositionWeight(engine::AvatarIKGoal::RightHand, 1);
  }
};

class HumanoidIKTest : public testsupport::PhysicsFixture {};

TEST_F(HumanoidIKTest, ThePassAsksTheHandlersThenMovesTheArmOntoItsGoal) {
  GripHandler* handler = nullptr;
  character::HumanoidIK* rig = nullptr;
  engine::Transform* hand = nullptr;
  engine::Transform* grip = nullptr;
  engine::Animator* animator = nullptr;
  Build([&] {
    engine::GameObject& body = Object("Rider", {0, 1, 0});
    animator = &body.AddComponent<engine::Animator>();
    engine::Transform& shoulder = Object("Shoulder", {0.2f, 1.5f, 0}, &body.transform()).transform();
    engine::Transform& elbow = Object("Elbow", {0.2f, 1.2f, -0.03f}, &shoulder).transform();
    hand = &Object("Hand", {0.2f, 0.95f, 0}, &elbow).transform();
    grip = &Object("Grip", {0.3f, 1.3f, 0.4f}).transform();
    rig = &body.AddComponent<character::HumanoidIK>();
    // The limbs are indexed by goal, so the slot must match the goal the handler sets. The last
    // value is the pole, here bending the elbow towards -z.
    rig->limbs[static_cast<std::size_t>(engine::AvatarIKGoal::RightHand)] = {shoulder, elbow, *hand, {0, 0, -1}};
    handler = &body.AddComponent<GripHandler>();
    // Must be set before the first step, because the handler follows this handle on every pass.
    handler->grip = *grip;
  });
  Steps(1);
  EXPECT_EQ(handler->passes, 1);
  EXPECT_LT(Vector3::Distance(hand->position(), grip->position()), 0.001f);

  animator->SetEnabled(false);  // no pass while the animator is off
  Steps(3);
  // Both counts stand still: the rig skips its pass altogether instead of running it without
  // asking the handlers.
  EXPECT_EQ(handler->passes, 1);
  EXPECT_EQ(rig->passes(), 1);
}

}  // namespace
