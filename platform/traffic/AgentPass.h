#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/traffic/RoadGraph.h"

// The part of the traffic that runs on worker threads: plain values in, plain values out. Nothing
// here touches an object or a component.
namespace traffic {

inline constexpr int kRouteLength = 4;

// The paths an agent means to drive, the one it is on first; -1 ends the list.
struct Route {
  std::array<int, kRouteLength> paths{-1, -1, -1, -1};
  float along = 0;       // distance along paths[0]
  bool granted = false;  // the connector at paths[1] is reserved for this agent

  int size() const {
    int n = 0;
    while (n < kRouteLength && paths[static_cast<std::size_t>(n)] >= 0) ++n;
    return n;
  }
};

// How an agent drives, from its AI's tuning values.
struct DriveTuning {
  float length = 4.2f;
  float width = 1.9f;
  float maxSpeed = 14;
  float acceleration = 3;       // comfortable, metres per second squared
  float deceleration = 4;       // comfortable braking
  float maxSteerAngle = 35;     // degrees at full steering
  float lookAheadTime = 0.7f;   // seconds of travel to the steering target
  float minLookAhead = 4;       // metres
  float minGap = 2.5f;          // bumper to bumper when standing
  float stopMargin = 1.f;       // from the front bumper to the end of a lane at a stop
  float requestDistance = 18;   // how close to a junction the agent asks for its connector
};

// One agent as the snapshot of a fixed step saw it.
struct AgentView {
  engine::Vector3 position;
  engine::Vector3 forward;  // flat and unit
  float speed = 0;          // along forward
  float length = 4.2f;
  float width = 1.9f;
  int path = -1;
  float along = 0;
};

// What the worker pass reads of one agent, written on the main thread before the pass starts.
struct AgentInput {
  std::uint64_t stamp = 0;  // the pass that wrote it
  std::uint64_t routeEpoch = 0;
  int view = -1;            // its own entry in the views
  engine::Vector3 position;
  engine::Vector3 forward;
  engine::Vector3 up;
  float speed = 0;
  Route route;
  DriveTuning tuning;
};

// What the pass decided for one agent.
struct DriveOutput {
  const void* agent = nullptr;  // whose output it is
  std::uint64_t stamp = 0;      // and from which pass
  float steering = 0;           // -1 full left .. 1 full right
  float brake = 0;              // 0 .. 1
  float throttle = 0;           // 0 .. 1
  bool isUpSideDown = false;
  int advance = 0;              // paths of the route left behind
  float along = 0;              // distance along the path it is on now
  bool wantsConnector = false;  // near the end of its lane, first in line, not yet granted
};

// The agents of a snapshot sorted into square cells of the ground plane, for near-neighbour
// look-ups.
class AgentGrid {
 public:
  void Build(const std::vector<AgentView>& views, float cellSize);
  // Calls visit(index) for every agent whose cell touches the square around a point, cell by
  // cell along each row. The agents of a row's run of cells lie next to each other in order_,
  // so each row is one loop, however many of its cells are empty.
  template <class Visit>
  void Near(const engine::Vector3& point, float radius, Visit&& visit) const {
    if (cells_.empty()) return;
    const int x0 = CellX(point.x - radius), x1 = CellX(point.x + radius);
    const int z0 = CellZ(point.z - radius), z1 = CellZ(point.z + radius);
    for (int z = z0; z <= z1; ++z) {
      const std::size_t row = static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_);
      const int end = cells_[row + static_cast<std::size_t>(x1) + 1];
      for (int i = cells_[row + static_cast<std::size_t>(x0)]; i < end; ++i) visit(order_[static_cast<std::size_t>(i)]);
    }
  }

 private:
  int CellX(float x) const;
  int CellZ(float z) const;
  float cellSize_ = 16;
  float minX_ = 0, minZ_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<int> cells_;  // start of each cell in order_, one more at the end
  std::vector<int> order_;
  std::vector<int> cellOf_;  // Build's own, kept for the next build
  std::vector<int> fill_;
};

// Everything one pass shares between its agents; read-only while the pass runs.
struct PassFrame {
  const RoadGraph* graph = nullptr;
  const std::vector<AgentView>* views = nullptr;
  const AgentGrid* grid = nullptr;
  std::uint64_t stamp = 0;
};

// One agent's fixed step: where it is on its route, what it follows, where it steers and how hard
// it drives or brakes. A pure function of the frame and the input.
void DriveAgent(const PassFrame& frame, const AgentInput& input, DriveOutput& output);

}  // namespace traffic
