/*
 * Passes a body component's settings, pose, velocities and forces on to its Bullet body, which is
 * reached through an entry that exists while the component is registered. Setters that take
 * numbers or vectors refuse non-finite input before anything changes, then store the value or hand
 * it to the entry. The settings live in the component's own fields, so they can be set and read
 * without an entry, while velocities set in that state wait in the pending fields. Most calls
 * fetch the entry through EntryOf, which first takes in a transform moved by hand, so even a const
 * getter can update the physics world.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsInternal.h"

namespace physics {

using detail::FromBt;
using detail::IsFinite;
using detail::ToBt;

namespace {

// The body's entry, with a move of its transform by hand taken in first, so that what the body
// reports and what it is told agree with its transform.
detail::BodyEntry* EntryOf(const Rigidbody& body, bool registered) {
  if (!registered || !body.IsAlive()) return nullptr;
  detail::BodyEntry* entry = detail::Access::Entry(body);
  // Comparing stamps instead of poses keeps this cheap for a body that has not moved. An entry can
  // exist without being in the world, and its move is then not taken in here.
  if (entry && entry->inWorld && entry->stamp != body.transform().changeStamp()) {
    PhysicsSystem::Of(body.engine()).state().SyncBody(*entry);
  }
  return entry;
}

// The entry of a dynamic body for reading or setting its velocities, which a move by hand leaves
// as they are: the move is taken in by the next read of the pose or the step, not now. A walker
// turned and then asked its speed every frame would otherwise bring its bounds up to date twice.
// A kinematic body's moves carry what it touches, so it takes each move in at once.
detail::BodyEntry* VelocityEntryOf(const Rigidbody& body, bool registered) {
  if (!registered || !body.IsAlive()) return nullptr;
  detail::BodyEntry* entry = detail::Access::Entry(body);
  // EntryOf does the whole lookup again, this time with the sync.
  if (entry && entry->kinematic) return EntryOf(body, registered);
  return entry;
}

PhysicsSystem::State& StateOf(const Rigidbody& body) { return PhysicsSystem::Of(body.engine()).state(); }

// Bullet places a body by its centre of mass, the engine by the object's origin, and comOffset
// leads from the second to the first. With an unrotated object at (2, 0, 0) and an offset of (0,
// 0.5, 0), the Bullet body sits at (2, 0.5, 0), and the inverse brings back (2, 0, 0). Code that
// writes a pose to the body must multiply by comOffset again.
btTransform ObjectPose(const detail::BodyEntry& entry) {
  return entry.rb->getWorldTransform() * entry.comOffsetInverse;
}

}  // namespace

void Rigidbody::Describe(engine::ClassBuilder<Rigidbody>& c) {
  c.Method("Sleep", &Rigidbody::Sleep);
  c.Method("WakeUp", &Rigidbody::WakeUp);
}

Rigidbody::Rigidbody() : id_(detail::NextId()) {}

void Rigidbody::OnEnable() { StateOf(*this).RegisterBody(*this); }

void Rigidbody::OnDisable() {
  // Without a registration there is nothing to undo, and the physics service is not asked for.
  if (registered_) StateOf(*this).UnregisterBody(*this);
}

// Having an entry is not enough, since an entry may be out of the world.
bool Rigidbody::isSimulated() const {
  const detail::BodyEntry* entry = EntryOf(*this, registered_);
  return entry && entry->inWorld;
}

void Rigidbody::SetMass(float mass) {
  if (!IsFinite(mass) || !(mass > 0)) {
    detail::LogRefused(*this, "Rigidbody.SetMass", "a mass that is not positive and finite");
    return;
  }
  // The field and the Bullet body must hold the same mass: the mass-independent force modes
  // multiply by mass_ and rely on Bullet dividing by the same number.
  mass_ = mass;
  if (auto* entry = EntryOf(*this, registered_)) StateOf(*this).SetMass(*entry, mass);
}

void Rigidbody::SetDrag(float drag) {
  if (!IsFinite(drag) || drag < 0) {
    detail::LogRefused(*this, "Rigidbody.SetDrag", "a negative or non-finite drag");
    return;
  }
  drag_ = drag;
  if (auto* entry = EntryOf(*this, registered_)) StateOf(*this).ApplySettings(*entry);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  if (!IsFinite(angularDrag) || angularDrag < 0) {
    detail::LogRefused(*this, "Rigidbody.SetAngularDrag", "a negative or non-finite drag");
    return;
  }
  angularDrag_ = angularDrag;
  if (auto* entry = EntryOf(*this, registered_)) StateOf(*this).ApplySettings(*entry);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  if (auto* entry = EntryOf(*this, registered_)) {
    StateOf(*this).ApplySettings(*entry);
    // Bullet does not move a sleeping body, so one at rest in the air would otherwise stay there
    // after gravity is turned on.
    entry->rb->activate(true);
  }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again must not cost a rebuild of the body.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (auto* entry = EntryOf(*this, registered_)) StateOf(*this).RebuildBody(*entry);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  // The mask drops bits that name no axis, so a stray bit in a cast value is not stored.
  constraints_ = constraints & RigidbodyConstraints::FreezeAll;
  if (auto* entry = EntryOf(*this, registered_)) StateOf(*this).ApplySettings(*entry);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Only the rotation bits change. With FreezePositionY (4) set, freezing gives 4 | 112 = 116, and
  // unfreezing gives 116 & 14 = 4, so the position freeze survives both.
  SetConstraints(freeze ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                        : (constraints_ & ~RigidbodyConstraints::FreezeRotation));
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  detection_ = mode;
  // Written straight to the entry, because the flag does not depend on the pose and needs no sync.
  if (registered_ && entry_) entry_->continuous = mode == CollisionDetectionMode::Continuous;
}

engine::Vector3 Rigidbody::centerOfMass() const {
  // The entry holds the centre in use, whether set or computed. Without an entry a centre that was
  // never set reads as zero, whatever the colliders would give.
  if (const auto* entry = EntryOf(*this, registered_)) return FromBt(entry->comOffset.getOrigin());
  return customCenterOfMass_ ? centerOfMass_ : engine::Vector3::zero();
}

void Rigidbody::SetCenterOfMass(const engine::Vector3& local) {
  if (!IsFinite(local)) {
    detail::LogRefused(*this, "Rigidbody.SetCenterOfMass", "a non-finite point");
    return;
  }
  customCenterOfMass_ = true;
  centerOfMass_ = local;
  if (auto* entry = EntryOf(*this, registered_)) StateOf(*this).RebuildBody(*entry);
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  centerOfMass_ = engine::Vector3::zero();
  if (auto* entry = EntryOf(*this, registered_)) StateOf(*this).RebuildBody(*entry);
}

engine::Vector3 Rigidbody::worldCenterOfMass() const {
  // Bullet's body origin is the centre of mass, so no offset is applied here.
  if (const auto* entry = EntryOf(*this, registered_)) return FromBt(entry->rb->getCenterOfMassPosition());
  return transform().TransformPoint(centerOfMass());
}

engine::Vector3 Rigidbody::velocity() const {
  if (const auto* entry = VelocityEntryOf(*this, registered_)) return FromBt(entry->rb->getLinearVelocity());
  return pendingVelocity_;
}

void Rigidbody::SetVelocity(const engine::Vector3& velocity) {
  if (!IsFinite(velocity)) {
    detail::LogRefused(*this, "Rigidbody.SetVelocity", "a non-finite velocity");
    return;
  }
  auto* entry = VelocityEntryOf(*this, registered_);
  // Out of the world the velocity is only stored, with no axis factor applied, and velocity()
  // reads it back from the same field.
  if (!entry) {
    pendingVelocity_ = velocity;
    return;
  }
  if (entry->kinematic) return;  // a kinematic body's velocity comes from its moves
  // Bullet's setter ignores the linear factor, so it is applied by hand: with a factor of (1, 0,
  // 1), a velocity of (3, 4, 5) becomes (3, 0, 5). The setter does not wake the body either, hence
  // the activate call.
  entry->rb->setLinearVelocity(ToBt(velocity) * entry->rb->getLinearFactor());
  entry->rb->activate(true);
}

engine::Vector3 Rigidbody::angularVelocity() const {
  if (const auto* entry = VelocityEntryOf(*this, registered_)) return FromBt(entry->rb->getAngularVelocity());
  return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const engine::Vector3& angularVelocity) {
  if (!IsFinite(angularVelocity)) {
    detail::LogRefused(*this, "Rigidbody.SetAngularVelocity", "a non-finite angular velocity");
    return;
  }
  auto* entry = VelocityEntryOf(*this, registered_);
  if (!entry) {
    pendingAngularVelocity_ = angularVelocity;
    return;
  }
  if (entry->kinematic) return;
  // As for the linear velocity, but with the angular factor, so a locked axis gets no spin.
  entry->rb->setAngularVelocity(ToBt(angularVelocity) * entry->rb->getAngularFactor());
  entry->rb->activate(true);
}

engine::Vector3 Rigidbody::position() const {
  if (const auto* entry = EntryOf(*this, registered_)) return FromBt(ObjectPose(*entry).getOrigin());
  return transform().position();
}

engine::Quaternion Rigidbody::rotation() const {
  if (const auto* entry = EntryOf(*this, registered_)) return FromBt(ObjectPose(*entry).getRotation());
  return transform().rotation();
}

void Rigidbody::SetPosition(const engine::Vector3& position) {
  if (!IsFinite(position)) {
    detail::LogRefused(*this, "Rigidbody.SetPosition", "a non-finite position");
    return;
  }
  transform().SetPosition(position);
  // The transform is already written, so for a body in the world EntryOf sees a new stamp and
  // syncs before Teleport sets the pose outright.
  if (auto* entry = EntryOf(*this, registered_)) {
    btTransform pose = detail::PoseOf(transform());
    // Bullet derives a kinematic body's velocity from the distance between its interpolation
    // transform and its world transform. Setting the former to the new pose keeps the jump from
    // reading as a very fast move.
    if (entry->kinematic) entry->rb->setInterpolationWorldTransform(pose * entry->comOffset);  // a jump
    StateOf(*this).Teleport(*entry, pose);
    // Records this write as known, so the next EntryOf does not take it for another move by hand.
    entry->stamp = transform().changeStamp();
  }
}

void Rigidbody::SetRotation(const engine::Quaternion& rotation) {
  if (!IsFinite(rotation)) {
    detail::LogRefused(*this, "Rigidbody.SetRotation", "a non-finite rotation");
    return;
  }
  transform().SetRotation(rotation);
  if (auto* entry = EntryOf(*this, registered_)) {
    btTransform pose = detail::PoseOf(transform());
    if (entry->kinematic) entry->rb->setInterpolationWorldTransform(pose * entry->comOffset);
    StateOf(*this).Teleport(*entry, pose);
    entry->stamp = transform().changeStamp();
  }
}

void Rigidbody::MovePosition(const engine::Vector3& position) {
  if (!IsFinite(position)) {
    detail::LogRefused(*this, "Rigidbody.MovePosition", "a non-finite position");
    return;
  }
  auto* entry = EntryOf(*this, registered_);
  if (!entry || !entry->kinematic) {
    SetPosition(position);
    return;
  }
  // Starts from the Bullet body's pose, not the transform's, so a MoveRotation made earlier in the
  // same step is kept. The transform is not written here, yet position() already reports the
  // target.
  btTransform pose = ObjectPose(*entry);
  pose.setOrigin(ToBt(position));
  // The interpolation transform is left at the old pose on purpose: a move of 0.1 m in a step of
  // 0.02 s gives 5 m/s, which is what pushes other bodies.
  entry->rb->setWorldTransform(pose * entry->comOffset);  // the step turns the move into a velocity
  entry->scriptedMove = true;
}

void Rigidbody::MoveRotation(const engine::Quaternion& rotation) {
  if (!IsFinite(rotation)) {
    detail::LogRefused(*this, "Rigidbody.MoveRotation", "a non-finite rotation");
    return;
  }
  auto* entry = EntryOf(*this, registered_);
  if (!entry || !entry->kinematic) {
    SetRotation(rotation);
    return;
  }
  btTransform pose = ObjectPose(*entry);
  pose.setRotation(ToBt(rotation.normalized()));
  // The turn is about the object's origin, so the centre of mass swings around it: an offset of
  // (0, 0, 1) turned 90 degrees about y ends up at (1, 0, 0).
  entry->rb->setWorldTransform(pose * entry->comOffset);
  entry->scriptedMove = true;
}

void Rigidbody::AddForceInternal(const engine::Vector3& force, ForceMode mode, const char* what) {
  if (!IsFinite(force)) {
    detail::LogRefused(*this, what, "a non-finite force");
    return;
  }
  auto* entry = EntryOf(*this, registered_);
  // A body that is kinematic or has no entry drops the force without a log line, and nothing is
  // stored for later.
  if (!entry || entry->kinematic) return;
  btRigidBody& rb = *entry->rb;
  const btVector3 value = ToBt(force);
  // Forces add up in Bullet until the step, while impulses and velocity changes alter the velocity
  // at once. For a 2 kg body, 10 as Force over a 0.02 s step adds 0.1 m/s, as Acceleration 0.2, as
  // Impulse 5 and as VelocityChange 10.
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(value);
      break;
    case ForceMode::Acceleration:
      rb.applyCentralForce(value * mass_);
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(value);
      break;
    case ForceMode::VelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + value * rb.getLinearFactor());
      break;
  }
  rb.activate(true);
}

void Rigidbody::AddTorqueInternal(const engine::Vector3& torque, ForceMode mode, const char* what) {
  if (!IsFinite(torque)) {
    detail::LogRefused(*this, what, "a non-finite torque");
    return;
  }
  auto* entry = EntryOf(*this, registered_);
  if (!entry || entry->kinematic) return;
  btRigidBody& rb = *entry->rb;
  const btVector3 value = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      rb.applyTorque(value);
      break;
    case ForceMode::Acceleration: {
      // The torque that gives this angular acceleration: the inertia tensor in world axes.
      const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
      // Bullet keeps the inertia as three numbers along the body's own axes, so the vector is
      // turned into those axes, scaled and turned back. If local x points along world y and the
      // inertia is (2, 5, 5), a wanted (0, 4, 0) becomes (4, 0, 0), then (8, 0, 0), and is applied
      // as (0, 8, 0).
      const btVector3 local = (basis.transpose() * value) * rb.getLocalInertia();
      rb.applyTorque(basis * local);
      break;
    }
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(value);
      break;
    case ForceMode::VelocityChange:
      rb.setAngularVelocity(rb.getAngularVelocity() + value * rb.getAngularFactor());
      break;
  }
  rb.activate(true);
}

void Rigidbody::AddForce(const engine::Vector3& force, ForceMode mode) {
  AddForceInternal(force, mode, "Rigidbody.AddForce");
}

void Rigidbody::AddRelativeForce(const engine::Vector3& force, ForceMode mode) {
  if (!IsFinite(force)) {
    detail::LogRefused(*this, "Rigidbody.AddRelativeForce", "a non-finite force");
    return;
  }
  // Only the rotation is applied, so the object's scale does not change the strength of the force.
  AddForceInternal(rotation() * force, mode, "Rigidbody.AddRelativeForce");
}

void Rigidbody::AddTorque(const engine::Vector3& torque, ForceMode mode) {
  AddTorqueInternal(torque, mode, "Rigidbody.AddTorque");
}

void Rigidbody::AddRelativeTorque(const engine::Vector3& torque, ForceMode mode) {
  if (!IsFinite(torque)) {
    detail::LogRefused(*this, "Rigidbody.AddRelativeTorque", "a non-finite torque");
    return;
  }
  AddTorqueInternal(rotation() * torque, mode, "Rigidbody.AddRelativeTorque");
}

void Rigidbody::AddForceAtPosition(const engine::Vector3& force, const engine::Vector3& position, ForceMode mode) {
  if (!IsFinite(force) || !IsFinite(position)) {
    detail::LogRefused(*this, "Rigidbody.AddForceAtPosition", "a non-finite force or point");
    return;
  }
  auto* entry = EntryOf(*this, registered_);
  if (!entry || entry->kinematic) return;
  btRigidBody& rb = *entry->rb;
  // Bullet wants the point as an offset from the centre of mass in world axes. A force of (0, 0,
  // 10) applied 2 m along x from the centre also gives a torque of (0, -20, 0).
  const btVector3 arm = ToBt(position) - rb.getCenterOfMassPosition();
  const btVector3 value = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      rb.applyForce(value, arm);
      break;
    case ForceMode::Acceleration:
      rb.applyForce(value * mass_, arm);
      break;
    case ForceMode::Impulse:
      rb.applyImpulse(value, arm);
      break;
    case ForceMode::VelocityChange:
      // An impulse of mass times value changes the centre's velocity by value, whatever the mass.
      // The spin it adds still depends on the arm and the inertia.
      rb.applyImpulse(value * mass_, arm);
      break;
  }
  rb.activate(true);
}

engine::Vector3 Rigidbody::GetPointVelocity(const engine::Vector3& worldPoint) const {
  const auto* entry = EntryOf(*this, registered_);
  if (!entry || !IsFinite(worldPoint)) return engine::Vector3::zero();
  // Adds the spin's share to the centre's velocity: moving at (5, 0, 0) and turning at (0, 2, 0),
  // a point at offset (0, 0, 1) moves at (7, 0, 0).
  return FromBt(entry->rb->getVelocityInLocalPoint(ToBt(worldPoint) - entry->rb->getCenterOfMassPosition()));
}

engine::Vector3 Rigidbody::GetRelativePointVelocity(const engine::Vector3& localPoint) const {
  // Only the point is local; the velocity that comes back is in world axes.
  return GetPointVelocity(transform().TransformPoint(localPoint));
}

void Rigidbody::Sleep() {
  auto* entry = EntryOf(*this, registered_);
  if (!entry) {
    // With no body to stop, the stored velocities are cleared instead.
    pendingVelocity_ = engine::Vector3::zero();
    pendingAngularVelocity_ = engine::Vector3::zero();
    return;
  }
  if (entry->kinematic) return;
  btRigidBody& rb = *entry->rb;
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  // Forces gathered since the last step would otherwise still act if something woke the body
  // before the next one.
  rb.clearForces();
  rb.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (auto* entry = EntryOf(*this, registered_)) {
    // The forced activation also restarts Bullet's sleep timer, so a slow body gets the full wait
    // again.
    if (!entry->kinematic) entry->rb->activate(true);
  }
}

bool Rigidbody::IsSleeping() const {
  const auto* entry = EntryOf(*this, registered_);
  // A body that Bullet has only marked as ready to sleep still counts as awake.
  return entry && !entry->kinematic && entry->rb->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace physics
