// The system and its worlds, one for each scene: Bullet's world with the layer's own upkeep of
// bounds and of pairs moved by hand, the pair filter, and the rules of which pairs meet.
#include "platform/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/physics/ContactAlgorithms.h"
#include "platform/physics/PhysicsInternal.h"

namespace physics {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::ObjectRef;
using detail::ToBt;
using detail::World;

namespace detail {

std::uint64_t NextId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

btTransform PoseOf(const engine::Transform& transform) { return ToBt(transform.position(), transform.rotation()); }

btTransform ColliderPose(const ColliderEntry& entry, const Collider& collider) {
  const engine::Transform& t = collider.transform();
  return ToBt(t.TransformPoint(entry.center), t.rotation());
}

std::string Describe(const engine::Component& component) { return engine::PathOf(component.gameObject()); }

void LogRefused(const engine::Component& component, const char* what, const char* why) {
  engine::Log::Warning(std::string(what) + ": refused " + why + " on " + Describe(component));
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  const auto* ref0 = object0 ? static_cast<const ObjectRef*>(object0->getUserPointer()) : nullptr;
  const auto* ref1 = object1 ? static_cast<const ObjectRef*>(object1->getUserPointer()) : nullptr;
  if (!ref0 || !ref1) {
    return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
           (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
  }
  // Bodies held together by a joint that does not let them collide.
  if (!object0->checkCollideWith(object1) || !object1->checkCollideWith(object0)) return false;
  return state_.ShouldPair(*ref0, *ref1);
}

namespace {

// A compound changes its bounds with its children; other shapes are replaced rather than changed.
int ShapeRevision(const btCollisionObject& object) {
  const btCollisionShape* shape = object.getCollisionShape();
  return shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getUpdateRevision() : 0;
}

}  // namespace

// The object's user indices hold the pass and the revisions its bounds were set at.
void DynamicsWorld::UpdateBounds(btCollisionObject& object) {
  // Bullet's bounds of a dynamic body span both its pose and the one it is headed for.
  const bool spansTwoPoses = getDispatchInfo().m_useContinuous &&
                             object.getInternalType() == btCollisionObject::CO_RIGID_BODY && !object.isStaticOrKinematicObject();
  if (!spansTwoPoses) {
    updateSingleAabb(&object);
    // Bullet sets these bounds again in its coming pass, to the same value, while the object is
    // kept awake and the step leaves its pose alone until then.
    if (object.getActivationState() != DISABLE_DEACTIVATION) return;
    object.setUserIndex(boundsPass_);
    object.setUserIndex2(object.getUpdateRevisionInternal());
    object.setUserIndex3(ShapeRevision(object));
    return;
  }
  if (!(object.getInterpolationWorldTransform() == object.getWorldTransform())) {
    updateSingleAabb(&object);
    return;
  }
  // Just placed, both poses are one: its bounds are worked out once rather than twice.
  btVector3 low;
  btVector3 high;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  low -= threshold;
  high += threshold;
  if ((high - low).length2() < btScalar(1e12)) {
    getBroadphase()->setAabb(object.getBroadphaseHandle(), low, high, getDispatcher());
  } else {
    updateSingleAabb(&object);  // Bullet's own handling of a runaway body
  }
}

bool DynamicsWorld::BoundsStillSet(const btCollisionObject& object) const {
  return object.getUserIndex() == boundsPass_ && object.getUserIndex2() == object.getUpdateRevisionInternal() &&
         object.getUserIndex3() == ShapeRevision(object);
}

void DynamicsWorld::updateAabbs() {
  BT_PROFILE("updateAabbs");
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    // Setting the same bounds again would leave the broadphase as it is.
    if (BoundsStillSet(*object)) continue;
    updateSingleAabb(object);
  }
  boundsPass_ = boundsPass_ == std::numeric_limits<int>::max() ? 0 : boundsPass_ + 1;
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    if (m_nonStaticRigidBodies[i]->getCcdMotionThreshold() != 0) {
      btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
  }
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.f);
}

btScalar DynamicsWorld::DampingShare(btScalar damping, btScalar timeStep) {
  const btScalar kept = btScalar(1) - damping;
  for (const Share& known : shares_) {
    if (known.kept == kept && known.timeStep == timeStep) return known.share;
  }
  Share& made = shares_[nextShare_];
  nextShare_ = (nextShare_ + 1) % shares_.size();
  made = Share{kept, timeStep, btPow(kept, timeStep)};
  return made.share;
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    if (body->getUserPointer()) {
      // The layer's body, made with Bullet's extra damping of slow bodies off (it has no setter):
      // its damping is the two products alone.
      btVector3 linear = body->getLinearVelocity();
      linear *= DampingShare(body->getLinearDamping(), timeStep);
      btVector3 angular = body->getAngularVelocity();
      angular *= DampingShare(body->getAngularDamping(), timeStep);
      body->setLinearVelocity(linear);
      body->setAngularVelocity(angular);
    } else {
      body->applyDamping(timeStep);
    }
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

bool KinematicSave::Holds(const btRigidBody& body, btScalar step) const {
  return still && step == timeStep && !body.getMotionState() && SameBits(body.getWorldTransform(), pose) &&
         SameBits(body.getInterpolationWorldTransform(), pose) && SameBits(body.getLinearVelocity(), linear) &&
         SameBits(body.getAngularVelocity(), angular) && SameBits(body.getInterpolationLinearVelocity(), linear) &&
         SameBits(body.getInterpolationAngularVelocity(), angular);
}

void KinematicSave::Save(btRigidBody& body, btScalar step) {
  // Bullet's velocities of a kinematic body are its move from the pose at the last save.
  still = SameBits(body.getInterpolationWorldTransform(), body.getWorldTransform()) && !body.getMotionState();
  body.saveKinematicState(step);
  timeStep = step;
  pose = body.getWorldTransform();
  linear = body.getLinearVelocity();
  angular = body.getAngularVelocity();
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    const auto* ref = static_cast<const ObjectRef*>(body->getUserPointer());
    if (!ref || !ref->body) {
      body->saveKinematicState(timeStep);
    } else if (!ref->body->kinematicSave.Holds(*body, timeStep)) {
      ref->body->kinematicSave.Save(*body, timeStep);
    }
  }
}

World::World(engine::Scene* forScene, const PhysicsSystem::State& owner, const btVector3& gravity)
    : scene(forScene),
      state(&owner),
      filter(owner),
      dispatcher(&config),
      dynamics(&dispatcher, &broadphase, &solver, &config) {
  dynamics.setGravity(gravity);
  detail::RegisterContactAlgorithms(dispatcher);  // walkers on the ground: an exact contact
  // Static colliders move only by hand, and the layer updates their bounds when they do.
  dynamics.setForceUpdateAllAabbs(false);
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
}

void World::MarkMovedByHand(ColliderEntry& entry) {
  if (entry.movedByHand) return;
  entry.movedByHand = true;
  movedByHand.push_back(&entry);
}

void World::ForgetMovedByHand(ColliderEntry& entry) {
  if (!entry.movedByHand) return;
  entry.movedByHand = false;
  std::erase(movedByHand, &entry);
}

namespace {

bool IsMovedByHand(const btCollisionObject* object) {
  const auto* ref = static_cast<const ObjectRef*>(object->getUserPointer());
  return ref && ref->collider && ref->collider->movedByHand;
}

}  // namespace

void World::JudgeHandMovedPairs() {
  if (movedByHand.empty()) return;
  // As Bullet's own near callback judges a pair, for the pairs it skipped: neither side active.
  btBroadphasePairArray& pairs = dynamics.getPairCache()->getOverlappingPairArray();
  const btDispatcherInfo& info = dynamics.getDispatchInfo();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphasePair& pair = pairs[i];
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->isActive() || b->isActive()) continue;  // Bullet judged this one in the step
    if (!IsMovedByHand(a) && !IsMovedByHand(b)) continue;
    if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) continue;  // as Bullet would skip it
    const btCollisionObjectWrapper wrapA(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wrapB(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) pair.m_algorithm = dispatcher.findAlgorithm(&wrapA, &wrapB, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) continue;
    btManifoldResult result(&wrapA, &wrapB);
    pair.m_algorithm->processCollision(&wrapA, &wrapB, info, &result);
  }
  for (ColliderEntry* entry : movedByHand) entry->movedByHand = false;
  movedByHand.clear();
}

World::~World() {
  // Entries leave before their world; anything left is only unlinked, never freed here.
  for (int i = dynamics.getNumConstraints() - 1; i >= 0; --i) dynamics.removeConstraint(dynamics.getConstraint(i));
  for (int i = dynamics.getNumCollisionObjects() - 1; i >= 0; --i) {
    dynamics.removeCollisionObject(dynamics.getCollisionObjectArray()[i]);
  }
}

namespace {

// Bullet asks before testing one child of a compound against another shape.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* first = a ? static_cast<const ColliderEntry*>(a->getUserPointer()) : nullptr;
  const auto* second = b ? static_cast<const ColliderEntry*>(b->getUserPointer()) : nullptr;
  if (!first || !second || !first->world || !second->world) return true;
  return first->world->state->ChildrenMeet(*first, *second);
}

int liveStates = 0;
btShapePairCallback previousCompoundCallback = nullptr;
btShapePairCallback previousCompoundCompoundCallback = nullptr;

}  // namespace

}  // namespace detail

// ---- The system ---------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(engine::Engine& engine) : state_(std::make_unique<State>(engine)) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::OnFixedStep() { state_->Step(state_->engine.time().fixedDeltaTime); }

int PhysicsSystem::worldCount() const { return static_cast<int>(state_->worlds.size()); }
int PhysicsSystem::bodyCount() const { return static_cast<int>(state_->bodies.size()); }
int PhysicsSystem::colliderCount() const { return static_cast<int>(state_->colliders.size()); }

PhysicsSystem::State::State(engine::Engine& forEngine) : engine(forEngine) {
  layerCollides.fill(kAllLayers);
  // Room for a crowded overlap from the start: its scratch does not grow in a steady frame.
  overlapEntries.reserve(64);
  // A ray's walk holds at most a node a level of the broadphase's tree, which is far shallower
  // than this for any city: the first deep walk of a steady frame does not grow it.
  rayStack.reserve(64);
  // A contact event's points, a few manifolds' four each: the first crowded contact of a steady
  // frame does not grow the reused collision's list.
  contactCollision.contacts.reserve(32);
  // The spare lists at their full room: a car or walker switched off and on again in play (the
  // traffic putting a far one back near the player) leaves its entries without growing them.
  spareColliders.reserve(detail::kSpareEntries);
  spareBodies.reserve(detail::kSpareEntries);
  // The parts riding a body that leaves: a car's few dozen at most, so the traffic switching off a
  // car with more parts than any before it does not grow the list mid-play.
  orphanScratch.reserve(64);
  if (detail::liveStates++ == 0) {
    detail::previousCompoundCallback = gCompoundChildShapePairCallback;
    detail::previousCompoundCompoundCallback = gCompoundCompoundChildShapePairCallback;
    gCompoundChildShapePairCallback = &detail::ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &detail::ChildShapesMeet;
  }
}

PhysicsSystem::State::~State() {
  // Components leave in their disable handlers before the engine drops its services; whatever
  // is still here goes quietly, joints first since they refer to bodies.
  pendingExits.clear();
  for (auto& [id, joint] : joints) {
    if (joint->constraint && joint->world) joint->world->dynamics.removeConstraint(joint->constraint.get());
    joint->constraint.reset();
  }
  joints.clear();
  // A component still alive forgets its entry, so nothing it is asked later reads a freed one.
  for (auto& [id, entry] : colliders) {
    if (entry->object && entry->world) entry->world->dynamics.removeCollisionObject(entry->object.get());
    if (Collider* collider = entry->collider.get()) {
      detail::Access::Registered(*collider) = false;
      detail::Access::Entry(*collider) = nullptr;
    }
  }
  for (auto& [id, body] : bodies) {
    if (body->inWorld) body->world->dynamics.removeRigidBody(body->rb.get());
    if (Rigidbody* rigidbody = body->body.get()) {
      detail::Access::Registered(*rigidbody) = false;
      detail::Access::Entry(*rigidbody) = nullptr;
    }
  }
  bodies.clear();
  colliders.clear();
  worlds.clear();
  if (--detail::liveStates == 0) {
    gCompoundChildShapePairCallback = detail::previousCompoundCallback;
    gCompoundCompoundChildShapePairCallback = detail::previousCompoundCompoundCallback;
  }
}

World& PhysicsSystem::State::WorldFor(engine::Scene& scene) {
  for (const auto& world : worlds) {
    if (world->scene == &scene) return *world;
  }
  worlds.push_back(std::make_unique<World>(&scene, *this, gravity));
  return *worlds.back();
}

void PhysicsSystem::State::LeaveWorld(World& world) {
  // The last one out closes the world, so an unloaded scene leaves nothing behind.
  if (--world.members > 0) return;
  std::erase_if(worlds, [&](const std::unique_ptr<World>& owned) { return owned.get() == &world; });
}

// ---- Pair rules ---------------------------------------------------------------------------

bool PhysicsSystem::State::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (layerCollides[static_cast<std::size_t>(a)] & LayerBit(b)) != 0;
}

bool PhysicsSystem::State::Ignored(std::uint64_t a, std::uint64_t b) const {
  if (ignoredPairs.empty()) return false;
  return ignoredPairs.contains({std::min(a, b), std::max(a, b)});
}

bool PhysicsSystem::State::ChildrenMeet(const ColliderEntry& a, const ColliderEntry& b) const {
  return LayersCollide(a.layer, b.layer) && !Ignored(a.id, b.id);
}

bool PhysicsSystem::State::ShouldPair(const ObjectRef& a, const ObjectRef& b) const {
  const BodyEntry* ownerA = a.body ? a.body : a.collider->owner;
  const BodyEntry* ownerB = b.body ? b.body : b.collider->owner;
  if (ownerA && ownerA == ownerB) return false;  // parts of one body
  if (!ownerA && !ownerB) return false;          // static things never meet
  const bool triggerA = a.collider && a.collider->trigger;
  const bool triggerB = b.collider && b.collider->trigger;
  if (!triggerA && !triggerB) {
    // Solid contacts need a dynamic body on one side.
    const bool dynamicA = a.body && !a.body->kinematic;
    const bool dynamicB = b.body && !b.body->kinematic;
    if (!dynamicA && !dynamicB) return false;
  }
  // A compound's children are judged one by one as Bullet tests them.
  if (a.collider && b.collider) return ChildrenMeet(*a.collider, *b.collider);
  return true;
}

void PhysicsSystem::State::RefilterPair(World& world, btCollisionObject* a, btCollisionObject* b) {
  if (!a || !b || a == b || !a->getBroadphaseHandle() || !b->getBroadphaseHandle()) return;
  btBroadphaseProxy* proxyA = a->getBroadphaseHandle();
  btBroadphaseProxy* proxyB = b->getBroadphaseHandle();
  btOverlappingPairCache* cache = world.dynamics.getPairCache();
  if (btBroadphasePair* pair = cache->findPair(proxyA, proxyB)) {
    if (world.filter.needBroadphaseCollision(proxyA, proxyB)) {
      cache->cleanOverlappingPair(*pair, &world.dispatcher);  // children are judged afresh
    } else {
      cache->removeOverlappingPair(proxyA, proxyB, &world.dispatcher);
    }
  } else if (TestAabbAgainstAabb2(proxyA->m_aabbMin, proxyA->m_aabbMax, proxyB->m_aabbMin, proxyB->m_aabbMax) &&
             world.filter.needBroadphaseCollision(proxyA, proxyB)) {
    cache->addOverlappingPair(proxyA, proxyB);
  }
}

void PhysicsSystem::State::RefreshPairsOf(ColliderEntry& entry) {
  if (entry.object) {
    // A fresh proxy meets everything again under the new rules.
    World& world = *entry.world;
    world.dynamics.removeCollisionObject(entry.object.get());
    world.dynamics.addCollisionObject(entry.object.get());
  } else if (entry.childIndex >= 0 && entry.owner && entry.owner->inWorld) {
    BodyEntry& owner = *entry.owner;
    if (btBroadphaseProxy* proxy = owner.rb->getBroadphaseHandle()) {
      owner.world->dynamics.getPairCache()->cleanProxyFromPairs(proxy, &owner.world->dispatcher);
    }
  }
}

void PhysicsSystem::State::IgnoreLayerCollision(int a, int b, bool ignore) {
  auto& rowA = layerCollides[static_cast<std::size_t>(a)];
  auto& rowB = layerCollides[static_cast<std::size_t>(b)];
  if (ignore) {
    rowA &= ~LayerBit(b);
    rowB &= ~LayerBit(a);
  } else {
    rowA |= LayerBit(b);
    rowB |= LayerBit(a);
  }
  for (auto& [id, entry] : colliders) {
    if (entry->layer == a || entry->layer == b) RefreshPairsOf(*entry);
  }
}

void PhysicsSystem::State::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  const std::pair<std::uint64_t, std::uint64_t> key{std::min(a.physicsId(), b.physicsId()),
                                                      std::max(a.physicsId(), b.physicsId())};
  if (ignore == ignoredPairs.contains(key)) return;
  if (ignore) {
    ignoredPairs.insert(key);
  } else {
    ignoredPairs.erase(key);
  }
  ColliderEntry* first = FindCollider(a.physicsId());
  ColliderEntry* second = FindCollider(b.physicsId());
  if (first && second && first->world == second->world) {
    RefilterPair(*first->world, ObjectOf(*first), ObjectOf(*second));
  }
}

void PhysicsSystem::State::ForgetCollider(std::uint64_t id) {
  std::erase_if(ignoredPairs, [id](const auto& pair) { return pair.first == id || pair.second == id; });
}

}  // namespace physics
