/*
 * Resolves contacts and cast hits to engine objects through handles read on each call, so a result
 * kept after its collider is gone gives nullptr instead of a stale pointer.
 */
#include "platform/physics/PhysicsTypes.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

ContactPoint Collision::GetContact(int index) const {
  // Tested while still signed: the cast below would turn -1 into a huge index.
  if (index < 0 || index >= contactCount()) {
    engine::Log::Warning("Collision.GetContact: index " + std::to_string(index) + " is outside the " +
                         std::to_string(contactCount()) + " contacts");
    return {};
  }
  return contacts[static_cast<std::size_t>(index)];
}

engine::GameObject* Collision::gameObject() const {
  Collider* other = collider.get();
  return other ? &other->gameObject() : nullptr;
}

engine::Transform* Collision::transform() const {
  // The body comes first because its colliders may sit on child objects: a hit on a car's door
  // gives the car's transform.
  if (Rigidbody* body = rigidbody.get()) return &body->transform();
  Collider* other = collider.get();
  return other ? &other->transform() : nullptr;
}

engine::Transform* RaycastHit::transform() const {
  if (Rigidbody* body = rigidbody.get()) return &body->transform();
  Collider* hitCollider = collider.get();
  return hitCollider ? &hitCollider->transform() : nullptr;
}

}  // namespace physics
