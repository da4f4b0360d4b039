#pragma once

#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/spline/Spline.h"

// A passenger of a bus route. It waits at its pick stop; when the bus serves that stop it walks
// its fixed path from the door to its seat and rides; at its drop stop it walks the path back
// out, and a moment later it is home at its pick stop again for the route's next run.
class BusPassanger : public engine::Component {
  KORVIN_COMPONENT(BusPassanger, engine::Component)
  static void Describe(engine::ClassBuilder<BusPassanger>& c);

  // How near the seat or the path's stop end counts as arrived, in metres.
  static constexpr float kArrived = 1;
  // How long after getting off it goes home.
  static constexpr float kHomeDelay = 3;

  std::string pickStop;  // the names of the stop objects it gets on and off at
  std::string dropStop;
  engine::Handle<engine::Animator> anim;  // triggers "Walk", "Sit", "Idle"
  engine::Handle<engine::Transform> seat;    // in the bus
  engine::Handle<engine::Transform> target;  // the stop end of its path
  bool isToSeat = false;
  bool isToStop = false;
  engine::Handle<engine::Transform> myOirigonalParent;   // where it belongs between rides
  engine::Handle<engine::Transform> myStartingPosition;  // its home pose at the pick stop
  engine::Handle<spline::SplineMover> mover;             // runs its path from the door to the seat

  void Awake() override;
  void Update() override;

  void ToSeat();
  void ToStop();
  void GoToOrigionalStop();

  // Got on and not yet off again.
  bool aboard() const { return aboard_; }

 private:
  void Trigger(const char* name);

  bool aboard_ = false;
};
