#include "platform/physics/ContactAlgorithms.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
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

// The capsule's segment and the box's core (its half extents less the margin) in the box's
// frame, and their closest points.
struct Cores {
  bool capsuleFirst = true;
  const btCapsuleShape* capsule = nullptr;
  const btBoxShape* box = nullptr;
  const btTransform* boxPose = nullptr;
  btVector3 middle{0, 0, 0};  // the segment's middle
  btVector3 along{0, 0, 0};   // from the middle to an end
  btVector3 half{0, 0, 0};    // the core's half extents
  Nearest nearest;
  btVector3 onSegment{0, 0, 0};
  btVector3 onBox{0, 0, 0};
  btVector3 gap{0, 0, 0};  // from the second's core to the first's
  btScalar length = 0;
};

Cores MeasureCores(const btConvexShape& first, const btTransform& firstPose, const btConvexShape& second,
                   const btTransform& secondPose) {
  Cores cores;
  cores.capsuleFirst = first.getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
  cores.capsule = static_cast<const btCapsuleShape*>(cores.capsuleFirst ? &first : &second);
  cores.box = static_cast<const btBoxShape*>(cores.capsuleFirst ? &second : &first);
  const btTransform& capsulePose = cores.capsuleFirst ? firstPose : secondPose;
  cores.boxPose = cores.capsuleFirst ? &secondPose : &firstPose;

  // The capsule in the box's frame, as btTransform::inverseTimes puts it there, sum for sum; of
  // its turn only the column of its long axis is read, so only that column is worked out.
  const btMatrix3x3& boxBasis = cores.boxPose->getBasis();
  const btMatrix3x3& capsuleBasis = capsulePose.getBasis();
  const int up = cores.capsule->getUpAxis();
  cores.middle = (capsulePose.getOrigin() - cores.boxPose->getOrigin()) * boxBasis;
  btVector3 axis(0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    axis[i] = boxBasis[0][i] * capsuleBasis[0][up] + boxBasis[1][i] * capsuleBasis[1][up] +
              boxBasis[2][i] * capsuleBasis[2][up];
  }
  cores.along = axis * cores.capsule->getHalfHeight();
  const btVector3 top = cores.middle + cores.along;
  const btVector3 span = cores.along * btScalar(-2);
  cores.half = cores.box->getImplicitShapeDimensions();
  const btVector3& half = cores.half;
  cores.nearest = NearestOnSegment(top, span, half);
  cores.onSegment = top + span * cores.nearest.t;
  const btVector3& onSegment = cores.onSegment;
  cores.onBox = btVector3(std::clamp(onSegment.x(), -half.x(), half.x()), std::clamp(onSegment.y(), -half.y(), half.y()),
                          std::clamp(onSegment.z(), -half.z(), half.z()));
  cores.gap = cores.capsuleFirst ? onSegment - cores.onBox : cores.onBox - onSegment;
  cores.length = cores.gap.length();
  return cores;
}

// The contact along the line between the cores' closest points.
PairPoint AlongGap(const Cores& cores, const btConvexShape& first, const btConvexShape& second) {
  const btVector3 normal = cores.gap / cores.length;
  const btVector3& coreOfSecond = cores.capsuleFirst ? cores.onBox : cores.onSegment;
  PairPoint out;
  out.valid = true;
  out.normalOnB = cores.boxPose->getBasis() * normal;
  out.pointOnB = (*cores.boxPose)(coreOfSecond + normal * second.getMargin());
  out.distance = cores.length - first.getMargin() - second.getMargin();
  return out;
}

// Closer cores than this are taken as crossing: the gap between them gives no sound normal.
constexpr btScalar kCoresCross = btScalar(1e-4);
// A trigger's pair is answered here only when this deep: nearer the surface the general test's
// own rounding decides, and it is asked.
constexpr btScalar kPlainlyInside = btScalar(1e-3);

// Cores that cross: the least move parting the segment from the box's core is along one of the
// box's axes or a cross of one with the segment (the faces of the two's difference), and the
// rounded shapes' depth is that move and both margins.
PairPoint CrossingCores(const Cores& cores) {
  const btVector3& c = cores.middle;
  const btVector3& h = cores.along;
  const btVector3& e = cores.half;
  btScalar least = BT_LARGE_FLOAT;
  btVector3 axis(0, 1, 0);  // from the box's core towards the segment's middle
  auto consider = [&](const btVector3& n) {
    const btScalar overlap = e.x() * std::abs(n.x()) + e.y() * std::abs(n.y()) + e.z() * std::abs(n.z()) +
                             std::abs(h.dot(n)) - std::abs(c.dot(n));
    if (overlap < least) {
      least = overlap;
      axis = c.dot(n) < 0 ? -n : n;
    }
  };
  const btScalar h2 = h.length2();
  for (int i = 0; i < 3; ++i) {
    btVector3 unit(0, 0, 0);
    unit[i] = 1;
    consider(unit);
    const btVector3 cross = h.cross(unit);
    const btScalar cross2 = cross.length2();
    if (cross2 > btScalar(1e-8) * h2) consider(cross / std::sqrt(cross2));
  }
  const btScalar towards = h.dot(axis);
  const btVector3 deepest = c - (towards > 0 ? h : towards < 0 ? -h : btVector3(0, 0, 0));
  const btScalar radius = cores.capsule->getMargin();
  const btScalar depth = least + radius + cores.box->getMargin();
  const btVector3 onCapsule = deepest - axis * radius;
  PairPoint out;
  out.valid = true;
  out.distance = -depth;
  if (cores.capsuleFirst) {
    out.normalOnB = cores.boxPose->getBasis() * axis;
    out.pointOnB = (*cores.boxPose)(onCapsule + axis * depth);
  } else {
    out.normalOnB = cores.boxPose->getBasis() * -axis;
    out.pointOnB = (*cores.boxPose)(onCapsule);
  }
  return out;
}

PairPoint Closest(const Cores& cores, const btConvexShape& first, const btConvexShape& second) {
  // Cores that (nearly) meet, or a side of the capsule along a face, where the general test's
  // choice among many closest points is its own: both are left to it.
  if (!(cores.length > kCoresApart) || cores.nearest.flat) return {};
  return AlongGap(cores, first, second);
}

PairPoint Inside(const Cores& cores, const btConvexShape& first, const btConvexShape& second) {
  if (!(cores.length > kCoresCross)) return CrossingCores(cores);
  if (cores.length - first.getMargin() - second.getMargin() < -kPlainlyInside) return AlongGap(cores, first, second);
  return {};
}

// Whether one side is a trigger: an object without contact response, whose contacts the physics
// layer reads only for "inside or not". An object keeps its flags for life (a collider turned
// into a trigger gets a new object), so the pair's algorithm decides once.
bool IsTriggerPair(const btCollisionObjectWrapper& first, const btCollisionObjectWrapper& second) {
  return !first.getCollisionObject()->hasContactResponse() || !second.getCollisionObject()->hasContactResponse();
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
      : btActivatingCollisionAlgorithm(info, first, second),
        solver_(solver),
        manifold_(info.m_manifold),
        trigger_(IsTriggerPair(*first, *second)) {}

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
    const Cores cores = MeasureCores(shapeA, first->getWorldTransform(), shapeB, second->getWorldTransform());
    const PairPoint closest = Closest(cores, shapeA, shapeB);
    if (closest.valid) {
      const btScalar reach = shapeA.getMargin() + shapeB.getMargin() + manifold_->getContactBreakingThreshold() +
                             result->m_closestPointDistanceThreshold;
      if (closest.distance < 0 || Square(closest.distance) < Square(reach)) {
        result->addContactPoint(closest.normalOnB, closest.pointOnB, closest.distance);
      }
    } else if (const PairPoint inside = trigger_ ? Inside(cores, shapeA, shapeB) : PairPoint{}; inside.valid) {
      result->addContactPoint(inside.normalOnB, inside.pointOnB, inside.distance);
    } else {
      GeneralTest(shapeA, *first, shapeB, *second, info, *result, solver_);
    }
    if (ownManifold_) RefreshContactPoints(*result);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // the world sweeps fast bodies itself
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (btPersistentManifold* manifold = OwnManifold()) manifolds.push_back(manifold);
  }

  btPersistentManifold* OwnManifold() const { return ownManifold_ ? manifold_ : nullptr; }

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
  const bool trigger_;  // a trigger's pair: only whether the two overlap is read
};

// The dispatcher's pool hands out blocks as large as Bullet's own biggest algorithm.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

// A box against a trigger box: the separating axis test alone answers whether they overlap, and
// one point of that depth stands for the overlap, where Bullet's own box pair would clip the
// faces for up to four points nobody reads.
class TriggerBoxBoxAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  TriggerBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
                         const btCollisionObjectWrapper* second)
      : btActivatingCollisionAlgorithm(info, first, second) {}

  ~TriggerBoxBoxAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }
  TriggerBoxBoxAlgorithm(const TriggerBoxBoxAlgorithm&) = delete;
  TriggerBoxBoxAlgorithm& operator=(const TriggerBoxBoxAlgorithm&) = delete;

  void processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
                        const btDispatcherInfo&, btManifoldResult* result) override {
    // Its own manifold, as Bullet's box pair keeps, holding only this step's answer: a point kept
    // from a step before would be measured again along its old normal, which a turn makes stale.
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(first->getCollisionObject(), second->getCollisionObject());
    manifold_->clearManifold();
    result->setPersistentManifold(manifold_);
    const PairPoint overlap =
        OverlapBoxes(*static_cast<const btBoxShape*>(first->getCollisionShape()), first->getWorldTransform(),
                     *static_cast<const btBoxShape*>(second->getCollisionShape()), second->getWorldTransform());
    if (overlap.valid) result->addContactPoint(overlap.normalOnB, overlap.pointOnB, overlap.distance);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
};
static_assert(sizeof(TriggerBoxBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

// Two boxes: a trigger's pair gets the overlap test, every other pair Bullet's own box pair.
struct BoxBoxCreateFunc : btCollisionAlgorithmCreateFunc {
  btBoxBoxCollisionAlgorithm::CreateFunc solid;
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* first,
                                                 const btCollisionObjectWrapper* second) override {
    if (!IsTriggerPair(*first, *second)) return solid.CreateCollisionAlgorithm(info, first, second);
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxBoxAlgorithm));
    return new (memory) TriggerBoxBoxAlgorithm(info, first, second);
  }
};

// A compound of one part against a shape that is not a compound: the steps Bullet's compound
// pair takes for each part, taken for the one part, without the walk through a tree of one leaf,
// the lists kept for many parts and the bounds worked out twice. Each step, as there: the part's
// points are refreshed, its bounds are tested (first the other's bounds in the compound's frame
// against the part's leaf, then both in the world), the part's own algorithm runs, and it is
// dropped with its points once the two bounds part.
class SinglePartAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  SinglePartAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
                      const btCollisionObjectWrapper* second, bool swapped)
      : btActivatingCollisionAlgorithm(info, first, second),
        sharedManifold_(info.m_manifold),
        revision_(CompoundOf(swapped ? *second : *first).getUpdateRevision()),
        swapped_(swapped) {}

  ~SinglePartAlgorithm() override { DropPart(); }
  SinglePartAlgorithm(const SinglePartAlgorithm&) = delete;
  SinglePartAlgorithm& operator=(const SinglePartAlgorithm&) = delete;

  void processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    const btCollisionObjectWrapper& bodyWrap = swapped_ ? *second : *first;
    const btCollisionObjectWrapper& otherWrap = swapped_ ? *first : *second;
    const btCompoundShape& compound = CompoundOf(bodyWrap);
    if (compound.getUpdateRevision() != revision_) {
      DropPart();  // its pose or shape changed: a fresh algorithm
      revision_ = compound.getUpdateRevision();
    }
    // The layer never gives a compound in the world another part (it builds a new one), and a
    // pair is made for one compound: this one had one part when the pair was made.
    if (compound.getNumChildShapes() != 1) return;

    auto refresh = [result](btPersistentManifold* manifold) {
      if (manifold->getNumContacts() == 0) return;
      result->setPersistentManifold(manifold);
      RefreshContactPoints(*result);
      result->setPersistentManifold(nullptr);
    };
    if (capsuleBox_) {
      // A walker's part on the ground: its one manifold, without gathering a list of them.
      if (btPersistentManifold* manifold = capsuleBox_->OwnManifold()) refresh(manifold);
    } else if (part_) {
      btPersistentManifold* buffer[4];
      btManifoldArray manifolds;
      manifolds.initializeFromBuffer(buffer, 0, 4);
      part_->getAllContactManifolds(manifolds);
      for (int m = 0; m < manifolds.size(); ++m) refresh(manifolds[m]);
    }

    const btCollisionShape* partShape = compound.getChildShape(0);
    const btCollisionShape* otherShape = otherWrap.getCollisionShape();
    const btTransform& bodyPose = bodyWrap.getWorldTransform();
    const btTransform& otherPose = otherWrap.getWorldTransform();
    const btScalar extend = result->m_closestPointDistanceThreshold;
    const btVector3 extension(extend, extend, extend);

    bool near = true;
    if (const btDbvt* tree = compound.getDynamicAabbTree()) {
      btVector3 low;
      btVector3 high;
      otherShape->getAabb(bodyPose.inverse() * otherPose, low, high);
      low -= extension;
      high += extension;
      const btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
      near = tree->m_root && Intersect(tree->m_root->volume, bounds);
    }
    if (near && gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(otherShape, partShape)) {
      near = false;
    }
    if (!near && !part_) return;

    const btTransform& partInBody = compound.getChildTransform(0);
    const btTransform partPose = bodyPose * partInBody;
    btVector3 partLow;
    btVector3 partHigh;
    partShape->getAabb(partPose, partLow, partHigh);
    btVector3 otherLow;
    btVector3 otherHigh;
    otherShape->getAabb(otherPose, otherLow, otherHigh);

    if (near && TestAabbAgainstAabb2(partLow - extension, partHigh + extension, otherLow, otherHigh)) {
      btTransform preTransform = partInBody;
      if (bodyWrap.m_preTransform) preTransform = preTransform * *bodyWrap.m_preTransform;
      const btCollisionObjectWrapper partWrap(&bodyWrap, partShape, bodyWrap.getCollisionObject(), partPose,
                                              preTransform, -1, 0);
      btCollisionAlgorithm* algorithm = nullptr;
      const bool closestOnly = extend > 0;  // a closest-points query: an algorithm for this call
      if (closestOnly) {
        algorithm = m_dispatcher->findAlgorithm(&partWrap, &otherWrap, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
      } else {
        if (!part_) {
          part_ = m_dispatcher->findAlgorithm(&partWrap, &otherWrap, sharedManifold_, BT_CONTACT_POINT_ALGORITHMS);
          capsuleBox_ = dynamic_cast<const CapsuleBoxAlgorithm*>(part_);
        }
        algorithm = part_;
      }
      const bool bodyFirst = result->getBody0Internal() == bodyWrap.getCollisionObject();
      const btCollisionObjectWrapper* held = bodyFirst ? result->getBody0Wrap() : result->getBody1Wrap();
      if (bodyFirst) {
        result->setBody0Wrap(&partWrap);
        result->setShapeIdentifiersA(-1, 0);
      } else {
        result->setBody1Wrap(&partWrap);
        result->setShapeIdentifiersB(-1, 0);
      }
      algorithm->processCollision(&partWrap, &otherWrap, info, result);
      if (bodyFirst) {
        result->setBody0Wrap(held);
      } else {
        result->setBody1Wrap(held);
      }
      if (closestOnly) {
        algorithm->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(algorithm);
      }
    }
    if (part_ && !TestAabbAgainstAabb2(partLow, partHigh, otherLow, otherHigh)) DropPart();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // the world sweeps fast bodies itself
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (part_) part_->getAllContactManifolds(manifolds);
  }

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(bool compoundSecond) : swapped(compoundSecond) {}
    btCompoundCollisionAlgorithm::CreateFunc many;
    btCompoundCollisionAlgorithm::SwappedCreateFunc manySwapped;
    bool swapped;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* first,
                                                   const btCollisionObjectWrapper* second) override {
      if (CompoundOf(swapped ? *second : *first).getNumChildShapes() != 1) {
        return swapped ? manySwapped.CreateCollisionAlgorithm(info, first, second)
                       : many.CreateCollisionAlgorithm(info, first, second);
      }
      void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SinglePartAlgorithm));
      return new (memory) SinglePartAlgorithm(info, first, second, swapped);
    }
  };

 private:
  static const btCompoundShape& CompoundOf(const btCollisionObjectWrapper& wrap) {
    return *static_cast<const btCompoundShape*>(wrap.getCollisionShape());
  }

  void DropPart() {
    if (!part_) return;
    part_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(part_);
    part_ = nullptr;
    capsuleBox_ = nullptr;
  }

  btPersistentManifold* sharedManifold_;
  btCollisionAlgorithm* part_ = nullptr;
  const CapsuleBoxAlgorithm* capsuleBox_ = nullptr;  // the part, when it is our capsule-box pair
  int revision_;
  const bool swapped_;  // the compound is the second object
};
static_assert(sizeof(SinglePartAlgorithm) <= sizeof(btConvexConvexAlgorithm));

}  // namespace

PairPoint ClosestCapsuleBox(const btConvexShape& first, const btTransform& firstPose, const btConvexShape& second,
                            const btTransform& secondPose) {
  return Closest(MeasureCores(first, firstPose, second, secondPose), first, second);
}

PairPoint CapsuleInsideBox(const btConvexShape& first, const btTransform& firstPose, const btConvexShape& second,
                           const btTransform& secondPose) {
  return Inside(MeasureCores(first, firstPose, second, secondPose), first, second);
}

PairPoint OverlapBoxes(const btBoxShape& first, const btTransform& firstPose, const btBoxShape& second,
                       const btTransform& secondPose) {
  // Each sum in the order Bullet's box pair makes it, so a pair at the edge of touching is
  // answered alike.
  const btMatrix3x3& basisA = firstPose.getBasis();
  const btMatrix3x3& basisB = secondPose.getBasis();
  const btVector3 p = secondPose.getOrigin() - firstPose.getOrigin();
  btScalar inA[3];        // the second's centre along the first's axes
  btScalar inB[3];        // ... and along its own
  btScalar r[3][3];       // the first's axis i along the second's axis j
  btScalar q[3][3];       // their sizes
  for (int i = 0; i < 3; ++i) {
    inA[i] = basisA[0][i] * p[0] + basisA[1][i] * p[1] + basisA[2][i] * p[2];
    inB[i] = basisB[0][i] * p[0] + basisB[1][i] * p[1] + basisB[2][i] * p[2];
    for (int j = 0; j < 3; ++j) {
      r[i][j] = basisA[0][i] * basisB[0][j] + basisA[1][i] * basisB[1][j] + basisA[2][i] * basisB[2][j];
      q[i][j] = std::abs(r[i][j]);
    }
  }
  const btVector3 a = first.getHalfExtentsWithMargin();
  const btVector3 b = second.getHalfExtentsWithMargin();

  btScalar least = BT_LARGE_FLOAT;
  btVector3 axis(1, 0, 0);  // in the first's frame
  bool axisInB = false;     // or in the second's
  auto keep = [&](btScalar separation, const btVector3& n, bool inSecond) {
    if (-separation < least) {
      least = -separation;
      axis = n;
      axisInB = inSecond;
    }
  };
  for (int i = 0; i < 3; ++i) {
    const btScalar separation = std::abs(inA[i]) - (a[i] + b[0] * q[i][0] + b[1] * q[i][1] + b[2] * q[i][2]);
    if (separation > 0) return {};
    btVector3 unit(0, 0, 0);
    unit[i] = inA[i] < 0 ? -1 : 1;
    keep(separation, unit, false);
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar separation = std::abs(inB[j]) - (a[0] * q[0][j] + a[1] * q[1][j] + a[2] * q[2][j] + b[j]);
    if (separation > 0) return {};
    btVector3 unit(0, 0, 0);
    unit[j] = inB[j] < 0 ? -1 : 1;
    keep(separation, unit, true);
  }
  // The crosses of an edge of each: their sizes get a hair more, so nearly parallel edges never part.
  constexpr btScalar kEdgeFudge = btScalar(1e-5);
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const btScalar along = inA[i2] * r[i1][j] - inA[i1] * r[i2][j];
      btScalar reach = 0;
      for (int k = 0; k < 3; ++k) {
        if (k != i) reach += a[k] * (q[3 - i - k][j] + kEdgeFudge);
      }
      for (int k = 0; k < 3; ++k) {
        if (k != j) reach += b[k] * (q[i][3 - j - k] + kEdgeFudge);
      }
      const btScalar separation = std::abs(along) - reach;
      if (separation > SIMD_EPSILON) return {};
      btVector3 n(0, 0, 0);
      n[i1] = -r[i2][j];
      n[i2] = r[i1][j];
      const btScalar length = n.length();
      if (!(length > SIMD_EPSILON)) continue;
      keep(separation / length, (along < 0 ? -n : n) / length, false);
    }
  }
  // The axis points from the first towards the second; Bullet's normal the other way.
  const btVector3 towardsSecond = axisInB ? basisB * axis : basisA * axis;
  const btVector3 inFirst = towardsSecond * basisA;
  // The first box's corner deepest in the second.
  const btVector3 corner(inFirst.x() < 0 ? -a.x() : a.x(), inFirst.y() < 0 ? -a.y() : a.y(),
                         inFirst.z() < 0 ? -a.z() : a.z());
  PairPoint out;
  out.valid = true;
  out.distance = -least;
  out.normalOnB = -towardsSecond;
  out.pointOnB = firstPose(corner) + out.normalOnB * least;
  return out;
}

// Sum for sum as Bullet's: its own walk over the points costs more than the one point's sums.
// More points, or a callback to hear of each point kept, go to Bullet's own.
void RefreshContactPoints(btManifoldResult& result) {
  btPersistentManifold& manifold = *result.getPersistentManifold();
  const int points = manifold.getNumContacts();
  if (points == 0) return;
  const bool swapped = manifold.getBody0() != result.getBody0Internal();
  const btTransform& poseA = (swapped ? result.getBody1Internal() : result.getBody0Internal())->getWorldTransform();
  const btTransform& poseB = (swapped ? result.getBody0Internal() : result.getBody1Internal())->getWorldTransform();
  if (points != 1 || gContactProcessedCallback) {
    manifold.refreshContactPoints(poseA, poseB);
    return;
  }
  btManifoldPoint& point = manifold.getContactPoint(0);
  point.m_positionWorldOnA = poseA(point.m_localPointA);
  point.m_positionWorldOnB = poseB(point.m_localPointB);
  point.m_distance1 = (point.m_positionWorldOnA - point.m_positionWorldOnB).dot(point.m_normalWorldOnB);
  point.m_lifeTime++;
  // Dropped once further apart than the threshold, or moved aside by more than it.
  const btScalar breaking = manifold.getContactBreakingThreshold();
  if (point.m_distance1 <= breaking) {
    const btVector3 projected = point.m_positionWorldOnA - point.m_normalWorldOnB * point.m_distance1;
    const btVector3 aside = point.m_positionWorldOnB - projected;
    if (!(aside.dot(aside) > breaking * breaking)) return;
  }
  manifold.removeContactPoint(0);
}

void RegisterContactAlgorithms(btCollisionDispatcher& dispatcher, bool singleParts) {
  // Shared by every world: the algorithms it makes keep no state of their own in it.
  static CapsuleBoxAlgorithm::CreateFunc capsuleBox;
  static BoxBoxCreateFunc boxBox;
  static SinglePartAlgorithm::CreateFunc compoundFirst(false);
  static SinglePartAlgorithm::CreateFunc compoundSecond(true);
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &capsuleBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox);
  if (!singleParts) return;
  // Every shape but a compound meets a compound through Bullet's compound pair, which the lean
  // one hands a compound of many parts back to.
  for (int other = 0; other < MAX_BROADPHASE_COLLISION_TYPES; ++other) {
    if (other == COMPOUND_SHAPE_PROXYTYPE) continue;
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, &compoundFirst);
    dispatcher.registerCollisionCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, &compoundSecond);
  }
}

}  // namespace physics::detail
