#pragma once

#include <btBulletCollisionCommon.h>

namespace physics::detail {

// The closest points of a capsule and a box, the pair every walker makes with the ground each
// step, found exactly rather than by Bullet's general convex search. The shapes are read as
// Bullet's rounded shapes: the capsule's segment and the box shrunk by its margin, each swollen
// by its margin (the capsule's is its radius), so the contact has the same normal, depth and
// point as Bullet's own test gives. Where the two cores touch or cross, or a side of the capsule
// lies along a face (no one closest pair of points), the contact is left to Bullet's own test.
struct PairPoint {
  bool valid = false;            // false: a case for the general test
  btVector3 normalOnB{0, 0, 0};  // from the second shape towards the first
  btVector3 pointOnB{0, 0, 0};   // on the second shape's surface
  btScalar distance = 0;         // below zero when the shapes overlap
};
PairPoint ClosestCapsuleBox(const btConvexShape& first, const btTransform& firstPose, const btConvexShape& second,
                            const btTransform& secondPose);

// For a trigger's pair, where only "inside or not" is read: a point standing for a capsule
// plainly inside a box, its depth and normal the least move that parts them, where the cores
// cross (or the closest pair is not one) and Bullet would run its penetration search. Not
// valid where the answer is not plainly "inside": those are left to the exact or general test.
PairPoint CapsuleInsideBox(const btConvexShape& first, const btTransform& firstPose, const btConvexShape& second,
                           const btTransform& secondPose);

// For a trigger's pair of boxes: whether they overlap, by the separating axis test of Bullet's
// own box pair, and one point of the least depth that parts them (not valid when apart).
PairPoint OverlapBoxes(const btBoxShape& first, const btTransform& firstPose, const btBoxShape& second,
                       const btTransform& secondPose);

// What btManifoldResult::refreshContactPoints does to the result's manifold, value for value,
// the one point a walker keeps on the ground worked out in place.
void RefreshContactPoints(btManifoldResult& result);

// Makes the dispatcher use the exact capsule-box contact for both orders of the pair, and the
// overlap tests above for triggers' capsule-box and box-box pairs. With `singleParts`, a compound
// of one part (a walker's body) meets a shape of its own through a lean pair that does what
// Bullet's compound pair does for one part, with the same contacts; other compounds keep Bullet's.
void RegisterContactAlgorithms(btCollisionDispatcher& dispatcher, bool singleParts = true);

}  // namespace physics::detail
