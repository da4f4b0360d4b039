#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"
#include "platform/traffic/RoadGraph.h"
#include "platform/traffic/RoadNetwork.h"

namespace traffic {

// A city's roads: a grid of blocks with a junction at every crossing and two-way roads between
// them, and a few long roads out of it. A long road is a polyline whose ends join the grid's
// junction (or another long road's end) they lie on, and end in a turning place otherwise.
struct CityRoadsOptions {
  std::string name = "Roads";
  engine::Vector3 centre;
  int columns = 4;           // blocks across (x)
  int rows = 4;              // blocks deep (z)
  float blockSize = 80;      // from one road's centre line to the next
  float roadWidth = 12;      // two lanes, one each way
  float speed = 12;          // metres per second in the grid
  float longRoadSpeed = 16;
  std::vector<std::vector<engine::Vector3>> longRoads;
  bool surfaces = true;      // grey strips that show the roads
  // Sidewalks this wide along both sides of every road, walked by pedestrian agents and crossed
  // at every junction; 0 gives none.
  float sidewalkWidth = 0;
  float walkingSpeed = 2.5f;
};

struct CityBlock {
  engine::Vector3 centre;
  engine::Vector3 size;  // the ground between the roads' edges
};

// The outline of those roads, for BuildRoadGraph.
RoadPlan CityRoadPlan(const CityRoadsOptions& options);
// The blocks between the grid's roads, where buildings may stand.
std::vector<CityBlock> CityBlocks(const CityRoadsOptions& options);
// Makes the roads' object with their network (and their surfaces) in a scene.
RoadNetwork& BuildCityRoads(engine::Scene& scene, const CityRoadsOptions& options, engine::Transform* parent = nullptr);

}  // namespace traffic
