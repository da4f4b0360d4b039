/*
 * Switches marker boxes and queues the markers of a switched-off vehicle: each one kept schedules
 * one release call, and each call takes one from the front, so equal delays pair them in order.
 */
#include "vehicles/HeldMarkers.h"

#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"

namespace held_marker {
namespace {

void SetMarkerBox(engine::Transform* marker, bool on) {
  if (!marker) return;
  if (auto* box = marker->gameObject().GetComponent<physics::BoxCollider>()) box->SetEnabled(on);
}

}  // namespace

void Reserve(MarkerRef& reserved, engine::Transform* point) {
  reserved = point;
  SetMarkerBox(point, false);
}

void Free(MarkerRef& reserved) {
  SetMarkerBox(reserved.get(), true);
  reserved.Reset();
}

}  // namespace held_marker

void HeldMarkers::KeepAfterSwitchOff(engine::Component& vehicle, const MarkerRef& reserved) {
  if (!reserved) return;
  kept_.push_back(reserved);
  vehicle.Invoke(kReleaseMethod, kReleaseDelay);
}

void HeldMarkers::ReleaseOldest(MarkerRef& reserved, bool vehicleActive) {
  if (kept_.empty()) return;
  const MarkerRef marker = kept_.front();
  kept_.pop_front();
  // Kept on A and since placed on B, the vehicle frees A here and B stays reserved.
  if (marker.get() == reserved.get() && vehicleActive) return;
  held_marker::SetMarkerBox(marker.get(), true);
  // Without this a later switch-off would keep a marker already given back.
  if (marker.get() == reserved.get()) reserved.Reset();
}
