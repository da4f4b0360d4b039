/*
 * Checks how colliders take part in the physics world: the size they rest at, the shapes that are
 * refused, and the body they belong to. Tests create objects inside Build, run the simulation with
 * Steps, and then read transforms, cast rays or ask a collider for isSimulated and
 * attachedRigidbody. Those two answers are separate: a refused collider can still belong to a
 * body, and one without a body still takes part as a static shape. Changes made through a
 * collider's own setters are checked at once, while changes to transforms, parents and destroyed
 * parts are given a step first.
 */
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/PhysicsFixture.h"
#include "tests/platform/physics/ShapeMeshes.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using physics::BoxCollider;
using physics::CapsuleCollider;
using physics::Collider;
using physics::MeshCollider;
using physics::Physics;
using physics::RaycastHit;
using physics::Rigidbody;
using physics::SphereCollider;

class ColliderTest : public testsupport::PhysicsFixture {};

TEST_F(ColliderTest, EveryShapeRestsOnTheGroundAtItsOwnSize) {
  const auto cube = testsupport::CubeMesh(1);
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    // The height of the object's origin at rest, which is the distance from the origin down to the
    // shape's lowest point. The box off centre, 1 m tall and moved down by 0.5, reaches 0.5 + 0.5
    // = 1 below it.
    float restingY;
    float tolerance;
  };
  const std::vector<Case> cases{
      {"box", [](GameObject& o) { o.AddComponent<BoxCollider>().SetSize({2, 0.5f, 1}); }, 0.25f, 0.01f},
      {"box off centre", [](GameObject& o) { o.AddComponent<BoxCollider>().SetCenter({0, -0.5f, 0}); }, 1.f, 0.01f},
      {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(0.3f); }, 0.3f, 0.01f},
      {"standing capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>().SetRadius(0.25f); }, 1.f, 0.01f},
      {"lying capsule",
       [](GameObject& o) {
         auto& capsule = o.AddComponent<CapsuleCollider>();
         capsule.SetRadius(0.25f);
         // Direction 2 lays the capsule along z, so it rests on its side at the height of its
         // radius, not of half its length.
         capsule.SetDirection(2);
       },
       0.25f, 0.01f},
      {"convex mesh",
       [&](GameObject& o) {
         auto& mesh = o.AddComponent<MeshCollider>();
         // The object gets a Rigidbody afterwards, and a mesh may ride a body only as a convex
         // hull.
         mesh.SetConvex(true);
         mesh.SetSharedMesh(cube);
       },
       0.5f, 0.06f},  // a hull keeps a thin rounding margin around its points
      {"scaled box",
       [](GameObject& o) {
         // The default box is 1 m tall, so a y scale of 3 puts the origin 1.5 m up.
         o.transform().SetLocalScale({2, 3, 2});
         o.AddComponent<BoxCollider>();
       },
       1.5f, 0.01f},
  };
  StaticBox();
  // Bodies from earlier cases stay in the scene, so each case drops 8 m further along x, from -40
  // to 8, and lands clear of the others.
  float x = -40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody* body = nullptr;
    Build([&] {
      GameObject& object = Object(c.name, {x, 3, 0});
      c.add(object);
      body = &object.AddComponent<Rigidbody>();
    });
    x += 8;
    Steps(120);
    EXPECT_NEAR(body->transform().position().y, c.restingY, c.tolerance);
  }
}

TEST_F(ColliderTest, ATriangleMeshMakesGroundButMayNotRideABody) {
  Build([&] { Object("Floor", {0, 0, 0}).AddComponent<MeshCollider>().SetSharedMesh(testsupport::FloorMesh(20)); });
  Rigidbody& crate = BoxBody("Crate", {0, 2, 0});
  Steps(100);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

  // Must exist before Build, because the warning is raised while the hull is being set up.
  engine::LogCapture log;
  MeshCollider* riding = nullptr;
  Build([&] {
    GameObject& object = Object("Hull", {5, 2, 0});
    object.AddComponent<Rigidbody>();
    riding = &object.AddComponent<MeshCollider>();
    riding->SetSharedMesh(testsupport::CubeMesh(1));
  });
  EXPECT_TRUE(log.Contains("make it convex"));
  EXPECT_FALSE(riding->isSimulated());
  // Becoming convex is enough to lift the refusal: the collider joins the body on its object
  // without being added again.
  riding->SetConvex(true);
  EXPECT_TRUE(riding->isSimulated());
  EXPECT_EQ(riding->attachedRigidbody(), riding->gameObject().GetComponent<Rigidbody>());
}

TEST_F(ColliderTest, DegenerateShapesAreRefusedWithALogLineAndTakeNoPart) {
  auto empty = std::make_shared<physics::MeshData>();
  // A copy, so the damage stays out of the mesh the helper returned. Entry 4 belongs to the second
  // triangle and now names a vertex the small floor does not have.
  auto badIndex = std::make_shared<physics::MeshData>(*testsupport::FloorMesh(2));
  badIndex->triangles[4] = 9;
  auto noArea = std::make_shared<physics::MeshData>();
  // Three points on one line: a triangle with valid indices but no area. The same data serves as a
  // flat hull and as a triangle mesh, which are refused with different words.
  noArea->vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  noArea->triangles = {0, 1, 2};
  struct Case {
    const char* name;
    std::function<Collider&(GameObject&)> add;
    const char* says;
  };
  const std::vector<Case> cases{
      {"flat box", [](GameObject& o) -> Collider& {
         auto& c = o.AddComponent<BoxCollider>();
         c.SetSize({1, 0, 1});
         return c;
       }, "zero size"},
      {"zero sphere", [](GameObject& o) -> Collider& {
         auto& c = o.AddComponent<SphereCollider>();
         c.SetRadius(0);
         return c;
       }, "zero radius"},
      {"thin capsule", [](GameObject& o) -> Collider& {
         auto& c = o.AddComponent<CapsuleCollider>();
         // A negative radius is refused with the same message as a zero one.
         c.SetRadius(-1);
         return c;
       }, "zero radius"},
      {"scaled to nothing", [](GameObject& o) -> Collider& {
         // The box keeps its default size; it is the scale that flattens it, so the check has to
         // look at the scaled size.
         o.transform().SetLocalScale({1, 0, 1});
         return o.AddComponent<BoxCollider>();
       }, "zero size"},
      {"no mesh", [](GameObject& o) -> Collider& { return o.AddComponent<MeshCollider>(); }, "empty mesh"},
      {"empty hull", [&](GameObject& o) -> Collider& {
         auto& c = o.AddComponent<MeshCollider>();
         c.SetConvex(true);
         c.SetSharedMesh(empty);
         return c;
       }, "empty mesh"},
      {"flat hull", [&](GameObject& o) -> Collider& {
         auto& c = o.AddComponent<MeshCollider>();
         c.SetConvex(true);
         c.SetSharedMesh(noArea);
         return c;
       }, "degenerate"},
      {"index out of range", [&](GameObject& o) -> Collider& {
         auto& c = o.AddComponent<MeshCollider>();
         c.SetSharedMesh(badIndex);
         return c;
       }, "out of range"},
      {"triangles without area", [&](GameObject& o) -> Collider& {
         auto& c = o.AddComponent<MeshCollider>();
         c.SetSharedMesh(noArea);
         return c;
       }, "no area"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case: several cases expect the same words, and an earlier warning
    // must not satisfy a later one.
    engine::LogCapture log;
    Collider* made = nullptr;
    Build([&] { made = &c.add(Object(c.name, {0, 0, 5})); });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.says)) << c.name;
    EXPECT_FALSE(made->isSimulated());
    // The object stands at z = 5, straight ahead of the ray, so a miss shows that the refused
    // shape is absent from queries too.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    // Clears the ray's way for the next case, so a shape that did take part would fail its own
    // case alone.
    engine->Destroy(made->gameObject());
    Steps(1);
  }

  // Fixed, it takes part at once.
  BoxCollider* box = nullptr;
  engine::LogCapture quiet;
  Build([&] {
    box = &Object("Mended", {0, 0, 5}).AddComponent<BoxCollider>();
    box->SetSize({1, 0, 1});
  });
  // No step follows: the setter itself has to bring the box into the world before the two checks
  // below.
  box->SetSize({1, 1, 1});
  EXPECT_TRUE(box->isSimulated());
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
}

TEST_F(ColliderTest, ARefusedPartForgetsItsBodyWhenTheBodyGoes) {
  engine::LogCapture quiet;
  Rigidbody* body = nullptr;
  BoxCollider* flat = nullptr;
  Build([&] {
    GameObject& root = Object("Cart", {0, 5, 0});
    body = &root.AddComponent<Rigidbody>();
    flat = &Object("Flat", {0, 5, 0}, &root.transform()).AddComponent<BoxCollider>();
    flat->SetSize({1, 0, 1});
  });
  EXPECT_FALSE(flat->isSimulated());
  // Destroys the Rigidbody component and leaves the Cart object, so the flat box keeps its parent
  // but must drop its pointer to the body. Being refused, it has no shape in the world through
  // which it could be told.
  engine->Destroy(*body);
  Steps(1);
  EXPECT_EQ(flat->attachedRigidbody(), nullptr);
  flat->SetSize({1, 1, 1});  // mended after its body went: a static part now
  EXPECT_TRUE(flat->isSimulated());
  EXPECT_EQ(flat->attachedRigidbody(), nullptr);
}

TEST_F(ColliderTest, ChangedSizesCentresAndTriggerFlagsTakeEffectAtOnce) {
  BoxCollider& wall = *StaticBox("Wall", {0, 0, 10}, {4, 4, 1}).GetComponent<BoxCollider>();
  RaycastHit hit;
  // Distance from the origin to the wall's near face, or -1 on a miss, a value no hit can give.
  // Triggers are ignored, so turning the wall into one reads as a miss.
  auto distance = [&] {
    return Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, physics::kAllLayers,
                            physics::QueryTriggerInteraction::Ignore)
               ? hit.distance
               : -1.f;
  };
  // The near face is the wall's centre less half its depth: 10 - 0.5 = 9.5. A depth of 3 makes it
  // 10 - 1.5 = 8.5, and moving the centre by -2 makes it 6.5.
  EXPECT_NEAR(distance(), 9.5f, 1e-4f);
  wall.SetSize({4, 4, 3});
  EXPECT_NEAR(distance(), 8.5f, 1e-4f);
  wall.SetCenter({0, 0, -2});
  EXPECT_NEAR(distance(), 6.5f, 1e-4f);
  wall.SetIsTrigger(true);
  EXPECT_EQ(distance(), -1.f);
  wall.SetIsTrigger(false);
  EXPECT_NEAR(distance(), 6.5f, 1e-4f);
  // Doubling z turns the centre offset of -2 into -4 and the half depth of 1.5 into 3, so the face
  // lies at 10 - 4 - 3 = 3. Unlike the setters above, a transform change is read after a step.
  wall.transform().SetLocalScale({1, 1, 2});  // the centre scales with it
  Steps(1);
  EXPECT_NEAR(distance(), 3.f, 1e-4f);
}

TEST_F(ColliderTest, CollidersBelowABodyMoveWithItAsOneAndFallBackToStaticWithoutIt) {
  StaticBox();
  Rigidbody* car = nullptr;
  BoxCollider* nose = nullptr;
  Build([&] {
    GameObject& root = Object("Car", {0, 2, 0});
    car = &root.AddComponent<Rigidbody>();
    car->SetMass(1200);
    root.AddComponent<BoxCollider>().SetSize({2, 1, 4});
    GameObject& front = Object("Nose", {0, 2, 2.5f}, &root.transform());
    nose = &front.AddComponent<BoxCollider>();
    nose->SetSize({2, 0.5f, 1});
  });
  EXPECT_EQ(nose->attachedRigidbody(), car);
  Steps(100);
  EXPECT_NEAR(car->transform().position().y, 0.5f, 0.02f);
  // The nose hangs over the ground without tipping the car: one rigid piece.
  EXPECT_TRUE(engine::Approximately(car->transform().rotation(), Quaternion::identity(), 1.f));
  RaycastHit hit;
  // The car's own box ends at z = 2 and the nose covers z = 2 to 3, so a ray down at 2.8 can meet
  // only the nose. The hit names the nose as its collider but takes its transform from the body.
  ASSERT_TRUE(Physics::Raycast({0, 5, 2.8f}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider.get(), nose);
  EXPECT_EQ(hit.rigidbody.get(), car);
  EXPECT_EQ(hit.transform(), &car->transform());

  // Without its body the nose has to stay in the world as a static shape, still found by rays but
  // with no rigidbody in the hit. Switching the body on again takes it back.
  car->SetEnabled(false);
  EXPECT_EQ(nose->attachedRigidbody(), nullptr);
  EXPECT_TRUE(nose->isSimulated());
  ASSERT_TRUE(Physics::Raycast({0, 5, 2.8f}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider.get(), nose);
  EXPECT_FALSE(hit.rigidbody);
  car->SetEnabled(true);
  EXPECT_EQ(nose->attachedRigidbody(), car);
}

// A walker: an upright capsule on its body's own object, under a parent, turned by hand before
// every step. The capsule rides the body at its centre throughout, and follows the body again
// once that is switched off and on (a new body on the same object).
TEST_F(ColliderTest, ABodysOwnColliderTurnedEveryStepKeepsItsPlaceOnTheBody) {
  StaticBox();
  Rigidbody* walker = nullptr;
  CapsuleCollider* capsule = nullptr;
  Build([&] {
    GameObject& crowd = Object("Crowd", {0, 0, 0});
    GameObject& root = Object("Walker", {0, 0.05f, 0}, &crowd.transform());
    walker = &root.AddComponent<Rigidbody>();
    walker->SetMass(70);
    // The physics may not turn the capsule, so it stays upright and the turning done by hand is
    // the only rotation.
    walker->SetFreezeRotation(true);
    capsule = &root.AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    // Half the height of 1.8, which puts the object's origin at the walker's feet: standing on the
    // ground means y = 0.
    capsule->SetCenter({0, 0.9f, 0});
  });
  // Turns the walker 3 degrees before each step, then casts a ray at it from 5 m to the side at
  // the height of the capsule's centre. The hit must be one radius, 0.3, from the body's axis; a
  // capsule that had drifted off its body would show here.
  auto walkAndLook = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      engine::Transform& t = walker->transform();
      t.SetRotation(Quaternion::AngleAxis(3, Vector3::up()) * t.rotation());
      Steps(1);
    }
    const Vector3 at = walker->transform().position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vector3{5, 0.9f, 0}, Vector3::left(), hit));
    EXPECT_EQ(hit.collider.get(), capsule);
    EXPECT_NEAR(hit.point.x, at.x + 0.3f, 0.02f);
  };
  walkAndLook(60);
  EXPECT_EQ(capsule->attachedRigidbody(), walker);
  // Off and on with no step between, so the capsule must find the new body at once; the second
  // walk then checks that it also moves with it.
  walker->SetEnabled(false);
  walker->SetEnabled(true);
  EXPECT_EQ(capsule->attachedRigidbody(), walker);
  walkAndLook(60);
  EXPECT_NEAR(walker->transform().position().y, 0.f, 0.05f);  // standing on the ground
}

TEST_F(ColliderTest, AColliderPutUnderABodyJoinsItAndLeavesWithIt) {
  Rigidbody& crate = BoxBody("Crate", {0, 10, 0});
  // Without gravity the crate keeps its height and its 1 m/s along x, so its position follows from
  // the time alone.
  crate.SetUseGravity(false);
  crate.SetVelocity({1, 0, 0});
  BoxCollider* tag = nullptr;
  Build([&] { tag = &Object("Tag", {0, 11, 0}).AddComponent<BoxCollider>(); });
  EXPECT_EQ(tag->attachedRigidbody(), nullptr);
  // The tag was built as a static part with no body; from here its parent decides which body it
  // belongs to.
  tag->transform().SetParent(&crate.transform());
  Steps(50);
  EXPECT_EQ(tag->attachedRigidbody(), &crate);
  EXPECT_NEAR(tag->transform().position().x, crate.transform().position().x, 1e-4f);
  // Fifty steps at 1 m/s cover 1 m, which makes a step 0.02 s.
  EXPECT_NEAR(crate.transform().position().x, 1.f, 0.03f);
  // Leaving the parent has to release the tag from the crate's body, and this is checked after one
  // step.
  tag->transform().SetParent(nullptr);
  Steps(1);
  EXPECT_EQ(tag->attachedRigidbody(), nullptr);
}

}  // namespace
