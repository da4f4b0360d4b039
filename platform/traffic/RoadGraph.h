#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"

// The road graph the traffic drives on: lanes (chains of points with a speed) joined across
// junctions by connectors, which are short chains of their own. Built once and never changed, so
// the worker threads read it without locks.
namespace traffic {

// Which kinds of agent may use a path; one bit per kind.
using KindMask = std::uint32_t;
namespace kinds {
inline constexpr KindMask Car = 1u << 0;
inline constexpr KindMask Pedestrian = 1u << 1;
inline constexpr KindMask Bike = 1u << 2;
inline constexpr KindMask All = ~KindMask{0};
}  // namespace kinds

enum class PathKind { Lane, Connector };

// A lane or a connector: a polyline driven from its first point to its last.
struct Path {
  int id = -1;
  PathKind kind = PathKind::Lane;
  std::vector<engine::Vector3> points;  // two or more, none repeated
  std::vector<float> distances;         // along the path to each point; the first is 0
  std::vector<engine::Vector3> directions;  // of each segment, unit: computed once, read every step
  // Each segment's run from its first point to its next and that run's squared length, for the
  // projections every agent makes every step.
  struct Segment {
    engine::Vector3 delta;
    float sqrLength = 0;
  };
  std::vector<Segment> segments;
  float speed = 10;                     // metres per second
  KindMask kinds = kinds::Car;
  int junction = -1;                    // a connector's junction; the junction a lane runs into
  int from = -1;                        // a connector's entry lane
  std::vector<int> next;                // a lane's connectors, a connector's exit lane
  std::vector<int> conflicts;           // connectors of the same junction that may not be used at once

  float length() const { return distances.empty() ? 0.f : distances.back(); }
  bool isConnector() const { return kind == PathKind::Connector; }
};

struct Junction {
  engine::Vector3 center;
  float radius = 0;             // the area the connectors cross
  std::vector<int> connectors;
};

class RoadGraph {
 public:
  const std::vector<Path>& paths() const { return paths_; }
  const std::vector<Junction>& junctions() const { return junctions_; }
  const std::vector<int>& lanes() const { return lanes_; }
  int pathCount() const { return static_cast<int>(paths_.size()); }
  bool IsPath(int id) const { return id >= 0 && id < pathCount(); }
  // The path of an id; an id outside the graph gives an empty lane. Inline: the pass asks for a
  // path a dozen times an agent a step.
  const Path& path(int id) const { return IsPath(id) ? paths_[static_cast<std::size_t>(id)] : EmptyPath(); }

  // The point and the heading at a distance along a path, clamped to its ends.
  engine::Vector3 PointAt(int path, float distance) const { return PointAt(this->path(path), distance); }
  engine::Vector3 DirectionAt(int path, float distance) const { return DirectionAt(this->path(path), distance); }
  // The heading of a path's last segment, as DirectionAt gives at its end.
  engine::Vector3 EndDirection(int path) const { return EndDirection(this->path(path)); }
  // The distance along a path of the point nearest to position, searched within window metres
  // of hint (the whole path when window is negative); sqrDistance gets the squared gap.
  float Project(int path, const engine::Vector3& position, float hint, float window, float* sqrDistance) const {
    return Project(this->path(path), position, hint, window, sqrDistance);
  }
  // The same on a path already looked up, for the pass that asks several of one path.
  static engine::Vector3 PointAt(const Path& path, float distance);
  static engine::Vector3 DirectionAt(const Path& path, float distance);
  static engine::Vector3 EndDirection(const Path& path) {
    return path.directions.size() + 1 == path.points.size() ? path.directions.back() : DirectionAt(path, path.length());
  }
  static float Project(const Path& path, const engine::Vector3& position, float hint, float window, float* sqrDistance);

  // Building. Lanes and connectors get consecutive ids; Finish computes the distances and the
  // conflicts and must run once before the graph is used.
  int AddLane(std::vector<engine::Vector3> points, float speed, KindMask kinds, int junction = -1);
  int AddConnector(int from, int to, std::vector<engine::Vector3> points, float speed, int junction);
  int AddJunction(const engine::Vector3& center, float radius);
  // Two connectors of a junction conflict when they come closer than clearance anywhere.
  void Finish(float clearance);

 private:
  static const Path& EmptyPath();

  std::vector<Path> paths_;
  std::vector<Junction> junctions_;
  std::vector<int> lanes_;
};

// An outline of roads between nodes; BuildRoadGraph turns it into lanes, junctions and connectors.
struct RoadPlan {
  struct Road {
    int from = -1;
    int to = -1;
    std::vector<engine::Vector3> via;  // bends between the two nodes
    float speed = 12;
  };

  float laneOffset = 3;          // from a road's centre line to the middle of each of its two lanes
  float junctionRadius = 7;      // lanes stop this far from a node that joins roads
  float deadEndRadius = 5;       // and this far from the end of a road
  float pointSpacing = 10;       // the longest step between two lane points
  float turnAcceleration = 2.5f; // sideways acceleration that sets the speed through a turn
  float clearance = 3;           // connectors closer than this cannot be used at once
  KindMask kinds = kinds::Car;
  // Walkable lanes beside each road, for agents of the pedestrian kind: on both sides, this far
  // from the centre line, one each way half a metre apart, joined across every node by crossings.
  // 0 gives none.
  float sidewalkOffset = 0;
  float sidewalkSpeed = 2.5f;

  std::vector<engine::Vector3> nodes;
  std::vector<Road> roads;

  int AddNode(const engine::Vector3& position);
  // A two-way road; refused (-1) when a node is missing or the two are the same.
  int AddRoad(int from, int to, float speed = 12, std::vector<engine::Vector3> via = {});
};

// Two lanes per road, driven on the right; at each node a connector from every lane that comes
// in to every lane that leaves, but for turning back, which only a dead end allows. Sidewalks get
// four more lanes per road, and their connectors (the crossings) join only sidewalks; a crossing
// and a car's connector that come near each other conflict, so walkers and cars take turns.
std::shared_ptr<const RoadGraph> BuildRoadGraph(const RoadPlan& plan);

}  // namespace traffic
