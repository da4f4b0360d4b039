#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "platform/engine/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"

namespace physics {

using detail::CastHit;
using detail::ColliderEntry;
using detail::FromBt;
using detail::IsFinite;
using detail::ObjectRef;
using detail::QueryFilter;
using detail::ToBt;
using State = PhysicsSystem::State;

bool QueryFilter::Accepts(const State& state, const ColliderEntry* entry) const {
  if (!entry) return false;
  if (!state.AllRegisteredLive() && !entry->collider.get()) return false;  // destroyed this frame
  if (entry->trigger && !hitTriggers) return false;
  if (excludeBody && entry->owner == excludeBody) return false;
  // Most often no pair is ignored: the look-up's call is saved.
  if (asCollider && !state.ignoredPairs.empty() && state.Ignored(asCollider->id, entry->id)) return false;
  // The object's layer is read only when it can turn the entry down (a wheel's ray usually
  // meets every layer): it is one more object to fetch for every candidate.
  const bool meetsEveryLayer =
      !asCollider || (asCollider->layer >= 0 && asCollider->layer < kLayerCount &&
                      state.layerCollides[static_cast<std::size_t>(asCollider->layer)] == kAllLayers);
  if (mask == kAllLayers && meetsEveryLayer) return true;
  const int layer = entry->gameObject->layer();
  if ((mask & LayerBit(layer)) == 0) return false;
  return !asCollider || state.LayersCollide(asCollider->layer, layer);
}

namespace {

// Skips whole objects the filter can already turn down.
bool ObjectMayPass(const State& state, const QueryFilter& filter, const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* ref = object ? static_cast<const ObjectRef*>(object->getUserPointer()) : nullptr;
  if (!ref) return false;
  if (ref->body) return ref->body != filter.excludeBody;
  return filter.Accepts(state, ref->collider);
}

int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// A collider of its own was judged whole before its shape was tested (the ray walk asks first),
// so its hits need no second look; a body's parts are judged one by one as they are hit.
bool JudgedWhole(const btCollisionObject* object) {
  const auto* ref = static_cast<const ObjectRef*>(object->getUserPointer());
  return ref && ref->collider;
}

btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
  return inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

// The hit of one ray on one box, exactly: Bullet's general convex cast is iterative and its error
// grows with the shape (centimetres on a city-sized box), and boxes are most of a city.
// A hit counts no farther than `fraction` as given, which then holds it; the normal is in world
// space.
bool RayHitsBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to,
                btScalar& fraction, btVector3& normal) {
  const btTransform toLocal = pose.inverse();
  const btVector3 half = box.getHalfExtentsWithMargin();
  btVector3 face(0, 0, 0);
  // A ray that starts inside comes back with no face: not a hit.
  if (!btRayAabb(toLocal * from, toLocal * to, -half, half, fraction, face) || face.isZero()) return false;
  // Bullet's slab test names the face pointing into the box.
  normal = pose.getBasis() * -face;
  return true;
}

// The same handed to a Bullet callback. Templated on the callback so the layer's own final
// callbacks are called directly.
template <class Callback>
void RayAgainstBox(const btBoxShape& box, const btTransform& pose, const btCollisionObject* object, int child,
                   const btVector3& from, const btVector3& to, Callback& callback) {
  btScalar fraction = callback.m_closestHitFraction;
  btVector3 normal;
  if (!RayHitsBox(box, pose, from, to, fraction, normal)) return;
  btCollisionWorld::LocalShapeInfo part;
  part.m_shapePart = -1;
  part.m_triangleIndex = child;
  btCollisionWorld::LocalRayResult result(object, child >= 0 ? &part : nullptr, normal, fraction);
  callback.addSingleResult(result, true);
}

// Passes hits on, marked with the compound child they came from.
struct ChildTagger final : btCollisionWorld::RayResultCallback {
  ChildTagger(btCollisionWorld::RayResultCallback& to, int index) : inner(to), child(index) {
    m_closestHitFraction = inner.m_closestHitFraction;
    m_flags = inner.m_flags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return inner.needsCollision(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo part;
    part.m_shapePart = -1;
    part.m_triangleIndex = child;
    if (!result.m_localShapeInfo) result.m_localShapeInfo = &part;
    const btScalar kept = inner.addSingleResult(result, normalInWorldSpace);
    m_closestHitFraction = inner.m_closestHitFraction;
    return kept;
  }
  btCollisionWorld::RayResultCallback& inner;
  int child;
};

// Sets a broadphase walk's ray from one end to the other, as Bullet's own ray test does.
void AimRay(btBroadphaseRayCallback& walk, const btVector3& from, const btVector3& to) {
  btVector3 direction = to - from;
  direction.normalize();
  for (int i = 0; i < 3; ++i) {
    walk.m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
    walk.m_signs[i] = walk.m_rayDirectionInverse[i] < 0 ? 1u : 0u;
  }
  walk.m_lambda_max = direction.dot(to - from);
}

// Bullet's general test takes the ends as poses; made only for the shapes that need them.
btTransform Pose(const btVector3& at) { return btTransform(btMatrix3x3::getIdentity(), at); }

// Bullet's own test of a ray on any shape, its hits marked as of compound part `child` (-1: the
// whole object).
void RayAgainstShape(const btCollisionShape& shape, const btTransform& pose, btCollisionObject* object, int child,
                     const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback) {
  if (child >= 0) {
    ChildTagger tagger(callback, child);
    btCollisionWorld::rayTestSingle(Pose(from), Pose(to), object, &shape, pose, tagger);
  } else {
    btCollisionWorld::rayTestSingle(Pose(from), Pose(to), object, &shape, pose, callback);
  }
}

// Hands each shape of an object to a ray's tests: a box, alone or a compound's part, to `box`, any
// other shape to `other`, each with its pose in the world and its part's number (-1: the whole).
template <class OnBox, class OnOther>
void VisitShapes(const btCollisionObject& object, OnBox&& box, OnOther&& other) {
  const btCollisionShape* shape = object.getCollisionShape();
  const btTransform& pose = object.getWorldTransform();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    box(*static_cast<const btBoxShape*>(shape), pose, -1);
  } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const btCollisionShape* part = compound->getChildShape(i);
      const btTransform partPose = pose * compound->getChildTransform(i);
      if (part->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        box(*static_cast<const btBoxShape*>(part), partPose, i);
      } else {
        other(*part, partPose, i);
      }
    }
  } else {
    other(*shape, pose, -1);
  }
}

// Bullet's own ray walk through the broadphase, with boxes (alone or in a compound) tested exactly.
template <class Callback>
struct RayWalk final : btBroadphaseRayCallback {
  RayWalk(const btVector3& a, const btVector3& b, Callback& to) : from(a), target(b), callback(to) {
    AimRay(*this, from, target);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (callback.m_closestHitFraction == btScalar(0)) return false;  // nothing can be nearer
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!callback.needsCollision(object->getBroadphaseHandle())) return true;
    VisitShapes(
        *object,
        [&](const btBoxShape& box, const btTransform& pose, int child) {
          RayAgainstBox(box, pose, object, child, from, target, callback);
        },
        [&](const btCollisionShape& shape, const btTransform& pose, int child) {
          RayAgainstShape(shape, pose, object, child, from, target, callback);
        });
    return true;
  }
  btVector3 from;
  btVector3 target;
  Callback& callback;
};

template <class Callback>
void RayTest(const detail::World& world, const btVector3& from, const btVector3& to, Callback& callback) {
  RayWalk<Callback> walk(from, to, callback);
  // The walk only uses the broadphase's scratch stacks.
  const_cast<btBroadphaseInterface*>(world.dynamics.getBroadphase())->rayTest(from, to, walk);
}

// What the one-hit ray callbacks share: the filter, the ray's ends and the hit they keep, which
// is the caller's (its entry null while there is none).
struct OneRayHit : btCollisionWorld::RayResultCallback {
  OneRayHit(const State& s, const QueryFilter& f, const btVector3& a, const btVector3& b, CastHit& kept)
      : state(s), filter(f), from(a), to(b), hit(kept) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;  // a ray from inside a mesh does not hit it
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayPass(state, filter, proxy); }
  void Keep(const btCollisionWorld::LocalRayResult& result, ColliderEntry* entry, bool normalInWorldSpace) {
    m_collisionObject = result.m_collisionObject;
    hit.entry = entry;
    hit.fraction = result.m_hitFraction;
    hit.point = from.lerp(to, result.m_hitFraction);
    hit.normal = WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
  }
  const State& state;
  const QueryFilter& filter;
  btVector3 from;
  btVector3 to;
  CastHit& hit;
};

// The nearest accepted hit in the order Bullet's walk meets them: of equal hits, the first met.
struct ClosestRay final : OneRayHit {
  using OneRayHit::OneRayHit;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const btScalar fraction = result.m_hitFraction;
    if (hit.entry && fraction >= m_closestHitFraction) return m_closestHitFraction;
    // A collider of its own was judged whole before its shape was tested (the ray walk asks
    // first); a body's part is found and judged now.
    const auto* ref = static_cast<const ObjectRef*>(result.m_collisionObject->getUserPointer());
    ColliderEntry* entry = ref ? ref->collider : nullptr;
    if (!entry) {
      entry = state.Resolve(result.m_collisionObject, ChildOf(result.m_localShapeInfo));
      if (!filter.Accepts(state, entry)) return m_closestHitFraction;
    }
    m_closestHitFraction = fraction;
    Keep(result, entry, normalInWorldSpace);
    return fraction;
  }
};

// ClosestRay's walk, in one: the candidates are judged and the boxes (alone or in a compound)
// tested and kept by the walk itself, straight into the caller's hit, as most of a city is
// boxes. Any other shape goes through Bullet's own test and a ClosestRay made for the first,
// which carries on from the best hit so far.
struct ClosestRayWalk final : btBroadphaseRayCallback {
  ClosestRayWalk(const State& s, const QueryFilter& f, const btVector3& a, const btVector3& b, CastHit& kept)
      : state(s), filter(f), from(a), target(b), hit(kept) {
    AimRay(*this, from, target);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (best == btScalar(0)) return false;  // nothing can be nearer
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const auto* ref = object ? static_cast<const ObjectRef*>(object->getUserPointer()) : nullptr;
    if (!ref) return true;
    // A collider of its own is judged whole now; a body's parts one by one as they are hit.
    ColliderEntry* own = ref->collider;
    if (ref->body ? ref->body == filter.excludeBody : !filter.Accepts(state, own)) return true;
    VisitShapes(
        *object,
        [&](const btBoxShape& box, const btTransform& pose, int child) { Box(box, pose, object, own, child); },
        [&](const btCollisionShape& shape, const btTransform& pose, int child) { Other(shape, pose, object, child); });
    return true;
  }
  // Any shape but a box, by Bullet's own test and the ClosestRay made for the first of them.
  void Other(const btCollisionShape& shape, const btTransform& pose, btCollisionObject* object, int child) {
    if (!fallback) fallback.emplace(state, filter, from, target, hit);
    fallback->m_closestHitFraction = best;
    RayAgainstShape(shape, pose, object, child, from, target, *fallback);
    best = fallback->m_closestHitFraction;
  }
  // As ClosestRay keeps a hit.
  void Box(const btBoxShape& box, const btTransform& pose, const btCollisionObject* object, ColliderEntry* entry,
           int child) {
    btScalar fraction = best;
    btVector3 normal;
    if (!RayHitsBox(box, pose, from, target, fraction, normal)) return;
    if (hit.entry && fraction >= best) return;
    if (!entry) {
      entry = state.Resolve(object, child);
      if (!filter.Accepts(state, entry)) return;
    }
    best = fraction;
    hit.entry = entry;
    hit.fraction = fraction;
    hit.point = from.lerp(target, fraction);
    hit.normal = normal;
  }
  const State& state;
  const QueryFilter& filter;
  btVector3 from;
  btVector3 target;
  CastHit& hit;
  btScalar best = 1;  // the fraction of the best hit so far, Bullet's m_closestHitFraction
  std::optional<ClosestRay> fallback;
};

// The nearest accepted hit, as the first of the per-collider hits sorted by distance would be:
// an exact tie goes to the older collider. Keeps the reach a hair past the best hit so far, so the
// shapes' own tests still report a hit at the same distance for the tie to be judged.
struct NearestRay final : OneRayHit {
  using OneRayHit::OneRayHit;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const btScalar fraction = result.m_hitFraction;
    if (hit.entry && fraction > hit.fraction) return m_closestHitFraction;
    ColliderEntry* entry = state.Resolve(result.m_collisionObject, ChildOf(result.m_localShapeInfo));
    if (!entry || (!JudgedWhole(result.m_collisionObject) && !filter.Accepts(state, entry))) return m_closestHitFraction;
    if (hit.entry && fraction == hit.fraction && entry->id >= hit.entry->id) return m_closestHitFraction;
    m_closestHitFraction = std::nextafter(fraction, btScalar(2));
    Keep(result, entry, normalInWorldSpace);
    return m_closestHitFraction;
  }
};

// Walks one broadphase tree for the nearest hit: a node beyond the best hit so far is never
// opened, and of two children the one nearer along the ray is opened first, so most of the tree
// is cut away once the first hit is found. Every node is first tested against the bounds of the
// ray (still to the best hit); for a ray along an axis, the ground probes', that test is already
// exact and the slab test is left out. Visits every leaf that Bullet's own walk would visit and
// that could still hold a hit as near as the best.
//
// Children are tested as their parent is opened, so one that misses is never stacked, and the
// walk goes straight on into the nearer one. A child stacked for later is tested again when it is
// reached only if a hit has shrunk the bounds since: the bounds only ever shrink, so a child that
// missed once misses for good.
void NearestInTree(const btDbvt& tree, RayWalk<NearestRay>& walk, NearestRay& nearest,
                   std::vector<const btDbvtNode*>& stack) {
  if (!tree.m_root) return;
  const btVector3& from = walk.from;
  const btScalar length = walk.m_lambda_max;
  const btVector3 direction = (walk.target - from) / length;
  int zeros = 0;
  int axis = 0;
  for (int i = 0; i < 3; ++i) {
    if (direction[i] == 0) ++zeros;
    if (std::fabs(direction[i]) > std::fabs(direction[axis])) axis = i;
  }
  const bool alongAxis = zeros >= 2;
  const bool falling = direction[axis] < 0;
  btScalar boundedAt = -1;  // the best fraction the bounds below were made for
  btScalar reach = length;
  btVector3 low = from;
  btVector3 high = from;
  // True when the best hit moved since the bounds were made, and they were made again.
  const auto refreshBounds = [&] {
    if (nearest.m_closestHitFraction == boundedAt) return false;
    boundedAt = nearest.m_closestHitFraction;
    // A little past the best hit: rounding never cuts away a node holding a tie.
    reach = std::min(length, boundedAt * length + btScalar(1e-4) + length * btScalar(1e-6));
    const btVector3 end = from + direction * reach;
    low = from;
    high = from;
    low.setMin(end);
    high.setMax(end);
    return true;
  };
  const auto mayHit = [&](const btDbvtNode* node) {
    const btVector3& mins = node->volume.Mins();
    const btVector3& maxs = node->volume.Maxs();
    if (mins.x() > high.x() || maxs.x() < low.x() || mins.y() > high.y() || maxs.y() < low.y() ||
        mins.z() > high.z() || maxs.z() < low.z()) {
      return false;
    }
    if (alongAxis) return true;
    const btVector3 bounds[2] = {mins, maxs};
    btScalar entry = 0;
    return btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, bounds, entry, 0, reach);
  };
  stack.clear();
  std::size_t staleBelow = 0;  // the stacked nodes under this index were tested with older bounds
  refreshBounds();
  const btDbvtNode* node = mayHit(tree.m_root) ? tree.m_root : nullptr;
  for (;;) {
    if (!node) {
      if (refreshBounds()) staleBelow = stack.size();
      if (stack.empty()) return;
      node = stack.back();
      stack.pop_back();
      if (stack.size() < staleBelow) {
        staleBelow = stack.size();
        if (!mayHit(node)) {
          node = nullptr;
          continue;
        }
      }
    }
    if (node->isleaf()) {
      walk.process(static_cast<btDbvtProxy*>(node->data));
      node = nullptr;
      continue;
    }
    const btDbvtNode* first = node->childs[0];
    const btDbvtNode* second = node->childs[1];
    const bool secondNearer = falling ? second->volume.Maxs()[axis] > first->volume.Maxs()[axis]
                                      : second->volume.Mins()[axis] < first->volume.Mins()[axis];
    if (secondNearer) std::swap(first, second);
    const bool firstMayHit = mayHit(first);
    if (mayHit(second)) {
      if (!firstMayHit) {
        node = second;
        continue;
      }
      stack.push_back(second);  // opened after the nearer one
    }
    node = firstMayHit ? first : nullptr;
  }
}

struct AllRays final : btCollisionWorld::RayResultCallback {
  AllRays(const State& s, const QueryFilter& f, const btVector3& a, const btVector3& b, std::vector<CastHit>& out)
      : state(s), filter(f), from(a), to(b), hits(out) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayPass(state, filter, proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    ColliderEntry* entry = state.Resolve(result.m_collisionObject, ChildOf(result.m_localShapeInfo));
    if (!filter.Accepts(state, entry)) return m_closestHitFraction;
    m_collisionObject = result.m_collisionObject;
    CastHit hit;
    hit.entry = entry;
    hit.fraction = result.m_hitFraction;
    hit.normal = WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
    hit.point = from.lerp(to, hit.fraction);
    hits.push_back(hit);
    return m_closestHitFraction;  // keep the whole ray
  }
  const State& state;
  const QueryFilter& filter;
  btVector3 from;
  btVector3 to;
  std::vector<CastHit>& hits;
};

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
  ClosestSweep(const State& s, const QueryFilter& f) : state(s), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayPass(state, filter, proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    if (result.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start
    ColliderEntry* entry = state.Resolve(result.m_hitCollisionObject, ChildOf(result.m_localShapeInfo));
    if (!filter.Accepts(state, entry) || result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    hit.entry = entry;
    hit.fraction = result.m_hitFraction;
    hit.point = result.m_hitPointLocal;  // Bullet reports it in world space
    hit.normal = WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace);
    return result.m_hitFraction;
  }
  const State& state;
  const QueryFilter& filter;
  CastHit hit;
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const State& s, const QueryFilter& f, const btCollisionObject& p, std::vector<ColliderEntry*>& out)
      : state(s), filter(f), probe(p), found(out) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayPass(state, filter, proxy); }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int firstIndex,
                           const btCollisionObjectWrapper* second, int, int secondIndex) override {
    if (point.getDistance() > 0) return 0;
    const bool probeFirst = first->getCollisionObject() == &probe;
    const btCollisionObject* other = probeFirst ? second->getCollisionObject() : first->getCollisionObject();
    ColliderEntry* entry = state.Resolve(other, probeFirst ? secondIndex : firstIndex);
    if (filter.Accepts(state, entry)) found.push_back(entry);
    return 0;
  }
  const State& state;
  const QueryFilter& filter;
  const btCollisionObject& probe;
  std::vector<ColliderEntry*>& found;
};

// Whether a ball meets a box. Bullet sees a box as its shape shrunk by the margin with the margin
// rounded back on (the ball is all margin), and a ball just touching counts: its general convex
// test reaches the same answer iteratively, at many times the cost.
bool BallMeetsBox(const btBoxShape& box, const btTransform& pose, const btVector3& centre, btScalar radius) {
  const btVector3 local = pose.invXform(centre);
  const btVector3& core = box.getHalfExtentsWithoutMargin();
  const btVector3 outside(std::max(std::fabs(local.x()) - core.x(), btScalar(0)),
                          std::max(std::fabs(local.y()) - core.y(), btScalar(0)),
                          std::max(std::fabs(local.z()) - core.z(), btScalar(0)));
  const btScalar reach = radius + box.getMargin();
  return outside.length2() <= reach * reach;
}

// A capsule is its axis segment grown by its radius (all margin, as a ball is).
bool BallMeetsCapsule(const btCapsuleShape& capsule, const btTransform& pose, const btVector3& centre,
                      btScalar radius) {
  const btVector3 local = pose.invXform(centre);
  const int axis = capsule.getUpAxis();
  const btScalar half = capsule.getHalfHeight();
  btVector3 nearest(0, 0, 0);
  nearest[axis] = std::clamp(local[axis], -half, half);
  const btScalar reach = radius + capsule.getRadius();
  return (local - nearest).length2() <= reach * reach;
}

// Whether a ball meets the shape; nothing when the shape is not one tested here.
std::optional<bool> BallMeets(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                              btScalar radius) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return BallMeetsBox(static_cast<const btBoxShape&>(shape), pose, centre, radius);
    case CAPSULE_SHAPE_PROXYTYPE:
      return BallMeetsCapsule(static_cast<const btCapsuleShape&>(shape), pose, centre, radius);
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
      return (pose.getOrigin() - centre).length2() <= reach * reach;
    }
    default:
      return std::nullopt;
  }
}

bool TestedHere(const btCollisionShape& shape) {
  const int type = shape.getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
}

bool AllTestedHere(const btCompoundShape& compound) {
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    if (!TestedHere(*compound.getChildShape(i))) return false;
  }
  return true;
}

// The broadphase's candidates for a ball: boxes, capsules and balls (alone or every part of a
// compound) are tested exactly, any other shape by Bullet's own pair test.
struct BallOverlapWalk final : btBroadphaseAabbCallback {
  BallOverlapWalk(const State& s, const QueryFilter& f, btCollisionWorld& w, btCollisionObject& p,
                  btScalar r, std::vector<ColliderEntry*>& out)
      : state(s), filter(f), world(w), probe(p), centre(p.getWorldTransform().getOrigin()), radius(r),
        fallback(s, f, p, out), found(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!ObjectMayPass(state, filter, proxy)) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (TestedHere(*shape)) {
      if (*BallMeets(*shape, pose, centre, radius)) Add(object, -1);
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
               AllTestedHere(*static_cast<const btCompoundShape*>(shape))) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        if (*BallMeets(*compound->getChildShape(i), pose * compound->getChildTransform(i), centre, radius)) {
          Add(object, i);
        }
      }
    } else {
      world.contactPairTest(&probe, object, fallback);
    }
    return true;
  }
  void Add(const btCollisionObject* object, int child) {
    ColliderEntry* entry = state.Resolve(object, child);
    if (filter.Accepts(state, entry)) found.push_back(entry);
  }
  const State& state;
  const QueryFilter& filter;
  btCollisionWorld& world;
  btCollisionObject& probe;
  btVector3 centre;
  btScalar radius;
  OverlapCollector fallback;
  std::vector<ColliderEntry*>& found;
};

State& Current() { return PhysicsSystem::Of(engine::Engine::current()).state(); }

void Refuse(const char* what) { engine::Log::Warning(std::string(what) + ": refused a non-finite argument"); }

// Checks a ray and turns it into Bullet's two ends; false when there is nothing to cast.
bool RayEnds(const char* what, const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
             btVector3& from, btVector3& to, float& length) {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
    Refuse(what);
    return false;
  }
  const float magnitude = direction.magnitude();
  if (!(magnitude > 1e-6f) || !(maxDistance > 0)) return false;
  // Far enough for any city; Bullet wants finite ends.
  const float kFar = 1e6f;
  length = std::min(maxDistance, kFar);
  from = ToBt(origin);
  to = from + ToBt(direction / magnitude) * length;
  return true;
}

// Written field by field into the caller's hit: a whole hit built aside and moved in is read back
// in wider pieces than it was written, which stalls the move.
void WriteHit(const CastHit& cast, float length, RaycastHit& hit) {
  hit.point = FromBt(cast.point);
  hit.normal = FromBt(cast.normal.length2() > 0 ? cast.normal.normalized() : cast.normal);
  hit.distance = cast.fraction * length;
  hit.collider = cast.entry->collider;
  if (cast.entry->owner) {
    hit.rigidbody = cast.entry->owner->body;
  } else {
    hit.rigidbody.Reset();
  }
}

RaycastHit ToHit(const CastHit& cast, float length) {
  RaycastHit hit;
  WriteHit(cast, length, hit);
  return hit;
}

// Every collider's nearest hit along the ray into the state's scratch, nearest first, ties in
// creation order; false when there is nothing to cast. Reuses the scratch: allocates nothing once
// it has grown.
bool NearestHitsPerCollider(const char* what, const engine::Ray& ray, float maxDistance, LayerMask mask,
                            QueryTriggerInteraction triggers, float& length) {
  btVector3 from;
  btVector3 to;
  State& state = Current();
  std::vector<CastHit>& hits = state.castHits;
  hits.clear();
  if (!RayEnds(what, ray.origin, ray.direction, maxDistance, from, to, length)) return false;
  state.CastRayAll(from, to, state.MakeFilter(mask, triggers), hits);
  std::sort(hits.begin(), hits.end(), [](const CastHit& a, const CastHit& b) {
    return a.entry->id != b.entry->id ? a.entry->id < b.entry->id : a.fraction < b.fraction;
  });
  hits.erase(std::unique(hits.begin(), hits.end(), [](const CastHit& a, const CastHit& b) { return a.entry == b.entry; }),
             hits.end());
  std::sort(hits.begin(), hits.end(), [](const CastHit& a, const CastHit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.entry->id < b.entry->id;
  });
  return true;
}

std::vector<RaycastHit> AllHits(const engine::Ray& ray, float maxDistance, LayerMask mask,
                                QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> result;
  float length = 0;
  if (!NearestHitsPerCollider("Physics.RaycastAll", ray, maxDistance, mask, triggers, length)) return result;
  const std::vector<CastHit>& hits = Current().castHits;
  result.reserve(hits.size());
  for (const CastHit& hit : hits) result.push_back(ToHit(hit, length));
  return result;
}

bool ShapeArgumentsFinite(const engine::Vector3& position, const engine::Vector3& extent) {
  return IsFinite(position) && IsFinite(extent);
}

std::vector<Collider*> OverlapWith(btCollisionShape& shape, const btTransform& pose, LayerMask mask,
                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  State& state = Current();
  for (const ColliderEntry* entry : state.Overlap(shape, pose, state.MakeFilter(mask, triggers))) {
    if (Collider* collider = entry->collider.get()) found.push_back(collider);
  }
  return found;
}

// The same into a caller's buffer: as many as fit, in the same order; allocates nothing.
int OverlapInto(btCollisionShape& shape, const btTransform& pose, LayerMask mask, QueryTriggerInteraction triggers,
                std::span<Collider*> results) {
  std::size_t count = 0;
  State& state = Current();
  for (const ColliderEntry* entry : state.Overlap(shape, pose, state.MakeFilter(mask, triggers))) {
    if (count == results.size()) break;
    if (Collider* collider = entry->collider.get()) results[count++] = collider;
  }
  return static_cast<int>(count);
}

}  // namespace

// ---- The state's queries ------------------------------------------------------------------

QueryFilter State::MakeFilter(LayerMask mask, QueryTriggerInteraction triggers) const {
  QueryFilter filter;
  filter.mask = mask;
  filter.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  return filter;
}

bool State::CastRayIn(const detail::World& world, const btVector3& from, const btVector3& to,
                      const QueryFilter& filter, CastHit& hit) const {
  hit.entry = nullptr;
  ClosestRayWalk walk(*this, filter, from, to, hit);
  // The walk only uses the broadphase's scratch stacks.
  const_cast<btBroadphaseInterface*>(world.dynamics.getBroadphase())->rayTest(from, to, walk);
  return hit.entry != nullptr;
}

bool State::CastRay(const btVector3& from, const btVector3& to, const QueryFilter& filter, CastHit& hit) const {
  bool any = false;
  for (const auto& world : worlds) {
    // The first world casts straight into the answer: most often there is only one.
    if (!any) {
      any = CastRayIn(*world, from, to, filter, hit);
      continue;
    }
    CastHit candidate;
    if (CastRayIn(*world, from, to, filter, candidate) && candidate.fraction < hit.fraction) hit = candidate;
  }
  return any;
}

bool State::CastRayNearest(const btVector3& from, const btVector3& to, const QueryFilter& filter,
                           CastHit& hit) const {
  bool any = false;
  for (const auto& world : worlds) {
    CastHit found;
    NearestRay nearest(*this, filter, from, to, found);
    RayWalk<NearestRay> walk(from, to, nearest);
    // Static colliders first: the ground under a ray is most often one of them.
    NearestInTree(world->broadphase.m_sets[1], walk, nearest, rayStack);
    NearestInTree(world->broadphase.m_sets[0], walk, nearest, rayStack);
    if (!found.entry) continue;
    if (!any || found.fraction < hit.fraction || (found.fraction == hit.fraction && found.entry->id < hit.entry->id)) {
      hit = found;
      any = true;
    }
  }
  return any;
}

void State::CastRayAll(const btVector3& from, const btVector3& to, const QueryFilter& filter,
                       std::vector<CastHit>& hits) const {
  for (const auto& world : worlds) {
    AllRays callback(*this, filter, from, to, hits);
    RayTest(*world, from, to, callback);
  }
}

bool State::CastSphere(float radius, const btVector3& from, const btVector3& to, const QueryFilter& filter,
                       CastHit& hit) const {
  btSphereShape sphere(radius);
  const btTransform start(btQuaternion::getIdentity(), from);
  const btTransform end(btQuaternion::getIdentity(), to);
  bool any = false;
  for (const auto& world : worlds) {
    ClosestSweep callback(*this, filter);
    world->dynamics.convexSweepTest(&sphere, start, end, callback);
    if (callback.hit.entry && (!any || callback.hit.fraction < hit.fraction)) {
      hit = callback.hit;
      any = true;
    }
  }
  return any;
}

const std::vector<ColliderEntry*>& State::Overlap(btCollisionShape& shape, const btTransform& pose,
                                                 const QueryFilter& filter) const {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  std::vector<ColliderEntry*>& entries = overlapEntries;
  entries.clear();
  for (const auto& world : worlds) {
    // The queries do not change the world; Bullet's signatures just are not const.
    auto& dynamics = const_cast<detail::DynamicsWorld&>(world->dynamics);
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      BallOverlapWalk walk(*this, filter, dynamics, probe, static_cast<btSphereShape&>(shape).getRadius(), entries);
      btVector3 low;
      btVector3 high;
      shape.getAabb(pose, low, high);
      dynamics.getBroadphase()->aabbTest(low, high, walk);
    } else {
      OverlapCollector callback(*this, filter, probe, entries);
      dynamics.contactTest(&probe, callback);
    }
  }
  std::sort(entries.begin(), entries.end(), [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  return entries;
}

// ---- Physics ------------------------------------------------------------------------------

engine::Vector3 Physics::gravity() { return FromBt(Current().gravity); }

void Physics::SetGravity(const engine::Vector3& gravity) {
  if (!IsFinite(gravity)) {
    Refuse("Physics.SetGravity");
    return;
  }
  Current().SetGravity(ToBt(gravity));
}

bool Physics::queriesHitTriggers() { return Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { Current().queriesHitTriggers = hit; }

bool Physics::Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const engine::Vector3& origin, const engine::Vector3& direction, RaycastHit& hit,
                      float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
  btVector3 from;
  btVector3 to;
  float length = 0;
  if (!RayEnds("Physics.Raycast", origin, direction, maxDistance, from, to, length)) return false;
  State& state = Current();
  CastHit cast;
  if (!state.CastRay(from, to, state.MakeFilter(layerMask, triggers), cast)) return false;
  WriteHit(cast, length, hit);
  return true;
}

bool Physics::Raycast(const engine::Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const engine::Ray& ray, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
  return AllHits(ray, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const engine::Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             LayerMask layerMask, QueryTriggerInteraction triggers) {
  float length = 0;
  if (!NearestHitsPerCollider("Physics.RaycastAll", ray, maxDistance, layerMask, triggers, length)) return 0;
  const std::vector<CastHit>& hits = Current().castHits;
  const std::size_t count = std::min(hits.size(), results.size());
  for (std::size_t i = 0; i < count; ++i) WriteHit(hits[i], length, results[i]);
  return static_cast<int>(count);
}

bool Physics::RaycastPast(const engine::Ray& ray, const Rigidbody& skipped, RaycastHit& hit, float maxDistance,
                          LayerMask layerMask, QueryTriggerInteraction triggers) {
  btVector3 from;
  btVector3 to;
  float length = 0;
  if (!RayEnds("Physics.RaycastPast", ray.origin, ray.direction, maxDistance, from, to, length)) return false;
  State& state = Current();
  QueryFilter filter = state.MakeFilter(layerMask, triggers);
  filter.excludeBody = detail::Access::Entry(skipped);
  CastHit cast;
  if (!state.CastRayNearest(from, to, filter, cast)) return false;
  WriteHit(cast, length, hit);
  return true;
}

bool Physics::SphereCast(const engine::Vector3& origin, float radius, const engine::Vector3& direction,
                         RaycastHit& hit, float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
  if (!IsFinite(radius)) {
    Refuse("Physics.SphereCast");
    return false;
  }
  btVector3 from;
  btVector3 to;
  float length = 0;
  if (!RayEnds("Physics.SphereCast", origin, direction, maxDistance, from, to, length) || !(radius > 0)) return false;
  State& state = Current();
  CastHit cast;
  if (!state.CastSphere(radius, from, to, state.MakeFilter(layerMask, triggers), cast)) return false;
  WriteHit(cast, length, hit);
  return true;
}

bool Physics::SphereCast(const engine::Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask, QueryTriggerInteraction triggers) {
  return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const engine::Vector3& position, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
  if (!ShapeArgumentsFinite(position, {radius, radius, radius})) {
    Refuse("Physics.OverlapSphere");
    return {};
  }
  if (!(radius > 0)) return {};
  btSphereShape sphere(radius);
  return OverlapWith(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(const engine::Vector3& position, float radius, std::span<Collider*> results,
                                   LayerMask layerMask, QueryTriggerInteraction triggers) {
  if (!ShapeArgumentsFinite(position, {radius, radius, radius})) {
    Refuse("Physics.OverlapSphere");
    return 0;
  }
  if (!(radius > 0)) return 0;
  btSphereShape sphere(radius);
  return OverlapInto(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, triggers, results);
}

std::vector<Collider*> Physics::OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents,
                                           const engine::Quaternion& orientation, LayerMask layerMask,
                                           QueryTriggerInteraction triggers) {
  if (!ShapeArgumentsFinite(center, halfExtents) || !IsFinite(orientation)) {
    Refuse("Physics.OverlapBox");
    return {};
  }
  if (!(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0)) return {};
  btBoxShape box(ToBt(halfExtents));
  box.setMargin(std::min(0.04f, 0.2f * std::min({halfExtents.x, halfExtents.y, halfExtents.z})));
  return OverlapWith(box, ToBt(center, orientation.normalized()), layerMask, triggers);
}

int Physics::OverlapBoxNonAlloc(const engine::Vector3& center, const engine::Vector3& halfExtents,
                                std::span<Collider*> results, const engine::Quaternion& orientation,
                                LayerMask layerMask, QueryTriggerInteraction triggers) {
  if (!ShapeArgumentsFinite(center, halfExtents) || !IsFinite(orientation)) {
    Refuse("Physics.OverlapBox");
    return 0;
  }
  if (!(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0)) return 0;
  btBoxShape box(ToBt(halfExtents));
  box.setMargin(std::min(0.04f, 0.2f * std::min({halfExtents.x, halfExtents.y, halfExtents.z})));
  return OverlapInto(box, ToBt(center, orientation.normalized()), layerMask, triggers, results);
}

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  if (&a == &b) return;
  detail::Access::Seen(a) = true;
  detail::Access::Seen(b) = true;
  Current().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  return Current().Ignored(a.physicsId(), b.physicsId());
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 >= kLayerCount || layer2 < 0 || layer2 >= kLayerCount) {
    engine::Log::Warning("Physics.IgnoreLayerCollision: layers " + std::to_string(layer1) + " and " +
                         std::to_string(layer2) + " are not both within 0-31");
    return;
  }
  Current().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (layer1 < 0 || layer1 >= kLayerCount || layer2 < 0 || layer2 >= kLayerCount) return false;
  return !Current().LayersCollide(layer1, layer2);
}

void Physics::SyncTransforms() { Current().Sync(); }

}  // namespace physics
