/*
 * Checks the navigation queries against meshes baked from small scenes of planes and boxes. A test
 * builds its scene from NavSource objects, asks CalculatePath or SamplePosition, and compares
 * status, corners and distances with figures worked out from the sizes in the scene. Baking waits
 * for the first query after a load, except in the test that asks for it during the load and counts
 * the bakes. The fixture keeps a pointer to the wall so that a test can switch it off and see the
 * next query answer from a new mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/navigation/Navigation.h"
#include "tests/platform/navigation/NavSources.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using navigation::NavMeshPath;
using navigation::PathStatus;
using testsupport::NavSource;

// A 100 x 100 m field with a wall across its middle that leaves a gap at the east end.
class NavigationTest : public testsupport::EngineFixture {
 protected:
  // The wall runs from x = -50 to 30 (centre -10, width 80) and from z = -1 to 1, so the 20 m left
  // at the east end are the one way between the two halves. The builder has run by the time
  // LoadScene returns: tests use `wall` straight after.
  void LoadField() {
    LoadScene([this](engine::Scene& scene) {
      NavSource(scene, "Ground", engine::Shape::Plane, {0, 0, 0}, {10, 1, 10}, navigation::kWalkableArea);
      wall = &NavSource(scene, "Wall", engine::Shape::Box, {-10, 2, 0}, {80, 4, 2}, navigation::kNotWalkableArea);
    });
  }

  // The length of the polyline through the corners.
  static float Length(const NavMeshPath& path) {
    // Counting from the second corner keeps i - 1 valid and gives a path of no corners, or of one,
    // the length 0.
    float length = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    return length;
  }

  // Set by the scene builder, so it is null until a scene with the wall has been loaded.
  engine::GameObject* wall = nullptr;
};

TEST_F(NavigationTest, OpenGroundGivesANearlyStraightPathOnTheGround) {
  LoadField();
  NavMeshPath path;
  ASSERT_TRUE(navigation::CalculatePath({-20, 0, -30}, {20, 0, -20}, navigation::kAllAreas, path));
  EXPECT_EQ(path.status, PathStatus::Complete);
  ASSERT_GE(path.corners.size(), 2u);
  // The ends lie 40 m apart in x and 10 m in z, so the straight line is about 41.2 m.
  EXPECT_NEAR(Length(path), std::hypot(40.f, 10.f), 0.5f);
  EXPECT_NEAR(path.corners.front().x, -20, 0.5f);
  EXPECT_NEAR(path.corners.front().z, -30, 0.5f);
  EXPECT_NEAR(path.corners.back().x, 20, 0.5f);
  EXPECT_NEAR(path.corners.back().z, -20, 0.5f);
  EXPECT_NEAR(path.corners.back().y, 0, 0.5f);
}

TEST_F(NavigationTest, PathGoesRoundAnObstacleThroughItsGap) {
  LoadField();
  NavMeshPath path;
  ASSERT_TRUE(navigation::CalculatePath({-20, 0, -20}, {-20, 0, 20}, navigation::kAllAreas, path));
  EXPECT_EQ(path.status, PathStatus::Complete);
  // Start, end and at least one turn between them, since the wall blocks the straight line along x
  // = -20.
  ASSERT_GE(path.corners.size(), 3u);
  // The wall ends at x = 30; every corner in its band stands east of it, off by the agent's radius.
  for (const Vector3& corner : path.corners) {
    if (std::fabs(corner.z) < 1.f) {
      EXPECT_GT(corner.x, 30.f);
    }
  }
  // Each half goes from x = -20 to the wall's end at x = 30, 50 m across and 20 m along z, about
  // 53.9 m. Twice that less 2 m of slack is 105.7 m, far above the 40 m of a path straight through
  // the wall.
  EXPECT_GT(Length(path), 2 * std::hypot(50.f, 20.f) - 2);
}

TEST_F(NavigationTest, NearestWalkablePointOfAPointInsideAnObstacleIsBesideIt) {
  LoadField();
  // The point is the middle of the wall's depth. A reach of 5 m gets past the 1 m to either face,
  // while the 0.5 m tried below ends still inside the wall.
  const auto inside = navigation::SamplePosition({0, 0, 0}, 5);
  ASSERT_TRUE(inside.has_value());
  EXPECT_GE(std::fabs(inside->position.z), 1.f + 0.4f);  // the wall's half depth and most of the agent radius
  EXPECT_EQ(inside->area, navigation::kWalkableArea);
  EXPECT_FALSE(navigation::SamplePosition({0, 0, 0}, 0.5f).has_value());
  // The field ends at 50 on both axes, so there is no mesh within 5 m of this point.
  EXPECT_FALSE(navigation::SamplePosition({200, 0, 200}, 5).has_value());
}

TEST_F(NavigationTest, EndsOffTheMeshOrOutsideTheMaskGiveNoPath) {
  LoadField();
  struct Case {
    Vector3 from;
    Vector3 to;
    // One bit per area: area n is let through by 1 << n.
    int mask;
  };
  const Case cases[] = {
      {{-20, 0, -20}, {300, 0, 0}, navigation::kAllAreas},  // far off the field
      {{-20, 0, -20}, {-20, 50, 20}, navigation::kAllAreas},  // high above it
      {{-20, 0, -20}, {-20, 0, 20}, 1 << 3},                   // no polygon of that area
  };
  for (const Case& c : cases) {
    NavMeshPath path;
    // A leftover corner goes in first, so the checks below prove that a failed query clears the
    // caller's path and does not just leave it alone.
    path.corners.push_back({1, 2, 3});
    EXPECT_FALSE(navigation::CalculatePath(c.from, c.to, c.mask, path));
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.status, PathStatus::Invalid);
  }
}

TEST_F(NavigationTest, ATargetWalledInGivesAPartialPathToTheNearestReachablePoint) {
  LoadScene([](engine::Scene& scene) {
    NavSource(scene, "Ground", engine::Shape::Plane, {0, 0, 0}, {10, 1, 10}, navigation::kWalkableArea);
    // A closed yard of four walls around (30, 30), 12 m inside.
    NavSource(scene, "North", engine::Shape::Box, {30, 2, 37}, {16, 4, 2}, navigation::kNotWalkableArea);
    NavSource(scene, "South", engine::Shape::Box, {30, 2, 23}, {16, 4, 2}, navigation::kNotWalkableArea);
    NavSource(scene, "East", engine::Shape::Box, {37, 2, 30}, {2, 4, 12}, navigation::kNotWalkableArea);
    NavSource(scene, "West", engine::Shape::Box, {23, 2, 30}, {2, 4, 12}, navigation::kNotWalkableArea);
  });
  NavMeshPath path;
  ASSERT_TRUE(navigation::CalculatePath({-30, 0, -30}, {30, 0, 30}, navigation::kAllAreas, path));
  // The call succeeds even though the target is out of reach, so a caller must read the status to
  // learn that the path stops short.
  EXPECT_EQ(path.status, PathStatus::Partial);
  const Vector3 end = path.corners.back();
  // The yard's outer faces are 8 m from its centre (7 m to a wall's middle plus 1 m of half
  // depth). An end between 7 and 11 m fits a stop just outside a wall.
  EXPECT_GT(Vector3::Distance(end, {30, 0, 30}), 7.f);
  EXPECT_LT(Vector3::Distance(end, {30, 0, 30}), 11.f);
}

TEST_F(NavigationTest, TheAreaMaskKeepsPathsOffTheAreasItLeavesOut) {
  constexpr int kRoad = 2;
  LoadScene([](engine::Scene& scene) {
    NavSource(scene, "Ground", engine::Shape::Plane, {0, 0, 0}, {10, 1, 10}, navigation::kWalkableArea);
    // The road covers z = -5 to 5 over the field's whole width, so no path can go round it.
    NavSource(scene, "Road", engine::Shape::Plane, {0, 0.05f, 0}, {10, 1, 1}, kRoad);
  });
  // Ground and road both cover this point; the mesh has to keep the road's area here for the mask
  // to matter.
  const auto onRoad = navigation::SamplePosition({0, 0, 0}, 1);
  ASSERT_TRUE(onRoad.has_value());
  EXPECT_EQ(onRoad->area, kRoad);

  NavMeshPath across;
  ASSERT_TRUE(navigation::CalculatePath({0, 0, -20}, {0, 0, 20}, navigation::kAllAreas, across));
  EXPECT_EQ(across.status, PathStatus::Complete);
  NavMeshPath groundOnly;
  // With the ground's bit alone the path has to stop at the road's near edge, z = -5; the check on
  // its end allows 1 m more.
  ASSERT_TRUE(navigation::CalculatePath({0, 0, -20}, {0, 0, 20}, 1 << navigation::kWalkableArea, groundOnly));
  EXPECT_EQ(groundOnly.status, PathStatus::Partial);
  EXPECT_LT(groundOnly.corners.back().z, -4.f);
}

TEST_F(NavigationTest, SwitchingAnObstacleOffRebakesTheMesh) {
  LoadField();
  NavMeshPath around;
  ASSERT_TRUE(navigation::CalculatePath({-20, 0, -20}, {-20, 0, 20}, navigation::kAllAreas, around));
  ASSERT_GE(around.corners.size(), 3u);

  // Nothing asks for a bake here: the next query has to notice the change by itself.
  wall->SetActive(false);
  NavMeshPath straight;
  ASSERT_TRUE(navigation::CalculatePath({-20, 0, -20}, {-20, 0, 20}, navigation::kAllAreas, straight));
  EXPECT_EQ(straight.corners.size(), 2u);
  EXPECT_NEAR(Length(straight), 40, 0.5f);
}

// A scene that asks for it has its mesh baked by the end of its load, so its first query finds
// the mesh ready; the request holds for that load only, and later changes still rebake.
TEST_F(NavigationTest, ASceneThatAsksIsBakedWithItsLoadAndItsFirstQueryBakesNothing) {
  // The world outlives a scene, so its bake count runs on through both loads of this test.
  auto& world = engine->Service<navigation::NavigationWorld>();
  engine->RegisterScene("Field", [this](engine::Scene& scene) {
    NavSource(scene, "Ground", engine::Shape::Plane, {0, 0, 0}, {10, 1, 10}, navigation::kWalkableArea);
    wall = &NavSource(scene, "Wall", engine::Shape::Box, {-10, 2, 0}, {80, 4, 2}, navigation::kNotWalkableArea);
    scene.engine().Service<navigation::NavigationWorld>().BakeWhenLoaded();
  });
  ASSERT_NE(engine->LoadSceneNow("Field"), nullptr);
  EXPECT_FALSE(world.isDirty());
  EXPECT_EQ(world.bakeCount(), 1u);
  EXPECT_GT(world.lastBakeSeconds(), 0);
  NavMeshPath around;
  ASSERT_TRUE(navigation::CalculatePath({-20, 0, -20}, {-20, 0, 20}, navigation::kAllAreas, around));
  EXPECT_GE(around.corners.size(), 3u);
  // Still 1: the query was answered from the mesh baked with the load.
  EXPECT_EQ(world.bakeCount(), 1u);

  // Switching the wall off only marks the mesh dirty. The second bake comes with the query after
  // it.
  wall->SetActive(false);
  EXPECT_TRUE(world.isDirty());
  NavMeshPath straight;
  ASSERT_TRUE(navigation::CalculatePath({-20, 0, -20}, {-20, 0, 20}, navigation::kAllAreas, straight));
  EXPECT_EQ(straight.corners.size(), 2u);
  EXPECT_EQ(world.bakeCount(), 2u);

  LoadField();  // asks for nothing: baked at its first query, as before
  EXPECT_TRUE(world.isDirty());
  // Had the first scene's request carried over, this load would have baked too and the count would
  // be 3.
  EXPECT_EQ(world.bakeCount(), 2u);
}

TEST_F(NavigationTest, ASceneWithoutSourcesHasNoMesh) {
  LoadScene([](engine::Scene& scene) { scene.CreateObject("Nothing"); });
  EXPECT_EQ(navigation::NavigationWorld::current().mesh(), nullptr);
  NavMeshPath path;
  EXPECT_FALSE(navigation::CalculatePath({0, 0, 0}, {1, 0, 1}, navigation::kAllAreas, path));
  EXPECT_FALSE(navigation::SamplePosition({0, 0, 0}, 10).has_value());
}

TEST_F(NavigationTest, SteepAndRaisedWalkableBoxesFollowTheAgentsLimits) {
  LoadScene([](engine::Scene& scene) {
    NavSource(scene, "Ground", engine::Shape::Plane, {0, 0, 0}, {10, 1, 10}, navigation::kWalkableArea);
    // A low walkable kerb the agent steps onto, and a ramp tilted past the agent's slope.
    NavSource(scene, "Kerb", engine::Shape::Box, {0, 0.1f, 20}, {10, 0.2f, 10}, navigation::kWalkableArea);
    engine::GameObject& ramp =
        NavSource(scene, "Ramp", engine::Shape::Plane, {-30, 9, -30}, {1, 1, 2}, navigation::kWalkableArea);
    // At 60 degrees the 20 m long plane reaches 10 * sin 60, about 8.7 m, above and below its
    // centre at y = 9, so its low edge hangs some 0.3 m over the ground.
    ramp.transform().SetEulerAngles({60, 0, 0});
  });
  const auto onKerb = navigation::SamplePosition({0, 1, 20}, 1.5f);
  ASSERT_TRUE(onKerb.has_value());
  // The kerb's top is its centre height plus half its thickness: 0.1 + 0.1 = 0.2.
  EXPECT_NEAR(onKerb->position.y, 0.2f, 0.25f);
  NavMeshPath path;
  EXPECT_TRUE(navigation::CalculatePath({0, 0, -10}, {0, 0.2f, 20}, navigation::kAllAreas, path));
  EXPECT_EQ(path.status, PathStatus::Complete);
  // The ramp passes through this point and the ground is 9 m below, out of the 1 m reach, so a
  // result could come only from the ramp.
  EXPECT_FALSE(navigation::SamplePosition({-30, 9, -30}, 1.f).has_value());
}

}  // namespace
