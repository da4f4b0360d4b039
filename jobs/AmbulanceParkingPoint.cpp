#include "jobs/AmbulanceParkingPoint.h"

#include "core/hub/KorvinController.h"
#include "core/hud/PathGuider.h"
#include "jobs/AmbulanceDealer.h"
#include "platform/physics/Collider.h"

void AmbulanceParkingPoint::OnEnable() {
  picked = false;
  drop = false;
  ChangeColor(kWaiting.r, kWaiting.g, kWaiting.b, kWaiting.a);
  SetMarkerColor(kWaiting);
}

void AmbulanceParkingPoint::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (!picked) {
    engine::Handle<AmbulanceParkingPoint> self(this);
    if (AmbulanceDealer* dealer = ambulanceDealer.get()) dealer->OnParked();
    if (self) picked = true;
  } else if (drop) {
    drop = false;
    engine::Handle<AmbulanceParkingPoint> self(this);
    if (AmbulanceDealer* dealer = ambulanceDealer.get()) dealer->OnExit();
    if (self) gameObject().SetActive(false);
  }
}

void AmbulanceParkingPoint::ChangeColor(float r, float g, float b, float a) {
  if (engine::Renderer* shown = render.get()) shown->material()->color = engine::Color{r, g, b, a};
  KorvinController* hub = KorvinController::manager.get();
  if (PathGuider* guider = hub ? hub->pathGuider.get() : nullptr) guider->SetPath(transform().position());
}

void AmbulanceParkingPoint::SetMarkerColor(const engine::Color& color) {
  if (!marker) marker = gameObject().GetComponent<minimap::MinimapMarker>();
  if (minimap::MinimapMarker* icon = marker.get()) icon->SetIconColor(color);
}
