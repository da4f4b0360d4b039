/*
 * Passes contacts with objects tagged Player on to the shared pickup-or-drop step, together with
 * its dealer, and resets its trigger state whenever it is enabled.
 */
#include "jobs/TaxiParkingPoint.h"

#include "jobs/TaxiDealer.h"
#include "jobs/JobKit.h"
#include "platform/physics/Collider.h"

void TaxiParkingPoint::OnEnable() { jobs::ResetTrigger(*this); }

void TaxiParkingPoint::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  jobs::EnterPickupOrDrop(*this, taxiDealer.get());
}

void TaxiParkingPoint::ChangeColor(float r, float g, float b, float a) {
  jobs::TintTrigger(render.get(), engine::Color{r, g, b, a});
  // Recolouring also redraws the guide line to this trigger.
  jobs::GuideTo(&transform(), nullptr);
}

void TaxiParkingPoint::SetMarkerColor(const engine::Color& color) { jobs::ColorMarker(gameObject(), marker, color); }
