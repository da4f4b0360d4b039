#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

class TransformTest : public testsupport::EngineFixture {};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// World poses are kept between reads: every way of moving a transform or one above it shows in
// the next read of the ones below, however deep, and a read after no change gives the same.
TEST_F(TransformTest, AWorldPoseReadOnceFollowsEveryMoveAboveIt) {
  engine::Scene& scene = LoadScene([](engine::Scene&) {});
  Transform& top = scene.CreateObject("Top").transform();
  Transform& middle = scene.CreateObject("Middle", &top).transform();
  Transform& leaf = scene.CreateObject("Leaf", &middle).transform();
  middle.SetLocalPosition({0, 0, 2});
  leaf.SetLocalPosition({1, 0, 0});
  ExpectNear(leaf.position(), {1, 0, 2});
  ExpectNear(leaf.position(), {1, 0, 2});

  top.SetPosition({10, 0, 0});
  ExpectNear(leaf.position(), {11, 0, 2});
  ExpectNear(middle.position(), {10, 0, 2});

  top.SetRotation(Quaternion::Euler({0, 90, 0}));  // +z turns to +x, +x to -z
  ExpectNear(leaf.position(), {12, 0, -1});
  ExpectNear(leaf.forward(), {1, 0, 0});

  top.SetLocalScale({2, 2, 2});
  ExpectNear(leaf.position(), {14, 0, -2});
  ExpectNear(leaf.lossyScale(), {2, 2, 2});

  Transform& other = scene.CreateObject("Other").transform();
  other.SetPosition({0, 5, 0});
  middle.SetParent(&other, false);  // keeps its local pose under the new parent
  ExpectNear(leaf.position(), {1, 5, 2});
  ExpectNear(leaf.lossyScale(), {1, 1, 1});

  other.SetPosition({0, 6, 0});
  middle.SetParent(nullptr);  // keeps its world pose as a root
  ExpectNear(middle.position(), {0, 6, 2});
  ExpectNear(leaf.position(), {1, 6, 2});

  // Both halves of a pose set at once, under a turned and scaled parent, land where setting them
  // one after the other does, and what hangs below follows; the change is noticed once.
  Transform& base = scene.CreateObject("Base").transform();
  base.SetPositionAndRotation({3, 0, 0}, Quaternion::Euler({0, 90, 0}));
  base.SetLocalScale({2, 2, 2});
  Transform& oneGo = scene.CreateObject("OneGo", &base).transform();
  Transform& twoGoes = scene.CreateObject("TwoGoes", &base).transform();
  Transform& below = scene.CreateObject("Below", &oneGo).transform();
  below.SetLocalPosition({0, 0, 1});
  ExpectNear(below.position(), {5, 0, 0});
  const std::uint64_t stamp = below.changeStamp();
  const Quaternion turn = Quaternion::Euler({0, 180, 0});
  oneGo.SetPositionAndRotation({5, 1, 4}, turn);
  twoGoes.SetPosition({5, 1, 4});
  twoGoes.SetRotation(turn);
  ExpectNear(oneGo.position(), {5, 1, 4});
  ExpectNear(oneGo.localPosition(), twoGoes.localPosition());
  ExpectNear(oneGo.forward(), twoGoes.forward());
  ExpectNear(oneGo.forward(), {0, 0, -1});
  ExpectNear(below.position(), {5, 1, 2});
  EXPECT_NE(below.changeStamp(), stamp);
}

// A turn in place keeps the world position worked out before it; one still to work out after a
// move above is worked out all the same. Either way the reads equal a twin's read afresh, and
// what hangs below turns with it.
TEST_F(TransformTest, ATurnInPlaceKeepsItsPositionAndStillFollowsAMoveAbove) {
  engine::Scene& scene = LoadScene([](engine::Scene&) {});
  Transform& top = scene.CreateObject("Top").transform();
  top.SetPositionAndRotation({10, 0, 0}, Quaternion::Euler({0, 30, 0}));
  Transform& walker = scene.CreateObject("Walker", &top).transform();
  Transform& twin = scene.CreateObject("Twin", &top).transform();
  Transform& hand = scene.CreateObject("Hand", &walker).transform();
  for (Transform* t : {&walker, &twin}) t->SetLocalPosition({1, 0, 2});
  hand.SetLocalPosition({0, 1, 1});
  const Vector3 before = walker.position();
  const Vector3 handBefore = hand.position();

  const Quaternion turn = Quaternion::Euler({0, 45, 0});
  walker.SetLocalRotation(turn);
  twin.SetLocalRotation(turn);
  EXPECT_EQ(walker.position(), before);
  EXPECT_EQ(walker.position(), twin.position());
  ExpectNear(walker.forward(), Quaternion::Euler({0, 75, 0}) * Vector3::forward());
  EXPECT_GT((hand.position() - handBefore).magnitude(), 0.5f);

  top.SetPosition({20, 0, 0});
  walker.SetRotation(Quaternion::Euler({0, 90, 0}));  // turned before the move above is read
  twin.SetRotation(Quaternion::Euler({0, 90, 0}));
  ExpectNear(walker.position(), top.TransformPoint({1, 0, 2}));
  EXPECT_EQ(walker.position(), twin.position());
  EXPECT_EQ(walker.rotation(), twin.rotation());
}

// Reads back into local space keep their inverses between changes: each read after a move of the
// transform or of one above it gives what working the inverses out afresh gives, bit for bit.
TEST_F(TransformTest, ReadsIntoLocalSpaceFollowEveryChange) {
  engine::Scene& scene = LoadScene([](engine::Scene&) {});
  Transform& top = scene.CreateObject("Top").transform();
  Transform& leaf = scene.CreateObject("Leaf", &top).transform();
  const Vector3 point{3, -1, 7};
  auto expectFresh = [&] {
    const Vector3 inTop = Vector3::Scale(
        Vector3{1 / top.localScale().x, 1 / top.localScale().y, 1 / top.localScale().z},
        Quaternion::Inverse(top.localRotation()) * (point - top.localPosition()));
    const Vector3 inLeaf = Vector3::Scale(
        Vector3{1 / leaf.localScale().x, 1 / leaf.localScale().y, 1 / leaf.localScale().z},
        Quaternion::Inverse(leaf.localRotation()) * (inTop - leaf.localPosition()));
    EXPECT_EQ(leaf.InverseTransformPoint(point), inLeaf);
    EXPECT_EQ(leaf.InverseTransformDirection(point), Quaternion::Inverse(leaf.rotation()) * point);
    ExpectNear(leaf.TransformPoint(leaf.InverseTransformPoint(point)), point);
  };
  expectFresh();
  leaf.SetLocalRotation(Quaternion::Euler({0, 30, 0}));
  expectFresh();
  leaf.SetLocalScale({2, 1, 0.5f});
  expectFresh();
  top.SetRotation(Quaternion::Euler({10, 0, 45}));
  expectFresh();
  top.SetLocalScale({3, 3, 3});
  expectFresh();
  leaf.SetPositionAndRotation({1, 2, 3}, Quaternion::Euler({0, -60, 5}));
  expectFresh();
  ExpectNear(leaf.position(), {1, 2, 3});
  top.SetPositionAndRotation({-4, 0, 2}, Quaternion::Euler({0, 90, 0}));
  expectFresh();
  Transform& other = scene.CreateObject("Other").transform();
  other.SetRotation(Quaternion::Euler({0, 0, 90}));
  leaf.SetParent(&other);
  EXPECT_EQ(leaf.InverseTransformDirection(point), Quaternion::Inverse(leaf.rotation()) * point);
  other.SetRotation(Quaternion::Euler({0, 45, 0}));
  EXPECT_EQ(leaf.InverseTransformDirection(point), Quaternion::Inverse(leaf.rotation()) * point);
}

// A point carried up a chain of turned, scaled and moved parents lands where composing the levels
// by hand puts it, also through a level whose own origin it passes; a child taken out from under
// a parent that is then destroyed keeps its world pose, and a read of it after the parent is gone
// follows the child's own moves.
TEST_F(TransformTest, PointsFollowTheWholeChainAndOutliveADestroyedParent) {
  engine::Scene& scene = LoadScene([](engine::Scene&) {});
  Transform& top = scene.CreateObject("Top").transform();
  Transform& middle = scene.CreateObject("Middle", &top).transform();
  Transform& leaf = scene.CreateObject("Leaf", &middle).transform();
  top.SetPositionAndRotation({1, 2, 3}, Quaternion::Euler({0, 90, 0}));
  top.SetLocalScale({2, 2, 2});
  middle.SetLocalPosition({0, 0, 1});
  middle.SetLocalRotation(Quaternion::Euler({0, -90, 0}));
  leaf.SetLocalPosition({0, 1, 0});

  // Middle sits 2 m along the top's turned forward (+x); leaf 2 m above it (scaled by the top).
  ExpectNear(middle.position(), {3, 2, 3});
  ExpectNear(leaf.position(), {3, 4, 3});
  ExpectNear(leaf.TransformPoint({1, 0, 0}), {5, 4, 3});  // the middle's turn undoes the top's
  ExpectNear(middle.TransformPoint({0, 0, 0}), middle.position());
  const Vector3 throughOrigin = middle.TransformPoint({0, 0, 0});
  EXPECT_EQ(throughOrigin.x, middle.position().x);
  EXPECT_EQ(throughOrigin.y, middle.position().y);
  EXPECT_EQ(throughOrigin.z, middle.position().z);
  ExpectNear(leaf.InverseTransformPoint(leaf.TransformPoint({0.5f, -2, 4})), {0.5f, -2, 4});

  top.SetPosition({0, 0, 0});  // the cached poses below follow
  ExpectNear(leaf.position(), {2, 2, 0});

  leaf.SetParent(nullptr);  // keeps its world pose as a root
  engine->Destroy(top.gameObject());
  engine->RunFrame(0.02f);
  ExpectNear(leaf.position(), {2, 2, 0});
  ExpectNear(leaf.lossyScale(), {2, 2, 2});
  leaf.SetLocalPosition({4, 0, 0});
  ExpectNear(leaf.position(), {4, 0, 0});
  ExpectNear(leaf.TransformPoint({1, 0, 0}), {6, 0, 0});
}

// A watch lists each watched transform once at its first move after a clear, moves above it
// included; letting go (as often as it was watched), destroying the transform or the watch
// itself leaves nothing dangling.
TEST_F(TransformTest, AWatchListsEachMovedTransformOnceAndLetsGoCleanly) {
  engine::Scene& scene = LoadScene([](engine::Scene&) {});
  Transform& car = scene.CreateObject("Car").transform();
  Transform& wheel = scene.CreateObject("Wheel", &car).transform();
  Transform& crate = scene.CreateObject("Crate").transform();
  Transform& unwatched = scene.CreateObject("Unwatched").transform();
  auto watch = std::make_unique<engine::TransformWatch>();
  watch->Watch(car);
  watch->Watch(wheel);
  watch->Watch(wheel);  // two colliders on one object
  watch->Watch(crate);
  int tag = 0;
  watch->SetTag(crate, &tag);
  EXPECT_EQ(watch->tag(crate), &tag);
  EXPECT_TRUE(watch->moved().empty());

  car.SetPosition({1, 0, 0});
  car.SetRotation(Quaternion::Euler({0, 30, 0}));
  unwatched.SetPosition({5, 0, 0});
  ASSERT_EQ(watch->moved().size(), 2u);  // the car once, its wheel with it
  EXPECT_EQ(watch->moved()[0], &car);
  EXPECT_EQ(watch->moved()[1], &wheel);
  watch->ClearMoved();
  EXPECT_TRUE(watch->moved().empty());

  wheel.SetLocalPosition({0, -1, 0});
  watch->Unwatch(wheel);  // still watched once
  ASSERT_EQ(watch->moved().size(), 1u);
  watch->Unwatch(wheel);  // let go: off the list too
  EXPECT_TRUE(watch->moved().empty());
  wheel.SetLocalPosition({0, -2, 0});
  EXPECT_TRUE(watch->moved().empty());

  crate.SetPosition({0, 1, 0});
  ASSERT_EQ(watch->moved().size(), 1u);
  engine->Destroy(crate.gameObject());
  engine->RunFrame(0.02f);  // freed while listed: it leaves the list
  EXPECT_TRUE(watch->moved().empty());

  watch.reset();  // the watch goes first: the car moves on unwatched
  car.SetPosition({2, 0, 0});
  ExpectNear(wheel.position(), {2, -2, 0});
}

// A figure moved many times between reads (a walker turned and written back by the physics
// while nobody draws its limbs) still shows every move: in the poses read afterwards, in stamps
// read before, and on a watch put on a limb meanwhile or on one moved under the figure.
TEST_F(TransformTest, AnUnreadSubtreeFollowsEveryMoveAndIsNoticedOnceLookedAt) {
  engine::Scene& scene = LoadScene([](engine::Scene&) {});
  Transform& figure = scene.CreateObject("Figure").transform();
  Transform& torso = scene.CreateObject("Torso", &figure).transform();
  Transform& hand = scene.CreateObject("Hand", &torso).transform();
  Transform& eye = scene.CreateObject("Eye", &figure).transform();
  torso.SetLocalPosition({0, 1, 0});
  hand.SetLocalPosition({0.5f, 0, 0});
  eye.SetLocalPosition({0, 1.6f, 0.2f});
  for (int i = 1; i <= 3; ++i) figure.SetPositionAndRotation({float(i), 0, 0}, Quaternion::Euler({0, 90, 0}));
  ExpectNear(hand.position(), {3, 1, -0.5f});
  ExpectNear(eye.position(), {3.2f, 1.6f, 0});
  figure.SetRotation(Quaternion::identity());
  ExpectNear(hand.position(), {3.5f, 1, 0});

  // Read once, a stamp changes with every later move above, read or not in between.
  const std::uint64_t handStamp = hand.changeStamp();
  const std::uint64_t eyeStamp = eye.changeStamp();
  figure.SetPosition({4, 0, 0});
  figure.SetPosition({5, 0, 0});
  EXPECT_NE(hand.changeStamp(), handStamp);
  EXPECT_NE(eye.changeStamp(), eyeStamp);
  ExpectNear(hand.position(), {5.5f, 1, 0});

  // A watch put on a limb after unread moves hears the next move above it.
  auto watch = std::make_unique<engine::TransformWatch>();
  Transform& foot = scene.CreateObject("Foot", &torso).transform();
  figure.SetPosition({6, 0, 0});
  figure.SetPosition({7, 0, 0});
  watch->Watch(foot);
  figure.SetPosition({8, 0, 0});
  ASSERT_EQ(watch->moved().size(), 1u);
  EXPECT_EQ(watch->moved()[0], &foot);
  watch->ClearMoved();

  // So does a watched object moved under the figure, and one under it after unread moves.
  Transform& prop = scene.CreateObject("Prop").transform();
  Transform& propPart = scene.CreateObject("PropPart", &prop).transform();
  watch->Watch(propPart);
  Transform& stand = scene.CreateObject("Stand", &figure).transform();
  figure.SetPosition({9, 0, 0});
  prop.SetParent(&stand, false);
  figure.SetPosition({10, 0, 0});
  watch->ClearMoved();
  figure.SetPosition({11, 0, 0});
  ASSERT_EQ(watch->moved().size(), 2u);
  EXPECT_EQ(watch->moved()[0], &foot);
  EXPECT_EQ(watch->moved()[1], &propPart);
  ExpectNear(propPart.position(), {11, 0, 0});
}

}  // namespace
