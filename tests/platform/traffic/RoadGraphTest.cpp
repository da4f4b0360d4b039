#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/traffic/CityRoads.h"
#include "platform/traffic/RoadGraph.h"

namespace {

using engine::Vector3;
using traffic::Path;
using traffic::RoadGraph;

// One crossing at the origin with four arms of 60 m that end in turning places.
std::shared_ptr<const RoadGraph> Crossing() {
  traffic::RoadPlan plan;
  const int centre = plan.AddNode({0, 0, 0});
  for (const Vector3& arm : {Vector3{0, 0, -60}, Vector3{0, 0, 60}, Vector3{60, 0, 0}, Vector3{-60, 0, 0}}) {
    plan.AddRoad(plan.AddNode(arm), centre);
  }
  return traffic::BuildRoadGraph(plan);
}

Vector3 Heading(const std::string& name) {
  if (name == "north") return {0, 0, 1};
  if (name == "south") return {0, 0, -1};
  if (name == "east") return {1, 0, 0};
  return {-1, 0, 0};
}

// The connector of the crossing that is entered heading one way and left heading another.
int ConnectorAtCentre(const RoadGraph& graph, const std::string& in, const std::string& out) {
  for (const Path& path : graph.paths()) {
    if (!path.isConnector() || Vector3::Distance(graph.junctions()[static_cast<std::size_t>(path.junction)].center,
                                                 Vector3::zero()) > 1) {
      continue;
    }
    const Vector3 first = graph.DirectionAt(path.id, 0);
    const Vector3 last = graph.DirectionAt(path.id, path.length());
    if (Vector3::Dot(first, Heading(in)) > 0.95f && Vector3::Dot(last, Heading(out)) > 0.95f) return path.id;
  }
  return -1;
}

bool Conflict(const RoadGraph& graph, int a, int b) {
  const auto& list = graph.path(a).conflicts;
  return std::find(list.begin(), list.end(), b) != list.end();
}

TEST(RoadGraphTest, EveryLaneIntoACrossingLeadsOnToEachOtherRoadButNotBack) {
  const auto graph = Crossing();
  for (int id : graph->lanes()) {
    const Path& lane = graph->path(id);
    const auto& junction = graph->junctions()[static_cast<std::size_t>(lane.junction)];
    if (Vector3::Distance(junction.center, Vector3::zero()) > 1) continue;
    ASSERT_EQ(lane.next.size(), 3u) << "lane " << id;
    const Vector3 arriving = graph->DirectionAt(id, lane.length());
    for (int connector : lane.next) {
      const int exit = graph->path(connector).next.front();
      EXPECT_GT(Vector3::Dot(graph->DirectionAt(exit, 0), arriving), -0.5f) << "turns back onto its own road";
      EXPECT_EQ(graph->path(connector).from, id);
    }
  }
}

TEST(RoadGraphTest, ADeadEndTurnsBackOntoTheSameRoad) {
  const auto graph = Crossing();
  int turns = 0;
  for (int id : graph->lanes()) {
    const Path& lane = graph->path(id);
    if (lane.next.size() != 1) continue;
    const int exit = graph->path(lane.next.front()).next.front();
    EXPECT_LT(Vector3::Dot(graph->DirectionAt(exit, 0), graph->DirectionAt(id, lane.length())), -0.99f);
    ++turns;
  }
  EXPECT_EQ(turns, 4);
}

TEST(RoadGraphTest, ConnectorsConflictWhereTheirCarsWouldMeet) {
  const auto graph = Crossing();
  struct Case {
    const char* a[2];
    const char* b[2];
    bool conflict;
  };
  const Case cases[] = {
      {{"north", "north"}, {"east", "east"}, true},    // straight across each other
      {{"north", "north"}, {"south", "south"}, false}, // straight past each other
      {{"north", "east"}, {"south", "west"}, false},   // both turn right
      {{"north", "west"}, {"south", "south"}, true},   // a left turn across the oncoming lane
      {{"north", "east"}, {"east", "east"}, true},     // into the same lane
      {{"north", "east"}, {"west", "west"}, false},    // a right turn beside the far lane
      {{"north", "north"}, {"north", "east"}, true},   // out of the same lane
  };
  for (const Case& c : cases) {
    const int a = ConnectorAtCentre(*graph, c.a[0], c.a[1]);
    const int b = ConnectorAtCentre(*graph, c.b[0], c.b[1]);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(Conflict(*graph, a, b), c.conflict) << c.a[0] << "-" << c.a[1] << " and " << c.b[0] << "-" << c.b[1];
    EXPECT_EQ(Conflict(*graph, b, a), c.conflict);
  }
}

TEST(RoadGraphTest, TurnsAreSlowerThanTheRoadAndLanesRunOnTheRight) {
  const auto graph = Crossing();
  const int straight = ConnectorAtCentre(*graph, "north", "north");
  const int right = ConnectorAtCentre(*graph, "north", "east");
  const int left = ConnectorAtCentre(*graph, "north", "west");
  EXPECT_FLOAT_EQ(graph->path(straight).speed, 12);
  EXPECT_LT(graph->path(right).speed, graph->path(left).speed);
  EXPECT_LT(graph->path(left).speed, 12);
  // Northwards traffic keeps to the east side of the road.
  EXPECT_NEAR(graph->PointAt(straight, 0).x, 3, 1e-3f);
}

TEST(RoadGraphTest, AProjectedPointComesBackAtItsDistance) {
  const auto graph = Crossing();
  const int connector = ConnectorAtCentre(*graph, "north", "west");
  const float length = graph->path(connector).length();
  for (float along : {0.f, 0.3f * length, 0.5f * length, length}) {
    float gap = -1;
    EXPECT_NEAR(graph->Project(connector, graph->PointAt(connector, along), along, 5, &gap), along, 1e-3f);
    EXPECT_NEAR(gap, 0, 1e-5f);
  }
  // Off the path: the nearest point, and how far off.
  const Vector3 beside = graph->PointAt(connector, length * 0.5f) + Vector3{0, 2, 0};
  float gap = 0;
  graph->Project(connector, beside, 0, -1, &gap);
  EXPECT_NEAR(gap, 4, 1e-3f);
}

// Every segment tested in turn, those wholly outside the window passed over: what a windowed
// projection must give, to the bit, however it finds its segments.
float ProjectBySweep(const Path& p, const Vector3& position, float hint, float window, float& sqrDistance) {
  float best = engine::mathf::Infinity;
  float bestAlong = 0;
  for (std::size_t i = 0; i + 1 < p.points.size(); ++i) {
    if (window >= 0 && (p.distances[i + 1] < hint - window || p.distances[i] > hint + window)) continue;
    const Vector3 a = p.points[i];
    const Vector3 ab = p.points[i + 1] - a;
    const float length = ab.sqrMagnitude();
    const float t = length > 0 ? std::clamp(Vector3::Dot(position - a, ab) / length, 0.f, 1.f) : 0.f;
    const float gap = (position - (a + ab * t)).sqrMagnitude();
    if (gap < best) {
      best = gap;
      bestAlong = p.distances[i] + t * (p.distances[i + 1] - p.distances[i]);
    }
  }
  if (best == engine::mathf::Infinity && window >= 0) return ProjectBySweep(p, position, hint, -1, sqrDistance);
  sqrDistance = best;
  return bestAlong;
}

TEST(RoadGraphTest, AWindowedProjectionFindsWhatASweepOfEverySegmentFinds) {
  // A long winding lane of many short segments, as a city street is.
  RoadGraph graph;
  std::vector<Vector3> points;
  for (int i = 0; i <= 40; ++i) points.push_back({static_cast<float>(i) * 5, 0, 6 * std::sin(static_cast<float>(i) * 0.7f)});
  const int lane = graph.AddLane(points, 12, traffic::kinds::Car);
  graph.Finish(3);
  const Path& path = graph.path(lane);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float x : {-10.f, 0.f, 37.f, 100.f, 151.3f, 210.f}) {
    const Vector3 position{x, 1, 2};
    for (float hint : {-30.f, 0.f, path.distances[7], 63.f, path.length(), path.length() + 40, nan}) {
      for (float window : {-1.f, 0.f, 2.5f, 12.f, 500.f}) {
        float expectedGap = -1, gap = -1;
        const float expected = ProjectBySweep(path, position, hint, window, expectedGap);
        const float along = graph.Project(lane, position, hint, window, &gap);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(along), std::bit_cast<std::uint32_t>(expected))
            << "x " << x << " hint " << hint << " window " << window;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(gap), std::bit_cast<std::uint32_t>(expectedGap));
      }
    }
  }
}

TEST(RoadGraphTest, AnUnknownPathReadsAsAnEmptyLane) {
  const auto graph = Crossing();
  EXPECT_FALSE(graph->IsPath(-1));
  EXPECT_FALSE(graph->IsPath(graph->pathCount()));
  EXPECT_TRUE(graph->path(graph->pathCount()).next.empty());
  EXPECT_EQ(graph->PointAt(-5, 0), graph->path(-5).points.front());
}

TEST(RoadGraphTest, ACityGridHasBlocksBetweenItsRoadsAndALongRoadJoinsIt) {
  traffic::CityRoadsOptions options;
  options.columns = 2;
  options.rows = 3;
  options.blockSize = 80;
  // Out of the grid's east edge, bending north, to a turning place.
  options.longRoads = {{{80, 0, 40}, {300, 0, 40}, {300, 0, 240}}};
  const traffic::RoadPlan plan = traffic::CityRoadPlan(options);
  EXPECT_EQ(plan.nodes.size(), 3u * 4u + 1u);  // the grid's crossings and the long road's far end
  EXPECT_EQ(plan.roads.size(), 2u * 4u + 3u * 3u + 1u);
  const auto graph = traffic::BuildRoadGraph(plan);
  // The crossing where the long road leaves has four roads, so three ways on from each lane.
  int joined = 0;
  for (int id : graph->lanes()) {
    const Path& lane = graph->path(id);
    if (Vector3::Distance(graph->junctions()[static_cast<std::size_t>(lane.junction)].center, {80, 0, 40}) < 1) {
      EXPECT_EQ(lane.next.size(), 3u);
      ++joined;
    }
  }
  EXPECT_EQ(joined, 4);

  const auto blocks = traffic::CityBlocks(options);
  ASSERT_EQ(blocks.size(), 6u);
  EXPECT_EQ(blocks.front().centre, (Vector3{-40, 0, -80}));
  EXPECT_EQ(blocks.front().size, (Vector3{68, 0, 68}));
}

}  // namespace
