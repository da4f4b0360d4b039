#include "jobs/TaxiParkingPoint.h"

#include "core/hub/KorvinController.h"
#include "core/hud/PathGuider.h"
#include "jobs/TaxiDealer.h"
#include "platform/physics/Collider.h"

void TaxiParkingPoint::OnEnable() {
  picked = false;
  drop = false;
  ChangeColor(kWaiting.r, kWaiting.g, kWaiting.b, kWaiting.a);
  SetMarkerColor(kWaiting);
}

void TaxiParkingPoint::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (!picked) {
    engine::Handle<TaxiParkingPoint> self(this);
    if (TaxiDealer* dealer = taxiDealer.get()) dealer->OnParked();
    if (self) picked = true;
  } else if (drop) {
    drop = false;
    engine::Handle<TaxiParkingPoint> self(this);
    if (TaxiDealer* dealer = taxiDealer.get()) dealer->OnExit();
    if (self) gameObject().SetActive(false);
  }
}

void TaxiParkingPoint::ChangeColor(float r, float g, float b, float a) {
  if (engine::Renderer* shown = render.get()) shown->material()->color = engine::Color{r, g, b, a};
  KorvinController* hub = KorvinController::manager.get();
  if (PathGuider* guider = hub ? hub->pathGuider.get() : nullptr) guider->SetPath(transform().position());
}

void TaxiParkingPoint::SetMarkerColor(const engine::Color& color) {
  if (!marker) marker = gameObject().GetComponent<minimap::MinimapMarker>();
  if (minimap::MinimapMarker* icon = marker.get()) icon->SetIconColor(color);
}
