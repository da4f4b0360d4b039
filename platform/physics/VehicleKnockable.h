#pragma once

#include "platform/engine/Math.h"

namespace physics {

// Something a vehicle knocks aside by a reaction of its own (a parked motorbike falls over):
// a component implements this beside its own base, and a vehicle that runs into its object
// tells every such component on it, knowing none of them.
class VehicleKnockable {
 public:
  virtual ~VehicleKnockable() = default;
  // direction: the knocking vehicle's forward, in world space.
  virtual void IAmHit(const engine::Vector3& direction) = 0;
};

}  // namespace physics
