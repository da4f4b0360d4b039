/*
 * Checks what rays, swept balls and overlap shapes report through the Physics queries: which
 * collider comes first, at what distance, and how layers, triggers, disabling and transforms not
 * yet synced affect the answer. Many tests lay out a few shapes by hand and compare with distances
 * worked out from their faces. The last ones scatter shapes from a seeded number stream and take
 * RaycastAll as the reference that Raycast and RaycastPast must match. Transforms moved by hand
 * count only after a step or SyncTransforms. The trigger setting is global, so the tests that
 * change it set it back to true at their end.
 */
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/platform/physics/PhysicsFixture.h"
#include "tests/platform/physics/ShapeMeshes.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ray;
using engine::Vector3;
using physics::BoxCollider;
using physics::Collider;
using physics::Physics;
using physics::QueryTriggerInteraction;
using physics::RaycastHit;

class QueryTest : public testsupport::PhysicsFixture {
 protected:
  // Hands back the collider rather than its object, so a test can switch it, reach its transform
  // and compare it by address. It relies on StaticBox giving the object a BoxCollider.
  Collider& Box(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1}) {
    return *StaticBox(name, position, size).GetComponent<BoxCollider>();
  }
  // A repeatable stream of numbers in a range, to scatter things and rays with.
  struct Scatter {
    // The whole state of the stream. Helpers take the Scatter by reference so that their draws
    // advance the caller's stream; a copy would repeat the same numbers.
    unsigned seed;
    float operator()(float low, float high) {
      // Unsigned arithmetic wraps at 2^32, which is well defined and keeps the stream going.
      seed = seed * 1664525u + 1013904223u;
      // Dropping the low 8 bits leaves a 24-bit number, which a float holds exactly, so the
      // fraction runs from 0 to just under 1. A fraction of 0.5 turns next(-1, 1) into 0.
      return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
  };
  // The `i`th ray's direction: down, along the ground and slanted by turns.
  static Vector3 ScatteredDirection(Scatter& next, int i) {
    // The directions are not of unit length, which the queries accept. Numbers inside braces are
    // drawn left to right; the straight-down case draws none, so how far the stream advances
    // depends on i.
    if (i % 3 == 1) return Vector3{next(-1, 1), 0, next(-1, 1)};
    if (i % 3 == 2) return Vector3{next(-1, 1), next(-1, 0.2f), next(-1, 1)};
    return Vector3::down();
  }
  // `count` boxes, balls and capsules of many sizes and heights, turned, over 40 m by 40 m.
  void ClutteredYard(Scatter& next, int count) {
    Build([&] {
      for (int i = 0; i < count; ++i) {
        GameObject& thing = Object("Thing" + std::to_string(i), {next(-20, 20), next(0, 3), next(-20, 20)});
        thing.transform().SetRotation(Quaternion::Euler(next(0, 90), next(0, 90), 0));
        // The shape goes by the index, not by the stream, so the kinds come out in equal thirds: a
        // count of 120 gives 40 of each.
        switch (i % 3) {
          case 0:
            thing.AddComponent<BoxCollider>().SetSize({next(0.2f, 3), next(0.2f, 2), next(0.2f, 3)});
            break;
          case 1:
            thing.AddComponent<physics::SphereCollider>().SetRadius(next(0.2f, 1.5f));
            break;
          default:
            thing.AddComponent<physics::CapsuleCollider>().SetRadius(next(0.2f, 0.8f));
            break;
        }
      }
    });
  }
  // Keeps the order of the query's result, so comparing with a list of names checks the order as
  // well as the members.
  static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* collider : colliders) names.push_back(collider->gameObject().name());
    return names;
  }
};

TEST_F(QueryTest, ARayReportsItsFirstHitWithDistancePointNormalAndCollider) {
  StaticBox();
  // The wall is 1 m thick and centred at z = 10, so its near face is at 9.5: that is the distance
  // from z = 0, and the normal points back towards the ray's start.
  Collider& wall = Box("Wall", {0, 1, 10}, {10, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  EXPECT_TRUE(engine::Approximately(hit.point, {0, 1, 9.5f}, 1e-4f));
  EXPECT_TRUE(engine::Approximately(hit.normal, Vector3::back(), 1e-4f));
  EXPECT_EQ(hit.collider.get(), &wall);
  EXPECT_FALSE(hit.rigidbody);
  EXPECT_EQ(hit.transform(), &wall.transform());

  // This ray starts at x = 3, z = 2, clear of the wall, and drops 5 m to the ground's top at y =
  // 0.
  ASSERT_TRUE(Physics::Raycast(Ray{{3, 5, 2}, Vector3::down()}, hit));
  EXPECT_NEAR(hit.distance, 5.f, 1e-4f);
  EXPECT_TRUE(engine::Approximately(hit.normal, Vector3::up(), 1e-4f));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");

  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::forward(), 9.f));  // not far enough
  EXPECT_TRUE(Physics::Raycast({0, 1, 0}, Vector3{0, 0, 3}, 9.6f));   // the direction's length does not matter
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::zero()));
}

TEST_F(QueryTest, RaycastAllGivesEveryColliderOnceNearestFirst) {
  // Created in an order that is neither nearest first nor farthest first, so creation order cannot
  // pass for order by distance.
  Box("Far", {0, 0, 9});
  Box("Near", {0, 0, 3});
  Box("Middle", {0, 0, 6});
  const Ray ray{{0, 0, 0}, Vector3::forward()};
  const std::vector<RaycastHit> hits = Physics::RaycastAll(ray);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "Near");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "Middle");
  EXPECT_EQ(hits[2].collider->gameObject().name(), "Far");
  EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);

  std::array<RaycastHit, 2> buffer;
  // Three colliders lie on the ray but the buffer holds two: the return value is the number
  // written, and the two kept are the nearest, in order.
  EXPECT_EQ(Physics::RaycastNonAlloc(ray, buffer), 2);
  EXPECT_EQ(buffer[1].collider->gameObject().name(), "Middle");
  // Near's face is at 2.5 and Middle's at 5.5, so a reach of 5 takes in only the first.
  EXPECT_EQ(Physics::RaycastAll(ray, 5.f).size(), 1u);
}

TEST_F(QueryTest, ARayStartingInsideAColliderDoesNotReportIt) {
  const auto cube = testsupport::CubeMesh(2);
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
  };
  const std::vector<Case> cases{
      {"box", [](GameObject& o) { o.AddComponent<BoxCollider>().SetSize({2, 2, 2}); }},
      {"sphere", [](GameObject& o) { o.AddComponent<physics::SphereCollider>().SetRadius(1); }},
      {"capsule", [](GameObject& o) { o.AddComponent<physics::CapsuleCollider>().SetRadius(1); }},
      {"convex mesh",
       [&](GameObject& o) {
         auto& mesh = o.AddComponent<physics::MeshCollider>();
         mesh.SetSharedMesh(cube);
         mesh.SetConvex(true);
       }},
      {"triangle mesh", [&](GameObject& o) { o.AddComponent<physics::MeshCollider>().SetSharedMesh(cube); }},
  };
  // Gives the ray from inside something to hit, so skipping the surrounding collider can be told
  // apart from the query finding nothing at all.
  Box("Beyond", {0, 0, 20});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* around = nullptr;
    Build([&] {
      around = &Object("Around", {0, 0, 0});
      c.add(*around);
    });
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Beyond");
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, Vector3::forward(), hit));  // from outside it is there
    EXPECT_EQ(hit.collider->gameObject().name(), "Around");
    // Each of the five shapes reaches 1 m from the origin along z, so from z = -10 the distance is
    // 9 whichever shape it is.
    EXPECT_NEAR(hit.distance, 9.f, 0.05f);
    // Removed before the next case puts its own shape at the same place; otherwise the ray from
    // outside could be answered by the previous one.
    engine->Destroy(*around);
    Steps(1);
  }
}

TEST_F(QueryTest, LayerMasksAndTheTriggerChoiceDecideWhatAQueryFinds) {
  Collider& sensor = Box("Sensor", {0, 0, 3});
  sensor.SetIsTrigger(true);
  Collider& solid = Box("Solid", {0, 0, 6});
  // The layers and the trigger flag are set with no step before the queries, which are expected to
  // go by them all the same.
  solid.gameObject().SetLayer(9);
  Collider& hidden = Box("Hidden", {0, 0, 9});
  hidden.gameObject().SetLayer(physics::kIgnoreRaycastLayer);
  struct Case {
    const char* name;
    physics::LayerMask mask;
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    const char* first;  // nullptr: nothing
  };
  const std::vector<Case> cases{
      {"everything", physics::kAllLayers, QueryTriggerInteraction::Collide, true, "Sensor"},
      {"triggers ignored", physics::kAllLayers, QueryTriggerInteraction::Ignore, true, "Solid"},
      {"global: triggers hit", physics::kAllLayers, QueryTriggerInteraction::UseGlobal, true, "Sensor"},
      {"global: triggers skipped", physics::kAllLayers, QueryTriggerInteraction::UseGlobal, false, "Solid"},
      {"layer 9 only", physics::LayerBit(9), QueryTriggerInteraction::Collide, true, "Solid"},
      {"default mask skips the ignore-raycast layer", physics::kDefaultRaycastLayers & ~physics::LayerBit(9),
       QueryTriggerInteraction::Ignore, true, nullptr},
      {"ignore-raycast layer asked for", physics::LayerBit(physics::kIgnoreRaycastLayer),
       QueryTriggerInteraction::Collide, true, "Hidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The setting outlasts a query, so each case sets it, though only the UseGlobal cases depend
    // on it.
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    RaycastHit hit;
    const bool any = Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, c.mask, c.triggers);
    ASSERT_EQ(any, c.first != nullptr);
    if (any) {
      EXPECT_EQ(hit.collider->gameObject().name(), c.first);
    }
    // The ball spans z = 2.5 to 6.5, so it touches Sensor (2.5 to 3.5) and Solid (5.5 to 6.5) but
    // not Hidden, which starts at 8.5.
    std::vector<Collider*> near = Physics::OverlapSphere({0, 0, 4.5f}, 2.f, c.mask, c.triggers);
    // Where Sensor is the first hit, the mask takes in both layers and triggers count, so both
    // boxes are near. Otherwise Solid alone is left if layer 9 is in the mask. "triggers ignored"
    // gives 1; the mask of only the ignore-raycast layer gives 0.
    EXPECT_EQ(near.size(), (c.mask & physics::LayerBit(0)) && c.first && std::string(c.first) == "Sensor" ? 2u
                           : (c.mask & physics::LayerBit(9))                                          ? 1u
                                                                                                      : 0u);
  }
  Physics::SetQueriesHitTriggers(true);
}

TEST_F(QueryTest, ASphereCastSweepsABallAlongTheRay) {
  Box("Left", {-0.8f, 0, 5});  // a gap of 0.6 m between the two
  Box("Right", {0.8f, 0, 5});
  Box("Wall", {0, 0, 10}, {10, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");  // a ray slips through the gap
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.2f, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");  // so does a thin ball
  // The distance is how far the ball's centre travels, 9.5 less the radius of 0.2, while the hit
  // point lies on the wall's face at 9.5.
  EXPECT_NEAR(hit.distance, 9.3f, 0.01f);
  EXPECT_NEAR(hit.point.z, 9.5f, 0.01f);
  // A ball 1 m wide cannot pass a gap of 0.6 m. It meets the edges at x = -0.3 and 0.3 when its
  // centre is at about z = 4.1. Both are equally far, so the test only asks that the hit is not
  // the wall.
  ASSERT_TRUE(Physics::SphereCast(Ray{{0, 0, 0}, Vector3::forward()}, 0.5f, hit));
  EXPECT_NE(hit.collider->gameObject().name(), "Wall");  // a fat one catches an edge
  EXPECT_LT(hit.distance, 5.f);
  // Starting inside the wall, the wall is not reported.
  EXPECT_FALSE(Physics::SphereCast({0, 0, 10}, 0.2f, Vector3::forward(), hit, 20));
}

TEST_F(QueryTest, OverlapsFindColliderPartsInCreationOrderAllocatingOrIntoABuffer) {
  Box("A", {0, 0, 0});
  Box("B", {2, 0, 0});
  Box("C", {10, 0, 0});
  // The zone spans x = 0.75 to 1.25, between A, which ends at 0.5, and B, which starts at 1.5. A
  // ball of radius 1 at x = 1 reaches all three; one of radius 0.4 reaches only the zone.
  Collider& zone = Box("Zone", {1, 0, 0}, {0.5f, 0.5f, 0.5f});
  zone.SetIsTrigger(true);
  physics::Rigidbody* truck = nullptr;
  Build([&] {
    GameObject& root = Object("Truck", {0, 0, 20});
    truck = &root.AddComponent<physics::Rigidbody>();
    truck->SetIsKinematic(true);
    // Object takes a world position even when it is given a parent: Cab sits at z = 22, where the
    // query below finds it, not at 20 + 22.
    Object("Cab", {0, 0, 22}, &root.transform()).AddComponent<BoxCollider>();
    Object("Bed", {0, 0, 18}, &root.transform()).AddComponent<BoxCollider>();
  });
  EXPECT_EQ(Names(Physics::OverlapSphere({1, 0, 0}, 1.f)), (std::vector<std::string>{"A", "B", "Zone"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({1, 0, 0}, 1.f, physics::kAllLayers, QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({1, 0, 0}, 0.4f)), (std::vector<std::string>{"Zone"}));
  std::array<Collider*, 2> buffer{};
  // Three colliders are in reach and two fit. The buffer is filled in creation order, so Zone, the
  // last created, is the one left out.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({1, 0, 0}, 1.f, buffer), 2);
  EXPECT_EQ(buffer[1]->gameObject().name(), "B");

  // A long box beside C misses it; turned a quarter about y it reaches in.
  EXPECT_TRUE(Physics::OverlapBox({11.2f, 0, 0}, {0.05f, 0.2f, 1.f}).empty());
  // The second argument holds half sizes. C ends at x = 10.5; unturned, the box starts at 11.15,
  // but the quarter turn lays its 1 m half along x, so it reaches down to 10.2.
  EXPECT_EQ(Names(Physics::OverlapBox({11.2f, 0, 0}, {0.05f, 0.2f, 1.f}, Quaternion::Euler(0, 90, 0))),
            (std::vector<std::string>{"C"}));
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({1, 0, 0}, {2, 2, 2}, buffer), 2);

  // One part of a compound is found, not the whole.
  const std::vector<Collider*> parts = Physics::OverlapSphere({0, 0, 22}, 0.6f);
  ASSERT_EQ(Names(parts), (std::vector<std::string>{"Cab"}));
  // The collider sits on a child object, yet it answers with the body on the root it belongs to.
  EXPECT_EQ(parts[0]->attachedRigidbody(), truck);
}

// Boxes are rounded by their collision margin (0.04 m here): a ball meets a box when its centre
// is within radius + margin of the box shrunk by that margin. Each case puts a ball just inside or
// just outside that reach, on a face, along an edge and off a corner, on a turned box alone and on
// the same box as a turned part of a body that also has a ball part.
TEST_F(QueryTest, ABallMeetsABoxRoundedByItsMarginOnFacesEdgesAndCorners) {
  const Quaternion turn = Quaternion::Euler(0, 30, 0);
  const Vector3 half{1, 0.5f, 2};
  // The expected reaches are all worked out from this number, so it has to equal the margin the
  // box colliders really have.
  const float margin = 0.04f;
  // The box without its margin, with half sizes 0.96, 0.46 and 1.96. The rounded box is all points
  // within the margin of this core, so every case measures from here.
  const Vector3 core = half - Vector3{margin, margin, margin};
  Build([&] {
    GameObject& block = Object("Block", {0, 2, 0});
    block.transform().SetRotation(turn);
    block.AddComponent<BoxCollider>().SetSize(half * 2);
    GameObject& cart = Object("Cart", {20, 2, 0});
    // Kinematic, so that gravity does not carry the parts away from the positions the queries use.
    cart.AddComponent<physics::Rigidbody>().SetIsKinematic(true);
    GameObject& bed = Object("Bed", {20, 2, 0}, &cart.transform());
    bed.transform().SetRotation(turn);
    bed.AddComponent<BoxCollider>().SetSize(half * 2);
    GameObject& knob = Object("Knob", {20, 2, 6}, &cart.transform());
    knob.AddComponent<physics::SphereCollider>().SetRadius(0.5f);
  });
  const float d = 2e-3f;  // well above float noise, well below any shape's size
  // Off a corner the nearest point of the core is the corner itself, so stepping along this unit
  // diagonal by a length puts the ball's centre at just that distance from the core; the same goes
  // for the edge direction.
  const Vector3 corner = Vector3{1, 1, 1}.normalized();
  const Vector3 edge = Vector3{1, 1, 0}.normalized();
  struct Case {
    const char* name;
    Vector3 local;  // the ball's centre in the box's frame
    float radius;
    bool hit;
  };
  const float r = 0.3f;
  // On the +x face the reach from the centre is 0.96 + 0.04 + 0.3 = 1.3, so the ball is tried at
  // 1.298 and 1.302. "corner just out" is 0.342 from the core's corner; the sharp corner lies
  // 0.069 along the same diagonal, 0.273 from the ball's centre, so a box with sharp corners would
  // count as hit.
  const Case cases[] = {
      {"centre inside", {0.2f, -0.1f, 0.5f}, r, true},
      {"centre in the rounding", {core.x + 0.5f * margin, 0, 0}, 0.01f, true},
      {"ball enclosing the box", {0, 0, 0}, 5, true},
      {"face +x just in", {core.x + margin + r - d, 0, 0}, r, true},
      {"face +x just out", {core.x + margin + r + d, 0, 0}, r, false},
      {"face -y just in", {0.3f, -(core.y + margin + r - d), 1}, r, true},
      {"face -y just out", {0.3f, -(core.y + margin + r + d), 1}, r, false},
      {"face +z tiny ball in", {0, 0, core.z + margin + 0.01f - d}, 0.01f, true},
      {"face +z tiny ball out", {0, 0, core.z + margin + 0.01f + d}, 0.01f, false},
      {"edge just in", Vector3{core.x, core.y, 0.5f} + edge * (margin + r - d), r, true},
      {"edge just out", Vector3{core.x, core.y, 0.5f} + edge * (margin + r + d), r, false},
      {"corner just in", core + corner * (margin + r - d), r, true},
      // Within the sharp box's reach, outside the rounded one's.
      {"corner just out", core + corner * (margin + r + d), r, false},
      {"corner far out", core + corner * (margin + r + 0.1f), r, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Turns the local centre with the box and then moves it to the box's place, so one table
    // serves both the lone box and the part.
    const Vector3 alone = Vector3{0, 2, 0} + turn * c.local;
    const std::vector<std::string> expectAlone = c.hit ? std::vector<std::string>{"Block"} : std::vector<std::string>{};
    EXPECT_EQ(Names(Physics::OverlapSphere(alone, c.radius)), expectAlone);
    const Vector3 part = Vector3{20, 2, 0} + turn * c.local;
    const std::vector<std::string> expectPart = c.hit ? std::vector<std::string>{"Bed"} : std::vector<std::string>{};
    EXPECT_EQ(Names(Physics::OverlapSphere(part, c.radius)), expectPart);
  }
  // The body's other part is still found, by itself or with the box.
  EXPECT_EQ(Names(Physics::OverlapSphere({20, 2, 6.7f}, 0.3f)), (std::vector<std::string>{"Knob"}));
  // The knob ends at z = 6.5. A ball of radius 0.3 at 6.7 reaches back to 6.4 and meets it; at 6.9
  // it stops at 6.6.
  EXPECT_TRUE(Physics::OverlapSphere({20, 2, 6.9f}, 0.3f).empty());
  EXPECT_EQ(Names(Physics::OverlapSphere({20, 2, 4}, 2.f)), (std::vector<std::string>{"Bed", "Knob"}));
}

// Capsules and balls are all margin: a ball meets one when its centre is within the two radii of
// the capsule's axis segment or the ball's centre, alone or as a part of a body.
TEST_F(QueryTest, ABallMeetsCapsulesAndBallsWithinTheirRadii) {
  const Quaternion tilt = Quaternion::Euler(0, 0, 30);
  Build([&] {
    GameObject& post = Object("Post", {0, 2, -10});
    // The tilt leans the capsule's axis away from y, so a test against an upright capsule would
    // get the cap cases wrong.
    post.transform().SetRotation(tilt);
    auto& capsule = post.AddComponent<physics::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(2);
    Object("Ball", {10, 2, -10}).AddComponent<physics::SphereCollider>().SetRadius(0.5f);
    GameObject& walker = Object("Walker", {20, 2, -10});
    walker.AddComponent<physics::Rigidbody>().SetIsKinematic(true);
    GameObject& body = Object("Body", {20, 2, -10}, &walker.transform());
    body.transform().SetRotation(tilt);
    auto& part = body.AddComponent<physics::CapsuleCollider>();
    part.SetRadius(0.4f);
    part.SetHeight(2);
    // Ten metres from the body's capsule though part of the same body, so each query is near only
    // one of the two parts.
    Object("Head", {30, 2, -10}, &walker.transform()).AddComponent<physics::SphereCollider>().SetRadius(0.5f);
  });
  const float d = 2e-3f;
  const float r = 0.3f;
  const float segment = 0.6f;  // half the axis segment: half the height less the radius
  const Vector3 slant = Vector3{1, 1, 0}.normalized();
  struct Case {
    const char* name;
    Vector3 local;  // from the capsule's or the ball's centre, in its frame
    bool hit;
  };
  // To the side the reach is the two radii, 0.4 + 0.3 = 0.7, as long as the centre is level with
  // the segment, within 0.6 of the middle. Along the axis the segment adds its half length: 1.3,
  // tried at 1.298 and 1.302.
  const Case capsuleCases[] = {
      {"side just in", {0.4f + r - d, 0.3f, 0}, true},
      {"side just out", {0, -0.5f, -(0.4f + r + d)}, false},
      {"cap just in", {0, segment + 0.4f + r - d, 0}, true},
      {"cap just out", {0, -(segment + 0.4f + r + d), 0}, false},
      {"cap slant just in", Vector3{0, segment, 0} + slant * (0.4f + r - d), true},
      {"cap slant just out", Vector3{0, segment, 0} + slant * (0.4f + r + d), false},
      {"centre on the axis", {0, 0.2f, 0}, true},
  };
  for (const Case& c : capsuleCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> alone = c.hit ? std::vector<std::string>{"Post"} : std::vector<std::string>{};
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3{0, 2, -10} + tilt * c.local, r)), alone);
    const std::vector<std::string> part = c.hit ? std::vector<std::string>{"Body"} : std::vector<std::string>{};
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3{20, 2, -10} + tilt * c.local, r)), part);
  }
  // The reach is 0.5 + 0.3 = 0.8 in any direction, tried at 0.798 and 0.802. A ball looks the same
  // however it is turned, so these offsets are added without the tilt.
  const Case ballCases[] = {
      {"just in", Vector3{1, 2, -1}.normalized() * (0.5f + r - d), true},
      {"just out", Vector3{1, 2, -1}.normalized() * (0.5f + r + d), false},
  };
  for (const Case& c : ballCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> alone = c.hit ? std::vector<std::string>{"Ball"} : std::vector<std::string>{};
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3{10, 2, -10} + c.local, r)), alone);
    const std::vector<std::string> part = c.hit ? std::vector<std::string>{"Head"} : std::vector<std::string>{};
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3{30, 2, -10} + c.local, r)), part);
  }
}

TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsAreNotFound) {
  Collider& wall = Box("Wall", {0, 0, 5});
  Box("Back", {0, 0, 9});
  RaycastHit hit;
  // Names the nearest collider, or gives an empty string for a miss. No step runs between the
  // changes below and these calls, so each change has to show at once.
  auto first = [&] {
    return Physics::Raycast({0, 0, 0}, Vector3::forward(), hit) ? hit.collider->gameObject().name() : std::string();
  };
  EXPECT_EQ(first(), "Wall");
  wall.SetEnabled(false);
  EXPECT_EQ(first(), "Back");
  // The ball spans z = 4.4 to 5.6, where only the wall stands, so an empty result means that
  // overlaps skip a disabled collider as rays do.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 0.6f).empty());
  wall.SetEnabled(true);
  EXPECT_EQ(first(), "Wall");
  wall.gameObject().SetActive(false);
  EXPECT_EQ(first(), "Back");
  wall.gameObject().SetActive(true);
  EXPECT_EQ(first(), "Wall");
  engine->Destroy(wall.gameObject());
  EXPECT_EQ(first(), "Back");  // gone from the call on, not from the end of the frame
}

TEST_F(QueryTest, HandMovesReachQueriesAtTheNextStepOrOnSync) {
  Collider& wall = Box("Wall", {0, 0, 5});
  wall.transform().SetPosition({0, 0, 8});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
  // The transform already says 8, but the query still sees the face of the wall at 5 - 0.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
  wall.transform().SetPosition({0, 0, 3});
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

TEST_F(QueryTest, NonFiniteArgumentsAreRefusedWithALogLine) {
  // With a ground to hit, a query that carried on with a bad argument could find something, so the
  // case does not pass merely because the scene is empty.
  StaticBox();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  RaycastHit hit;
  struct Case {
    const char* name;
    // True means that something was found. The overlap cases turn a non-empty result into true, so
    // one expectation fits every case.
    std::function<bool()> query;
  };
  const std::vector<Case> cases{
      {"ray origin", [&] { return Physics::Raycast({nan, 1, 0}, Vector3::down(), hit); }},
      {"ray direction", [&] { return Physics::Raycast({0, 1, 0}, {0, -inf, 0}, hit); }},
      {"ray length", [&] { return Physics::Raycast({0, 1, 0}, Vector3::down(), hit, nan); }},
      {"sphere radius", [&] { return Physics::SphereCast({0, 1, 0}, nan, Vector3::down(), hit); }},
      {"overlap centre", [&] { return !Physics::OverlapSphere({0, nan, 0}, 1).empty(); }},
      {"overlap box", [&] { return !Physics::OverlapBox({0, 0, 0}, {inf, 1, 1}).empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so a warning logged by an earlier one cannot satisfy the check.
    engine::LogCapture log;
    EXPECT_FALSE(c.query());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused"));
  }
  EXPECT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::down(), hit));  // an infinite length is fine
}

// The step looks only at colliders that moved while nothing was destroyed and no object changed
// its layer: every kind of change still shows in the next query, alone or mixed with others.
TEST_F(QueryTest, StaticCollidersChangedBetweenSteadyStepsShowInTheNextQuery) {
  Collider& mover = Box("Mover", {0, 0, 10});
  Collider& relayered = Box("Relayered", {20, 0, 10});
  Collider& doomed = Box("Doomed", {40, 0, 10});
  Collider& base = Box("Base", {60, 0, 10});
  GameObject* rider = nullptr;
  Build([&] {
    // A child of Base that stands 10 m behind it, with a collider but no body, so it moves only
    // through its parent's transform.
    rider = &Object("Rider", {60, 0, 20}, &base.transform());
    rider->AddComponent<physics::BoxCollider>();
  });
  Steps(5);  // steady: nothing to look at
  auto nameAt = [](float x) -> std::string {
    RaycastHit hit;
    // Asks for layer 0 only, so a collider moved to another layer drops out of the answers
    // although it is still in place.
    if (!Physics::Raycast({x, 0, 0}, Vector3::forward(), hit, 100.f, physics::LayerBit(0))) return "";
    return hit.collider->gameObject().name();
  };
  EXPECT_EQ(nameAt(0), "Mover");
  EXPECT_EQ(nameAt(60), "Base");

  mover.transform().SetPosition({5, 0, 10});  // a move alone
  Steps(1);
  EXPECT_EQ(nameAt(0), "");
  EXPECT_EQ(nameAt(5), "Mover");

  relayered.gameObject().SetLayer(3);  // a layer alone
  Steps(1);
  EXPECT_EQ(nameAt(20), "");

  engine->Destroy(doomed.gameObject());  // a destruction, and a move beside it
  EXPECT_EQ(nameAt(40), "");             // gone at once
  // Made in the same step that clears up after the destruction, so the move must not be lost
  // beside it.
  base.transform().SetPosition({70, 0, 10});
  Steps(1);
  EXPECT_EQ(nameAt(60), "");
  EXPECT_EQ(nameAt(70), "Base");
  RaycastHit hit;
  // Starts at z = 15, past Base's far face at 10.5, so the first thing ahead is Rider, whose near
  // face is at 20 - 0.5.
  ASSERT_TRUE(Physics::Raycast({70, 0, 15}, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Rider");  // carried along by its parent
  EXPECT_NEAR(hit.point.z, 19.5f, 1e-3f);

  // Nothing was destroyed or given another layer since the last step, so this move must be noticed
  // on its own. Rider's own local transform is untouched.
  base.transform().SetPosition({80, 0, 10});  // steady again: the parent's move reaches the child
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({80, 0, 15}, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Rider");
  rider->SetActive(false);  // switched off
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({80, 0, 15}, Vector3::forward(), hit));
}

}  // namespace

namespace {

// The first of RaycastAll's hits that is not on the body: what RaycastPast must answer.
bool FirstHitPast(const Ray& ray, const physics::Rigidbody& skipped, float maxDistance, physics::LayerMask mask,
                  QueryTriggerInteraction triggers, RaycastHit& out) {
  // Relies on RaycastAll giving its hits nearest first, so the first one kept is the answer. When
  // there is none, out is left as it was.
  for (const RaycastHit& hit : Physics::RaycastAll(ray, maxDistance, mask, triggers)) {
    // Drops every collider of the body, triggers included. A hit without a body has a null
    // rigidbody, which never equals the skipped one, so static colliders are kept.
    if (hit.rigidbody.get() == &skipped) continue;
    out = hit;
    return true;
  }
  return false;
}

void ExpectSameHit(const RaycastHit& got, const RaycastHit& want) {
  EXPECT_EQ(got.collider.get(), want.collider.get());
  EXPECT_EQ(got.rigidbody.get(), want.rigidbody.get());
  // Compared exactly, without a tolerance: the two queries must arrive at the same float, not
  // merely a close one.
  EXPECT_EQ(got.distance, want.distance);
  EXPECT_TRUE(got.point == want.point);
  EXPECT_TRUE(got.normal == want.normal);
}

}  // namespace

TEST_F(QueryTest, ARayPastABodyFindsTheFirstHitThatIsNotTheBodys) {
  // A car: a body with two boxes and a trigger riding it; beneath it, by case, the ground, a kerb,
  // another car, a trigger, or two tops at one height.
  StaticBox();
  physics::Rigidbody& car = BoxBody("Car", {0, 0.8f, 0}, {2, 0.6f, 4});
  Build([&] {
    // The car's box spans y = 0.5 to 1.1 and the roof 1.1 to 1.5, so a ray dropped from 1.8 has
    // two solid parts of the body to get past.
    GameObject& roof = Object("Roof", {0, 1.3f, 0}, &car.transform());
    roof.AddComponent<BoxCollider>().SetSize({1.6f, 0.4f, 2});
    GameObject& zone = Object("BrakeZone", {0, 0.8f, 0}, &car.transform());
    auto& sensor = zone.AddComponent<BoxCollider>();
    sensor.SetSize({2, 3, 8});
    sensor.SetIsTrigger(true);
  });
  car.SetIsKinematic(true);
  Box("Kerb", {5, 0.1f, 0}, {1, 0.2f, 1});
  physics::Rigidbody& other = BoxBody("OtherCar", {10, 0.3f, 0}, {2, 0.6f, 4});
  other.SetIsKinematic(true);
  Collider& puddle = Box("Puddle", {15, 0.2f, 0}, {1, 0.4f, 1});
  puddle.SetIsTrigger(true);
  // The two boxes meet at x = 20 with their tops both at y = 0.4, so a ray down that line finds
  // them at the same distance. The one created first must win.
  Box("TieOlder", {20.25f, 0.2f, 0}, {0.5f, 0.4f, 1});
  Box("TieNewer", {19.75f, 0.2f, 0}, {0.5f, 0.4f, 1});
  Steps(1);

  struct Case {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float reach;
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    const char* want;  // nullptr: nothing
  };
  const Vector3 down = Vector3::down();
  // From y = 1.8 a reach of 2.5 goes down to -0.7, past the ground's top at 0. A reach of 1 ends
  // at 0.8, still within the car, so nothing is left past it. The slanted ray lands at about x =
  // 4.5, z = 0.9, beside the kerb, whose side is at z = 0.5.
  const std::vector<Case> cases{
      {"ground under the car", {0, 1.8f, 0}, down, 2.5f, QueryTriggerInteraction::Ignore, true, "Ground"},
      {"its own trigger when triggers count", {0, 1.8f, 0}, down, 2.5f, QueryTriggerInteraction::Collide, true,
       "Ground"},
      {"kerb", {5, 1.8f, 0}, down, 2.5f, QueryTriggerInteraction::Ignore, true, "Kerb"},
      {"another car", {10, 1.8f, 0}, down, 2.5f, QueryTriggerInteraction::Ignore, true, "OtherCar"},
      {"a trigger ignored", {15, 1.8f, 0}, down, 2.5f, QueryTriggerInteraction::Ignore, true, "Ground"},
      {"a trigger hit", {15, 1.8f, 0}, down, 2.5f, QueryTriggerInteraction::Collide, true, "Puddle"},
      {"a trigger by the global choice", {15, 1.8f, 0}, down, 2.5f, QueryTriggerInteraction::UseGlobal, true,
       "Puddle"},
      {"a trigger skipped by the global choice", {15, 1.8f, 0}, down, 2.5f, QueryTriggerInteraction::UseGlobal,
       false, "Ground"},
      {"a tie goes to the older collider", {20, 1.8f, 0}, down, 2.5f, QueryTriggerInteraction::Ignore, true,
       "TieOlder"},
      {"nothing within reach", {0, 1.8f, 0}, down, 1.f, QueryTriggerInteraction::Ignore, true, nullptr},
      {"nothing below", {0, -5, 0}, down, 2.5f, QueryTriggerInteraction::Ignore, true, nullptr},
      {"a slanted ray out of the car", {0, 1.8f, 0}, Vector3{1, -0.4f, 0.2f}, 30, QueryTriggerInteraction::Ignore,
       true, "Ground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    const Ray ray{c.origin, c.direction};
    RaycastHit got;
    RaycastHit want;
    const bool found = Physics::RaycastPast(ray, car, got, c.reach, physics::kDefaultRaycastLayers, c.triggers);
    // Two references are used: the table gives the name expected from the layout, and this gives
    // the full hit. The first catches an error that both queries share.
    const bool expected = FirstHitPast(ray, car, c.reach, physics::kDefaultRaycastLayers, c.triggers, want);
    ASSERT_EQ(found, c.want != nullptr);
    ASSERT_EQ(found, expected);
    if (!found) continue;
    EXPECT_EQ(got.collider->gameObject().name(), c.want);
    ExpectSameHit(got, want);
  }
  Physics::SetQueriesHitTriggers(true);
}

TEST_F(QueryTest, ARayPastABodyAgreesWithEveryHitThroughAClutteredYard) {
  // Boxes, balls, capsules and turned crates of many heights, and a body among them: rays down,
  // along the ground and slanted must all give the first hit RaycastAll gives past the body.
  StaticBox();
  Scatter next{12345u};
  ClutteredYard(next, 120);
  physics::Rigidbody& body = BoxBody("Body", {0, 1, 0}, {3, 2, 3});
  body.SetIsKinematic(true);
  Steps(1);
  int hits = 0;
  for (int i = 0; i < 300; ++i) {
    const Vector3 origin{next(-22, 22), next(0.5f, 5), next(-22, 22)};
    const Vector3 direction = ScatteredDirection(next, i);
    // Every tenth ray starts within the body, which spans 1.5 m either way in x and z and y = 0 to
    // 2, so leaving the skipped body is tried too.
    const Ray ray{i % 10 == 0 ? Vector3{next(-1, 1), 1, next(-1, 1)} : origin, direction};
    const float reach = next(1, 40);
    SCOPED_TRACE(i);
    RaycastHit got;
    RaycastHit want;
    const bool found = Physics::RaycastPast(ray, body, got, reach);
    // FirstHitPast has no default arguments, so the mask and trigger choice are spelled out; they
    // must be the ones RaycastPast falls back on above, or the two would search different
    // colliders.
    ASSERT_EQ(found, FirstHitPast(ray, body, reach, physics::kDefaultRaycastLayers,
                                  QueryTriggerInteraction::UseGlobal, want));
    if (!found) continue;
    ++hits;
    ExpectSameHit(got, want);
  }
  // Two misses also agree, so without this the test could pass while comparing no hits. More than
  // half of the 300 rays must find something.
  EXPECT_GT(hits, 150);
}

// The nearest hit is the first of RaycastAll's, through boxes, balls and capsules standing alone
// and bodies whose parts mix them, so a box tested after a ball, or a ball after a box, must
// each beat only a farther best.
TEST_F(QueryTest, ARayFindsTheFirstHitOfAllThroughBoxesBallsCapsulesAndMixedBodies) {
  StaticBox();
  Scatter next{777u};
  ClutteredYard(next, 90);
  for (int i = 0; i < 12; ++i) {
    // Each cart gets a box, a ball and a crate. The offsets are at most 1 m, so the parts lie
    // close together or overlap, and a ray often has several parts of different shapes to choose
    // from.
    physics::Rigidbody& cart = BoxBody("Cart" + std::to_string(i), {next(-18, 18), next(0.5f, 2), next(-18, 18)},
                                       {next(0.5f, 2), next(0.3f, 1), next(0.5f, 2)});
    cart.SetIsKinematic(true);
    Build([&] {
      Vector3 at = cart.transform().position() + Vector3{next(-1, 1), next(-0.5f, 0.5f), next(-1, 1)};
      Object("Ball" + std::to_string(i), at, &cart.transform())
          .AddComponent<physics::SphereCollider>()
          .SetRadius(next(0.3f, 1));
      at = cart.transform().position() + Vector3{next(-1, 1), next(-0.5f, 0.5f), next(-1, 1)};
      Object("Crate" + std::to_string(i), at, &cart.transform()).AddComponent<BoxCollider>().SetSize({1, 0.5f, 1});
    });
  }
  Steps(1);
  int hits = 0;
  for (int i = 0; i < 400; ++i) {
    const Vector3 origin{next(-22, 22), next(0.5f, 5), next(-22, 22)};
    const Vector3 direction = ScatteredDirection(next, i);
    const Ray ray{origin, direction};
    const float reach = next(1, 40);
    SCOPED_TRACE(i);
    const std::vector<RaycastHit> all = Physics::RaycastAll(ray, reach);
    RaycastHit got;
    // Hit or miss has to agree first, and only then is all[0] there to be read.
    ASSERT_EQ(Physics::Raycast(ray, got, reach), !all.empty());
    if (all.empty()) continue;
    ++hits;
    EXPECT_EQ(got.distance, all[0].distance);
    // Of two hits at one distance either may be the one met first.
    if (all.size() > 1 && all[1].distance == all[0].distance) continue;
    ExpectSameHit(got, all[0]);
  }
  // Keeps the comparison from passing on misses alone: more than half of the 400 rays must hit.
  EXPECT_GT(hits, 200);
}
