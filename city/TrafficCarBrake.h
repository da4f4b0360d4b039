#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"

namespace traffic {
class SimpleCar;
}

// The zone in front of a traffic car: while the player stands in it the car holds, with a horn.
class TrafficCarBrake : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(TrafficCarBrake, engine::Component)

  engine::Handle<traffic::SimpleCar> tsSimpleCar;

  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;

 private:
  // The player's collider that set the hold: leaving, it lets the car go even once it has become
  // the body of a rider (a jet-pack or a tank he went for in the zone).
  engine::Handle<physics::Collider> holder_;
};
