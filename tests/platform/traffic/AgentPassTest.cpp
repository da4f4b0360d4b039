#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/traffic/AgentPass.h"
#include "platform/traffic/CityRoads.h"

namespace {

// An agent that likes to accelerate harder pulls harder on its throttle from the same place, and
// the default of 3 m/s² pulls by half the missing speed.
TEST(AgentPassTest, TheThrottleFollowsTheAgentsAcceleration) {
  traffic::CityRoadsOptions roads;
  roads.columns = 1;
  roads.rows = 1;
  const auto graph = traffic::BuildRoadGraph(traffic::CityRoadPlan(roads));
  const int lane = graph->lanes().front();
  traffic::AgentInput input;
  input.stamp = 1;
  input.position = graph->PointAt(lane, 20);
  input.forward = graph->DirectionAt(lane, 20);
  input.up = engine::Vector3::up();
  input.speed = 11;
  input.route.paths[0] = lane;
  input.route.along = 20;
  const std::vector<traffic::AgentView> views;
  traffic::AgentGrid grid;
  grid.Build(views, 16);
  const traffic::PassFrame frame{graph.get(), &views, &grid, 1};
  auto throttle = [&](float acceleration) {
    input.tuning.acceleration = acceleration;
    traffic::DriveOutput out;
    traffic::DriveAgent(frame, input, out);
    return out.throttle;
  };
  const float wanted = graph->path(lane).speed;  // 12: nothing ahead for a while
  EXPECT_FLOAT_EQ(throttle(3), (wanted - 11) * 0.5f + 0.1f);
  EXPECT_FLOAT_EQ(throttle(1.5f), (wanted - 11) * 0.25f + 0.1f);
  EXPECT_FLOAT_EQ(throttle(6), 1);
}

// The grid finds every agent in the square round a point, whichever cells the square spans (on
// either side of zero, on cell borders, past the grid's edges), and a far-off agent or a query
// from far away lands in the edge cells rather than outside the grid.
TEST(AgentPassTest, TheGridFindsEveryAgentNearAPoint) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> coordinate(-70, 70);
  std::vector<traffic::AgentView> views;
  auto add = [&](float x, float z) {
    traffic::AgentView view;
    view.position = {x, 0, z};
    views.push_back(view);
  };
  for (int i = 0; i < 200; ++i) add(coordinate(random), coordinate(random));
  add(-48, 16);       // on cell borders
  add(4e12f, -4e12f);  // far off
  traffic::AgentGrid grid;
  grid.Build(views, 16);
  const std::vector<engine::Vector3> points{{0, 0, 0},      {-48, 0, 16},       {69, 0, -69},
                                            {300, 0, 300},  {-1e13f, 0, 1e13f}, {4e12f, 0, -4e12f}};
  for (const engine::Vector3& point : points) {
    for (const float radius : {0.f, 5.f, 16.f, 40.f}) {
      std::vector<int> visited;
      grid.Near(point, radius, [&](int index) { visited.push_back(index); });
      std::sort(visited.begin(), visited.end());
      EXPECT_TRUE(std::adjacent_find(visited.begin(), visited.end()) == visited.end());
      for (int i = 0; i < static_cast<int>(views.size()); ++i) {
        const engine::Vector3& at = views[static_cast<std::size_t>(i)].position;
        if (std::abs(at.x - point.x) > radius || std::abs(at.z - point.z) > radius) continue;
        EXPECT_TRUE(std::binary_search(visited.begin(), visited.end(), i))
            << "agent " << i << " near (" << point.x << ", " << point.z << ") within " << radius;
      }
    }
  }
}

}  // namespace
