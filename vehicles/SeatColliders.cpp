/*
 * Switches collision ignoring for each pair of vehicle and character colliders, and gathers the
 * vehicle list which that switch takes as input.
 */
#include "vehicles/SeatColliders.h"

#include "platform/character/CharacterLocomotion.h"
#include "platform/physics/Physics.h"

void IgnoreCharacterCollisions(const std::vector<engine::Handle<physics::Collider>>& vehicleColliders,
                               engine::GameObject& character, bool ignore) {
  auto* body = character.GetComponent<character::CharacterLocomotion>();
  std::vector<physics::Collider*> own;
  for (const auto& handle : vehicleColliders) {
    // A handle whose collider is gone is skipped, so the stored list may outlast parts of the
    // vehicle.
    if (physics::Collider* collider = handle.get()) own.push_back(collider);
  }
  const std::vector<physics::Collider*> theirs =
      body ? body->colliders() : character.GetComponentsInChildren<physics::Collider>(true);
  for (physics::Collider* mine : own) {
    for (physics::Collider* other : theirs) physics::Physics::IgnoreCollision(*mine, *other, ignore);
  }
  if (!body) return;
  // The locomotion body keeps its own ignore list beside the pairs, so both must be switched with
  // the same flag.
  if (ignore) {
    body->AddIgnoredColliders(own);
  } else {
    body->RemoveIgnoredColliders(own);
  }
}

void CollectVehicleColliders(engine::GameObject& vehicle, std::vector<engine::Handle<physics::Collider>>& colliders) {
  colliders.clear();
  for (physics::Collider* collider : vehicle.GetComponentsInChildren<physics::Collider>(true)) {
    colliders.emplace_back(collider);
  }
}
