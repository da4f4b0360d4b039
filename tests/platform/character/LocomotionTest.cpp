/*
 * Exercises a physics-driven character: walking and turning from input, riding a platform, root
 * motion, its own clock, teleporting, gravity and ignored colliders. The tests make a character,
 * set the axes, let Steps or Seconds run frames and then read its transform, body or animator.
 * Axes keep their value until they are set again, and several tests rely on that when they change
 * a setting and simply run on. Where movement is measured, the character is often given a few
 * steps to settle and its start is recorded afterwards.
 */
#include "platform/character/CharacterLocomotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/physics/Physics.h"
#include "tests/platform/character/CharacterFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class LocomotionTest : public testsupport::CharacterFixture {
 protected:
  // Drops the height, so that settling onto the floor does not count as distance moved.
  static Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }
};

TEST_F(LocomotionTest, WalksAndRunsFromTheAxesAtTheSpeedOfTheInput) {
  struct Case {
    float input;
    float speed;  // metres per second
  };
  // Speed is not proportional to input: up to 0.5 these cases rise by 4 m/s per unit, above it by
  // 6, as in 2 + 0.25 * 6 = 3.5. The allowed error is 5 per cent but at least 0.1, so 0.25 at full
  // speed.
  for (const Case c : {Case{0.25f, 1}, Case{0.5f, 2}, Case{0.75f, 3.5f}, Case{1, 5}}) {
    engine::GameObject& hero = MakeCharacter("Hero", {0, 0, 0});
    Steps(10);  // settled on the floor
    const Vector3 from = hero.transform().position();
    Axes(0, c.input);
    Seconds(1);
    Axes(0, 0);
    const Vector3 moved = Flat(hero.transform().position() - from);
    // The first frame's speed reaches the body in the next step, and the floor's friction takes
    // a little in every step.
    EXPECT_NEAR(moved.z, c.speed, std::max(0.1f, c.speed * 0.05f)) << c.input;
    EXPECT_NEAR(moved.x, 0, 1e-3f) << c.input;
    // The next character starts on the same spot, so this one has to be gone first or the two
    // would collide.
    engine->Destroy(hero);
    Steps(1);
  }
}

TEST_F(LocomotionTest, ACharacterStandingStillFallsAsleepAndWakesToItsInput) {
  engine::GameObject& hero = MakeCharacter();
  // The body needs a stretch of rest before the physics puts it to sleep; input alone must then
  // wake it, as nothing touches it.
  Seconds(4);
  EXPECT_TRUE(Locomotion(hero).body()->IsSleeping());
  Axes(0, 1);
  Seconds(0.5f);
  EXPECT_FALSE(Locomotion(hero).body()->IsSleeping());
  EXPECT_GT(hero.transform().position().z, 1.5f);
}

TEST_F(LocomotionTest, TurnsTowardsTheWayItMovesAndStaysUpright) {
  engine::GameObject& hero = MakeCharacter();
  Axes(1, 0);
  Steps(3);
  const float turned = Quaternion::Angle(hero.transform().rotation(), Quaternion::identity());
  EXPECT_GT(turned, 10.f);
  EXPECT_LT(turned, 89.f);  // 540 degrees a second: not there within three frames
  Seconds(0.5f);
  // An axis of +x means facing +x, which is a yaw of 90.
  EXPECT_TRUE(engine::Approximately(hero.transform().rotation(), Quaternion::Euler(0, 90, 0), 0.01f));
  EXPECT_GT(hero.transform().position().x, 1.f);

  // Knocked over, it stands up again.
  Axes(0, 0);
  hero.transform().SetRotation(Quaternion::Euler(0, 90, 40));
  Seconds(0.5f);
  EXPECT_NEAR(Vector3::Dot(hero.transform().up(), Vector3::up()), 1.f, 1e-5f);
}

TEST_F(LocomotionTest, ReadsTheInputRelativeToItsLookSource) {
  engine::GameObject& hero = MakeCharacter();
  engine::GameObject& eye = Object("Eye", {0, 5, -5});
  // The yaw of -90 turns forward into -x. The downward pitch must neither slow the walk nor push
  // it into the floor.
  eye.transform().SetEulerAngles({30, -90, 0});  // looks down and to the left
  Locomotion(hero).lookSource = eye.transform();
  Axes(0, 1);
  Seconds(1);
  EXPECT_LT(hero.transform().position().x, -1.5f);
  EXPECT_NEAR(hero.transform().position().z, 0, 0.05f);
}

TEST_F(LocomotionTest, RidesAMovingPlatformAndItsTiltUnlessAligningToGravity) {
  engine::GameObject* deck = nullptr;
  Build([&] {
    deck = &Object("Deck", {0, 0.5f, 10});
    // Kinematic, so the deck stays where the test puts it. Its box is 1 high around y = 0.5, which
    // places the top at y = 1 under the character's feet.
    deck->AddComponent<physics::Rigidbody>().SetIsKinematic(true);
    deck->AddComponent<physics::BoxCollider>().SetSize({4, 1, 4});
  });
  engine::GameObject& hero = MakeCharacter("Hero", {0, 1, 10});
  character::CharacterLocomotion& body = Locomotion(hero);
  body.SetMovingPlatform(&deck->transform());
  // Setting the platform and parenting to it are separate steps, and both are undone separately at
  // the end.
  hero.transform().SetParent(&deck->transform());
  EXPECT_TRUE(body.body()->isKinematic());

  deck->transform().SetPosition({20, 0.5f, 10});
  deck->transform().SetRotation(Quaternion::Euler(0, 0, 20));
  Steps(2);
  // The feet stand 0.5 above the deck's centre, so a tilt of 20 degrees moves them sideways by 0.5
  // * sin 20, about 0.17, well within the tolerance.
  EXPECT_NEAR(hero.transform().position().x, 20, 0.6f);
  EXPECT_NEAR(Vector3::Angle(hero.transform().up(), Vector3::up()), 20.f, 0.01f);
  // The physics found the capsule where the character went.
  bool found = false;
  // The point is given in the character's own space, so it leans with the tilt and lies inside the
  // capsule only if the collider followed.
  for (physics::Collider* near : physics::Physics::OverlapSphere(hero.transform().TransformPoint({0, 0.9f, 0}), 0.1f)) {
    found = found || &near->gameObject() == &hero;
  }
  EXPECT_TRUE(found);

  // The deck is still tilted; only the character's up has to return to vertical.
  body.alignToGravity = true;
  Seconds(0.5f);
  EXPECT_NEAR(Vector3::Dot(hero.transform().up(), Vector3::up()), 1.f, 1e-5f);

  body.SetMovingPlatform(nullptr);
  hero.transform().SetParent(nullptr);
  EXPECT_FALSE(body.body()->isKinematic());
}

TEST_F(LocomotionTest, ForcedRootMotionReplacesTheInput) {
  engine::GameObject& hero = MakeCharacter();
  character::CharacterLocomotion& body = Locomotion(hero);
  Steps(5);
  const Vector3 from = hero.transform().position();
  body.forceRootMotionPosition = true;
  body.forceRootMotionRotation = true;
  Axes(1, 1);
  Seconds(0.5f);
  // Both axes are held, yet nothing moves, because forced root motion of zero is still what
  // decides.
  EXPECT_LT(Flat(hero.transform().position() - from).magnitude(), 1e-3f);
  EXPECT_TRUE(engine::Approximately(hero.transform().rotation(), Quaternion::identity(), 0.01f));

  // What the animation moves it by is what it moves.
  for (int i = 0; i < 10; ++i) {
    body.AddRootMotion({0, 0, 0.05f}, Quaternion::Euler(0, 3, 0));
    Steps(1);
  }
  // Ten steps of 0.05 give 0.5 along world z even though the character turns meanwhile, so the
  // offset is not rotated by its heading. The turns add up too: 10 * 3 = 30 degrees.
  EXPECT_NEAR(hero.transform().position().z - from.z, 0.5f, 1e-3f);
  EXPECT_NEAR(hero.transform().eulerAngles().y, 30.f, 0.01f);

  // Allowed but not forced: with no root motion the input moves it as usual.
  body.forceRootMotionPosition = false;
  body.forceRootMotionRotation = false;
  body.allowRootMotionPosition = true;
  // The axes are still at (1, 1) from above, which is what moves it now.
  const Vector3 before = hero.transform().position();
  Seconds(0.5f);
  EXPECT_GT(Flat(hero.transform().position() - before).magnitude(), 1.5f);
}

TEST_F(LocomotionTest, AFrozenCharacterClockStopsItsMovement) {
  engine::GameObject& hero = MakeCharacter();
  character::CharacterLocomotion& body = Locomotion(hero);
  // Only this character's clock stops; the engine's frames go on.
  body.timeScale = 0;
  Axes(1, 0);
  Seconds(0.5f);
  EXPECT_TRUE(engine::Approximately(hero.transform().rotation(), Quaternion::identity(), 0.01f));
  body.timeScale = 1;
  // Movement has to work from the fixed update as well, with the axis still held from before.
  body.updateLocation = character::UpdateLocation::FixedUpdate;
  Seconds(0.5f);
  EXPECT_GT(hero.transform().position().x, 0.5f);
}

// An ability that runs until it is stopped.
class Held final : public character::Ability {
  KORVIN_COMPONENT(Held, character::Ability)
  int stops = 0;
  void AbilityStopped(bool) override { ++stops; }
};

TEST_F(LocomotionTest, TeleportingSnapsTheAnimatorAndStopsWhatRuns) {
  engine::GameObject& hero = MakeCharacter("Hero", {0, 0, 0}, {true, true, [](engine::GameObject& h) {
                                             h.AddComponent<Held>();
                                           }});
  character::CharacterLocomotion& body = Locomotion(hero);
  Held& held = *hero.GetComponent<Held>();
  engine::Animator& animator = *hero.GetComponent<engine::Animator>();
  Axes(0, 1);
  Seconds(0.3f);
  // The parameter has to be above zero first, or finding it at zero after the teleport would prove
  // nothing.
  ASSERT_GT(animator.GetFloat("ForwardMovement"), 0.5f);
  animator.CrossFade("Run", 0.4f);
  ASSERT_TRUE(held.StartAbility());

  Axes(0, 0);
  // The last argument decides whether running abilities are stopped: false keeps Held active here,
  // while the default further down stops it. No step runs before the checks, so all of it must
  // happen within the call.
  body.SetPositionAndRotation({5, 0, 5}, Quaternion::Euler(0, 180, 0), true, false);
  EXPECT_TRUE(held.IsActive());
  EXPECT_EQ(hero.transform().position(), (Vector3{5, 0, 5}));
  EXPECT_EQ(body.body()->velocity(), Vector3::zero());
  EXPECT_EQ(animator.GetFloat("ForwardMovement"), 0.f);
  // The fade is cut short, but its destination state is kept.
  EXPECT_EQ(animator.GetCrossFadeDuration(), 0.f);
  EXPECT_EQ(animator.GetCurrentState(), "Run");

  body.SetPositionAndRotation({6, 0, 6}, Quaternion::identity());
  EXPECT_FALSE(held.IsActive());
  EXPECT_EQ(held.stops, 1);
}

TEST_F(LocomotionTest, GravityAndIgnoredColliders) {
  engine::GameObject& hero = MakeCharacter("Hero", {0, 5, 0});
  character::CharacterLocomotion& body = Locomotion(hero);
  body.SetUseGravity(false);
  Seconds(0.5f);
  EXPECT_NEAR(hero.transform().position().y, 5, 1e-3f);
  body.SetUseGravity(true);
  EXPECT_TRUE(body.useGravity());
  // A fall of 5 m takes about one second at Earth's gravity, so there is time left to settle.
  Seconds(1.5f);
  EXPECT_NEAR(hero.transform().position().y, 0, 0.05f);

  engine::GameObject& crate = Object("Crate", {3, 0.5f, 0});
  auto& box = crate.AddComponent<physics::BoxCollider>();
  auto& lid = crate.AddComponent<physics::SphereCollider>();
  // The box is passed twice but counted once, so a single removal is enough to clear it.
  body.AddIgnoredColliders({&box, &lid, &box});
  EXPECT_EQ(body.ignoredColliderCount(), 2u);
  EXPECT_TRUE(body.IsIgnored(box));
  body.RemoveIgnoredColliders({&box});
  EXPECT_FALSE(body.IsIgnored(box));
  engine->Destroy(lid);
  // A destroyed collider drops out of the count without being removed by hand.
  EXPECT_EQ(body.ignoredColliderCount(), 0u);
  ASSERT_EQ(body.colliders().size(), 1u);
  EXPECT_EQ(body.colliders().front(), hero.GetComponent<physics::CapsuleCollider>());
}

}  // namespace
