/*
 * Turns the player's entry into the two pizza triggers into steps of the dealer's order loop: the
 * pick-up trigger starts the delivery and then hides itself, while the delivery trigger asks for
 * the next point.
 */
#include "jobs/PizzaPoints.h"

#include "jobs/JobKit.h"
#include "jobs/PizzaDealer.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

void PizzaPickPoint::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // The handle tells whether this trigger outlived the dealer's call.
  engine::Handle<PizzaPickPoint> self(this);
  if (PizzaDealer* dealer = _pizzaDealer.get()) dealer->ActiveDropPoint();
  if (self) gameObject().SetActive(false);
}

void PizzaParkingPoint::OnEnable() { jobs::ResetTrigger(*this); }

void PizzaParkingPoint::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  const std::uint64_t step = engine().time().fixedStepCount;
  // lastStep_ starts at the largest 64-bit value, so even step 0 counts as new.
  if (step == lastStep_) return;
  lastStep_ = step;
  if (PizzaDealer* dealer = _pizzaDealer.get()) dealer->NextPoint();
}

void PizzaParkingPoint::ChangeColor(float r, float g, float b, float a) {
  jobs::TintTrigger(render.get(), engine::Color{r, g, b, a});
}

void PizzaParkingPoint::SetMarkerColor(const engine::Color& color) { jobs::ColorMarker(gameObject(), marker, color); }
