#include "platform/physics/ContactAlgorithms.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace physics::detail {

namespace {

// Closer cores than this are left to the general test: there it switches to its penetration
// solver, whose answer the exact one would not match.
constexpr btScalar kCoresApart = btScalar(0.01);

btScalar Square(btScalar x) { return x * x; }

// The squared distance from a point to a box centred on the origin.
btScalar BoxDistance2(const btVector3& point, const btVector3& half) {
  btScalar sum = 0;
  for (int i = 0; i < 3; ++i) sum += Square(std::max(std::abs(point[i]) - half[i], btScalar(0)));
  return sum;
}

// Where the distance changes by less than this along the piece of the segment nearest to the box,
// a side of the capsule lies along a face and no one pair of points is the closest.
constexpr btScalar kFlat = btScalar(1e-4);

struct Nearest {
  btScalar t = 0;     // along the segment, in [0, 1]
  bool flat = false;  // the distance is (nearly) the same all along the piece there
};

// The point of the segment from `a` along `d` nearest to the box: the distance is a convex,
// piecewise quadratic function of the parameter, quadratic between the points where the segment
// crosses a face's plane, so each piece's own minimum is taken.
Nearest NearestOnSegment(const btVector3& a, const btVector3& d, const btVector3& half) {
  std::array<btScalar, 8> cuts{};
  int count = 0;
  cuts[count++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (const btScalar side : {half[i], -half[i]}) {
      const btScalar t = (side - a[i]) / d[i];
      if (!(t > 0 && t < 1)) continue;
      int at = count++;  // kept in order as they come: there are at most six
      for (; at > 1 && cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
      cuts[at] = t;
    }
  }
  cuts[count++] = 1;

  Nearest best;
  btScalar bestDistance2 = BoxDistance2(a, half);
  for (int k = 0; k + 1 < count; ++k) {
    const btScalar low = cuts[k];
    const btScalar high = cuts[k + 1];
    if (!(high > low)) continue;
    const btVector3 middle = a + d * ((low + high) * btScalar(0.5));
    btScalar slope = 0;
    btScalar curve = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(middle[i]) <= half[i]) continue;  // between this axis's faces here
      const btScalar face = middle[i] > 0 ? half[i] : -half[i];
      slope += d[i] * (a[i] - face);
      curve += d[i] * d[i];
    }
    const btScalar t = curve > 0 ? std::clamp(-slope / curve, low, high) : low;
    const btScalar distance2 = BoxDistance2(a + d * t, half);
    const bool flat = std::sqrt(curve) * (high - low) < kFlat;
    if (distance2 < bestDistance2 || (distance2 == bestDistance2 && flat)) {
      bestDistance2 = distance2;
      best = {t, flat};
    }
  }
  return best;
}

// The general convex test, as Bullet's own convex pair algorithm runs it for these shapes.
void GeneralTest(const btConvexShape& first, const btCollisionObjectWrapper& firstWrap, const btConvexShape& second,
                 const btCollisionObjectWrapper& secondWrap, const btDispatcherInfo& info, btManifoldResult& result,
                 btConvexPenetrationDepthSolver& solver) {
  btVoronoiSimplexSolver simplex;
  btGjkPairDetector detector(&first, &second, &simplex, &solver);
  btGjkPairDetector::ClosestPointInput input;
  input.m_maximumDistanceSquared = Square(first.getMargin() + second.getMargin() +
                                          result.getPersistentManifold()->getContactBreakingThreshold() +
                                          result.m_closestPointDistanceThreshold);
  input.m_transformA = firstWrap.getWorldTransform();
  input.m_transformB = secondWrap.getWorldTransform();
  detector.getClosestPoints(input, result, info.m_debugDraw);
}

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
                      const btCollisionObjectWrapper* second, btConvexPenetrationDepthSolver& solver)
      : btActivatingCollisionAlgorithm(info, first, second), solver_(solver), manifold_(info.m_manifold) {}

  ~CapsuleBoxAlgorithm() override {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }
  CapsuleBoxAlgorithm(const CapsuleBoxAlgorithm&) = delete;
  CapsuleBoxAlgorithm& operator=(const CapsuleBoxAlgorithm&) = delete;

  void processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (!manifold_) {
      manifold_ = m_dispatcher->getNewManifold(first->getCollisionObject(), second->getCollisionObject());
      ownManifold_ = true;
    }
    result->setPersistentManifold(manifold_);
    const auto& shapeA = *static_cast<const btConvexShape*>(first->getCollisionShape());
    const auto& shapeB = *static_cast<const btConvexShape*>(second->getCollisionShape());
    const CapsuleBoxClosest closest =
        ClosestCapsuleBox(shapeA, first->getWorldTransform(), shapeB, second->getWorldTransform());
    if (closest.valid) {
      const btScalar reach = shapeA.getMargin() + shapeB.getMargin() + manifold_->getContactBreakingThreshold() +
                             result->m_closestPointDistanceThreshold;
      if (closest.distance < 0 || Square(closest.distance) < Square(reach)) {
        result->addContactPoint(closest.normalOnB, closest.pointOnB, closest.distance);
      }
    } else {
      GeneralTest(shapeA, *first, shapeB, *second, info, *result, solver_);
    }
    if (ownManifold_) result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // the world sweeps fast bodies itself
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
  }

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btGjkEpaPenetrationDepthSolver solver;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* first,
                                                   const btCollisionObjectWrapper* second) override {
      void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
      return new (memory) CapsuleBoxAlgorithm(info, first, second, solver);
    }
  };

 private:
  btConvexPenetrationDepthSolver& solver_;
  btPersistentManifold* manifold_;
  bool ownManifold_ = false;
};

// The dispatcher's pool hands out blocks as large as Bullet's own biggest algorithm.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

}  // namespace

CapsuleBoxClosest ClosestCapsuleBox(const btConvexShape& first, const btTransform& firstPose,
                                    const btConvexShape& second, const btTransform& secondPose) {
  CapsuleBoxClosest out;
  const bool capsuleFirst = first.getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
  const auto& capsule = static_cast<const btCapsuleShape&>(capsuleFirst ? first : second);
  const auto& box = static_cast<const btBoxShape&>(capsuleFirst ? second : first);
  const btTransform& capsulePose = capsuleFirst ? firstPose : secondPose;
  const btTransform& boxPose = capsuleFirst ? secondPose : firstPose;

  // In the box's frame: the capsule's segment and the box's core (its half extents less the margin).
  const btTransform inBox = boxPose.inverseTimes(capsulePose);
  const int up = capsule.getUpAxis();
  const btVector3 along = inBox.getBasis().getColumn(up) * capsule.getHalfHeight();
  const btVector3 top = inBox.getOrigin() + along;
  const btVector3 span = along * btScalar(-2);
  const btVector3& half = box.getImplicitShapeDimensions();
  const Nearest nearest = NearestOnSegment(top, span, half);
  const btVector3 onSegment = top + span * nearest.t;
  const btVector3 onBox(std::clamp(onSegment.x(), -half.x(), half.x()), std::clamp(onSegment.y(), -half.y(), half.y()),
                        std::clamp(onSegment.z(), -half.z(), half.z()));
  const btVector3 gap = capsuleFirst ? onSegment - onBox : onBox - onSegment;  // from the second's core to the first's
  const btScalar length = gap.length();
  // Cores that (nearly) meet, or a side of the capsule along a face, where the general test's
  // choice among many closest points is its own: both are left to it.
  if (!(length > kCoresApart) || nearest.flat) return out;

  const btVector3 normal = gap / length;
  const btVector3 coreOfSecond = capsuleFirst ? onBox : onSegment;
  out.valid = true;
  out.normalOnB = boxPose.getBasis() * normal;
  out.pointOnB = boxPose(coreOfSecond + normal * second.getMargin());
  out.distance = length - first.getMargin() - second.getMargin();
  return out;
}

void RegisterContactAlgorithms(btCollisionDispatcher& dispatcher) {
  // Shared by every world: the algorithms it makes keep no state of their own in it.
  static CapsuleBoxAlgorithm::CreateFunc capsuleBox;
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &capsuleBox);
}

}  // namespace physics::detail
