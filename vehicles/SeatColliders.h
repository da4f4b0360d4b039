#pragma once

#include <vector>

#include "platform/engine/Handle.h"

namespace engine {
class GameObject;
}
namespace physics {
class Collider;
}

// While a character sits in a vehicle, the vehicle's own colliders and his must not push each
// other apart: this switches the ignoring between them on or off.
void IgnoreCharacterCollisions(const std::vector<engine::Handle<physics::Collider>>& vehicleColliders,
                               engine::GameObject& character, bool ignore);

// Every collider under the vehicle, inactive ones too, in place of what colliders held before.
void CollectVehicleColliders(engine::GameObject& vehicle, std::vector<engine::Handle<physics::Collider>>& colliders);
