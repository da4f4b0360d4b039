/*
 * Turns a plan of nodes and roads into paths that agents can follow, and answers questions about
 * places along them. BuildRoadGraph makes junctions, trims the roads to fit between them, offsets
 * lanes to both sides, joins arriving lanes to leaving ones with curves, and ends with Finish.
 * Finish fills in the running distances and the conflicts between connectors; PointAt, DirectionAt
 * and Project rely on those distances, so they come after it. Paths name each other by index,
 * because the list that holds them grows during building.
 */
#include "platform/traffic/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/PortableMath.h"

namespace traffic {

using engine::Flat;
using engine::Vector3;

namespace {

// The index of the segment that holds a distance along the path.
std::size_t SegmentAt(const Path& path, float distance) {
  // A distance that falls on a point belongs to the segment starting there, and the path's full
  // length to the last segment. With distances 0, 10, 20, a distance of 10 gives segment 1, and so
  // does 20. The path needs at least two points, or the subtraction at the end would wrap round.
  const auto& d = path.distances;
  auto it = std::upper_bound(d.begin(), d.end(), distance);
  std::size_t index = it == d.begin() ? 0 : static_cast<std::size_t>(it - d.begin()) - 1;
  return std::min(index, d.size() - 2);
}

// Height is ignored. The clamp keeps the nearest point between a and b, and a segment without
// length counts as the point a.
float SqrDistancePointSegment2D(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = Flat(b - a);
  const Vector3 ap = Flat(p - a);
  const float length = ab.sqrMagnitude();
  const float t = length > 0 ? std::clamp(Vector3::Dot(ap, ab) / length, 0.f, 1.f) : 0.f;
  return (ap - ab * t).sqrMagnitude();
}

// True when each segment has its ends strictly on opposite sides of the other. Segments that
// merely touch or lie in one line give a zero and count as not crossing; the end-point distances
// in SqrDistanceSegments2D then cover them.
bool SegmentsCross2D(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  auto side = [](const Vector3& p, const Vector3& q, const Vector3& r) {
    return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
  };
  const float d1 = side(c, d, a);
  const float d2 = side(c, d, b);
  const float d3 = side(a, b, c);
  const float d4 = side(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

float SqrDistanceSegments2D(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  if (SegmentsCross2D(a, b, c, d)) return 0;
  // Flat segments that do not cross are nearest at an end of one of them, so four point distances
  // are enough.
  return std::min({SqrDistancePointSegment2D(a, c, d), SqrDistancePointSegment2D(b, c, d),
                   SqrDistancePointSegment2D(c, a, b), SqrDistancePointSegment2D(d, a, b)});
}

// Tests every pair of segments, so two curves of 8 segments cost 64 tests. A path with fewer than
// two points gives infinity.
float SqrDistancePaths2D(const Path& p, const Path& q) {
  float best = engine::mathf::Infinity;
  for (std::size_t i = 0; i + 1 < p.points.size(); ++i) {
    for (std::size_t j = 0; j + 1 < q.points.size(); ++j) {
      best = std::min(best, SqrDistanceSegments2D(p.points[i], p.points[i + 1], q.points[j], q.points[j + 1]));
    }
  }
  return best;
}

// Measured with height, as in Cut, so a length less a radius is a valid place to cut at.
float PolylineLength(const std::vector<Vector3>& points) {
  float length = 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) length += Vector3::Distance(points[i], points[i + 1]);
  return length;
}

// The part of a polyline between two distances along it.
std::vector<Vector3> Cut(const std::vector<Vector3>& points, float start, float end) {
  std::vector<Vector3> cut;
  float at = 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const float length = Vector3::Distance(points[i], points[i + 1]);
    const float next = at + length;
    if (length <= 0) continue;
    // The first point goes in once, on the segment that start falls in. For a road with points at
    // 0, 40 and 80, cutting from 7 to 73 gives points at 7, 40 and 73.
    if (cut.empty() && start <= next) cut.push_back(Vector3::Lerp(points[i], points[i + 1], (start - at) / length));
    if (!cut.empty()) {
      if (end <= next) {
        cut.push_back(Vector3::Lerp(points[i], points[i + 1], (end - at) / length));
        break;
      }
      cut.push_back(points[i + 1]);
    }
    at = next;
  }
  return cut;
}

// Each point moved sideways to the right of the direction of travel.
std::vector<Vector3> OffsetRight(const std::vector<Vector3>& points, float offset) {
  std::vector<Vector3> moved;
  moved.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The directions into and out of the point; the first point has no way in and the last no way
    // out, so each uses the one it has.
    Vector3 in = i > 0 ? Flat(points[i] - points[i - 1]).normalized() : Vector3::zero();
    Vector3 out = i + 1 < points.size() ? Flat(points[i + 1] - points[i]).normalized() : Vector3::zero();
    Vector3 direction = (in + out).normalized();
    // The two cancel out where the line doubles back, and the way out decides then.
    if (direction == Vector3::zero()) direction = out == Vector3::zero() ? in : out;
    const Vector3 right = Vector3::Cross(Vector3::up(), direction).normalized();
    // Keep the lane parallel through a bend: the offset grows with the half-angle of the bend.
    const float cosHalf = (in == Vector3::zero() || out == Vector3::zero()) ? 1.f : Vector3::Dot(direction, out);
    // A right-angled bend has a cosine of 0.71 at its half-angle, so an offset of 3 becomes 4.24.
    // The floor of 0.5 holds sharper bends to twice the offset, where the corner would otherwise
    // shoot far out. A negative offset moves the line left.
    moved.push_back(points[i] + right * (offset / std::max(cosHalf, 0.5f)));
  }
  return moved;
}

std::vector<Vector3> Resample(const std::vector<Vector3>& points, float spacing) {
  std::vector<Vector3> resampled;
  if (points.empty()) return resampled;
  resampled.push_back(points.front());
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const float length = Vector3::Distance(points[i], points[i + 1]);
    // Each segment is divided on its own, so the corners of the line stay where they are. A length
    // of 10 at a spacing of 4 gives 3 pieces of 3.33.
    const int segments = std::max(1, static_cast<int>(std::ceil(length / std::max(spacing, 0.5f))));
    for (int k = 1; k <= segments; ++k) {
      resampled.push_back(Vector3::Lerp(points[i], points[i + 1], static_cast<float>(k) / static_cast<float>(segments)));
    }
  }
  return resampled;
}

// A cubic curve that starts at p0 heading for p1 and arrives at p3 coming from p2, so a connector
// meets its lanes both in place and in direction.
Vector3 Bezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// What the joining step must know of a lane: its path in the graph, the road of the plan it came
// from, and the nodes it leaves and reaches.
struct PlannedLane {
  int path = -1;
  int road = -1;
  int startNode = -1;
  int endNode = -1;
};

}  // namespace

// ---- Graph --------------------------------------------------------------------------------

const Path& RoadGraph::EmptyPath() {
  // One unit long with two points, so that the look-ups along a path work on it as on any other.
  // The segments are not filled in, which sends Project to its slower loop.
  static const Path empty = [] {
    Path path;
    path.points = {Vector3::zero(), Vector3::forward()};
    path.distances = {0.f, 1.f};
    path.directions = {Vector3::forward()};
    return path;
  }();
  return empty;
}

// Distances outside the path give its first or last point; DriveAgent adds the stretch beyond the
// end itself.
Vector3 RoadGraph::PointAt(const Path& p, float distance) {
  const float at = std::clamp(distance, 0.f, p.length());
  const std::size_t i = SegmentAt(p, at);
  const float length = p.distances[i + 1] - p.distances[i];
  const float t = length > 0 ? (at - p.distances[i]) / length : 0.f;
  return Vector3::LerpUnclamped(p.points[i], p.points[i + 1], t);
}

Vector3 RoadGraph::DirectionAt(const Path& p, float distance) {
  const std::size_t i = SegmentAt(p, std::clamp(distance, 0.f, p.length()));
  // The direction is constant along a segment and jumps at its points.
  return i < p.directions.size() ? p.directions[i] : (p.points[i + 1] - p.points[i]).normalized();
}

// Returns the distance along the path of the point nearest to the position. Limiting the search to
// a window around the hint keeps an agent on its own stretch where the path comes close to itself;
// a negative window searches the whole path.
float RoadGraph::Project(const Path& p, const Vector3& position, float hint, float window, float* sqrDistance) {
  const auto& d = p.distances;
  // The distances grow along the path, so the segments inside the window are one run of them:
  // found by halving rather than by testing every segment of a long lane.
  std::size_t begin = 0;
  std::size_t end = p.points.size() - 1;
  const float low = hint - window;
  const float high = hint + window;
  // Halving needs numbers that can be ordered, so a hint or window that is not a number leaves the
  // whole path to be searched.
  if (window >= 0 && !std::isnan(low) && !std::isnan(high)) {
    // From the first segment whose end reaches low, to the last whose start is not past high. With
    // distances 0, 10, 20, 30, a hint of 15 and a window of 3, begin is 1 and end is 2, so just
    // the middle segment is tried.
    begin = static_cast<std::size_t>(std::lower_bound(d.begin() + 1, d.begin() + static_cast<std::ptrdiff_t>(end) + 1, low) -
                                     (d.begin() + 1));
    end = static_cast<std::size_t>(std::upper_bound(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(end), high) - d.begin());
  }
  // The nearest segment and the share of it up to the nearest point; the distance along it is
  // worked out once, for that segment alone.
  float bestDistance = engine::mathf::Infinity;
  std::size_t best = 0;
  float bestT = 0;
  auto consider = [&](std::size_t i, const Vector3& a, const Vector3& ab, float length) {
    const float t = length > 0 ? std::clamp(Vector3::Dot(position - a, ab) / length, 0.f, 1.f) : 0.f;
    const float gap = (position - (a + ab * t)).sqrMagnitude();
    // On a tie the earlier segment stays. A position that is not a number compares false here, and
    // nothing is found.
    if (gap < bestDistance) {
      bestDistance = gap;
      best = i;
      bestT = t;
    }
  };
  // Finish stores each segment's vector and squared length; a path without them has both worked
  // out here.
  if (p.segments.size() + 1 == p.points.size()) {
    for (std::size_t i = begin; i < end; ++i) consider(i, p.points[i], p.segments[i].delta, p.segments[i].sqrLength);
  } else {
    for (std::size_t i = begin; i < end; ++i) {
      const Vector3 ab = p.points[i + 1] - p.points[i];
      consider(i, p.points[i], ab, ab.sqrMagnitude());
    }
  }
  // Either the window lies off the path or the position is not a number. The search is repeated
  // once over the whole path, and if that fails too the answer is the start, at an infinite
  // distance.
  if (bestDistance == engine::mathf::Infinity) {
    if (window >= 0) return Project(p, position, hint, -1, sqrDistance);
    if (sqrDistance) *sqrDistance = bestDistance;
    return 0;
  }
  if (sqrDistance) *sqrDistance = bestDistance;
  return d[best] + bestT * (d[best + 1] - d[best]);
}

// The id is the path's place in paths_, so paths may be added but not removed or reordered. The
// junction is the one at the lane's end; lengths wait for Finish.
int RoadGraph::AddLane(std::vector<Vector3> points, float speed, KindMask kinds, int junction) {
  Path path;
  path.id = pathCount();
  path.kind = PathKind::Lane;
  path.points = std::move(points);
  path.speed = speed;
  path.kinds = kinds;
  path.junction = junction;
  paths_.push_back(std::move(path));
  lanes_.push_back(paths_.back().id);
  return paths_.back().id;
}

// Refuses ends that are not paths, with -1. The connector is open to the kinds that both its lanes
// admit.
int RoadGraph::AddConnector(int from, int to, std::vector<Vector3> points, float speed, int junction) {
  if (!IsPath(from) || !IsPath(to)) return -1;
  Path path;
  path.id = pathCount();
  path.kind = PathKind::Connector;
  path.points = std::move(points);
  path.speed = speed;
  path.kinds = paths_[static_cast<std::size_t>(from)].kinds & paths_[static_cast<std::size_t>(to)].kinds;
  path.junction = junction;
  path.from = from;
  path.next = {to};
  paths_.push_back(std::move(path));
  const int id = paths_.back().id;
  // Adding the connector may have moved the whole list, so the lane is looked up afresh by its
  // index.
  paths_[static_cast<std::size_t>(from)].next.push_back(id);
  // Finish looks for conflicts through this list, so a connector with no valid junction gets none.
  if (junction >= 0 && junction < static_cast<int>(junctions_.size())) {
    junctions_[static_cast<std::size_t>(junction)].connectors.push_back(id);
  }
  return id;
}

int RoadGraph::AddJunction(const Vector3& center, float radius) {
  junctions_.push_back(Junction{center, radius, {}});
  return static_cast<int>(junctions_.size()) - 1;
}

// Call it once the paths are in place. It rebuilds its tables and the conflicts from the points,
// so running it again does not double them.
void RoadGraph::Finish(float clearance) {
  for (Path& p : paths_) {
    // Repeated points would give a segment without a direction.
    std::vector<Vector3> kept;
    for (const Vector3& point : p.points) {
      // Compared with the last point kept, not the last one seen, so a run of tiny steps still
      // leaves a point once it adds up.
      if (kept.empty() || Vector3::Distance(kept.back(), point) > 1e-3f) kept.push_back(point);
    }
    // SegmentAt and Project need a segment, so a path shrunk to one point is stretched by a
    // hundredth forward.
    if (kept.size() < 2) kept = {kept.empty() ? Vector3::zero() : kept.front(),
                                 (kept.empty() ? Vector3::zero() : kept.front()) + Vector3::forward() * 0.01f};
    p.points = std::move(kept);
    p.distances.assign(p.points.size(), 0.f);
    for (std::size_t i = 1; i < p.points.size(); ++i) {
      p.distances[i] = p.distances[i - 1] + Vector3::Distance(p.points[i - 1], p.points[i]);
    }
    p.directions.resize(p.points.size() - 1);
    p.segments.resize(p.points.size() - 1);
    for (std::size_t i = 0; i + 1 < p.points.size(); ++i) {
      const Vector3 delta = p.points[i + 1] - p.points[i];
      p.directions[i] = delta.normalized();
      p.segments[i] = Path::Segment{delta, delta.sqrMagnitude()};
    }
    p.conflicts.clear();
  }
  const float limit = clearance * clearance;
  for (const Junction& junction : junctions_) {
    const auto& list = junction.connectors;
    for (std::size_t i = 0; i < list.size(); ++i) {
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        Path& a = paths_[static_cast<std::size_t>(list[i])];
        Path& b = paths_[static_cast<std::size_t>(list[j])];
        // Both sides are squared, which spares the root. Connectors leaving the same lane start at
        // one point, so they conflict under any clearance above zero. Each conflict is written
        // into both paths.
        if (SqrDistancePaths2D(a, b) < limit) {
          a.conflicts.push_back(b.id);
          b.conflicts.push_back(a.id);
        }
      }
    }
  }
}

// ---- Plan ---------------------------------------------------------------------------------

int RoadPlan::AddNode(const Vector3& position) {
  nodes.push_back(position);
  return static_cast<int>(nodes.size()) - 1;
}

int RoadPlan::AddRoad(int from, int to, float speed, std::vector<Vector3> via) {
  const int count = static_cast<int>(nodes.size());
  // The negated test also turns away a speed that is not a number.
  if (from < 0 || to < 0 || from >= count || to >= count || from == to || !(speed > 0)) return -1;
  roads.push_back(Road{from, to, std::move(via), speed});
  return static_cast<int>(roads.size()) - 1;
}

std::shared_ptr<const RoadGraph> BuildRoadGraph(const RoadPlan& plan) {
  auto graph = std::make_shared<RoadGraph>();
  const std::size_t nodeCount = plan.nodes.size();
  // Counts the roads at each node. One road makes a dead end, with its own radius and leave to
  // turn back; none means no junction.
  std::vector<int> degree(nodeCount, 0);
  for (const RoadPlan::Road& road : plan.roads) {
    ++degree[static_cast<std::size_t>(road.from)];
    ++degree[static_cast<std::size_t>(road.to)];
  }
  std::vector<int> junctionOf(nodeCount, -1);
  auto radiusOf = [&](int node) {
    return degree[static_cast<std::size_t>(node)] == 1 ? plan.deadEndRadius : plan.junctionRadius;
  };
  for (std::size_t n = 0; n < nodeCount; ++n) {
    if (degree[n] > 0) junctionOf[n] = graph->AddJunction(plan.nodes[n], radiusOf(static_cast<int>(n)));
  }

  std::vector<PlannedLane> lanes;
  for (std::size_t r = 0; r < plan.roads.size(); ++r) {
    const RoadPlan::Road& road = plan.roads[r];
    std::vector<Vector3> centre;
    centre.push_back(plan.nodes[static_cast<std::size_t>(road.from)]);
    centre.insert(centre.end(), road.via.begin(), road.via.end());
    centre.push_back(plan.nodes[static_cast<std::size_t>(road.to)]);
    const float length = PolylineLength(centre);
    const float start = radiusOf(road.from);
    // The lanes stop where the junctions begin: a road of 80 with a radius of 7 at both ends keeps
    // the stretch from 7 to 73. One of 14.5 would keep half a unit and is left out.
    const float end = length - radiusOf(road.to);
    if (end - start < 1) {
      engine::Log::Warning("traffic: road " + std::to_string(r) + " is too short for its junctions; left out");
      continue;
    }
    const std::vector<Vector3> trimmed = Cut(centre, start, end);
    // Turned round before it is offset, so that the same offset to the right puts this lane on the
    // other side of the road.
    std::vector<Vector3> back(trimmed.rbegin(), trimmed.rend());
    const int forward = graph->AddLane(Resample(OffsetRight(trimmed, plan.laneOffset), plan.pointSpacing), road.speed,
                                       plan.kinds, junctionOf[static_cast<std::size_t>(road.to)]);
    const int backward = graph->AddLane(Resample(OffsetRight(back, plan.laneOffset), plan.pointSpacing), road.speed,
                                        plan.kinds, junctionOf[static_cast<std::size_t>(road.from)]);
    lanes.push_back({forward, static_cast<int>(r), road.from, road.to});
    lanes.push_back({backward, static_cast<int>(r), road.to, road.from});
    if (plan.sidewalkOffset > 0) {
      // Walkers keep right on each sidewalk, so two of them meeting pass half a metre apart.
      constexpr float kHalfSpacing = 0.5f;
      for (const float side : {plan.sidewalkOffset, -plan.sidewalkOffset}) {
        const int ahead = graph->AddLane(Resample(OffsetRight(trimmed, side - kHalfSpacing), plan.pointSpacing),
                                         plan.sidewalkSpeed, kinds::Pedestrian,
                                         junctionOf[static_cast<std::size_t>(road.to)]);
        // The right of the reversed line is the left of the road, hence the turned sign. For a
        // side of 7.5 the lane above runs 7 from the centre line and this one 8, along the same
        // sidewalk.
        const int behind = graph->AddLane(Resample(OffsetRight(back, -side - kHalfSpacing), plan.pointSpacing),
                                          plan.sidewalkSpeed, kinds::Pedestrian,
                                          junctionOf[static_cast<std::size_t>(road.from)]);
        lanes.push_back({ahead, static_cast<int>(r), road.from, road.to});
        lanes.push_back({behind, static_cast<int>(r), road.to, road.from});
      }
    }
  }

  // The lanes' ends must be known before connectors are added (AddConnector changes the list).
  struct End {
    Vector3 point;
    Vector3 direction;
    float speed;
  };
  auto endOf = [&](int id) {
    // Taken from the points, since the stored directions are not filled in until Finish.
    const Path& p = graph->path(id);
    const Vector3 last = p.points.back();
    const Vector3 before = p.points[p.points.size() - 2];
    return End{last, Flat(last - before).normalized(), p.speed};
  };
  auto startOf = [&](int id) {
    const Path& p = graph->path(id);
    return End{p.points.front(), Flat(p.points[1] - p.points.front()).normalized(), p.speed};
  };

  for (std::size_t n = 0; n < nodeCount; ++n) {
    const int junction = junctionOf[n];
    if (junction < 0) continue;
    // Pairs the lanes that arrive at the node with those that leave it. Where four roads meet,
    // four car lanes arrive with three ways on each, which makes twelve connectors for cars.
    for (const PlannedLane& in : lanes) {
      if (in.endNode != static_cast<int>(n)) continue;
      for (const PlannedLane& out : lanes) {
        if (out.startNode != static_cast<int>(n)) continue;
        if (out.road == in.road && degree[n] > 1) continue;  // no turning back but at a dead end
        // Cars stay on the road and walkers on the sidewalks.
        if (!(graph->path(in.path).kinds & graph->path(out.path).kinds)) continue;
        const End a = endOf(in.path);
        const End b = startOf(out.path);
        const float chord = Vector3::Distance(Flat(a.point), Flat(b.point));
        // Walkers cross one road at a time, straight over or round the corner, never diagonally
        // through the middle of the junction.
        const bool walkway = graph->path(in.path).kinds == kinds::Pedestrian;
        // With a radius of 7 the limit is 15: straight over is 14 and passes, while the diagonal
        // is close to 20 and does not.
        if (walkway && chord > plan.junctionRadius * 2 + 1) continue;
        const float turn = Vector3::Angle(a.direction, b.direction);
        // For a straight run, handles of a third space the curve's points evenly along it.
        float handle = chord / 3;
        float speed = std::min(a.speed, b.speed);
        // Nearly straight lanes skip this, as the sine below would be close to zero and the radius
        // huge.
        if (turn > 1) {
          const float halfRad = turn * 0.5f * engine::mathf::Deg2Rad;
          // Treats the turn as an arc across the chord, with handles that make the curve follow it
          // closely. A turn back over a chord of 6 has a radius of 3 and handles of 4.
          const float radius = chord / (2 * engine::mathf::Sin(halfRad));
          handle = 4.f / 3.f * engine::mathf::Tan(halfRad * 0.5f) * radius;
          // The speed at which the turn's sideways pull equals turnAcceleration: 2.5 with a radius
          // of 10 allows 5. The slower lane's speed is the ceiling.
          if (turn > 15) speed = std::clamp(std::sqrt(plan.turnAcceleration * radius), 2.5f, speed);
        }
        const Vector3 p1 = a.point + a.direction * handle;
        const Vector3 p2 = b.point - b.direction * handle;
        const int segments = turn > 15 ? 8 : 3;
        std::vector<Vector3> points;
        // Both ends are included, so the connector begins and finishes on its lanes' own end
        // points.
        for (int k = 0; k <= segments; ++k) {
          points.push_back(Bezier(a.point, p1, p2, b.point, static_cast<float>(k) / static_cast<float>(segments)));
        }
        graph->AddConnector(in.path, out.path, std::move(points), speed, junction);
      }
    }
  }
  // Comes last, because conflicts can be found just between connectors that already exist.
  graph->Finish(plan.clearance);
  return graph;
}

}  // namespace traffic
