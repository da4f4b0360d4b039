/*
 * Gathers an object's children into an ordered path and works out by index which waypoint follows
 * another. NextWaypoint keeps no state of its own: the direction of an open path lives in the
 * caller's flag, so several walkers can share one group.
 */
#include "city/WaypointGroup.h"

void WaypointGroup::Awake() { CollectWaypoints(); }

// Gathering again picks up children added since Awake.
void WaypointGroup::Start() { CollectWaypoints(); }

void WaypointGroup::CollectWaypoints() {
  myTransform = transform();
  wayPoints.clear();
  const engine::Transform& self = transform();
  for (int i = 0; i < self.childCount(); ++i) {
    if (engine::Transform* child = self.GetChild(i)) wayPoints.emplace_back(*child);
  }
}

engine::Transform* WaypointGroup::At(std::int32_t n) const {
  if (n < 0 || n >= Count()) return nullptr;
  return wayPoints[static_cast<std::size_t>(n)].get();
}

std::int32_t WaypointGroup::IndexOf(const engine::Transform* waypoint) const {
  if (!waypoint) return -1;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (wayPoints[static_cast<std::size_t>(i)].get() == waypoint) return i;
  }
  return -1;
}

std::int32_t NextWaypoint(std::int32_t n, std::int32_t count, bool closePath, bool& countBackwards) {
  if (count <= 0 || n < 0 || n >= count) return -1;
  if (closePath && n + 1 == count) return 0;
  // An open path of one waypoint has nowhere to turn to.
  if (count < 2) return -1;
  // With three waypoints an open walk goes 0, 1, 2, 1, 0, 1. Returning 1 at the start is in range
  // because count is at least 2 here.
  if (countBackwards) {
    if (n > 0) return n - 1;
    countBackwards = false;
    return 1;
  }
  if (n < count - 1) return n + 1;
  countBackwards = true;
  return n - 1;
}
