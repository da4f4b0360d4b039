// The fixed step: the sync of what moved or changed since the last one, Bullet's step, the sweep
// that stops fast bodies short of what they would pass through, and the poses written back.
#include <algorithm>
#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsInternal.h"

namespace physics {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::ColliderPose;
using detail::DeferExits;
using detail::FromBt;
using detail::IsFinite;
using detail::JointEntry;
using detail::ObjectRef;
using detail::ToBt;

// ---- The step -----------------------------------------------------------------------------

namespace {

// b's rotation comes worked out: it is kept with b.
bool NearlyEqual(const btTransform& a, const btTransform& b, const btQuaternion& rotationOfB) {
  const float kTolerance = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kTolerance * kTolerance) return false;
  const btQuaternion qa = a.getRotation();
  return std::fabs(std::fabs(qa.dot(rotationOfB)) - 1.f) < kTolerance;
}

// Walks a table's entries in id order while the visit may add or remove entries. The table itself
// is walked while no visit changes it (the common case, with nothing to copy); after a change, the
// entries still to come are taken in a snapshot and each is looked up again before its visit.
template <class T, class Visit>
void Walk(detail::IdTable<T>& table, std::vector<std::pair<std::uint64_t, void*>>& scratch, Visit&& visit) {
  const std::uint64_t generation = table.generation();
  std::size_t next = 0;
  for (; next < table.size() && table.generation() == generation; ++next) {
    auto& [id, entry] = *(table.begin() + static_cast<std::ptrdiff_t>(next));
    const std::uint64_t visited = id;
    visit(visited, *entry);
    if (table.generation() == generation) continue;
    // Changed: the rest are the entries after the one just visited, as the walk began.
    scratch.clear();
    for (auto& [laterId, later] : table) {
      if (laterId > visited) scratch.emplace_back(laterId, later.get());
    }
    break;
  }
  if (table.generation() == generation) return;
  for (const auto& [id, held] : scratch) {
    auto found = table.find(id);
    if (found == table.end()) continue;
    visit(id, *found->second);
  }
}

}  // namespace

void PhysicsSystem::State::Sync() {
  DeferExits defer(*this);

  const std::uint64_t destructions = engine::Trackable::destructions();
  const std::uint64_t placements = engine::GameObject::placementChanges();
  // Nothing died and no object changed its layer or scene since the last sync: only moves matter.
  const bool onlyMoves = destructions == syncedDestructions && placements == syncedPlacements;

  Walk(bodies, scratch, [&](std::uint64_t id, BodyEntry& entry) {
    if (onlyMoves) {
      SyncBody(entry);
      return;
    }
    Rigidbody* body = entry.body.get();
    if (!body) {
      RemoveBodyEntry(id);  // destroyed: it leaves now rather than at the end of the frame
      return;
    }
    if (&body->gameObject().scene() != entry.world->scene) {
      UnregisterBody(*body);
      RegisterBody(*body);
      return;
    }
    SyncBody(entry);
  });

  auto visitCollider = [&](std::uint64_t id, ColliderEntry& entry) {
    Collider* collider = entry.collider.get();
    if (!collider) {
      RemoveColliderEntry(id);
      return;
    }
    engine::GameObject& object = *entry.gameObject;
    if (&object.scene() != entry.world->scene) {
      UnregisterCollider(*collider);
      RegisterCollider(*collider);
      return;
    }
    if (object.layer() != entry.layer) {
      entry.layer = object.layer();
      RefreshPairsOf(entry);
    }
    const engine::Transform& transform = *entry.transform;
    const std::uint64_t stamp = transform.changeStamp();
    if (stamp == entry.stamp) return;
    entry.stamp = stamp;
    // A body's own collider (a walker's capsule) keeps the body indexed on its transform as its
    // owner: the walk up the tree would find it first.
    const bool onOwner = entry.owner && entry.owner->transform == &transform && entry.owner->indexed;
    BodyEntry* owner = onOwner ? entry.owner : OwnerOf(transform);
    const engine::Vector3 scale = transform.lossyScale();
    if (owner != entry.owner || !(scale == entry.scale)) {
      Unhome(entry);
      if (!(scale == entry.scale)) BuildShape(entry, *collider);
      Home(entry, owner);
    } else if (entry.object) {
      UpdateStandalonePose(entry, *collider);
    } else if (owner && entry.childIndex >= 0 && owner->inWorld) {
      const bool synced = owner->syncedPoseStamp == owner->transform->changeStamp();
      const btTransform objectPose = synced ? owner->syncedPose : detail::PoseOf(*owner->transform);
      if (!synced && !IsFinite(objectPose)) return;
      // On the body's own transform the collider shares the body's basis: made once, not twice.
      const btTransform pose = onOwner ? btTransform(objectPose.getBasis(), ToBt(transform.TransformPoint(entry.center)))
                                       : ColliderPose(entry, *collider);
      const btTransform local = objectPose.inverse() * pose;
      if (IsFinite(local) && !NearlyEqual(local, entry.localInBody, entry.localInBodyRotation)) {
        entry.localInBody = local;
        entry.localInBodyRotation = local.getRotation();
        owner->compound->updateChildTransform(entry.childIndex, owner->comOffsetInverse * local);
        owner->world->dynamics.UpdateBounds(*owner->rb);
      }
    }
  };
  if (!onlyMoves) {
    Walk(colliders, scratch, visitCollider);
  } else {
    // Only a collider whose transform moved can need a look, visited in id order as the whole
    // walk would.
    movedScratch.clear();
    for (const engine::Transform* moved : watch.moved()) {
      for (auto* at = static_cast<ColliderEntry*>(watch.tag(*moved)); at; at = at->nextOnTransform) {
        if (at->stamp != moved->changeStamp()) movedScratch.push_back(at->id);
      }
    }
    std::sort(movedScratch.begin(), movedScratch.end());
    for (const std::uint64_t id : movedScratch) {
      auto found = colliders.find(id);
      if (found != colliders.end()) visitCollider(id, *found->second);
    }
  }
  watch.ClearMoved();
  syncedDestructions = destructions;
  syncedPlacements = placements;

  Walk(joints, scratch, [&](std::uint64_t id, JointEntry& joint) {
    if (!joint.joint.get()) {
      LetGo(joint);
      joints.erase(id);
    } else if (!joint.constraint) {
      TryHold(joint);
    }
  });
}

void PhysicsSystem::State::SyncBody(BodyEntry& entry) {
  Rigidbody* body = AllRegisteredLive() ? entry.body.unchecked() : entry.body.get();
  if (!body) return;
  // The entry keeps its object's transform while registered: no walk through the component.
  const engine::Transform& transform = entry.transform ? *entry.transform : body->transform();
  const std::uint64_t stamp = transform.changeStamp();
  if (stamp == entry.stamp) return;
  entry.stamp = stamp;
  const btTransform pose = detail::PoseOf(transform);
  if (IsFinite(pose)) {
    entry.syncedPose = pose;
    entry.syncedPoseStamp = stamp;
    Teleport(entry, pose);
  } else {
    detail::LogRefused(*body, "Rigidbody", "a non-finite pose");
  }
}

void PhysicsSystem::State::ContinuousDetection(BodyEntry& entry) {
  if (!entry.continuous || entry.kinematic || !entry.inWorld || entry.children.empty()) return;
  Rigidbody* body = AllRegisteredLive() ? entry.body.unchecked() : entry.body.get();
  if (!body) return;
  btRigidBody& rb = *entry.rb;
  const btTransform from = entry.preStep;
  const btTransform to = rb.getWorldTransform();
  const btVector3 motion = to.getOrigin() - from.getOrigin();
  const float travel = motion.length();
  // A step shorter than half the body's thinnest part cannot skip past anything it would touch.
  if (!(travel > 0.5f * entry.minHalfExtent)) return;

  struct Sweep final : btCollisionWorld::ConvexResultCallback {
    Sweep(const PhysicsSystem::State& s, const BodyEntry& b, const ColliderEntry& c) : state(s), body(b), child(c) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const auto* ref = object ? static_cast<const ObjectRef*>(object->getUserPointer()) : nullptr;
      if (!ref || object == body.rb.get()) return false;
      if (!object->checkCollideWith(body.rb.get()) || !body.rb->checkCollideWith(object)) return false;
      return state.ShouldPair(body.ref, *ref);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
      // Already touching at the start: that contact is the solver's, not a tunnel.
      if (result.m_hitFraction <= 0) return m_closestHitFraction;
      const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
      const ColliderEntry* other = state.Resolve(result.m_hitCollisionObject, index);
      if (!other || other->trigger || !state.ChildrenMeet(child, *other)) return m_closestHitFraction;
      if (result.m_hitFraction < m_closestHitFraction) m_closestHitFraction = result.m_hitFraction;
      return m_closestHitFraction;
    }
    const PhysicsSystem::State& state;
    const BodyEntry& body;
    const ColliderEntry& child;
  };

  float earliest = 1;
  for (const ColliderEntry* child : entry.children) {
    const auto* convex = dynamic_cast<const btConvexShape*>(child->shape.get());
    if (!convex || child->childIndex < 0) continue;
    const btTransform local = entry.compound->getChildTransform(child->childIndex);
    Sweep sweep(*this, entry, *child);
    entry.world->dynamics.convexSweepTest(convex, from * local, to * local, sweep);
    if (sweep.hasHit()) earliest = std::min(earliest, static_cast<float>(sweep.m_closestHitFraction));
  }
  if (earliest >= 1) return;
  // Stop a hair inside the surface so the next step finds the contact and resolves it.
  const float kPenetration = 0.005f;
  const float at = std::min(1.f, earliest + kPenetration / travel);
  btTransform stopped;
  stopped.setOrigin(from.getOrigin() + motion * at);
  // The engine's slerp, not Bullet's: Bullet's calls the C library's float trigonometry.
  stopped.setRotation(ToBt(engine::Quaternion::Slerp(FromBt(from.getRotation()), FromBt(to.getRotation()), at)));
  rb.setWorldTransform(stopped);
  rb.setInterpolationWorldTransform(stopped);
  entry.world->dynamics.UpdateBounds(rb);
}

void PhysicsSystem::State::Step(float dt) {
  if (!(dt > 0) || !IsFinite(dt)) return;
  Sync();
  if (worlds.empty()) return;

  // Takes each body's state before the step, in the same walk as its wheels.
  StepWheels(dt);
  for (const auto& world : worlds) {
    world->dynamics.stepSimulation(dt, 0, dt);
    world->JudgeHandMovedPairs();
  }
  for (auto& [id, entry] : bodies) ContinuousDetection(*entry);

  for (auto& [id, entry] : bodies) {
    if (!entry->inWorld) continue;
    const bool moving = !entry->kinematic && entry->rb->isActive();
    if (!moving && !entry->scriptedMove) continue;
    entry->scriptedMove = false;
    WriteBack(*entry);
    // The write moved the body's transform and everything below it; none of that is a move by
    // hand. Triggers riding the body pick up their new pose at the next sync.
    entry->stamp = entry->transform->changeStamp();
    const bool allLive = AllRegisteredLive();
    for (ColliderEntry* child : entry->children) {
      if (allLive || child->collider.get()) child->stamp = child->transform->changeStamp();
    }
    for (ColliderEntry* wheel : entry->wheels) {
      if (allLive || wheel->collider.get()) wheel->stamp = wheel->transform->changeStamp();
    }
  }
  DispatchContacts();
}

}  // namespace physics
