#pragma once

#include <deque>

#include "platform/engine/Handle.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

// The spawn marker a vehicle holds. A spawner puts a vehicle on a marker and the vehicle reserves
// it: the marker's box is off meanwhile, so no other spawn's query finds it.
namespace held_marker {

using MarkerRef = engine::Handle<engine::Transform>;

// Point becomes the reserved marker, its box off.
void Reserve(MarkerRef& reserved, engine::Transform* point);
// The reserved marker is free again at once, its box on.
void Free(MarkerRef& reserved);

}  // namespace held_marker

// The markers a vehicle still holds after it was switched off: each is freed in turn, the delay
// after its vehicle went off.
class HeldMarkers {
 public:
  using MarkerRef = held_marker::MarkerRef;

  // The vehicle's own invokable method that calls ReleaseOldest.
  static constexpr char kReleaseMethod[] = "ReleaseHeldMarker";
  static constexpr float kReleaseDelay = 10;

  // Keeps the marker reserved now, not whichever one the vehicle holds when the delay is over,
  // and has the vehicle release it after the delay. Nothing happens when none is reserved.
  void KeepAfterSwitchOff(engine::Component& vehicle, const MarkerRef& reserved);
  // Frees the oldest kept marker, unless it was taken again meanwhile for this very vehicle,
  // which is active again: then it stays reserved.
  void ReleaseOldest(MarkerRef& reserved, bool vehicleActive);

 private:
  std::deque<MarkerRef> kept_;
};
