/*
 * Welds a body to a second body, or to the world, with a Bullet fixed constraint. An enabled
 * component gets an entry in the state's joint table; TryHold gives that entry a constraint once
 * its bodies are in a world, and LetGo takes the constraint down again, so one entry can outlive
 * many constraints. A body's rebuild calls DetachJoints before it touches the Bullet body and
 * AttachJoints once the body is back. The captured pose stays in the entry in between, so a
 * rebuild does not shift the weld.
 */
#include "platform/physics/FixedJoint.h"

#include "platform/physics/PhysicsInternal.h"

namespace physics {

using detail::BodyEntry;
using detail::JointEntry;

namespace {
PhysicsSystem::State& StateOf(const engine::Component& component) {
  return PhysicsSystem::Of(component.engine()).state();
}
}  // namespace

FixedJoint::FixedJoint() : id_(detail::NextId()) {}

void FixedJoint::OnEnable() { StateOf(*this).RegisterJoint(*this); }

void FixedJoint::OnDisable() {
  if (registered_) StateOf(*this).UnregisterJoint(*this);
}

void FixedJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = engine::Handle<Rigidbody>(body);
  if (registered_ && IsAlive()) StateOf(*this).JointChanged(*this);
}

void FixedJoint::SetEnableCollision(bool enable) {
  // Going on with an unchanged value would make JointChanged capture the pose again and weld in
  // whatever drift has built up.
  if (enable == enableCollision_) return;
  enableCollision_ = enable;
  if (registered_ && IsAlive()) StateOf(*this).JointChanged(*this);
}

bool FixedJoint::isHolding() const {
  if (!registered_ || !IsAlive()) return false;
  // An entry without a constraint is a joint still waiting for a body.
  const JointEntry* entry = StateOf(*this).FindJoint(id_);
  return entry && entry->constraint;
}

// ---- The state's joints -------------------------------------------------------------------

void PhysicsSystem::State::RegisterJoint(FixedJoint& joint) {
  if (detail::Access::Registered(joint)) return;
  auto entry = std::make_unique<JointEntry>();
  entry->id = joint.physicsId();
  entry->joint = engine::Handle<FixedJoint>(joint);
  JointEntry& added = *entry;
  joints.emplace(added.id, std::move(entry));
  detail::Access::Registered(joint) = true;
  TryHold(added);
}

void PhysicsSystem::State::UnregisterJoint(FixedJoint& joint) {
  if (!detail::Access::Registered(joint)) return;
  // The Bullet world holds a bare pointer to the constraint, so it must be taken out before the
  // entry that owns it is erased.
  if (JointEntry* entry = FindJoint(joint.physicsId())) LetGo(*entry);
  joints.erase(joint.physicsId());
  detail::Access::Registered(joint) = false;
}

void PhysicsSystem::State::JointChanged(FixedJoint& joint) {
  JointEntry* entry = FindJoint(joint.physicsId());
  if (!entry) return;
  LetGo(*entry);
  entry->captured = false;  // takes hold anew where the bodies stand now
  TryHold(*entry);
}

void PhysicsSystem::State::DetachJoints(const BodyEntry& body) {
  for (auto& [id, joint] : joints) {
    if (joint->constraint && (joint->a == &body || joint->b == &body)) LetGo(*joint);
  }
}

void PhysicsSystem::State::AttachJoints(const BodyEntry&) {
  for (auto& [id, joint] : joints) {
    // Tries every waiting joint, not just those on the given body: it may be the far end of a
    // joint elsewhere, and TryHold sorts out which are ready.
    if (!joint->constraint) TryHold(*joint);
  }
}

void PhysicsSystem::State::TryHold(JointEntry& entry) {
  if (entry.constraint) return;
  FixedJoint* joint = entry.joint.get();
  if (!joint || !joint->isActiveAndEnabled()) return;
  Rigidbody* own = joint->gameObject().GetComponent<Rigidbody>();
  BodyEntry* a = own ? FindBody(own->physicsId()) : nullptr;
  if (!a || !a->inWorld) return;  // waits for its body
  Rigidbody* other = joint->connectedBody();
  BodyEntry* b = nullptr;
  if (other) {
    b = FindBody(other->physicsId());
    if (!b || !b->inWorld) return;
    if (b == a) {
      if (!entry.warnedWorlds) detail::LogRefused(*joint, "FixedJoint", "a connection to its own body");
      entry.warnedWorlds = true;
      return;
    }
    if (b->world != a->world) {
      if (!entry.warnedWorlds) detail::LogRefused(*joint, "FixedJoint", "a body in another scene");
      entry.warnedWorlds = true;
      return;
    }
  }
  // Zero stands for the world, so switching between a body and the world also counts as a new
  // partner.
  const std::uint64_t forId = other ? other->physicsId() : 0;
  if (!entry.captured || entry.capturedFor != forId) {
    const btTransform ours = detail::PoseOf(own->transform());
    if (b) {
      // The other body's pose in our frame: with ours at x = 2 and the other at x = 5, both
      // unturned, this is +3, and its inverse below puts our frame at -3 from the other.
      entry.relative = ours.inverse() * detail::PoseOf(*b->transform);
    } else {
      entry.worldFrame = ours;
    }
    entry.captured = true;
    entry.capturedFor = forId;
  }
  // The joint's frame is our object's frame, seen from each body's centre of mass.
  const btTransform inA = a->comOffset.inverse();
  const btTransform inB = b ? b->comOffset.inverse() * entry.relative.inverse() : entry.worldFrame;
  entry.constraint =
      std::make_unique<btFixedConstraint>(*a->rb, b ? *b->rb : btTypedConstraint::getFixedBody(), inA, inB);
  // Bullet's second argument turns collision between the linked bodies off, hence the negation.
  a->world->dynamics.addConstraint(entry.constraint.get(), !joint->enableCollision());
  entry.a = a;
  entry.b = b;
  entry.world = a->world;
  if (b && !joint->enableCollision()) RefilterPair(*a->world, a->rb.get(), b->rb.get());
  a->rb->activate(true);
  if (b) b->rb->activate(true);
}

void PhysicsSystem::State::LetGo(JointEntry& entry) {
  if (!entry.constraint) return;
  // Copied out because the entry's fields are cleared before the pair is filtered again, which has
  // to happen after the constraint is gone.
  BodyEntry* a = entry.a;
  BodyEntry* b = entry.b;
  entry.world->dynamics.removeConstraint(entry.constraint.get());
  entry.constraint.reset();
  entry.a = nullptr;
  entry.b = nullptr;
  detail::World* world = entry.world;
  entry.world = nullptr;
  if (a && a->inWorld) {
    a->rb->activate(true);
    if (b && b->inWorld) {
      b->rb->activate(true);
      RefilterPair(*world, a->rb.get(), b->rb.get());  // they may touch again
    }
  }
}

}  // namespace physics
