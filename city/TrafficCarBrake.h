#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Math.h"
#include "platform/physics/ContactHandler.h"

namespace traffic {
class SimpleCar;
}

// The zone in front of a traffic car: while the player stands in it, on the path the car is taking
// and within the distance it needs to stop from its speed, the car holds, with a horn. The zone's
// trigger only tells that the player is near ahead; each step he stays, the path is worked out
// again, bending as the car's wheels are turned.
class TrafficCarBrake : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(TrafficCarBrake, engine::Component)

  engine::Handle<traffic::SimpleCar> tsSimpleCar;

  // Where the path starts ahead of the car's middle (just past its front), how far beyond its
  // stopping distance it reaches, and how far it spreads to either side of its middle line.
  float pathStart = 2.5f;
  float pathMargin = 4;
  float pathHalfWidth = 1.2f;
  // How long the car goes on before it has braked: the zone hears of the player once a step.
  float reactionTime = 0.3f;

  // Whether something reaching this far round a point on the ground meets the car's path, between
  // its front and where it would stand braking now.
  bool OnPath(const engine::Vector3& point, float reach = 0) const;

  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerStay(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;

 private:
  void Hold(bool held);
  void Judge(const physics::Collider& other);

  // The player's collider that is in the zone: leaving, it lets the car go even once it has become
  // the body of a rider (a jet-pack or a tank he went for in the zone).
  engine::Handle<physics::Collider> holder_;
};
