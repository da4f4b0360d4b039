#include "jobs/PizzaPoints.h"

#include "jobs/PizzaDealer.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

void PizzaPickPoint::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  engine::Handle<PizzaPickPoint> self(this);
  if (PizzaDealer* dealer = _pizzaDealer.get()) dealer->ActiveDropPoint();
  if (self) gameObject().SetActive(false);
}

void PizzaParkingPoint::OnEnable() {
  picked = false;
  drop = false;
  ChangeColor(kWaiting.r, kWaiting.g, kWaiting.b, kWaiting.a);
  SetMarkerColor(kWaiting);
}

void PizzaParkingPoint::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  const std::uint64_t step = engine().time().fixedStepCount;
  if (step == lastStep_) return;
  lastStep_ = step;
  if (PizzaDealer* dealer = _pizzaDealer.get()) dealer->NextPoint();
}

void PizzaParkingPoint::ChangeColor(float r, float g, float b, float a) {
  if (engine::Renderer* shown = render.get()) shown->material()->color = engine::Color{r, g, b, a};
}

void PizzaParkingPoint::SetMarkerColor(const engine::Color& color) {
  if (!marker) marker = gameObject().GetComponent<minimap::MinimapMarker>();
  if (minimap::MinimapMarker* icon = marker.get()) icon->SetIconColor(color);
}
