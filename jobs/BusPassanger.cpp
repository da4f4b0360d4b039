/*
 * Moves a passenger through two walks, each started by a call and finished by Update. ToSeat and
 * ToStop set one of two flags and start the mover; Update waits until the passenger is within
 * kArrived of the seat or the stop end, then stops the walk and clears the flag. Getting off ends
 * with a delayed GoToOrigionalStop, which makes the passenger ready for another ride.
 */
#include "jobs/BusPassanger.h"

void BusPassanger::Describe(engine::ClassBuilder<BusPassanger>& c) {
  c.Method("ToSeat", &BusPassanger::ToSeat);
  c.Method("ToStop", &BusPassanger::ToStop);
  c.Method("GoToOrigionalStop", &BusPassanger::GoToOrigionalStop);
}

void BusPassanger::Awake() {
  // A parent set in the scene wins over the one found here.
  if (!myOirigonalParent) myOirigonalParent = transform().parent();
}

void BusPassanger::Trigger(const char* name) {
  if (engine::Animator* animator = anim.get()) animator->SetTrigger(name);
}

void BusPassanger::ToSeat() {
  spline::SplineMover* walk = mover.get();
  engine::Transform* place = seat.get();
  // Nowhere to walk or sit: it stays at the stop.
  if (!walk || !place) return;
  walk->reverse = false;
  // Made a child of the seat before the walk, so it moves along with the bus.
  transform().SetParent(place);
  isToSeat = true;
  isToStop = false;
  aboard_ = true;
  walk->StartMove();
  Trigger("Walk");
}

void BusPassanger::ToStop() {
  spline::SplineMover* walk = mover.get();
  if (!walk) return;
  isToStop = true;
  isToSeat = false;
  aboard_ = false;
  Trigger("Walk");
  // Back towards the stop end, whichever way it went last.
  walk->Reverse();
  // After a forward ride one Reverse is enough; if the mover already ran backward, that call
  // turned it forward and a second one turns it back.
  if (walk->direction() > 0) walk->Reverse();
}

void BusPassanger::Update() {
  if (isToSeat) {
    engine::Transform* place = seat.get();
    if (!place || engine::Vector3::Distance(transform().position(), place->position()) >= kArrived) return;
    if (spline::SplineMover* walk = mover.get()) walk->Stop();
    Trigger("Sit");
    // Closes the last stretch, up to a metre, that the arrival test leaves open.
    transform().SetPositionAndRotation(place->position(), place->rotation());
    isToSeat = false;
  } else if (isToStop) {
    engine::Transform* end = target.get();
    if (!end || engine::Vector3::Distance(transform().position(), end->position()) >= kArrived) return;
    if (spline::SplineMover* walk = mover.get()) walk->Stop();
    Trigger("Idle");
    isToStop = false;
    // Let go of the seat now, or the bus driving off would carry it along during the three seconds
    // before it goes home.
    transform().SetParent(nullptr);
    Invoke("GoToOrigionalStop", kHomeDelay);
  }
}

void BusPassanger::GoToOrigionalStop() {
  if (engine::Transform* home = myStartingPosition.get()) {
    transform().SetPositionAndRotation(home->position(), home->rotation());
  }
  transform().SetParent(myOirigonalParent.get());
}
