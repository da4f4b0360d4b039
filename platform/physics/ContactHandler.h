#pragma once

#include "platform/physics/PhysicsTypes.h"

namespace physics {

// Components that want to hear of contacts derive from this beside engine::Component. The
// physics step calls them on the object of each collider in a contact and on the object of its
// body, disabled components included (test your own enabled flag where it matters); an inactive
// object hears nothing. An enter and an exit come once per pair of colliders; a stay comes every
// fixed step in between. A collision lasts while Bullet keeps contact points between the two, or
// while their shapes' bounds stay within its contact breaking threshold (2 cm) of each other: a
// hop of a hair or a rounding gap is a stay, without contact points while the gap lasts. A
// collider disabled or destroyed inside a handler gets no further calls in that step, and the
// side that stays hears the exit.
class ContactHandler {
 public:
  virtual ~ContactHandler() = default;

  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace physics
