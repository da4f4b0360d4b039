#include "platform/physics/ContactAlgorithms.h"

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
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
  // `capsule` may be any convex shape: a trigger's pair is also a box in a box.
  PairWorld(bool ours, bool capsuleFirst, bool capsuleInCompound, const btTransform& capsulePose,
            std::unique_ptr<btConvexShape> capsule, const btTransform& boxPose, bool boxIsTrigger = false,
            const btVector3& boxHalf = btVector3(20, 0.5f, 20))
      : capsule_(std::move(capsule)), box_(boxHalf) {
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
  std::unique_ptr<btConvexShape> capsule_;
  btCompoundShape compound_;
  btBoxShape box_;  // by default the city's ground: a wide, thin box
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

// Whether a trigger counts the pair as inside it: a point at or below zero distance.
bool Inside(const std::vector<PairWorld::Contact>& contacts) {
  return std::any_of(contacts.begin(), contacts.end(), [](const PairWorld::Contact& c) { return c.distance <= 0; });
}

btScalar Deepest(const std::vector<PairWorld::Contact>& contacts) {
  btScalar deepest = BT_LARGE_FLOAT;
  for (const PairWorld::Contact& contact : contacts) deepest = std::min(deepest, contact.distance);
  return deepest;
}

// A trigger zone, as a waypoint or a mission's area, and the same zone turned about a tilted axis.
const btVector3 kZoneHalf(3, 1.5f, 3);
std::vector<std::pair<std::string, btTransform>> Zones() {
  return {{"level zone", Pose({4, 1.5f, -3})},
          {"turned zone", btTransform(btQuaternion(btVector3(0.3f, 1, -0.2f).normalized(), 0.7f), btVector3(-6, 2, 9))}};
}

std::unique_ptr<btBoxShape> MakeBox(const btVector3& half) {
  auto box = std::make_unique<btBoxShape>(half);
  box->setMargin(0.04f);  // as the physics layer rounds its boxes
  return box;
}
const btVector3 kCarHalf(1, 0.6f, 2.2f);

// A mover (a walker's capsule, or a car's box) against a trigger zone, with Bullet's own tests and
// with ours, in both orders, alone and as a part of a body.
struct ZoneCase {
  std::string name;
  btTransform mover;  // in the zone's frame
  bool box = false;
};

void ExpectSameDecision(const ZoneCase& pair) {
  for (const auto& [zoneName, zone] : Zones()) {
    for (const bool moverFirst : {true, false}) {
      for (const bool inCompound : {true, false}) {
        SCOPED_TRACE(pair.name + ", " + zoneName + (moverFirst ? ", mover first" : ", zone first") +
                     (inCompound ? ", in a compound" : ", alone"));
        auto shape = [&]() -> std::unique_ptr<btConvexShape> {
          if (pair.box) return MakeBox(kCarHalf);
          return MakeCapsule(1);
        };
        const btTransform mover = zone * pair.mover;
        PairWorld bullet(false, moverFirst, inCompound, mover, shape(), zone, true, kZoneHalf);
        PairWorld ours(true, moverFirst, inCompound, mover, shape(), zone, true, kZoneHalf);
        const auto expected = bullet.Step();
        const auto found = ours.Step();
        ASSERT_EQ(Inside(expected), Inside(found));
        // Deep inside, the depth is the least move that parts the two, as Bullet's search finds it.
        if (Inside(expected)) {
          EXPECT_NEAR(Deepest(expected), Deepest(found), 2e-3f);
        }
      }
    }
  }
}

TEST(TriggerContactTest, CountsAWalkerInsideAZoneAsBulletDoes) {
  const float top = kZoneHalf.y();
  const float side = kZoneHalf.x();
  const float margins = kRadius + 0.04f;  // where the cores of a capsule and a box meet
  const std::vector<ZoneCase> cases = {
      {"deep, upright", Pose({0.5f, -0.2f, 0.3f})},
      {"deep, lying", Pose({-1, 0, 1}, {1, 0, 0}, 1.5707964f)},
      {"through the top", Pose({1, top, -1})},
      {"tilted through the top", Pose({-1, top - 0.3f, 2}, {1, 0, 1}, 0.6f)},
      {"standing on the floor inside", Pose({0.2f, -top + kHalf + 0.01f, 0.1f})},
      {"entering by a side", Pose({side + kRadius - 0.05f, 0, 1})},
      {"cores just apart", Pose({side + kRadius - margins + 0.005f, 0, 1})},
      {"cores just crossing", Pose({side + kRadius - margins - 0.005f, 0, 1})},
      {"cores touching", Pose({side + kRadius - margins, 0, 1})},
      {"a hair inside", Pose({side + kRadius - 1e-3f, 0, 1})},
      {"touching", Pose({side + kRadius, 0, 1})},
      {"just apart", Pose({side + kRadius + 1e-3f, 0, 1})},
      {"apart, in reach", Pose({side + kRadius + 0.015f, 0, 1})},
      {"apart", Pose({side + kRadius + 0.2f, 0, 1})},
      {"on an edge", Pose({side + 0.1f, top + kHalf - 0.25f, 0}, {0, 0, 1}, -0.5f)},
      {"past an edge", Pose({side + 0.25f, top + kHalf - 0.1f, 0}, {0, 0, 1}, -0.3f)},
      {"at a corner", Pose({side + 0.15f, 0.2f, side + 0.15f})},
      {"beyond a corner", Pose({side + 0.3f, 0.2f, side + 0.3f})},
      {"tilted into a corner", Pose({side, top, side}, {1, 0, -1}, 0.8f)},
      {"lying along a side, inside", Pose({side + kRadius - 0.1f, 0, 0}, {1, 0, 0}, 1.5707964f)},
      {"lying along a side, its cores crossing", Pose({side - 0.02f, 0, 0}, {1, 0, 0}, 1.5707964f)},
      {"below the floor", Pose({0, -top - kHalf + 0.05f, 0})},
  };
  for (const ZoneCase& pair : cases) ExpectSameDecision(pair);
}

TEST(TriggerContactTest, CountsABoxInsideAZoneAsBulletDoes) {
  const float side = kZoneHalf.x();
  const float reach = side + kCarHalf.x();
  const btQuaternion corner(btVector3(1, 1, 0).normalized(), 0.6f);
  const std::vector<ZoneCase> cases = {
      {"inside", Pose({0, 0, 0}), true},
      {"deep through a side", Pose({side, 0, 0}), true},
      {"a hair inside", Pose({reach - 1e-3f, 0, 0}), true},
      {"touching a side", Pose({reach, 0, 0}), true},
      {"just apart", Pose({reach + 1e-3f, 0, 0}), true},
      {"apart", Pose({reach + 0.3f, 0, 0}), true},
      {"turned, through a side", Pose({side + 0.8f, 0.2f, 0.5f}, {0, 1, 0}, 0.6f), true},
      {"turned, past a side", Pose({side + 1.6f, 0.2f, 0.5f}, {0, 1, 0}, 0.6f), true},
      {"edge across an edge", Pose({side + 0.7f, kZoneHalf.y() + 0.6f, 0}, {0, 0, 1}, 0.785f), true},
      {"edge past an edge", Pose({side + 0.9f, kZoneHalf.y() + 0.8f, 0}, {0, 0, 1}, 0.785f), true},
      {"corner into a side", btTransform(corner, btVector3(side + 1.8f, 0, 0)), true},
      {"corner short of a side", btTransform(corner, btVector3(side + 2.3f, 0, 0)), true},
      {"at a corner", Pose({side + 0.8f, 0.3f, side + 2}, {0, 1, 0}, 0.3f), true},
      {"beyond a corner", Pose({side + 1.2f, 0.3f, side + 2.4f}, {0, 1, 0}, 0.3f), true},
      {"on top", Pose({0, kZoneHalf.y() + kCarHalf.y() - 0.01f, 0}), true},
  };
  for (const ZoneCase& pair : cases) ExpectSameDecision(pair);
}

// A walk into a zone and out of it by the far side, and a car turning through a zone's corner:
// the zone counts the mover inside on the same steps as with Bullet's own tests, so its enter,
// stays and exit come alike.
TEST(TriggerContactTest, EntersStaysAndLeavesOnTheStepsBulletDoes) {
  struct Walk {
    std::string name;
    bool box;
    btTransform (*at)(int step);
    int steps;
  };
  const std::vector<Walk> walks = {
      {"a walker across the zone", false,
       [](int step) {
         const float s = static_cast<float>(step);
         return Pose({-3.6f + 0.03f * s, -0.6f + 0.002f * s, 0.4f + 0.005f * s}, {1, 0, 1}, 0.05f * std::sin(0.3f * s));
       },
       250},
      {"a car through a corner", true,
       [](int step) {
         const float s = static_cast<float>(step);
         return Pose({2 + 0.02f * s, 0.3f, 6 - 0.03f * s}, {0, 1, 0}, 0.4f + 0.004f * s);
       },
       250},
  };
  for (const Walk& walk : walks) {
    for (const auto& [zoneName, zone] : Zones()) {
      for (const bool moverFirst : {true, false}) {
        for (const bool inCompound : {true, false}) {
          SCOPED_TRACE(walk.name + ", " + zoneName + (moverFirst ? ", mover first" : ", zone first") +
                       (inCompound ? ", in a compound" : ", alone"));
          auto shape = [&]() -> std::unique_ptr<btConvexShape> {
            if (walk.box) return MakeBox(kCarHalf);
            return MakeCapsule(1);
          };
          PairWorld bullet(false, moverFirst, inCompound, zone * walk.at(0), shape(), zone, true, kZoneHalf);
          PairWorld ours(true, moverFirst, inCompound, zone * walk.at(0), shape(), zone, true, kZoneHalf);
          int changes = 0;
          bool wasInside = false;
          for (int step = 0; step < walk.steps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            bullet.Move(zone * walk.at(step));
            ours.Move(zone * walk.at(step));
            const bool inside = Inside(bullet.Step());
            ASSERT_EQ(inside, Inside(ours.Step()));
            if (inside != wasInside) ++changes;
            wasInside = inside;
          }
          EXPECT_EQ(changes, 2);  // in once, out once
        }
      }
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

namespace {

// A walker's point on the ground refreshed as Bullet refreshes it: the same values, bit for bit,
// and the same points kept or dropped, in either order of the pair and with more points than one.
TEST(RefreshContactPointsTest, LeavesWhatBulletsRefreshLeaves) {
  constexpr btScalar kBreaking = 0.02f;
  const btTransform walkerWas = Pose({3.1f, 1.39f, -2.2f}, {0, 1, 0}, 0.7f);
  struct RefreshCase {
    std::string name;
    btTransform walkerNow;
    int kept;  // of the points there were
    bool walkerFirst = true;
    int points = 1;
  };
  const std::vector<RefreshCase> cases = {
      {"still", walkerWas, 1},
      {"turned and sunk a little", Pose({3.1f, 1.385f, -2.2f}, {0, 1, 0}, 0.72f), 1},
      {"a step along, within reach", Pose({3.112f, 1.39f, -2.2f}, {0, 1, 0}, 0.7f), 1},
      {"a step along, too far aside", Pose({3.14f, 1.39f, -2.2f}, {0, 1, 0}, 0.7f), 0},
      {"lifted out of reach", Pose({3.1f, 1.42f, -2.2f}, {0, 1, 0}, 0.7f), 0},
      {"ground first", Pose({3.105f, 1.388f, -2.2f}, {0, 1, 0}, 0.71f), 1, false},
      {"two points, a turn moving one aside", Pose({3.105f, 1.388f, -2.2f}, {1, 0, 0}, 0.01f), 1, true, 2},
  };
  for (const RefreshCase& c : cases) {
    SCOPED_TRACE(c.name);
    btCollisionObject walker;
    btCollisionObject ground;
    walker.setWorldTransform(walkerWas);
    ground.setWorldTransform(Pose({0.5f, -0.5f, 0.25f}));
    btCollisionObject* first = c.walkerFirst ? &walker : &ground;
    btCollisionObject* second = c.walkerFirst ? &ground : &walker;
    btPersistentManifold manifold(first, second, 0, kBreaking, kBreaking);
    for (int p = 0; p < c.points; ++p) {
      // The capsule's lowest point on the ground's top, as a contact found last step.
      const btVector3 onWalker = walkerWas(btVector3(0.1f * static_cast<float>(p), -0.9f, 0));
      const btVector3 onGround = onWalker - btVector3(0, 0.004f, 0);
      const btCollisionObject& a = *manifold.getBody0();
      const btCollisionObject& b = *manifold.getBody1();
      const btVector3 normal = c.walkerFirst ? btVector3(0, 1, 0) : btVector3(0, -1, 0);
      const btVector3 pointA = c.walkerFirst ? onWalker : onGround;
      const btVector3 pointB = c.walkerFirst ? onGround : onWalker;
      btManifoldPoint point(a.getWorldTransform().invXform(pointA), b.getWorldTransform().invXform(pointB), normal,
                            (pointA - pointB).dot(normal));
      point.m_lifeTime = 5 + p;
      point.m_appliedImpulse = 3.5f;
      manifold.addManifoldPoint(point);
    }
    walker.setWorldTransform(c.walkerNow);

    btPersistentManifold expected = manifold;
    expected.refreshContactPoints(manifold.getBody0()->getWorldTransform(), manifold.getBody1()->getWorldTransform());
    // The result names the pair in the order the dispatcher gave it, here always walker first.
    const btCollisionObjectWrapper walkerWrap(nullptr, nullptr, &walker, walker.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper groundWrap(nullptr, nullptr, &ground, ground.getWorldTransform(), -1, -1);
    btManifoldResult result(&walkerWrap, &groundWrap);
    result.setPersistentManifold(&manifold);
    physics::detail::RefreshContactPoints(result);

    ASSERT_EQ(expected.getNumContacts(), manifold.getNumContacts());
    EXPECT_EQ(manifold.getNumContacts(), c.kept);
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& want = expected.getContactPoint(p);
      const btManifoldPoint& got = manifold.getContactPoint(p);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(want.m_positionWorldOnA[i], got.m_positionWorldOnA[i]);
        EXPECT_EQ(want.m_positionWorldOnB[i], got.m_positionWorldOnB[i]);
      }
      EXPECT_EQ(want.m_distance1, got.m_distance1);
      EXPECT_EQ(want.m_lifeTime, got.m_lifeTime);
      EXPECT_EQ(want.m_appliedImpulse, got.m_appliedImpulse);
    }
  }
}

}  // namespace
