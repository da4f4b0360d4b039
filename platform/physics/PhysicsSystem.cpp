#include "platform/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/PortableMath.h"
#include "platform/engine/Scene.h"
#include "platform/physics/ContactAlgorithms.h"
#include "platform/physics/PhysicsInternal.h"

namespace physics {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::FromBt;
using detail::IsFinite;
using detail::JointEntry;
using detail::ObjectRef;
using detail::ToBt;
using detail::World;
using Kind = detail::ShapeParams::Kind;

namespace detail {

std::uint64_t NextId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

btTransform PoseOf(const engine::Transform& transform) { return ToBt(transform.position(), transform.rotation()); }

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

namespace {

// Exits raised while this lives wait until the outermost scope ends.
class DeferExits {
 public:
  explicit DeferExits(PhysicsSystem::State& state) : state_(state) { ++state_.deferDepth; }
  ~DeferExits() {
    --state_.deferDepth;
    state_.FlushExits();
  }
  DeferExits(const DeferExits&) = delete;
  DeferExits& operator=(const DeferExits&) = delete;

 private:
  PhysicsSystem::State& state_;
};

template <class T>
void InsertById(std::vector<T*>& list, T* item) {
  auto at = std::lower_bound(list.begin(), list.end(), item, [](const T* x, const T* y) { return x->id < y->id; });
  list.insert(at, item);
}

btTransform ColliderPose(const ColliderEntry& entry, const Collider& collider) {
  const engine::Transform& t = collider.transform();
  return ToBt(t.TransformPoint(entry.center), t.rotation());
}

bool NearlyEqual(const btTransform& a, const btTransform& b) {
  const float kTolerance = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kTolerance * kTolerance) return false;
  const btQuaternion qa = a.getRotation();
  const btQuaternion qb = b.getRotation();
  return std::fabs(std::fabs(qa.dot(qb)) - 1.f) < kTolerance;
}

float Volume(const btCollisionShape& shape) {
  btVector3 low;
  btVector3 high;
  shape.getAabb(btTransform::getIdentity(), low, high);
  const btVector3 extent = high - low;
  return std::max(extent.x() * extent.y() * extent.z(), 1e-9f);
}

engine::Vector3 Abs(const engine::Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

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

BodyEntry* PhysicsSystem::State::FindBody(std::uint64_t id) const {
  auto found = bodies.find(id);
  return found == bodies.end() ? nullptr : found->second.get();
}

ColliderEntry* PhysicsSystem::State::FindCollider(std::uint64_t id) const {
  auto found = colliders.find(id);
  return found == colliders.end() ? nullptr : found->second.get();
}

JointEntry* PhysicsSystem::State::FindJoint(std::uint64_t id) const {
  auto found = joints.find(id);
  return found == joints.end() ? nullptr : found->second.get();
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

namespace {

constexpr std::size_t kSpareEntries = 512;

using BodyIndex = std::vector<std::pair<const engine::Transform*, BodyEntry*>>;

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
  entry.object.reset();
  entry.triangles.reset();
  entry.shape.reset();
  entry = ColliderEntry{};
}

// The same for a body's entry; its lists keep their room.
void Empty(BodyEntry& entry) {
  entry.rb.reset();
  entry.compound.reset();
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
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    if (!component->IsAlive()) continue;
    if (auto* collider = dynamic_cast<Collider*>(component.get())) found.push_back(collider);
  }
  for (const engine::Transform* child : object.transform().children()) CollectColliders(child->gameObject(), found);
}

}  // namespace

BodyEntry* PhysicsSystem::State::OwnerOf(const engine::Transform& transform) const {
  for (const engine::Transform* at = &transform; at; at = at->parent()) {
    auto found = BodyAt(bodyByTransform, at);
    if (found != bodyByTransform.end() && found->first == at) return found->second;
  }
  return nullptr;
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

ColliderEntry* PhysicsSystem::State::Resolve(const btCollisionObject* object, int childIndex) const {
  if (!object) return nullptr;
  const auto* ref = static_cast<const ObjectRef*>(object->getUserPointer());
  if (!ref) return nullptr;
  if (ref->collider) return ref->collider;
  if (ref->body) {
    const auto& children = ref->body->children;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(childIndex)];
  }
  return nullptr;
}

btCollisionObject* PhysicsSystem::State::ObjectOf(const ColliderEntry& entry) const {
  if (entry.object) return entry.object.get();
  if (entry.childIndex >= 0 && entry.owner && entry.owner->inWorld) return entry.owner->rb.get();
  return nullptr;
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

// ---- Shapes -------------------------------------------------------------------------------

bool PhysicsSystem::State::BuildShape(ColliderEntry& entry, Collider& collider) {
  entry.shape.reset();
  entry.triangles.reset();
  entry.volume = 0;
  const detail::ShapeParams params = detail::Access::Params(collider);
  entry.kind = params.kind;
  entry.center = params.center;
  const engine::Vector3 lossy = collider.transform().lossyScale();
  entry.scale = lossy;
  if (params.kind == Kind::Wheel) return true;
  if (!IsFinite(lossy) || !IsFinite(params.center)) {
    detail::LogRefused(collider, "Collider", "a non-finite scale or centre");
    return false;
  }
  const engine::Vector3 scale = Abs(lossy);
  std::unique_ptr<btCollisionShape> shape;
  switch (params.kind) {
    case Kind::Box: {
      const engine::Vector3 half = Abs(engine::Vector3::Scale(params.size, scale)) * 0.5f;
      if (!IsFinite(half) || !(params.size.x > 0 && params.size.y > 0 && params.size.z > 0) ||
          !(half.x > 0 && half.y > 0 && half.z > 0)) {
        detail::LogRefused(collider, "BoxCollider", "a box of zero size");
        return false;
      }
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The rounding margin stays inside small boxes.
      box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
      entry.volume = 8.f * half.x * half.y * half.z;
      shape = std::move(box);
      break;
    }
    case Kind::Sphere: {
      const float radius = params.radius * std::max({scale.x, scale.y, scale.z});
      if (!IsFinite(radius) || !(params.radius > 0) || !(radius > 0)) {
        detail::LogRefused(collider, "SphereCollider", "a sphere of zero radius");
        return false;
      }
      shape = std::make_unique<btSphereShape>(radius);
      entry.volume = 4.f / 3.f * engine::mathf::Pi * radius * radius * radius;
      break;
    }
    case Kind::Capsule: {
      const int axis = std::clamp(params.direction, 0, 2);
      const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
      const float across = axis == 0 ? std::max(scale.y, scale.z)
                           : axis == 1 ? std::max(scale.x, scale.z)
                                       : std::max(scale.x, scale.y);
      const float radius = params.radius * across;
      const float height = params.height * along;
      if (!IsFinite(radius) || !IsFinite(height) || !(params.radius > 0) || !(radius > 0) || height < 0) {
        detail::LogRefused(collider, "CapsuleCollider", "a capsule of zero radius");
        return false;
      }
      const float cylinder = std::max(0.f, height - 2.f * radius);
      if (axis == 0) {
        shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      } else if (axis == 1) {
        shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      } else {
        shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      }
      entry.volume = engine::mathf::Pi * radius * radius * (cylinder + 4.f / 3.f * radius);
      break;
    }
    case Kind::ConvexMesh: {
      if (!params.mesh || params.mesh->vertices.empty()) {
        detail::LogRefused(collider, "MeshCollider", "an empty mesh");
        return false;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      for (const engine::Vector3& vertex : params.mesh->vertices) {
        if (!IsFinite(vertex)) {
          detail::LogRefused(collider, "MeshCollider", "a mesh with a non-finite vertex");
          return false;
        }
        hull->addPoint(ToBt(engine::Vector3::Scale(vertex, lossy)), false);
      }
      hull->recalcLocalAabb();
      // A hull needs some area: three points not on one line.
      const btVector3* points = hull->getUnscaledPoints();
      const int count = hull->getNumPoints();
      bool flat = true;
      for (int i = 1; i < count && flat; ++i) {
        const btVector3 edge = points[i] - points[0];
        if (edge.length2() < 1e-12f) continue;
        for (int j = i + 1; j < count; ++j) {
          if (edge.cross(points[j] - points[0]).length2() > 1e-12f) {
            flat = false;
            break;
          }
        }
      }
      if (flat) {
        detail::LogRefused(collider, "MeshCollider", "a degenerate convex mesh");
        return false;
      }
      entry.volume = Volume(*hull);
      shape = std::move(hull);
      break;
    }
    case Kind::TriangleMesh: {
      if (!params.mesh || params.mesh->vertices.empty() || params.mesh->triangles.empty()) {
        detail::LogRefused(collider, "MeshCollider", "an empty mesh");
        return false;
      }
      const MeshData& mesh = *params.mesh;
      if (mesh.triangles.size() % 3 != 0) {
        detail::LogRefused(collider, "MeshCollider", "a triangle list that is not a multiple of three");
        return false;
      }
      const auto vertexCount = static_cast<long long>(mesh.vertices.size());
      for (const engine::Vector3& vertex : mesh.vertices) {
        if (!IsFinite(vertex)) {
          detail::LogRefused(collider, "MeshCollider", "a mesh with a non-finite vertex");
          return false;
        }
      }
      for (int index : mesh.triangles) {
        if (index < 0 || index >= vertexCount) {
          detail::LogRefused(collider, "MeshCollider", "a triangle index out of range");
          return false;
        }
      }
      // A mirroring scale turns the triangles over; swap two corners to keep them facing out.
      const bool mirrored = ((lossy.x < 0) != (lossy.y < 0)) != (lossy.z < 0);
      auto triangles = std::make_unique<btTriangleMesh>(true, false);
      for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const btVector3 a = ToBt(engine::Vector3::Scale(mesh.vertices[static_cast<std::size_t>(mesh.triangles[i])], lossy));
        btVector3 b = ToBt(engine::Vector3::Scale(mesh.vertices[static_cast<std::size_t>(mesh.triangles[i + 1])], lossy));
        btVector3 c = ToBt(engine::Vector3::Scale(mesh.vertices[static_cast<std::size_t>(mesh.triangles[i + 2])], lossy));
        if ((b - a).cross(c - a).length2() < 1e-12f) continue;  // no area, nothing to hit
        if (mirrored) std::swap(b, c);
        triangles->addTriangle(a, b, c, false);
      }
      if (triangles->getNumTriangles() == 0) {
        detail::LogRefused(collider, "MeshCollider", "a mesh whose triangles have no area");
        return false;
      }
      shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true, true);
      entry.triangles = std::move(triangles);
      entry.volume = Volume(*shape);
      break;
    }
    case Kind::Wheel:
      return true;
  }
  shape->setUserPointer(&entry);
  entry.shape = std::move(shape);
  return true;
}

// ---- Homes: a collider lives in its body's compound, or as an object of its own -------------

void PhysicsSystem::State::AddStandalone(ColliderEntry& entry) {
  Collider* collider = entry.collider.get();
  if (!collider || !entry.shape) return;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(entry.shape.get());
  object->setUserPointer(&entry.ref);
  int flags = 0;
  if (entry.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (entry.owner) {
    // A trigger riding on a body: moved each step with it.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  object->setCollisionFlags(flags);
  const btTransform pose = ColliderPose(entry, *collider);
  if (IsFinite(pose)) {
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
  } else {
    detail::LogRefused(*collider, "Collider", "a non-finite pose");
  }
  entry.object = std::move(object);
  entry.world->dynamics.addCollisionObject(entry.object.get());
  // Awake while it rides a body; asleep like any static object otherwise, so a sleeping body
  // resting on it keeps its contact.
  entry.object->forceActivationState(entry.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsSystem::State::RemoveStandalone(ColliderEntry& entry) {
  if (!entry.object) return;
  entry.world->ForgetMovedByHand(entry);
  entry.world->dynamics.removeCollisionObject(entry.object.get());
  entry.object.reset();
}

void PhysicsSystem::State::UpdateStandalonePose(ColliderEntry& entry, Collider& collider) {
  if (!entry.object) return;
  const btTransform pose = ColliderPose(entry, collider);
  if (!IsFinite(pose)) {
    detail::LogRefused(collider, "Collider", "a non-finite pose");
    return;
  }
  entry.object->setWorldTransform(pose);
  entry.object->setInterpolationWorldTransform(pose);
  entry.world->dynamics.UpdateBounds(*entry.object);
  if (!entry.owner) entry.world->MarkMovedByHand(entry);
}

void PhysicsSystem::State::Home(ColliderEntry& entry, BodyEntry* owner) {
  entry.owner = owner;
  entry.childIndex = -1;
  if (entry.kind == Kind::Wheel) {
    if (owner) InsertById(owner->wheels, &entry);
    return;
  }
  if (!entry.shape) return;  // refused: takes no part until fixed
  Collider* collider = entry.collider.get();
  if (entry.kind == Kind::TriangleMesh && owner) {
    if (collider) detail::LogRefused(*collider, "MeshCollider", "a triangle mesh under a body (make it convex)");
    return;
  }
  if (owner && !entry.trigger) {
    InsertById(owner->children, &entry);
    RebuildBody(*owner);
  } else {
    AddStandalone(entry);
  }
}

void PhysicsSystem::State::Unhome(ColliderEntry& entry) {
  BodyEntry* owner = entry.owner;
  if (entry.kind == Kind::Wheel) {
    if (owner) std::erase(owner->wheels, &entry);
  } else if (owner && std::find(owner->children.begin(), owner->children.end(), &entry) != owner->children.end()) {
    std::erase(owner->children, &entry);
    entry.childIndex = -1;
    RebuildBody(*owner);
  } else {
    RemoveStandalone(entry);
  }
  entry.owner = nullptr;
  entry.childIndex = -1;
}

// ---- Colliders ----------------------------------------------------------------------------

void PhysicsSystem::State::RegisterCollider(Collider& collider) {
  if (detail::Access::Registered(collider)) return;
  DeferExits defer(*this);
  // Asked for now, the object's list of contact handlers is kept current from here on, so a first
  // contact in the middle of play builds nothing.
  (void)collider.gameObject().ComponentsWith<ContactHandler>();
  std::unique_ptr<ColliderEntry> created;
  if (spareColliders.empty()) {
    created = std::make_unique<ColliderEntry>();
  } else {
    created = std::move(spareColliders.back());
    spareColliders.pop_back();
  }
  ColliderEntry& entry = *created;
  entry.id = collider.physicsId();
  entry.collider = engine::Handle<Collider>(collider);
  entry.gameObject = &collider.gameObject();
  entry.transform = &collider.transform();
  entry.world = &WorldFor(collider.gameObject().scene());
  entry.world->members++;
  entry.trigger = collider.isTrigger();
  entry.layer = collider.gameObject().layer();
  entry.stamp = collider.transform().changeStamp();
  entry.ref.collider = &entry;
  watch.Watch(*entry.transform);
  entry.nextOnTransform = static_cast<ColliderEntry*>(watch.tag(*entry.transform));
  watch.SetTag(*entry.transform, &entry);
  colliders.emplace(entry.id, std::move(created));
  detail::Access::Registered(collider) = true;
  detail::Access::Entry(collider) = &entry;
  BuildShape(entry, collider);
  Home(entry, OwnerOf(collider.transform()));
}

void PhysicsSystem::State::RemoveColliderEntry(std::uint64_t id) {
  ColliderEntry* entry = FindCollider(id);
  if (!entry) return;
  DeferExits defer(*this);
  Unhome(*entry);
  EndContactsOf(id);
  World& world = *entry->world;
  if (Collider* collider = entry->collider.unchecked()) {
    detail::Access::Registered(*collider) = false;
    detail::Access::Entry(*collider) = nullptr;
  }
  if (entry->transform) {
    void* first = watch.tag(*entry->transform);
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
  if (spareColliders.size() < kSpareEntries) spareColliders.push_back(std::move(gone));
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
  Unhome(*entry);
  if (entry->trigger != collider.isTrigger()) {
    EndContactsOf(entry->id);  // a trigger's overlaps and a solid's collisions are different contacts
    entry->trigger = collider.isTrigger();
  }
  BuildShape(*entry, collider);
  entry->stamp = collider.transform().changeStamp();
  Home(*entry, OwnerOf(collider.transform()));
}

void PhysicsSystem::State::ForgetCollider(std::uint64_t id) {
  std::erase_if(ignoredPairs, [id](const auto& pair) { return pair.first == id || pair.second == id; });
}

void PhysicsSystem::State::EndContactsOf(std::uint64_t colliderId) {
  ColliderEntry* leaving = FindCollider(colliderId);
  for (auto it = contacts.begin(); it != contacts.end();) {
    if (it->first.a != colliderId && it->first.b != colliderId) {
      ++it;
      continue;
    }
    const std::uint64_t otherId = it->first.a == colliderId ? it->first.b : it->first.a;
    ColliderEntry* stays = FindCollider(otherId);
    // Only a contact whose enter went out has an exit to report.
    if (it->second.entered && stays && leaving && leaving->collider.unchecked()) {
      PendingExit exit;
      exit.stays = stays->collider;
      exit.leaves = leaving->collider.unchecked();
      exit.leavesBody = leaving->owner ? leaving->owner->body : engine::Handle<Rigidbody>();
      exit.trigger = it->second.trigger;
      pendingExits.push_back(std::move(exit));
    }
    it = contacts.erase(it);
  }
}

// ---- Bodies -------------------------------------------------------------------------------

void PhysicsSystem::State::RegisterBody(Rigidbody& body) {
  if (detail::Access::Registered(body)) return;
  DeferExits defer(*this);
  (void)body.gameObject().ComponentsWith<ContactHandler>();  // kept current, as a collider's
  std::unique_ptr<BodyEntry> created;
  if (spareBodies.empty()) {
    created = std::make_unique<BodyEntry>();
  } else {
    created = std::move(spareBodies.back());
    spareBodies.pop_back();
  }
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
  btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, entry.compound.get(), btVector3(1, 1, 1));
  entry.rb = std::make_unique<btRigidBody>(info);
  entry.rb->setUserPointer(&entry.ref);
  bodies.emplace(entry.id, std::move(created));
  auto at = BodyAt(bodyByTransform, entry.transform);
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
    if (!child || OwnerOf(collider->transform()) != &entry) continue;
    Unhome(*child);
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
    rb.setLinearVelocity(ToBt(detail::Access::PendingVelocity(body)) * rb.getLinearFactor());
    rb.setAngularVelocity(ToBt(detail::Access::PendingAngularVelocity(body)) * rb.getAngularFactor());
  }
  detail::Access::PendingVelocity(body) = engine::Vector3::zero();
  detail::Access::PendingAngularVelocity(body) = engine::Vector3::zero();
}

void PhysicsSystem::State::RemoveBodyEntry(std::uint64_t id) {
  BodyEntry* entry = FindBody(id);
  if (!entry) return;
  DeferExits defer(*this);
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
  if (spareBodies.size() < kSpareEntries) spareBodies.push_back(std::move(gone));
  // What rode the body falls to the next body up, or stands on its own (in id order already).
  for (ColliderEntry* orphan : orphans) {
    Collider* collider = orphan->collider.get();
    if (!collider) continue;  // destroyed: leaves at the next step
    Home(*orphan, OwnerOf(collider->transform()));
  }
  orphanScratch = std::move(orphans);
  LeaveWorld(world);
}

void PhysicsSystem::State::UnregisterBody(Rigidbody& body) {
  if (!detail::Access::Registered(body)) return;
  RemoveBodyEntry(body.physicsId());
}

void PhysicsSystem::State::ApplySettings(BodyEntry& entry) {
  Rigidbody* body = entry.body.get();
  if (!body) return;
  btRigidBody& rb = *entry.rb;
  // Drag d slows the motion by a factor e^-d each second.
  rb.setDamping(1.f - engine::mathf::Exp(-body->drag()), 1.f - engine::mathf::Exp(-body->angularDrag()));
  const RigidbodyConstraints frozen = body->constraints();
  auto free = [&](RigidbodyConstraints axis) { return HasAll(frozen, axis) ? 0.f : 1.f; };
  rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                               free(RigidbodyConstraints::FreezePositionZ)));
  rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                free(RigidbodyConstraints::FreezeRotationZ)));
  if (body->useGravity() && !entry.kinematic) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(gravity);
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  rb.setSleepingThresholds(0.1f, 0.1f);
}

void PhysicsSystem::State::RebuildBody(BodyEntry& entry) {
  Rigidbody* body = entry.body.get();
  if (!body) return;  // destroyed: leaves at the next step
  DetachJoints(entry);
  World& world = *entry.world;
  btRigidBody& rb = *entry.rb;
  if (entry.inWorld) world.dynamics.removeRigidBody(&rb);
  entry.inWorld = false;

  btTransform objectPose = detail::PoseOf(body->transform());
  if (!IsFinite(objectPose)) {
    detail::LogRefused(*body, "Rigidbody", "a non-finite pose");
    objectPose = rb.getWorldTransform() * entry.comOffsetInverse;
    if (!IsFinite(objectPose)) objectPose.setIdentity();
  }
  const btTransform toObject = objectPose.inverse();
  for (ColliderEntry* child : entry.children) {
    if (Collider* collider = child->collider.get()) child->localInBody = toObject * ColliderPose(*child, *collider);
  }

  const bool kinematic = body->isKinematic();
  const std::size_t count = entry.children.size();
  btTransform principal = btTransform::getIdentity();
  btVector3 inertia(0, 0, 0);
  if (count > 0 && !kinematic) {
    btCompoundShape layout(false, static_cast<int>(count));
    std::vector<btScalar> masses = std::move(massScratch);
    masses.clear();
    float volume = 0;
    for (const ColliderEntry* child : entry.children) volume += child->volume;
    for (const ColliderEntry* child : entry.children) {
      layout.addChildShape(child->localInBody, child->shape.get());
      masses.push_back(volume > 0 ? body->mass() * child->volume / volume : body->mass() / static_cast<float>(count));
    }
    layout.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    massScratch = std::move(masses);
  }
  if (detail::Access::CustomCenterOfMass(*body)) principal.setOrigin(ToBt(detail::Access::CenterOfMass(*body)));
  if (!kinematic && !(IsFinite(inertia) && inertia.x() > 0 && inertia.y() > 0 && inertia.z() > 0)) {
    // No shape to go by (or a flat one): that of a ball half a metre across.
    const float ball = 0.1f * body->mass();
    inertia = btVector3(std::max(inertia.x(), ball), std::max(inertia.y(), ball), std::max(inertia.z(), ball));
    if (!IsFinite(inertia)) inertia = btVector3(ball, ball, ball);
  }

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(count));
  const btTransform fromPrincipal = principal.inverse();
  entry.minHalfExtent = 0;
  for (std::size_t i = 0; i < count; ++i) {
    ColliderEntry& child = *entry.children[i];
    compound->addChildShape(fromPrincipal * child.localInBody, child.shape.get());
    child.childIndex = static_cast<int>(i);
    btVector3 low;
    btVector3 high;
    child.shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * 0.5f;
    const float smallest = std::min({half.x(), half.y(), half.z()});
    entry.minHalfExtent = i == 0 ? smallest : std::min(entry.minHalfExtent, smallest);
  }
  rb.setCollisionShape(compound.get());
  entry.compound = std::move(compound);  // the old one goes only now that the body has let go of it

  entry.kinematic = kinematic;
  entry.comOffset = principal;
  entry.comOffsetInverse = principal.inverse();
  if (kinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(body->mass(), inertia);
  }
  const btTransform centre = objectPose * principal;
  rb.setCenterOfMassTransform(centre);
  rb.setInterpolationWorldTransform(centre);
  rb.updateInertiaTensor();
  world.dynamics.addRigidBody(&rb);
  entry.inWorld = true;
  // Kinematic bodies never sleep; a dynamic one wakes so its contacts are found again.
  rb.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  rb.setDeactivationTime(0);
  ApplySettings(entry);
  AttachJoints(entry);
}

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
    rb.setWorldTransform(centre);
    if ((previous.getOrigin() - centre.getOrigin()).length() > kCarryLimit ||
        engine::Quaternion::Angle(FromBt(previous.getRotation()), FromBt(centre.getRotation())) > 90) {
      rb.setInterpolationWorldTransform(centre);
    }
  } else {
    rb.setWorldTransform(centre);
    rb.setInterpolationWorldTransform(centre);
    rb.activate(true);
  }
  if (entry.inWorld) entry.world->dynamics.UpdateBounds(rb);
}

void PhysicsSystem::State::WriteBack(BodyEntry& entry) {
  Rigidbody* body = AllRegisteredLive() ? entry.body.unchecked() : entry.body.get();
  if (!body) return;
  const btTransform pose = entry.rb->getWorldTransform() * entry.comOffsetInverse;
  const btQuaternion rotation = pose.getRotation();
  if (!IsFinite(pose.getOrigin()) || !IsFinite(FromBt(rotation))) return;
  engine::Transform& transform = entry.transform ? *entry.transform : body->transform();
  transform.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(rotation));
}

void PhysicsSystem::State::SetGravity(const btVector3& value) {
  gravity = value;
  for (const auto& world : worlds) world->dynamics.setGravity(value);
  // The world's own setter skips sleeping bodies.
  for (auto& [id, entry] : bodies) ApplySettings(*entry);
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

// ---- The step -----------------------------------------------------------------------------

namespace {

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
      if (IsFinite(local) && !NearlyEqual(local, entry.localInBody)) {
        entry.localInBody = local;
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

// ---- Contacts -----------------------------------------------------------------------------

namespace {

btVector3 PointVelocity(const BodyEntry* body, const btVector3& point, bool beforeStep) {
  if (!body || !body->inWorld) return btVector3(0, 0, 0);
  if (beforeStep && !body->kinematic) {
    return body->preLinear + body->preAngular.cross(point - body->preStep.getOrigin());
  }
  return body->rb->getVelocityInLocalPoint(point - body->rb->getCenterOfMassPosition());
}

using Side = detail::ContactSide;

Side MakeSide(const ColliderEntry& entry) {
  Side side;
  side.id = entry.id;
  side.memory = entry.collider.unchecked();
  if (entry.owner) side.bodyMemory = entry.owner->body.get();
  if (Collider* collider = entry.collider.get()) {
    side.objectMemory[0] = &collider->gameObject();
    if (Rigidbody* body = side.body()) {
      if (&body->gameObject() != &collider->gameObject()) side.objectMemory[1] = &body->gameObject();
    }
  }
  return side;
}

// Whether the side's collider lives and is still in the layer's table.
bool Registered(const Side& side) {
  const Collider* collider = side.collider();
  return collider && detail::Access::Entry(*collider) != nullptr;
}

// Whether a handler on the side's objects would hear of the contact now: a side nobody listens
// to needs no collision built for it.
bool Listens(const Side& side) {
  if (!Registered(side)) return false;
  for (int which = 0; which < 2; ++which) {
    const engine::GameObject* object = side.object(which);
    if (object && object->activeInHierarchy() && !object->ComponentsWith<ContactHandler>().empty()) return true;
  }
  return false;
}

// Calls every contact handler on the side's objects while the side is still in the world. The
// object keeps its list of handlers; a handler that adds a component rebuilds it, so it is
// fetched again for every call.
template <class Call, class StillIn>
void CallHandlers(const Side& side, Call&& call, StillIn&& stillIn) {
  for (int which = 0; which < 2; ++which) {
    for (std::size_t i = 0;; ++i) {
      engine::GameObject* object = side.object(which);
      if (!object || !object->activeInHierarchy() || !stillIn()) break;
      const engine::GameObject::InterfaceList& handlers = object->ComponentsWith<ContactHandler>();
      if (i >= handlers.size()) break;
      if (!handlers[i].first->IsAlive()) continue;
      call(*static_cast<ContactHandler*>(handlers[i].second));
    }
  }
}

}  // namespace

void PhysicsSystem::State::FlushExits() {
  if (deferDepth > 0 || pendingExits.empty()) return;
  ++deferDepth;  // exits raised by exit handlers join the end of this queue
  for (std::size_t i = 0; i < pendingExits.size(); ++i) {
    const PendingExit exit = pendingExits[i];
    Collider* stays = exit.stays.get();
    ColliderEntry* entry = stays ? FindCollider(stays->physicsId()) : nullptr;
    if (!entry || !exit.leaves) continue;
    const Side side = MakeSide(*entry);
    auto stillIn = [&] { return Registered(side); };
    if (exit.trigger) {
      CallHandlers(side, [&](ContactHandler& handler) { handler.OnTriggerExit(*exit.leaves); }, stillIn);
    } else {
      Collision collision;
      collision.collider = engine::Handle<Collider>(exit.leaves);
      collision.rigidbody = exit.leavesBody;
      CallHandlers(side, [&](ContactHandler& handler) { handler.OnCollisionExit(collision); }, stillIn);
    }
  }
  pendingExits.clear();
  --deferDepth;
}

// Every body is a Bullet compound, and a compound drops the contact points of a part as soon as
// its bounds stop overlapping the other shape's, even by a rounding error: a car held against a
// wall at zero separation loses its contact for one step now and then, and a new collision would
// begin on the next. A lone shape keeps its points until the two are further apart than the
// contact breaking threshold; a part's contact is kept for as long, without points.
bool PhysicsSystem::State::StillInReach(const PairKey& key, btVector3* where) const {
  const ColliderEntry* a = FindCollider(key.a);
  const ColliderEntry* b = FindCollider(key.b);
  if (!a || !b || a->trigger || b->trigger || !a->world || a->world != b->world) return false;
  btCollisionObject* objectA = ObjectOf(*a);
  btCollisionObject* objectB = ObjectOf(*b);
  if (!objectA || !objectB || objectA == objectB) return false;
  btBroadphaseProxy* proxyA = objectA->getBroadphaseHandle();
  btBroadphaseProxy* proxyB = objectB->getBroadphaseHandle();
  if (!proxyA || !proxyB) return false;
  // Still a pair the world would test: not filtered out, ignored or put to another layer since.
  const auto* refA = static_cast<const ObjectRef*>(objectA->getUserPointer());
  const auto* refB = static_cast<const ObjectRef*>(objectB->getUserPointer());
  if (!refA || !refB || !ShouldPair(*refA, *refB) || !ChildrenMeet(*a, *b)) return false;
  if (!a->world->dynamics.getPairCache()->findPair(proxyA, proxyB)) return false;

  // The bounds of the collider's own shape: the object's, or its part of the body's compound.
  auto partBounds = [](const ColliderEntry& entry, const btCollisionObject& object, btVector3& min, btVector3& max) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape) return false;
    btTransform pose = object.getWorldTransform();
    if (entry.childIndex >= 0) {
      if (!shape->isCompound()) return false;
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      if (entry.childIndex >= compound->getNumChildShapes()) return false;
      pose = pose * compound->getChildTransform(entry.childIndex);
      shape = compound->getChildShape(entry.childIndex);
    }
    shape->getAabb(pose, min, max);
    return true;
  };
  btVector3 minA, maxA, minB, maxB;
  if (!partBounds(*a, *objectA, minA, maxA) || !partBounds(*b, *objectB, minB, maxB)) return false;
  const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  minA -= reach;
  maxA += reach;
  if (!TestAabbAgainstAabb2(minA, maxA, minB, maxB)) return false;
  // The middle of the overlap of the widened bounds.
  btVector3 low = minA, high = maxA;
  low.setMax(minB);
  high.setMin(maxB);
  *where = (low + high) * btScalar(0.5);
  return true;
}

namespace {
// Room made for the contacts of a step before it is gathered, from the bodies there are: a count
// creeping up to a new peak in a settled game then finds the room already made.
constexpr std::size_t kContactPairsPerBody = 8;
constexpr std::size_t kPointsPerPair = 4;  // as many as Bullet keeps for a pair

template <class T>
void ReserveAtLeast(std::vector<T>& list, std::size_t count) {
  if (list.capacity() < count) list.reserve(std::max(count, list.capacity() * 2));
}
}  // namespace

void PhysicsSystem::State::DispatchContacts() {
  const std::size_t pairs = kContactPairsPerBody * (bodies.size() + 1);
  ReserveAtLeast(found, pairs * kPointsPerPair);
  ReserveAtLeast(contacts, pairs);
  ReserveAtLeast(contactsNow, pairs);
  ReserveAtLeast(pendingExits, pairs);  // a car switched off ends all its contacts at once
  ReserveAtLeast(contactEvents, pairs);
  ReserveAtLeast(preparedContacts, pairs);
  found.clear();
  for (const auto& world : worlds) {
    btCollisionDispatcher& dispatcher = world->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      const int points = manifold->getNumContacts();
      for (int p = 0; p < points; ++p) {
        const btManifoldPoint& point = manifold->getContactPoint(p);
        ColliderEntry* a = Resolve(manifold->getBody0(), point.m_index0);
        ColliderEntry* b = Resolve(manifold->getBody1(), point.m_index1);
        if (!a || !b || a == b) continue;
        const bool trigger = a->trigger || b->trigger;
        if (trigger && point.getDistance() > 0) continue;  // a trigger counts only what is inside it
        FoundPoint hit;
        hit.order = found.size();
        hit.trigger = trigger;
        hit.point = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
        hit.separation = point.getDistance();
        // Bullet's normal points from the second object towards the first.
        if (a->id < b->id) {
          hit.key = {a->id, b->id};
          hit.first = a;
          hit.second = b;
          hit.normalOnA = point.m_normalWorldOnB;
        } else {
          hit.key = {b->id, a->id};
          hit.first = b;
          hit.second = a;
          hit.normalOnA = -point.m_normalWorldOnB;
        }
        found.push_back(hit);
      }
    }
  }
  // By pair, each pair's points in the order Bullet gave them.
  std::sort(found.begin(), found.end(), [](const FoundPoint& x, const FoundPoint& y) {
    if (x.key.a != y.key.a) return x.key.a < y.key.a;
    if (x.key.b != y.key.b) return x.key.b < y.key.b;
    return x.order < y.order;
  });

  // The pairs found and the pairs touching before both come sorted: one walk over the two gives
  // every event in pair order and the new table of touching pairs.
  std::vector<ContactEvent>& events = contactEvents;
  events.clear();
  contactsNow.clear();
  auto before = contacts.begin();
  for (std::size_t i = 0; i < found.size() || before != contacts.end();) {
    if (i == found.size() || (before != contacts.end() && before->first < found[i].key)) {
      btVector3 nearPoint(0, 0, 0);
      if (before->second.entered && !before->second.trigger && StillInReach(before->first, &nearPoint)) {
        events.push_back({ContactEvent::Type::Stay, before->first, false, found.size(), 0, nearPoint, contactsNow.size()});
        contactsNow.push_back(*before);
      } else if (before->second.entered) {
        events.push_back({ContactEvent::Type::Exit, before->first, before->second.trigger});
      }
      ++before;
      continue;
    }
    std::size_t end = i;
    while (end < found.size() && found[end].key == found[i].key) ++end;
    const PairKey key = found[i].key;
    bool known = false;
    if (before != contacts.end() && before->first == key) {
      known = before->second.entered;
      ++before;
    }
    Touching touching;
    touching.trigger = found[i].trigger;
    touching.entered = known;
    events.push_back({known ? ContactEvent::Type::Stay : ContactEvent::Type::Enter, key, found[i].trigger, i, end - i,
                      btVector3(0, 0, 0), contactsNow.size()});
    contactsNow.emplace_back(key, touching);
    i = end;
  }
  contacts.swap(contactsNow);
  if (events.empty()) return;

  using Type = ContactEvent::Type;
  // The pair stays where the walk put it until a handler ends a contact; the table's keys are
  // unique, so the key found there names it. Null once a handler has ended it.
  auto touchingOf = [&](const ContactEvent& event) {
    const bool inPlace = event.slot < contacts.size() && contacts[event.slot].first == event.key;
    return inPlace ? &contacts[event.slot].second : FindContact(event.key);
  };
  // A pair with points names its entries (nothing has run since they were found).
  auto entriesOf = [&](const ContactEvent& event) {
    const bool withPoints = event.count > 0;
    return std::pair{withPoints ? found[event.first].first : FindCollider(event.key.a),
                     withPoints ? found[event.first].second : FindCollider(event.key.b)};
  };

  // Until a handler runs nothing else can change, and an event nobody hears only marks its pair
  // entered: most pairs (a walker on the ground) are heard by neither side, and skip taking their
  // velocities. A handler may make anything heard, so from the first event heard on every side is
  // taken before it runs.
  std::size_t heard = 0;
  for (; heard < events.size() && pendingExits.empty(); ++heard) {
    const ContactEvent& event = events[heard];
    const auto [a, b] = entriesOf(event);
    const Side sideA = a ? MakeSide(*a) : Side{};
    const Side sideB = b ? MakeSide(*b) : Side{};
    if (sideA.memory && sideB.memory && (Listens(sideA) || Listens(sideB))) break;
    if (event.type == Type::Exit) continue;
    Touching* touching = touchingOf(event);
    if (touching && Registered(sideA) && Registered(sideB)) touching->entered = true;
  }

  // Both sides of every event from there on, taken before any handler runs.
  std::vector<PreparedContact>& prepared = preparedContacts;
  ReserveAtLeast(prepared, events.size());
  prepared.assign(events.size() - heard, PreparedContact{});
  for (std::size_t e = heard; e < events.size(); ++e) {
    const auto [a, b] = entriesOf(events[e]);
    PreparedContact& pair = prepared[e - heard];
    if (a) pair.sides[0] = MakeSide(*a);
    if (b) pair.sides[1] = MakeSide(*b);
    if (a && b && events[e].type != ContactEvent::Type::Exit && !events[e].trigger) {
      const btVector3& point = events[e].count > 0 ? found[events[e].first].point : events[e].nearPoint;
      pair.relative = PointVelocity(b->owner, point, true) - PointVelocity(a->owner, point, true);
    }
  }

  for (std::size_t e = heard; e < events.size(); ++e) {
    const ContactEvent& event = events[e];
    const PreparedContact& pair = prepared[e - heard];
    if (event.type != Type::Exit) {
      Touching* touching = touchingOf(event);
      if (!touching) continue;  // ended by a handler earlier in this step
      // A collider destroyed or switched off earlier in this step starts or keeps nothing.
      const bool bothIn = Registered(pair.sides[0]) && Registered(pair.sides[1]);
      if (!bothIn) continue;
      touching->entered = true;
    }
    ++deferDepth;
    for (int s = 0; s < 2; ++s) {
      const Side& self = pair.sides[s];
      const Side& other = pair.sides[1 - s];
      if (!self.memory || !other.memory || !Listens(self)) continue;
      auto stillIn = [&] { return Registered(self); };
      if (event.trigger) {
        Collider& with = *other.memory;
        CallHandlers(
            self,
            [&](ContactHandler& handler) {
              if (event.type == Type::Enter) handler.OnTriggerEnter(with);
              if (event.type == Type::Stay) handler.OnTriggerStay(with);
              if (event.type == Type::Exit) handler.OnTriggerExit(with);
            },
            stillIn);
        continue;
      }
      // One collision reused for every event, its contact list keeping its room.
      Collision& collision = contactCollision;
      detail::PointAt(collision.collider, other.memory);
      detail::PointAt(collision.rigidbody, other.body());
      collision.relativeVelocity = engine::Vector3::zero();
      if (event.type == Type::Exit) {
        collision.contacts.clear();
      } else {
        const float sign = s == 0 ? 1.f : -1.f;
        collision.relativeVelocity = FromBt(pair.relative * sign);
        // The list keeps its points from the last event: the other side of the same pair finds
        // its two colliders there the other way round.
        collision.contacts.resize(event.count);
        Collider* const mine = self.collider();
        Collider* const theirs = other.collider();
        for (std::size_t p = 0; p < event.count; ++p) {
          const FoundPoint& hit = found[event.first + p];
          ContactPoint& contact = collision.contacts[p];
          contact.point = FromBt(hit.point);
          contact.normal = FromBt(hit.normalOnA * sign);
          contact.separation = hit.separation;
          if (mine && theirs && contact.otherCollider.lifeline() == mine->lifeline() &&
              contact.thisCollider.lifeline() == theirs->lifeline()) {
            std::swap(contact.thisCollider, contact.otherCollider);
          }
          detail::PointAt(contact.thisCollider, mine);
          detail::PointAt(contact.otherCollider, theirs);
        }
      }
      CallHandlers(
          self,
          [&](ContactHandler& handler) {
            if (event.type == Type::Enter) handler.OnCollisionEnter(collision);
            if (event.type == Type::Stay) handler.OnCollisionStay(collision);
            if (event.type == Type::Exit) handler.OnCollisionExit(collision);
          },
          stillIn);
    }
    --deferDepth;
    if (!pendingExits.empty()) FlushExits();  // most events end none
  }
  // Holds no handle past the dispatch; the lists keep their room.
  contactCollision.collider.Reset();
  contactCollision.rigidbody.Reset();
  contactCollision.contacts.clear();
  prepared.clear();
}

PhysicsSystem::State::Touching* PhysicsSystem::State::FindContact(const PairKey& key) {
  auto at = std::lower_bound(contacts.begin(), contacts.end(), key,
                             [](const auto& entry, const PairKey& k) { return entry.first < k; });
  return at != contacts.end() && at->first == key ? &at->second : nullptr;
}

}  // namespace physics
