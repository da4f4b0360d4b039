/*
 * Hands the player's entry to the shared job code, along with this trigger's state and its dealer,
 * and colours the trigger and its marker.
 */
#include "jobs/AmbulanceParkingPoint.h"

#include "jobs/AmbulanceDealer.h"
#include "jobs/JobKit.h"
#include "platform/physics/Collider.h"

void AmbulanceParkingPoint::OnEnable() { jobs::ResetTrigger(*this); }

void AmbulanceParkingPoint::OnTriggerEnter(physics::Collider& other) {
  // Other colliders passing through must not move the job on.
  if (!other.gameObject().CompareTag("Player")) return;
  jobs::EnterPickupOrDrop(*this, ambulanceDealer.get());
}

void AmbulanceParkingPoint::ChangeColor(float r, float g, float b, float a) {
  jobs::TintTrigger(render.get(), engine::Color{r, g, b, a});
  jobs::GuideTo(&transform(), nullptr);
}

void AmbulanceParkingPoint::SetMarkerColor(const engine::Color& color) {
  jobs::ColorMarker(gameObject(), marker, color);
}
