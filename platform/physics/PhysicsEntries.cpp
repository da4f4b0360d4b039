// Colliders and bodies joining the layer and leaving it, the body a transform belongs to, and a
// body's rebuild, settings and moves.
#include <algorithm>
#include <functional>

#include "platform/engine/PortableMath.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsInternal.h"

namespace physics {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::ColliderPose;
using detail::DeferExits;
using detail::FromBt;
using detail::InsertById;
using detail::IsFinite;
using detail::ToBt;
using detail::World;
using Kind = detail::ShapeParams::Kind;

namespace {

using BodyIndex = std::vector<std::pair<const engine::Transform*, BodyEntry*>>;

// Gives the first slot whose transform is not below the key, which is also where a new one
// belongs; callers must still compare the key. std::less is used because a plain < between
// unrelated pointers has no guaranteed order.
BodyIndex::iterator BodyAt(BodyIndex& index, const engine::Transform* transform) {
  return std::lower_bound(index.begin(), index.end(), transform, [](const auto& item, const engine::Transform* key) {
    return std::less<const engine::Transform*>()(item.first, key);
  });
}

BodyIndex::const_iterator BodyAt(const BodyIndex& index, const engine::Transform* transform) {
  return std::lower_bound(index.begin(), index.end(), transform, [](const auto& item, const engine::Transform* key) {
    return std::less<const engine::Transform*>()(item.first, key);
  });
}

// The parts of a collider entry go in the order its destructor would take them.
void Empty(ColliderEntry& entry) {
  // The collision object points at the shape and a mesh shape at its triangles, so each user goes
  // before what it uses.
  entry.object.reset();
  entry.triangles.reset();
  entry.shape.reset();
  entry = ColliderEntry{};
}

// The same for a body's entry; its lists keep their room.
void Empty(BodyEntry& entry) {
  entry.rb.reset();
  entry.compound.reset();
  // Moved out first, since assigning a fresh entry would throw away the room the two lists have
  // grown.
  std::vector<ColliderEntry*> children = std::move(entry.children);
  std::vector<ColliderEntry*> wheels = std::move(entry.wheels);
  children.clear();
  wheels.clear();
  entry = BodyEntry{};
  entry.children = std::move(children);
  entry.wheels = std::move(wheels);
}

// Every collider of an object and its active descendants, into a list the caller keeps.
void CollectColliders(const engine::GameObject& object, std::vector<Collider*>& found) {
  // Nothing below an inactive object is active either, so the walk can stop here.
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    if (!component->IsAlive()) continue;
    if (auto* collider = dynamic_cast<Collider*>(component.get())) found.push_back(collider);
  }
  for (const engine::Transform* child : object.transform().children()) CollectColliders(child->gameObject(), found);
}

}  // namespace

// Starts at the transform itself, so a body on the same object wins over one on a parent, and the
// nearest ancestor's body wins over those further up. Null means that no body is above and the
// collider stands alone.
BodyEntry* PhysicsSystem::State::OwnerOf(const engine::Transform& transform) const {
  for (const engine::Transform* at = &transform; at; at = at->parent()) {
    auto found = BodyAt(bodyByTransform, at);
    if (found != bodyByTransform.end() && found->first == at) return found->second;
  }
  return nullptr;
}

// ---- Colliders ----------------------------------------------------------------------------

void PhysicsSystem::State::RegisterCollider(Collider& collider) {
  if (detail::Access::Registered(collider)) return;
  DeferExits defer(*this);
  // Asked for now, the object's list of contact handlers is kept current from here on, so a first
  // contact in the middle of play builds nothing.
  (void)collider.gameObject().ComponentsWith<ContactHandler>();
  std::unique_ptr<ColliderEntry> created = detail::TakeSpare(spareColliders);
  ColliderEntry& entry = *created;
  entry.id = collider.physicsId();
  entry.collider = engine::Handle<Collider>(collider);
  entry.gameObject = &collider.gameObject();
  entry.transform = &collider.transform();
  entry.world = &WorldFor(collider.gameObject().scene());
  // Counted once for each collider and body; the LeaveWorld at the end of the removal is the other
  // half.
  entry.world->members++;
  entry.trigger = collider.isTrigger();
  entry.layer = collider.gameObject().layer();
  entry.stamp = collider.transform().changeStamp();
  entry.ref.collider = &entry;
  watch.Watch(*entry.transform);
  // Colliders on one transform form a linked list whose head is the transform's tag. With A as the
  // head, adding B makes B point to A and B the new head.
  entry.nextOnTransform = static_cast<ColliderEntry*>(watch.tag(*entry.transform));
  watch.SetTag(*entry.transform, &entry);
  colliders.emplace(entry.id, std::move(created));
  detail::Access::Registered(collider) = true;
  detail::Access::Entry(collider) = &entry;
  // The shape comes first because homing places the collider by it.
  BuildShape(entry, collider);
  Home(entry, OwnerOf(collider.transform()));
}

void PhysicsSystem::State::RemoveColliderEntry(std::uint64_t id) {
  ColliderEntry* entry = FindCollider(id);
  if (!entry) return;
  DeferExits defer(*this);
  Unhome(*entry);
  // Runs while the entry is still in the table, because the exit takes its collider and owner from
  // there. It only queues the exits, so no handler sees a half-removed entry.
  EndContactsOf(id);
  // Taken now, since emptying the entry below clears its world pointer.
  World& world = *entry->world;
  if (Collider* collider = entry->collider.unchecked()) {
    detail::Access::Registered(*collider) = false;
    detail::Access::Entry(*collider) = nullptr;
  }
  if (entry->transform) {
    void* first = watch.tag(*entry->transform);
    // The head is unlinked by moving the tag on, any other entry by joining its neighbours: taking
    // B out of C, B, A leaves C pointing to A.
    if (first == entry) {
      watch.SetTag(*entry->transform, entry->nextOnTransform);
    } else {
      for (auto* at = static_cast<ColliderEntry*>(first); at; at = at->nextOnTransform) {
        if (at->nextOnTransform != entry) continue;
        at->nextOnTransform = entry->nextOnTransform;
        break;
      }
    }
    watch.Unwatch(*entry->transform);
  }
  std::unique_ptr<ColliderEntry> gone = colliders.take(id);
  Empty(*gone);
  // Emptied entries are kept for the next registration up to a fixed number; beyond that they are
  // freed.
  if (spareColliders.size() < detail::kSpareEntries) spareColliders.push_back(std::move(gone));
  LeaveWorld(world);
}

void PhysicsSystem::State::UnregisterCollider(Collider& collider) {
  if (!detail::Access::Registered(collider)) return;
  RemoveColliderEntry(collider.physicsId());
}

void PhysicsSystem::State::ColliderChanged(Collider& collider) {
  ColliderEntry* entry = FindCollider(collider.physicsId());
  if (!entry) return;
  DeferExits defer(*this);
  // The old shape may sit in a body's compound or a standalone object, so it is taken out of there
  // before BuildShape replaces it.
  Unhome(*entry);
  if (entry->trigger != collider.isTrigger()) {
    EndContactsOf(entry->id);  // a trigger's overlaps and a solid's collisions are different contacts
    entry->trigger = collider.isTrigger();
  }
  BuildShape(*entry, collider);
  entry->stamp = collider.transform().changeStamp();
  Home(*entry, OwnerOf(collider.transform()));
}

// ---- Bodies -------------------------------------------------------------------------------

void PhysicsSystem::State::RegisterBody(Rigidbody& body) {
  if (detail::Access::Registered(body)) return;
  DeferExits defer(*this);
  (void)body.gameObject().ComponentsWith<ContactHandler>();  // kept current, as a collider's
  std::unique_ptr<BodyEntry> created = detail::TakeSpare(spareBodies);
  BodyEntry& entry = *created;
  entry.id = body.physicsId();
  entry.body = engine::Handle<Rigidbody>(body);
  entry.world = &WorldFor(body.gameObject().scene());
  entry.world->members++;
  entry.transform = &body.transform();
  entry.stamp = body.transform().changeStamp();
  entry.continuous = body.collisionDetectionMode() == CollisionDetectionMode::Continuous;
  entry.ref.body = &entry;
  entry.compound = std::make_unique<btCompoundShape>();
  // The inertia is a placeholder until RebuildBody below works out the real one. There is no
  // motion state: WriteBack reads the pose straight from the body.
  btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, entry.compound.get(), btVector3(1, 1, 1));
  entry.rb = std::make_unique<btRigidBody>(info);
  // Resolve finds the entry again through this pointer, so the entry must not move in memory; the
  // table holds it by unique_ptr, which keeps its address.
  entry.rb->setUserPointer(&entry.ref);
  bodies.emplace(entry.id, std::move(created));
  auto at = BodyAt(bodyByTransform, entry.transform);
  // A transform has one slot in the index. A second body on it takes the slot over, and the first
  // is marked as no longer indexed.
  if (at != bodyByTransform.end() && at->first == entry.transform) {
    at->second->indexed = false;
    at->second = &entry;
  } else {
    bodyByTransform.insert(at, {entry.transform, &entry});
  }
  entry.indexed = true;
  detail::Access::Registered(body) = true;
  detail::Access::Entry(body) = &entry;

  // Colliders below whose nearest body this is now move in, in one rebuild.
  // Into the kept list (taken for the walk, so a nested registration gets a list of its own).
  std::vector<Collider*> below = std::move(collidersBelow);
  below.clear();
  CollectColliders(body.gameObject(), below);
  for (Collider* collider : below) {
    ColliderEntry* child = FindCollider(collider->physicsId());
    // A collider under a nearer body keeps that body: with bodies on both a car and its door, the
    // door's colliders stay with the door.
    if (!child || OwnerOf(collider->transform()) != &entry) continue;
    Unhome(*child);
    // Set before the kinds are told apart, so that wheels, triggers and refused meshes also name
    // their body though they are not in its compound; RemoveBodyEntry finds them by this.
    child->owner = &entry;
    if (child->kind == Kind::Wheel) {
      InsertById(entry.wheels, child);
    } else if (!child->shape) {
      continue;
    } else if (child->kind == Kind::TriangleMesh) {
      detail::LogRefused(*collider, "MeshCollider", "a triangle mesh under a body (make it convex)");
    } else if (child->trigger) {
      AddStandalone(*child);
    } else {
      InsertById(entry.children, child);
    }
  }
  collidersBelow = std::move(below);
  RebuildBody(entry);
  btRigidBody& rb = *entry.rb;
  if (!entry.kinematic) {
    // Velocities given before the body was registered take effect here. This must follow
    // RebuildBody, which zeroes a kinematic body's motion and sets the factors; a frozen axis has
    // factor 0 and so drops its share.
    rb.setLinearVelocity(ToBt(detail::Access::PendingVelocity(body)) * rb.getLinearFactor());
    rb.setAngularVelocity(ToBt(detail::Access::PendingAngularVelocity(body)) * rb.getAngularFactor());
  }
  // Cleared so that a later registration does not start with the same push again.
  detail::Access::PendingVelocity(body) = engine::Vector3::zero();
  detail::Access::PendingAngularVelocity(body) = engine::Vector3::zero();
}

void PhysicsSystem::State::RemoveBodyEntry(std::uint64_t id) {
  BodyEntry* entry = FindBody(id);
  if (!entry) return;
  DeferExits defer(*this);
  // Constraints point at the Bullet body, so they must go before it does.
  DetachJoints(*entry);
  if (entry->inWorld) entry->world->dynamics.removeRigidBody(entry->rb.get());
  entry->inWorld = false;
  auto indexed = BodyAt(bodyByTransform, entry->transform);
  if (indexed != bodyByTransform.end() && indexed->first == entry->transform) {
    indexed->second->indexed = false;
    bodyByTransform.erase(indexed);
  }
  // Everything that names the body as its owner: its compound's parts, its wheels, the triggers
  // riding it and the parts it refused.
  std::vector<ColliderEntry*> orphans = std::move(orphanScratch);
  orphans.clear();
  for (auto& [colliderId, collider] : colliders) {
    if (collider->owner != entry) continue;
    RemoveStandalone(*collider);
    orphans.push_back(collider.get());
  }
  for (ColliderEntry* orphan : orphans) {
    orphan->owner = nullptr;
    // The compound they were parts of is about to be destroyed, so their place in it no longer
    // means anything.
    orphan->childIndex = -1;
  }
  entry->children.clear();
  entry->wheels.clear();
  World& world = *entry->world;
  if (Rigidbody* body = entry->body.unchecked()) {
    detail::Access::Registered(*body) = false;
    detail::Access::Entry(*body) = nullptr;
  }
  std::unique_ptr<BodyEntry> gone = bodies.take(id);
  Empty(*gone);
  if (spareBodies.size() < detail::kSpareEntries) spareBodies.push_back(std::move(gone));
  // What rode the body falls to the next body up, or stands on its own (in id order already).
  for (ColliderEntry* orphan : orphans) {
    Collider* collider = orphan->collider.get();
    if (!collider) continue;  // destroyed: leaves at the next step
    // The body's slot has left the index by now, so this lookup can only find a body further up,
    // or none.
    Home(*orphan, OwnerOf(collider->transform()));
  }
  orphanScratch = std::move(orphans);
  LeaveWorld(world);
}

void PhysicsSystem::State::UnregisterBody(Rigidbody& body) {
  if (!detail::Access::Registered(body)) return;
  RemoveBodyEntry(body.physicsId());
}

// Carries the component's settings over to the Bullet body, and may be called again at any time.
// Bullet multiplies the velocity by (1 - damping)^dt, so a drag of 0.5 becomes a damping of about
// 0.393 and leaves about 0.607 of the speed after one second.
void PhysicsSystem::State::ApplySettings(BodyEntry& entry) {
  Rigidbody* body = entry.body.get();
  if (!body) return;
  btRigidBody& rb = *entry.rb;
  // Drag d slows the motion by a factor e^-d each second.
  rb.setDamping(1.f - engine::mathf::Exp(-body->drag()), 1.f - engine::mathf::Exp(-body->angularDrag()));
  const RigidbodyConstraints frozen = body->constraints();
  // Bullet multiplies velocity changes by these factors, so 0 holds an axis still and 1 leaves it
  // free.
  auto free = [&](RigidbodyConstraints axis) { return HasAll(frozen, axis) ? 0.f : 1.f; };
  rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                               free(RigidbodyConstraints::FreezePositionZ)));
  rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                free(RigidbodyConstraints::FreezeRotationZ)));
  if (body->useGravity() && !entry.kinematic) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(gravity);
  } else {
    // The flag keeps Bullet from handing the world's gravity to this body. The value already
    // stored in the body must be zeroed as well, or it would go on pulling.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  rb.setSleepingThresholds(0.1f, 0.1f);
}

// Works out the compound, mass, inertia and centre of mass from the current children and puts the
// body back into its world. Bullet takes a body's origin as its centre of mass, so three frames
// are in play: the object's, the principal one (centre of mass and inertia axes) and each child's.
// comOffset leads from the object's frame to the principal one.
void PhysicsSystem::State::RebuildBody(BodyEntry& entry) {
  Rigidbody* body = entry.body.get();
  if (!body) return;  // destroyed: leaves at the next step
  DetachJoints(entry);
  World& world = *entry.world;
  btRigidBody& rb = *entry.rb;
  // Bullet sorts a body into static or moving and picks its collision filter as it is added, so
  // the mass and the kinematic flag are changed while it is out.
  if (entry.inWorld) world.dynamics.removeRigidBody(&rb);
  entry.inWorld = false;

  btTransform objectPose = detail::PoseOf(body->transform());
  if (!IsFinite(objectPose)) {
    detail::LogRefused(*body, "Rigidbody", "a non-finite pose");
    // Falls back on the pose physics last had, turned from the centre of mass back to the object's
    // frame, and on the identity if that is not finite either.
    objectPose = rb.getWorldTransform() * entry.comOffsetInverse;
    if (!IsFinite(objectPose)) objectPose.setIdentity();
  }
  const btTransform toObject = objectPose.inverse();
  for (ColliderEntry* child : entry.children) {
    if (Collider* collider = child->collider.get()) {
      child->localInBody = toObject * ColliderPose(*child, *collider);
      child->localInBodyRotation = child->localInBody.getRotation();
    }
  }

  const bool kinematic = body->isKinematic();
  const std::size_t count = entry.children.size();
  btTransform principal = btTransform::getIdentity();
  btVector3 inertia(0, 0, 0);
  if (count > 0 && !kinematic) {
    // A throwaway compound in the object's frame, used only to find the principal axes; the real
    // one below has its children placed relative to them.
    btCompoundShape layout(false, static_cast<int>(count));
    std::vector<btScalar> masses = std::move(massScratch);
    masses.clear();
    float volume = 0;
    for (const ColliderEntry* child : entry.children) volume += child->volume;
    for (const ColliderEntry* child : entry.children) {
      layout.addChildShape(child->localInBody, child->shape.get());
      // Mass is shared by volume: a mass of 1200 over volumes 3 and 1 gives 900 and 300. With no
      // volume at all, each part gets an equal share, 600 here.
      masses.push_back(volume > 0 ? body->mass() * child->volume / volume : body->mass() / static_cast<float>(count));
    }
    layout.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    massScratch = std::move(masses);
  }
  // Replaces only the position; the axes and the inertia stay those worked out from the shapes.
  if (detail::Access::CustomCenterOfMass(*body)) principal.setOrigin(ToBt(detail::Access::CenterOfMass(*body)));
  if (!kinematic && !(IsFinite(inertia) && inertia.x() > 0 && inertia.y() > 0 && inertia.z() > 0)) {
    // No shape to go by (or a flat one): that of a ball half a metre across.
    const float ball = 0.1f * body->mass();
    // Lifts each axis to the floor and keeps the larger ones: with a mass of 20 the floor is 2, so
    // (0, 5, 5) becomes (2, 5, 5). A NaN or an infinity gets through std::max, which is why the
    // result is tested once more.
    inertia = btVector3(std::max(inertia.x(), ball), std::max(inertia.y(), ball), std::max(inertia.z(), ball));
    if (!IsFinite(inertia)) inertia = btVector3(ball, ball, ball);
  }

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(count));
  const btTransform fromPrincipal = principal.inverse();
  entry.minHalfExtent = 0;
  for (std::size_t i = 0; i < count; ++i) {
    ColliderEntry& child = *entry.children[i];
    compound->addChildShape(fromPrincipal * child.localInBody, child.shape.get());
    // Bullet reports a contact by its place in the compound, and Resolve uses that number in
    // entry.children, so the two must keep the same order.
    child.childIndex = static_cast<int>(i);
    btVector3 low;
    btVector3 high;
    child.shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * 0.5f;
    const float smallest = std::min({half.x(), half.y(), half.z()});
    // The thinnest half extent over all the parts: half sizes of (1, 0.5, 2) and (0.3, 0.1, 0.4)
    // give 0.1. It stays 0 for a body without parts.
    entry.minHalfExtent = i == 0 ? smallest : std::min(entry.minHalfExtent, smallest);
  }
  rb.setCollisionShape(compound.get());
  entry.compound = std::move(compound);  // the old one goes only now that the body has let go of it

  entry.kinematic = kinematic;
  entry.comOffset = principal;
  entry.comOffsetInverse = principal.inverse();
  if (kinematic) {
    // Zero mass means infinite mass to Bullet: contacts and forces cannot move the body.
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(body->mass(), inertia);
  }
  // With the object at x = 10 and the centre of mass 1 further along, the Bullet body stands at
  // 11; WriteBack undoes this and gives 10 again.
  const btTransform centre = objectPose * principal;
  rb.setCenterOfMassTransform(centre);
  // Set to the same pose, or Bullet would read the gap between the two as motion of a kinematic
  // body.
  rb.setInterpolationWorldTransform(centre);
  rb.updateInertiaTensor();
  world.dynamics.addRigidBody(&rb);
  entry.inWorld = true;
  // Kinematic bodies never sleep; a dynamic one wakes so its contacts are found again.
  rb.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  rb.setDeactivationTime(0);
  // Comes after the body is added, because Bullet gives a body the world's gravity at that moment.
  ApplySettings(entry);
  // Last, as TryHold needs the body in its world and the new comOffset.
  AttachJoints(entry);
}

// Scales the inertia along with the mass instead of rebuilding, as the shapes have not changed:
// going from 2 to 6 turns (1, 2, 3) into (3, 6, 9). A kinematic body keeps its infinite mass, and
// RebuildBody reads the component's mass when it turns dynamic.
void PhysicsSystem::State::SetMass(BodyEntry& entry, float mass) {
  if (entry.kinematic) return;
  btRigidBody& rb = *entry.rb;
  const float old = rb.getInvMass() > 0 ? 1.f / rb.getInvMass() : mass;
  rb.setMassProps(mass, rb.getLocalInertia() * (mass / old));
  rb.updateInertiaTensor();
}

void PhysicsSystem::State::Teleport(BodyEntry& entry, const btTransform& objectPose) {
  btRigidBody& rb = *entry.rb;
  const btTransform centre = objectPose * entry.comOffset;
  if (entry.kinematic) {
    // A kinematic body moved by hand carries what rests on it or hangs from it: the step turns
    // the move into a velocity. A jump further than any motion is a teleport.
    const float kCarryLimit = 5.f;
    const btTransform previous = rb.getWorldTransform();
    // Only the world transform moves. The interpolation transform stays behind as the start of the
    // move, and the step divides the gap by its time: 0.1 in a step of 0.02 is a speed of 5.
    rb.setWorldTransform(centre);
    if ((previous.getOrigin() - centre.getOrigin()).length() > kCarryLimit ||
        engine::Quaternion::Angle(FromBt(previous.getRotation()), FromBt(centre.getRotation())) > 90) {
      // Closing the gap leaves no velocity: a move of 2 carries what rests on the body, a move of
      // 6 or a turn past 90 degrees does not.
      rb.setInterpolationWorldTransform(centre);
    }
  } else {
    rb.setWorldTransform(centre);
    rb.setInterpolationWorldTransform(centre);
    // A sleeping body would otherwise hang at its new place without falling or finding contacts.
    rb.activate(true);
  }
  // Brings the broadphase bounds to the new pose, so that queries before the next step do not look
  // for the body where it was.
  if (entry.inWorld) entry.world->dynamics.UpdateBounds(rb);
}

void PhysicsSystem::State::WriteBack(BodyEntry& entry) {
  Rigidbody* body = AllRegisteredLive() ? entry.body.unchecked() : entry.body.get();
  if (!body) return;
  const btTransform pose = entry.rb->getWorldTransform() * entry.comOffsetInverse;
  const btQuaternion rotation = pose.getRotation();
  // A simulation that has blown up leaves the transform at its last good pose instead of spreading
  // NaN through the scene.
  if (!IsFinite(pose.getOrigin()) || !IsFinite(FromBt(rotation))) return;
  engine::Transform& transform = entry.transform ? *entry.transform : body->transform();
  transform.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(rotation));
}

void PhysicsSystem::State::SetGravity(const btVector3& value) {
  // Stored first, because ApplySettings reads it for each body that uses gravity.
  gravity = value;
  for (const auto& world : worlds) world->dynamics.setGravity(value);
  // The world's own setter skips sleeping bodies.
  for (auto& [id, entry] : bodies) ApplySettings(*entry);
}

}  // namespace physics
