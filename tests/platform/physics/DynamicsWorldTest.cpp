#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/physics/PhysicsInternal.h"

namespace {

// The same town in Bullet's own world and in ours, moved by hand alike: ours leaves out bounds
// updates, so the broadphase and every pose must still agree with Bullet's to the bit.
template <class DynamicsWorldType>
struct Town {
  Town() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    AddBody(groundShape, 0, btVector3(0, -0.5f, 0));
    platform = AddBody(platformShape, 0, btVector3(0, 0.25f, 0));
    platform->setCollisionFlags(platform->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    platform->setActivationState(DISABLE_DEACTIVATION);
    walker = AddBody(capsuleShape, 70, btVector3(3, 1, 0));
    walker->setAngularFactor(btVector3(0, 0, 0));
    walker->setActivationState(DISABLE_DEACTIVATION);
    AddBody(crateShape, 20, btVector3(0.3f, 2, 0.2f));
    AddBody(crateShape, 20, btVector3(3, 3, 0.1f));
    // A trigger riding the walker, as a collider of its own.
    rider.setCollisionShape(&riderShape);
    rider.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    rider.setWorldTransform(walker->getWorldTransform());
    world.addCollisionObject(&rider);
    rider.forceActivationState(DISABLE_DEACTIVATION);
  }
  ~Town() {
    world.removeCollisionObject(&rider);
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }

  btRigidBody* AddBody(btCollisionShape& shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  // A small ball shot down at the ground faster than it is thick, kept from passing through by
  // Bullet's swept-sphere contacts.
  btRigidBody* AddSweptBall() {
    btRigidBody* ball = AddBody(ballShape, 1, btVector3(-3, 6, 0));
    ball->setLinearVelocity(btVector3(0, -80, 0));
    ball->setCcdMotionThreshold(0.05f);
    ball->setCcdSweptSphereRadius(0.1f);
    return ball;
  }

  void SetBounds(btCollisionObject& object) {
    if constexpr (std::is_same_v<DynamicsWorldType, physics::detail::DynamicsWorld>) {
      world.UpdateBounds(object);
    } else {
      world.updateSingleAabb(&object);
    }
  }

  // Moves by hand what the step asks, then steps.
  void Step(int step) {
    if (step % 3 != 2) {  // the platform slides on most steps, not all
      btTransform pose = platform->getWorldTransform();
      pose.setOrigin(pose.getOrigin() + btVector3(0.01f, 0, 0.004f));
      platform->setWorldTransform(pose);
      SetBounds(*platform);
    }
    if (step % 2 == 0) {  // the walker is placed as a crowd places it
      const btTransform pose(btQuaternion::getIdentity(), walker->getWorldTransform().getOrigin() + btVector3(-0.03f, 0, 0));
      walker->setWorldTransform(pose);
      walker->setInterpolationWorldTransform(pose);
      walker->activate(true);
      SetBounds(*walker);
    }
    if (step % 5 != 4) {
      rider.setWorldTransform(walker->getWorldTransform());
      SetBounds(rider);
    }
    world.stepSimulation(0.02f, 0, 0.02f);
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorldType world;
  btBoxShape groundShape{btVector3(20, 0.5f, 20)};
  btBoxShape platformShape{btVector3(1, 0.25f, 1)};
  btCapsuleShape capsuleShape{0.3f, 1.2f};
  btBoxShape crateShape{btVector3(0.3f, 0.3f, 0.3f)};
  btSphereShape riderShape{0.8f};
  btSphereShape ballShape{0.1f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* platform = nullptr;
  btRigidBody* walker = nullptr;
  btCollisionObject rider;
};

std::vector<std::uint32_t> Bits(const btTransform& pose) {
  std::vector<std::uint32_t> bits;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) bits.push_back(std::bit_cast<std::uint32_t>(pose.getBasis()[row][column]));
    bits.push_back(std::bit_cast<std::uint32_t>(pose.getOrigin()[row]));
  }
  return bits;
}

std::vector<std::uint32_t> Bits(const btBroadphaseProxy& proxy) {
  std::vector<std::uint32_t> bits;
  for (int axis = 0; axis < 3; ++axis) {
    bits.push_back(std::bit_cast<std::uint32_t>(proxy.m_aabbMin[axis]));
    bits.push_back(std::bit_cast<std::uint32_t>(proxy.m_aabbMax[axis]));
  }
  return bits;
}

std::vector<int> PairOrder(btDiscreteDynamicsWorld& world) {
  std::vector<int> order;
  const btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    order.push_back(pairs[i].m_pProxy0->m_uniqueId);
    order.push_back(pairs[i].m_pProxy1->m_uniqueId);
  }
  return order;
}

// Every object of ours where Bullet's own world put it (with its broadphase bounds, when asked),
// and the overlapping pairs in Bullet's order.
void ExpectSameWorlds(btDiscreteDynamicsWorld& bullets, btDiscreteDynamicsWorld& ours, int step, bool bounds) {
  const auto& expected = bullets.getCollisionObjectArray();
  const auto& actual = ours.getCollisionObjectArray();
  ASSERT_EQ(expected.size(), actual.size());
  for (int i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(Bits(expected[i]->getWorldTransform()), Bits(actual[i]->getWorldTransform())) << "object " << i << " step " << step;
    if (!bounds) continue;
    ASSERT_EQ(Bits(*expected[i]->getBroadphaseHandle()), Bits(*actual[i]->getBroadphaseHandle())) << "object " << i << " step " << step;
  }
  ASSERT_EQ(PairOrder(bullets), PairOrder(ours)) << "step " << step;
}

TEST(DynamicsWorldTest, StepsAsBulletsOwnWorldWithBodiesAndCollidersMovedByHand) {
  Town<btDiscreteDynamicsWorld> bullets;
  Town<physics::detail::DynamicsWorld> ours;
  for (int step = 0; step < 200; ++step) {
    bullets.Step(step);
    ours.Step(step);
    ASSERT_NO_FATAL_FAILURE(ExpectSameWorlds(bullets.world, ours.world, step, true));
  }
  // The town did move: the crate on the platform rode it, the walker was walked.
  EXPECT_GT(ours.bodies[3]->getWorldTransform().getOrigin().x(), 0.3f + 1.f);
  EXPECT_LT(ours.walker->getWorldTransform().getOrigin().x(), 2.9f);
}

std::vector<std::uint32_t> Bits(const btVector3& vector) {
  std::vector<std::uint32_t> bits;
  for (int axis = 0; axis < 4; ++axis) bits.push_back(std::bit_cast<std::uint32_t>(vector.m_floats[axis]));
  return bits;
}

// The platform as the layer's own kinematic body, which keeps what Bullet last saved of it, moved
// in bursts between rests and once pushed by hand while at rest: its saved velocities and all
// that rides it must stay Bullet's to the bit.
TEST(DynamicsWorldTest, StepsAsBulletsOwnWorldWithAKinematicBodyOfTheLayerHeldStillBetweenMoves) {
  Town<btDiscreteDynamicsWorld> bullets;
  Town<physics::detail::DynamicsWorld> ours;
  physics::detail::BodyEntry entry;
  physics::detail::ObjectRef ref;
  ref.body = &entry;
  ours.platform->setUserPointer(&ref);
  auto move = [](auto& town, int step) {
    btTransform pose = town.platform->getWorldTransform();
    if ((step / 10) % 2 == 0) {
      pose.setOrigin(pose.getOrigin() + btVector3(0.01f, 0, 0.004f));
      if (step >= 40) pose.setRotation(pose.getRotation() * btQuaternion(btVector3(0, 1, 0), 0.01f));
      town.platform->setWorldTransform(pose);
      town.SetBounds(*town.platform);
    }
    if (step == 55) town.platform->setLinearVelocity(btVector3(1, 0, 0));  // a push by hand at rest
    town.world.stepSimulation(0.02f, 0, 0.02f);
  };
  for (int step = 0; step < 120; ++step) {
    move(bullets, step);
    move(ours, step);
    ASSERT_NO_FATAL_FAILURE(ExpectSameWorlds(bullets.world, ours.world, step, true));
    ASSERT_EQ(Bits(bullets.platform->getLinearVelocity()), Bits(ours.platform->getLinearVelocity())) << "step " << step;
    ASSERT_EQ(Bits(bullets.platform->getAngularVelocity()), Bits(ours.platform->getAngularVelocity())) << "step " << step;
  }
  // The crate rode the platform's moves.
  EXPECT_GT(ours.bodies[3]->getWorldTransform().getOrigin().x(), 0.3f + 0.3f);
}

TEST(DynamicsWorldTest, StepsAsBulletsOwnWorldWithABodySweptForItsSpeed) {
  Town<btDiscreteDynamicsWorld> bullets;
  Town<physics::detail::DynamicsWorld> ours;
  bullets.AddSweptBall();
  btRigidBody* ball = ours.AddSweptBall();
  float lowest = ball->getWorldTransform().getOrigin().y();
  for (int step = 0; step < 60; ++step) {
    bullets.Step(step);
    ours.Step(step);
    ASSERT_NO_FATAL_FAILURE(ExpectSameWorlds(bullets.world, ours.world, step, false));
    lowest = std::min(lowest, ball->getWorldTransform().getOrigin().y());
  }
  // It struck the ground and stayed on it rather than passing through in one step.
  EXPECT_GT(lowest, -0.05f);
  EXPECT_LT(lowest, 0.5f);
}

}  // namespace
