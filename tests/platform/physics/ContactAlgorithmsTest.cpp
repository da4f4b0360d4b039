#include "platform/physics/ContactAlgorithms.h"

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using physics::detail::RegisterContactAlgorithms;

// A bare collision world holding one capsule and one box, with Bullet's own algorithms or with
// ours registered, so the two can be run on the same pair.
class PairWorld {
 public:
  PairWorld(bool ours, bool capsuleFirst, bool capsuleInCompound, const btTransform& capsulePose,
            std::unique_ptr<btCapsuleShape> capsule, const btTransform& boxPose, bool boxIsTrigger = false)
      : capsule_(std::move(capsule)) {
    if (ours) RegisterContactAlgorithms(dispatcher_);
    box_.setMargin(0.04f);
    if (boxIsTrigger) boxObject_.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    boxObject_.setCollisionShape(&box_);
    boxObject_.setWorldTransform(boxPose);
    if (capsuleInCompound) {
      // As the physics layer builds a body: the capsule is a part of its body's compound.
      compound_.addChildShape(btTransform::getIdentity(), capsule_.get());
      capsuleObject_.setCollisionShape(&compound_);
    } else {
      capsuleObject_.setCollisionShape(capsule_.get());
    }
    capsuleObject_.setWorldTransform(capsulePose);
    // The pair cache puts the object added first first.
    if (capsuleFirst) world_.addCollisionObject(&capsuleObject_);
    world_.addCollisionObject(&boxObject_);
    if (!capsuleFirst) world_.addCollisionObject(&capsuleObject_);
  }
  ~PairWorld() {
    world_.removeCollisionObject(&capsuleObject_);
    world_.removeCollisionObject(&boxObject_);
  }
  PairWorld(const PairWorld&) = delete;
  PairWorld& operator=(const PairWorld&) = delete;

  struct Contact {
    bool capsuleIsBody0 = false;
    btVector3 normalOnB;
    btVector3 pointOnB;
    btVector3 pointOnA;
    btScalar distance = 0;
  };
  std::vector<Contact> Step() {
    world_.performDiscreteCollisionDetection();
    std::vector<Contact> contacts;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold->getContactPoint(p);
        contacts.push_back({manifold->getBody0() == &capsuleObject_, point.m_normalWorldOnB,
                            point.getPositionWorldOnB(), point.getPositionWorldOnA(), point.getDistance()});
      }
    }
    return contacts;
  }

  void Move(const btTransform& capsulePose) {
    capsuleObject_.setWorldTransform(capsulePose);
    world_.updateAabbs();
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};
  std::unique_ptr<btCapsuleShape> capsule_;
  btCompoundShape compound_;
  btBoxShape box_{btVector3(20, 0.5f, 20)};  // the city's ground is a wide, thin box
  btCollisionObject capsuleObject_;
  btCollisionObject boxObject_;
};

constexpr float kRadius = 0.3f;
constexpr float kCylinder = 1.2f;  // a walker: 1.8 m tall
constexpr float kHalf = kCylinder * 0.5f + kRadius;

btTransform Pose(const btVector3& at, const btVector3& axis = btVector3(0, 0, 1), float angle = 0) {
  return btTransform(angle == 0 ? btQuaternion::getIdentity() : btQuaternion(axis.normalized(), angle), at);
}

// A capsule tilted by `angle` about a level axis, its lowest point `sunk` below the top at 0.5.
btTransform Tilted(float x, float z, const btVector3& levelAxis, float angle, float sunk) {
  return Pose({x, 0.5f + 0.5f * kCylinder * std::abs(std::cos(angle)) + kRadius - sunk, z}, levelAxis, angle);
}

struct PairCase {
  std::string name;
  btTransform capsule;
  btTransform box = btTransform::getIdentity();
  int axis = 1;  // the capsule's long axis
  // Where the closest points are not one pair (a side of the capsule along a face), only the
  // point's depth along the normal is the same.
  bool pointAmbiguous = false;
};

std::unique_ptr<btCapsuleShape> MakeCapsule(int axis) {
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(kRadius, kCylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(kRadius, kCylinder);
  return std::make_unique<btCapsuleShape>(kRadius, kCylinder);
}

std::vector<PairCase> Cases() {
  const float top = 0.5f;
  const btTransform turnedBox(btQuaternion(btVector3(0.2f, 1, 0.1f).normalized(), 0.4f), btVector3(7, 11.3f, 0));
  std::vector<PairCase> cases = {
      {"resting", Pose({3, top + kHalf - 0.01f, -2})},
      {"resting deep", Pose({3, top + kHalf - 0.2f, -2})},
      {"just touching", Pose({3, top + kHalf, -2})},
      {"just apart, in reach", Pose({3, top + kHalf + 0.01f, -2})},
      {"apart", Pose({3, top + kHalf + 0.05f, -2})},
      {"over the edge", Pose({20.1f, top + kHalf - 0.05f, 0})},
      {"beyond the edge", Pose({20.25f, top + kHalf - 0.2f, 4})},
      {"over the corner", Pose({20.1f, top + kHalf - 0.05f, -20.1f})},
      {"tilted", Pose({1, top + kHalf - 0.1f, 1}, {0, 0, 1}, 0.5f)},
      {"tilted the other way", Tilted(1, 1, {1, 0, 1}, -0.7f, 0.03f)},
      {"tilted over the edge", Pose({19.9f, top + kHalf - 0.2f, 5}, {0, 0, 1}, -0.6f)},
      {"tilted over the corner", Tilted(-20.05f, 20.05f, {1, 0, 1}, 0.8f, 0.02f)},
      {"lying", Pose({2, top + kRadius - 0.02f, 2}, {0, 0, 1}, 1.5707964f), btTransform::getIdentity(), 1, true},
      {"almost lying", Tilted(2, 2, {0, 0, 1}, 1.45f, 0.01f)},
      {"beside a side", Pose({20 + kRadius - 0.02f, 0, 3}), btTransform::getIdentity(), 1, true},
      {"below", Pose({3, -top - kHalf + 0.03f, -2})},
      {"fully inside", Pose({5, 0, 5}, {1, 0, 0}, 1.5707964f)},
      {"through the top", Pose({5, top + 0.2f, 5})},
      {"across the top, upright", Pose({-7, top + kHalf - 0.015f, 11})},
      {"along x", Pose({4, top + kRadius - 0.01f, 4}, {0, 1, 0}, 0.3f), btTransform::getIdentity(), 0, true},
      {"along z, tilted", Pose({4, top + kRadius + 0.5f * kCylinder * std::sin(0.4f) - 0.01f, 4}, {1, 0, 0}, 0.4f),
       btTransform::getIdentity(), 2},
      {"on a turned box", turnedBox * Tilted(1, 0.5f, {0, 0, 1}, 0.25f, 0.01f), turnedBox},
      {"far from the world's origin", Pose({305.2f, 40.5f + kHalf - 0.01f, -280.7f}), Pose({300, 40, -300})},
  };
  // Walking across the top towards an edge and over it.
  for (int i = 0; i <= 12; ++i) {
    const float x = 19.5f + 0.08f * static_cast<float>(i);
    cases.push_back({"walking to the edge " + std::to_string(i), Pose({x, top + kHalf - 0.012f, -6})});
  }
  return cases;
}

void ExpectSame(const PairWorld::Contact& bullet, const PairWorld::Contact& ours, bool pointAmbiguous) {
  EXPECT_EQ(bullet.capsuleIsBody0, ours.capsuleIsBody0);
  EXPECT_NEAR(bullet.distance, ours.distance, 2e-5f);
  EXPECT_NEAR(bullet.normalOnB.dot(ours.normalOnB), 1.f, 1e-6f)
      << "bullet " << bullet.normalOnB.x() << " " << bullet.normalOnB.y() << " " << bullet.normalOnB.z() << ", ours "
      << ours.normalOnB.x() << " " << ours.normalOnB.y() << " " << ours.normalOnB.z();
  if (pointAmbiguous) {
    EXPECT_NEAR(bullet.pointOnB.dot(bullet.normalOnB), ours.pointOnB.dot(bullet.normalOnB), 2e-5f);
  } else {
    EXPECT_LT((bullet.pointOnB - ours.pointOnB).length(), 1e-4f)
        << "bullet " << bullet.pointOnB.x() << " " << bullet.pointOnB.y() << " " << bullet.pointOnB.z() << ", ours "
        << ours.pointOnB.x() << " " << ours.pointOnB.y() << " " << ours.pointOnB.z();
    EXPECT_LT((bullet.pointOnA - ours.pointOnA).length(), 1e-4f);
  }
}

TEST(CapsuleBoxContactTest, GivesBulletsOwnContactOnEveryPose) {
  for (const PairCase& pair : Cases()) {
    for (const bool capsuleFirst : {true, false}) {
      for (const bool inCompound : {true, false}) {
        SCOPED_TRACE(pair.name + (capsuleFirst ? ", capsule first" : ", box first") +
                     (inCompound ? ", in a compound" : ", alone"));
        PairWorld bullet(false, capsuleFirst, inCompound, pair.capsule, MakeCapsule(pair.axis), pair.box);
        PairWorld ours(true, capsuleFirst, inCompound, pair.capsule, MakeCapsule(pair.axis), pair.box);
        const auto expected = bullet.Step();
        const auto found = ours.Step();
        ASSERT_EQ(expected.size(), found.size());
        for (std::size_t i = 0; i < found.size(); ++i) ExpectSame(expected[i], found[i], pair.pointAmbiguous);
      }
    }
  }
}

// A walker crossing a trigger zone: entering, inside it (the capsule's segment crossing the
// box's core, left to Bullet's own test) and on its way out.
TEST(CapsuleBoxContactTest, MeetsATriggerZoneAsBulletDoes) {
  struct TriggerCase {
    std::string name;
    btTransform capsule;
  };
  const std::vector<TriggerCase> cases = {
      {"entering from above", Pose({3, 0.5f + kHalf - 0.01f, 2})},
      {"over the edge", Pose({20.1f, 0.5f + kHalf - 0.05f, 0})},
      {"apart", Pose({3, 0.5f + kHalf + 0.05f, 2})},
      {"lying inside", Pose({5, 0.05f, 5}, {1, 0, 0}, 1.5707964f)},
      {"through the top", Pose({5, 0.7f, 5})},
      {"tilted through the top", Pose({-5, 0.6f, 8}, {1, 0, 1}, 0.6f)},
      {"deep beside a side", Pose({19.85f, 0.1f, -3})},
      {"cores just apart", Pose({3, 0.5f + kHalf - 0.335f, 2})},
      {"leaving by the far side", Pose({-20.2f, 0.3f, 6})},
  };
  for (const TriggerCase& pair : cases) {
    for (const bool capsuleFirst : {true, false}) {
      SCOPED_TRACE(pair.name + (capsuleFirst ? ", capsule first" : ", box first"));
      PairWorld bullet(false, capsuleFirst, true, pair.capsule, MakeCapsule(1), btTransform::getIdentity(), true);
      PairWorld ours(true, capsuleFirst, true, pair.capsule, MakeCapsule(1), btTransform::getIdentity(), true);
      const auto expected = bullet.Step();
      const auto found = ours.Step();
      ASSERT_EQ(expected.size(), found.size());
      for (std::size_t i = 0; i < found.size(); ++i) ExpectSame(expected[i], found[i], false);
    }
  }
}

// The manifold the pair keeps over steps: points gathered, kept while in reach, dropped once apart.
TEST(CapsuleBoxContactTest, KeepsAndDropsPointsOverStepsAsBulletDoes) {
  for (const bool inCompound : {true, false}) {
    SCOPED_TRACE(inCompound ? "in a compound" : "alone");
    const btTransform start = Tilted(19.6f, 2, {1, 0, 0}, 0, 0.005f);
    PairWorld bullet(false, true, inCompound, start, MakeCapsule(1), btTransform::getIdentity());
    PairWorld ours(true, true, inCompound, start, MakeCapsule(1), btTransform::getIdentity());
    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const float s = static_cast<float>(step);
      // Rocking while it slides towards the edge, sinking a little deeper as it goes.
      const btTransform pose = Tilted(19.6f + 0.01f * s, 2 - 0.004f * s, {1, 0, 0}, 0.04f * std::sin(0.4f * s), 0.005f + 0.001f * s);
      bullet.Move(pose);
      ours.Move(pose);
      const auto expected = bullet.Step();
      const auto found = ours.Step();
      ASSERT_EQ(expected.size(), found.size());
      for (std::size_t i = 0; i < found.size(); ++i) ExpectSame(expected[i], found[i], false);
    }
  }
}

}  // namespace
