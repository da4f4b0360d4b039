/*
 * Lays out a rectangular grid of roads with optional long roads, and turns that layout into a
 * driving network, visible strips and building plots. CityRoadPlan sets down nodes first and roads
 * second, since a road names its nodes by index. BuildCityRoads makes the plan once and uses it
 * both for the network's graph and for the strips, so what is seen and what is driven share the
 * same centre lines. CityBlocks works from the options alone and needs no plan.
 */
#include "platform/traffic/CityRoads.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Rendering.h"

namespace traffic {

using engine::Vector3;

namespace {

// Nodes are counted from the corner with the lowest x and z, with the grid centred on o.centre.
// With 4 columns of 80, column 0 lies at -160 and column 4 at +160 from the centre.
Vector3 GridNode(const CityRoadsOptions& o, int column, int row) {
  const float width = static_cast<float>(o.columns) * o.blockSize;
  const float depth = static_cast<float>(o.rows) * o.blockSize;
  return o.centre + Vector3{-width * 0.5f + static_cast<float>(column) * o.blockSize, 0,
                            -depth * 0.5f + static_cast<float>(row) * o.blockSize};
}

// The node at a point, made when none lies within snap.
int NodeAt(RoadPlan& plan, const Vector3& point, float snap) {
  // The first node within reach wins, not the nearest. Grid nodes come first in the list, so they
  // are preferred to the ends of earlier long roads.
  for (std::size_t i = 0; i < plan.nodes.size(); ++i) {
    if (Vector3::Distance(plan.nodes[i], point) <= snap) return static_cast<int>(i);
  }
  return plan.AddNode(point);
}

void Surface(engine::Scene& scene, engine::Transform& parent, const std::string& name, const Vector3& from,
             const Vector3& to, float width, const std::shared_ptr<engine::Material>& material) {
  const Vector3 direction = to - from;
  const float length = direction.magnitude();
  // Two equal points give no direction to turn the strip to.
  if (length <= 0) return;
  engine::GameObject& strip = scene.CreateObject(name, &parent);
  strip.transform().SetPositionAndRotation((from + to) * 0.5f + Vector3{0, 0.01f, 0},
                                           engine::Quaternion::LookRotation(direction));
  // The extra width carries the strip half a width past each end, so strips that meet at a corner
  // fill it. A road 80 long and 12 wide gets a strip of 92.
  strip.transform().SetLocalScale({width, 0.02f, length + width});
  auto& renderer = strip.AddComponent<engine::Renderer>();
  renderer.shape = engine::Shape::Box;
  renderer.SetSharedMaterial(material);
}

}  // namespace

RoadPlan CityRoadPlan(const CityRoadsOptions& o) {
  RoadPlan plan;
  // A road 12 wide puts each lane's middle 3 from the centre line, junctions reach 7 from their
  // node and dead ends 6.
  plan.laneOffset = o.roadWidth * 0.25f;
  plan.junctionRadius = o.roadWidth * 0.5f + 1;
  plan.deadEndRadius = o.roadWidth * 0.5f;
  if (o.sidewalkWidth > 0) {
    // The middle of the sidewalk: a road of 12 with sidewalks of 3 gives 7.5.
    plan.sidewalkOffset = (o.roadWidth + o.sidewalkWidth) * 0.5f;
    plan.sidewalkSpeed = o.walkingSpeed;
  }
  const int columns = std::max(o.columns, 1);
  const int rows = std::max(o.rows, 1);
  std::vector<int> grid;
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column <= columns; ++column) grid.push_back(plan.AddNode(GridNode(o, column, row)));
  }
  // Nodes were added row by row with one more node than blocks in each row, so with 4 columns the
  // node at column 2, row 1 is entry 7.
  auto at = [&](int column, int row) { return grid[static_cast<std::size_t>(row * (columns + 1) + column)]; };
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column < columns; ++column) plan.AddRoad(at(column, row), at(column + 1, row), o.speed);
  }
  for (int column = 0; column <= columns; ++column) {
    for (int row = 0; row < rows; ++row) plan.AddRoad(at(column, row), at(column, row + 1), o.speed);
  }
  for (const auto& road : o.longRoads) {
    // A single point has no second end, and the range of inner points below would run backwards.
    if (road.size() < 2) continue;
    const int from = NodeAt(plan, road.front(), o.roadWidth);
    const int to = NodeAt(plan, road.back(), o.roadWidth);
    // The ends are replaced by their nodes and just the points between are passed on. A loop whose
    // two ends find the same node is refused by AddRoad.
    plan.AddRoad(from, to, o.longRoadSpeed, std::vector<Vector3>(road.begin() + 1, road.end() - 1));
  }
  return plan;
}

std::vector<CityBlock> CityBlocks(const CityRoadsOptions& o) {
  std::vector<CityBlock> blocks;
  // Half a road is taken off each side: blocks of 80 between roads of 12 leave 68. A sidewalk lies
  // within this square, as its width is not taken off.
  const float inner = o.blockSize - o.roadWidth;
  if (inner <= 0) return blocks;
  for (int row = 0; row < o.rows; ++row) {
    for (int column = 0; column < o.columns; ++column) {
      const Vector3 corner = GridNode(o, column, row);
      blocks.push_back(CityBlock{corner + Vector3{o.blockSize * 0.5f, 0, o.blockSize * 0.5f}, {inner, 0, inner}});
    }
  }
  return blocks;
}

RoadNetwork& BuildCityRoads(engine::Scene& scene, const CityRoadsOptions& o, engine::Transform* parent) {
  engine::GameObject& roads = scene.CreateObject(o.name, parent);
  const RoadPlan plan = CityRoadPlan(o);
  auto& network = roads.AddComponent<RoadNetwork>();
  network.SetGraph(BuildRoadGraph(plan));
  if (o.surfaces) {
    // One material is shared by all the road strips.
    auto asphalt = std::make_shared<engine::Material>("Asphalt");
    asphalt->color = {0.25f, 0.25f, 0.27f, 1};
    int index = 0;
    for (const RoadPlan::Road& road : plan.roads) {
      std::vector<Vector3> line{plan.nodes[static_cast<std::size_t>(road.from)]};
      line.insert(line.end(), road.via.begin(), road.via.end());
      line.push_back(plan.nodes[static_cast<std::size_t>(road.to)]);
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        Surface(scene, roads.transform(), "Road" + std::to_string(index) + "_" + std::to_string(i), line[i],
                line[i + 1], o.roadWidth, asphalt);
      }
      ++index;
    }
    if (o.sidewalkWidth > 0) {
      auto paving = std::make_shared<engine::Material>("Paving");
      paving->color = {0.62f, 0.6f, 0.56f, 1};
      // Counting starts again, so a sidewalk carries the same number as its road.
      index = 0;
      for (const RoadPlan::Road& road : plan.roads) {
        std::vector<Vector3> line{plan.nodes[static_cast<std::size_t>(road.from)]};
        line.insert(line.end(), road.via.begin(), road.via.end());
        line.push_back(plan.nodes[static_cast<std::size_t>(road.to)]);
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
          // Points to the right of travel, with the sidewalk's offset as its length; the side
          // factor then turns it left. For a road towards +z and an offset of 7.5, the strips lie
          // at x +7.5 and -7.5.
          const Vector3 across = Vector3::Cross(Vector3::up(), (line[i + 1] - line[i]).normalized()) * plan.sidewalkOffset;
          for (const float side : {1.f, -1.f}) {
            // Just under the road's top, so the asphalt of a crossing road covers it.
            Surface(scene, roads.transform(), "Sidewalk" + std::to_string(index) + "_" + std::to_string(i) + (side > 0 ? "R" : "L"),
                    line[i] + across * side - Vector3{0, 0.005f, 0}, line[i + 1] + across * side - Vector3{0, 0.005f, 0},
                    o.sidewalkWidth, paving);
          }
        }
        ++index;
      }
    }
  }
  return network;
}

}  // namespace traffic
