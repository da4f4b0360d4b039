#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// A patrol path: the children of its object, in child order, are its waypoints. Gangsters and
// mission targets walk it open (back and forth) or closed (as a loop).
class WaypointGroup : public engine::Component {
  KORVIN_COMPONENT(WaypointGroup, engine::Component)

  bool drawWaypoints = false;                              // draw the path over the scene
  std::vector<engine::Handle<engine::Transform>> wayPoints;  // the path, in order
  engine::Handle<engine::Transform> myTransform;           // the path's own transform

  void Awake() override;
  void Start() override;

  // Takes the object's children afresh as the path.
  void CollectWaypoints();
  // Waypoint n, or null when n is outside the path or that waypoint is gone.
  engine::Transform* At(std::int32_t n) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(wayPoints.size()); }
  // The index of a waypoint in the path, or -1.
  std::int32_t IndexOf(const engine::Transform* waypoint) const;
};

// Where a walker goes after waypoint n of a path of `count` waypoints: the first again at the
// end of a closed path; along an open one back and forth, turning at either end (which flips
// countBackwards). -1 when the path has no next waypoint: it is empty, n is outside it, or it is
// an open path of a single waypoint.
std::int32_t NextWaypoint(std::int32_t n, std::int32_t count, bool closePath, bool& countBackwards);
