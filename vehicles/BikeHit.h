#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleKnockable.h"

// A motorbike that is rammed or hit by fire: it is pushed over, and the first time after it was
// enabled a traffic bike throws its rider off and is handed from the traffic to physics; left
// lying, it goes back to the traffic once the player is away and does not see it. It stays
// knocked until it is enabled again. A car that runs into the bike rams it along its forward.
class BikeHit : public engine::Component, public physics::VehicleKnockable {
  KORVIN_COMPONENT(BikeHit, engine::Component)
  static void Describe(engine::ClassBuilder<BikeHit>& c);

  // The tyres' colliders, off while the traffic drives the bike.
  engine::Handle<physics::Collider> backTyreCollider;
  engine::Handle<physics::Collider> frontTyreCollider;
  engine::Handle<physics::Rigidbody> rigid;
  // The bike belongs to the traffic and carries a traffic rider.
  bool isTrafficBike = true;
  // Already knocked over.
  bool isHit = false;

  // The force of a hit, in newtons for one physics step.
  static constexpr float kHitForce = 10000;

  void OnEnable() override;
  // Rammed toward `direction`.
  void IAmHit(const engine::Vector3& direction) override;
  void HitByFire();

 private:
  void Loosen(physics::Rigidbody& body);
  void KnockOver();
};
