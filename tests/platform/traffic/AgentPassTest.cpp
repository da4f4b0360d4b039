#include <gtest/gtest.h>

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

}  // namespace
