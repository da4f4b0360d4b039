#include "platform/traffic/AgentPass.h"

#include <algorithm>
#include <cmath>

namespace traffic {

using engine::Vector3;

// ---- Grid ---------------------------------------------------------------------------------

namespace {

// The cell a distance from the grid's edge falls in, kept inside the grid: below the first cell
// (or not a number) is the first, beyond the last the last. Clamped before the conversion, so a
// far-off agent's coordinate never overflows it, and a truncation of what is left is its floor.
int CellOf(float offset, float cellSize, int cells) {
  const float cell = offset / cellSize;
  if (!(cell >= 1)) return 0;
  if (cell >= static_cast<float>(cells - 1)) return cells - 1;
  return static_cast<int>(cell);
}

}  // namespace

int AgentGrid::CellX(float x) const { return CellOf(x - minX_, cellSize_, columns_); }

int AgentGrid::CellZ(float z) const { return CellOf(z - minZ_, cellSize_, rows_); }

void AgentGrid::Build(const std::vector<AgentView>& views, float cellSize) {
  cellSize_ = cellSize;
  cells_.clear();
  order_.clear();
  if (views.empty()) return;
  float maxX = views[0].position.x, maxZ = views[0].position.z;
  minX_ = maxX;
  minZ_ = maxZ;
  for (const AgentView& view : views) {
    minX_ = std::min(minX_, view.position.x);
    minZ_ = std::min(minZ_, view.position.z);
    maxX = std::max(maxX, view.position.x);
    maxZ = std::max(maxZ, view.position.z);
  }
  // A far-off agent would make a huge grid; the edge cells take whatever lies beyond.
  constexpr int kMaxCells = 256;
  columns_ = CellOf(maxX - minX_, cellSize_, kMaxCells) + 1;
  rows_ = CellOf(maxZ - minZ_, cellSize_, kMaxCells) + 1;
  const std::size_t cellCount = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  // The grid's size follows the agents' spread: grown by doubling, so a creeping spread does not
  // allocate step after step.
  if (cellCount + 1 > cells_.capacity()) cells_.reserve(std::max(cellCount + 1, cells_.capacity() * 2));
  if (cellCount > fill_.capacity()) fill_.reserve(std::max(cellCount, fill_.capacity() * 2));
  cells_.assign(cellCount + 1, 0);
  std::vector<int>& cellOf = cellOf_;
  cellOf.assign(views.size(), 0);
  for (std::size_t i = 0; i < views.size(); ++i) {
    const int cell = CellZ(views[i].position.z) * columns_ + CellX(views[i].position.x);
    cellOf[i] = cell;
    ++cells_[static_cast<std::size_t>(cell) + 1];
  }
  for (std::size_t c = 1; c <= cellCount; ++c) cells_[c] += cells_[c - 1];
  order_.assign(views.size(), 0);
  std::vector<int>& fill = fill_;
  fill.assign(cells_.begin(), cells_.end() - 1);
  for (std::size_t i = 0; i < views.size(); ++i) {
    order_[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOf[i])]++)] = static_cast<int>(i);
  }
}

// ---- One agent ----------------------------------------------------------------------------

namespace {

// The highest speed from which the agent still stops within distance at its comfortable braking.
float StoppingSpeed(float distance, float deceleration) {
  return distance <= 0 ? 0.f : std::sqrt(2 * deceleration * distance);
}

struct Horizon {
  std::array<int, kRouteLength> paths{-1, -1, -1, -1};
  // Each of those paths, looked up once: the step reads them a dozen times.
  std::array<const Path*, kRouteLength> path{};
  int count = 0;         // paths the agent may drive now
  bool stopAtEnd = false;  // what follows needs a reservation the agent does not hold, or is nothing
};

// The paths the agent may enter: a connector only when it is granted or already driven.
Horizon DrivableHorizon(const RoadGraph& graph, const Route& route) {
  Horizon h;
  const int size = route.size();
  for (int i = 0; i < size; ++i) {
    const int id = route.paths[static_cast<std::size_t>(i)];
    const Path& path = graph.path(id);
    if (i > 0 && path.isConnector() && !(i == 1 && route.granted)) {
      h.stopAtEnd = true;
      break;
    }
    h.paths[static_cast<std::size_t>(h.count)] = id;
    h.path[static_cast<std::size_t>(h.count++)] = &path;
  }
  // A route that ends short of its full length has nowhere to go after its last path.
  if (h.count == size && size < kRouteLength) h.stopAtEnd = true;
  return h;
}

}  // namespace

void DriveAgent(const PassFrame& frame, const AgentInput& input, DriveOutput& out) {
  const RoadGraph& graph = *frame.graph;
  const DriveTuning& tune = input.tuning;
  const Route& route = input.route;
  out = DriveOutput{};
  out.stamp = frame.stamp;
  out.isUpSideDown = input.up.y < 0;
  if (route.size() == 0) {
    out.brake = 1;
    return;
  }
  const Horizon horizon = DrivableHorizon(graph, route);

  // Where on the route: follow the path it is on, and move on once past its end.
  int index = 0;
  float along = RoadGraph::Project(*horizon.path[0], input.position, route.along, 12, nullptr);
  while (index + 1 < horizon.count && along >= horizon.path[static_cast<std::size_t>(index)]->length() - 0.05f) {
    ++index;
    along = RoadGraph::Project(*horizon.path[static_cast<std::size_t>(index)], input.position, 0, 12, nullptr);
  }
  out.advance = index;
  out.along = along;
  const int current = horizon.paths[static_cast<std::size_t>(index)];
  const Path& currentPath = *horizon.path[static_cast<std::size_t>(index)];

  // Distances from the agent to the start of each later path of the horizon.
  std::array<float, kRouteLength> startOf{};
  float remaining = currentPath.length() - along;
  float toEnd = remaining;
  for (int i = index + 1; i < horizon.count; ++i) {
    startOf[static_cast<std::size_t>(i)] = toEnd;
    toEnd += horizon.path[static_cast<std::size_t>(i)]->length();
  }

  // Steering: towards a point ahead along the route, straight on past the end of the horizon.
  const float speed = std::max(input.speed, 0.f);
  const float look = std::max(tune.minLookAhead, speed * tune.lookAheadTime);
  Vector3 target;
  {
    float left = look;
    int at = index;
    float from = along;
    for (;;) {
      const Path& path = *horizon.path[static_cast<std::size_t>(at)];
      const float length = path.length();
      if (from + left <= length || at + 1 >= horizon.count) {
        const float past = std::max(0.f, from + left - length);
        target = RoadGraph::PointAt(path, from + left) + RoadGraph::EndDirection(path) * past;
        break;
      }
      left -= length - from;
      from = 0;
      ++at;
    }
  }
  const Vector3 toTarget = Vector3{target.x - input.position.x, 0, target.z - input.position.z};
  const float angle = Vector3::SignedAngle(input.forward, toTarget, Vector3::up());
  out.steering = std::clamp(angle / std::max(tune.maxSteerAngle, 1.f), -1.f, 1.f);

  // Speed limits: the path's own, the slower paths coming up, a stop before an unreserved junction.
  float wanted = std::min(tune.maxSpeed, currentPath.speed);
  for (int i = index + 1; i < horizon.count; ++i) {
    const float limit = horizon.path[static_cast<std::size_t>(i)]->speed;
    const float distance = startOf[static_cast<std::size_t>(i)];
    wanted = std::min(wanted, std::sqrt(limit * limit + 2 * tune.deceleration * std::max(distance, 0.f)));
  }
  if (horizon.stopAtEnd) {
    const float stopAt = toEnd - tune.length * 0.5f - tune.stopMargin;
    wanted = std::min(wanted, StoppingSpeed(stopAt, tune.deceleration));
    if (stopAt < 0.3f) wanted = 0;
  }

  // The nearest agent in the way: on the route ahead, or straight ahead across it.
  const AgentView* self = input.view >= 0 ? &(*frame.views)[static_cast<std::size_t>(input.view)] : nullptr;
  float nearestGap = engine::mathf::Infinity;
  float leaderSpeed = 0;
  float laneLeaderGap = engine::mathf::Infinity;  // the agent in front on the same path
  const float range = std::max(look, speed * speed / (2 * tune.deceleration) + tune.length * 2 + tune.minGap);
  const Vector3 right = Vector3::Cross(Vector3::up(), input.forward);
  frame.grid->Near(input.position, range, [&](int other) {
    const AgentView& them = (*frame.views)[static_cast<std::size_t>(other)];
    if (&them == self) return;
    const float reach = (tune.length + them.length) * 0.5f;
    float gap = engine::mathf::Infinity;
    bool sameLane = false;
    if (them.path == current && them.along > along) {
      gap = them.along - along - reach;
      sameLane = true;
    } else {
      for (int i = index + 1; i < horizon.count; ++i) {
        if (them.path == horizon.paths[static_cast<std::size_t>(i)]) {
          gap = startOf[static_cast<std::size_t>(i)] + them.along - reach;
          break;
        }
      }
    }
    if (gap == engine::mathf::Infinity) {
      const Vector3 offset = Vector3{them.position.x - input.position.x, 0, them.position.z - input.position.z};
      const float ahead = Vector3::Dot(offset, input.forward);
      const float side = std::abs(Vector3::Dot(offset, right));
      if (ahead > 0 && ahead < range && side < (tune.width + them.width) * 0.5f + 0.4f) gap = ahead - reach;
    }
    if (sameLane) laneLeaderGap = std::min(laneLeaderGap, gap);
    if (gap < nearestGap) {
      nearestGap = gap;
      leaderSpeed = std::max(0.f, them.speed * Vector3::Dot(them.forward, input.forward));
    }
  });
  if (nearestGap < engine::mathf::Infinity) {
    const float room = nearestGap - tune.minGap;
    const float safe = room <= 0 ? 0.f : std::sqrt(leaderSpeed * leaderSpeed + 2 * tune.deceleration * room);
    wanted = std::min(wanted, safe);
  }

  // Ask for the junction ahead once close, unless another agent waits in front on the same lane.
  out.wantsConnector = horizon.stopAtEnd && index == 0 && !currentPath.isConnector() &&
                       toEnd < tune.requestDistance + speed * speed / (2 * tune.deceleration) &&
                       laneLeaderGap == engine::mathf::Infinity;

  // Pedals: a proportional pull towards the wanted speed, harder for an agent that likes to
  // accelerate harder (3 m/s² pulls by half the error); hold still once stopped.
  const float error = wanted - input.speed;
  const float pull = 0.5f * tune.acceleration / 3.f;
  if (wanted < 0.05f && input.speed < 0.5f) {
    out.brake = 1;
  } else if (error >= 0) {
    out.throttle = std::clamp(error * pull + 0.1f, 0.f, 1.f);
  } else {
    out.brake = std::clamp(-error * 0.35f, 0.f, 1.f);
  }
}

}  // namespace traffic
