#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsInternal.h"

namespace {

// Two identical Bullet worlds stepped side by side: in one the gyroscopic work is skipped while a
// body does not turn, in the other it is always done. Every pose and velocity must agree to the
// bit, step after step, while bodies stand, walk with frozen rotation, fall, tumble and settle.
struct Town {
  Town() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    AddBody(ground, 0, btVector3(0, -0.5f, 0), btQuaternion::getIdentity());
    AddBody(wall, 0, btVector3(4, 1, 0), btQuaternion::getIdentity());
    walker = AddBody(capsule, 70, btVector3(0, 1, 0), btQuaternion::getIdentity());
    walker->setAngularFactor(btVector3(0, 0, 0));  // stands upright, as the city's walkers do
    walker->setActivationState(DISABLE_DEACTIVATION);
    tumbler = AddBody(crate, 20, btVector3(-2, 3, 1), btQuaternion(btVector3(1, 0, 1).normalized(), 0.6f));
    resting = AddBody(crate, 20, btVector3(-2, 0.5f, -2), btQuaternion::getIdentity());
  }
  ~Town() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }

  btRigidBody* AddBody(btCollisionShape& shape, float mass, const btVector3& at, const btQuaternion& turn) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform = btTransform(turn, at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  void Step(bool skipWhileStill, int step) {
    // The walker strides towards the wall, then stops.
    walker->setLinearVelocity(btVector3(step < 120 ? 1.5f : 0.f, walker->getLinearVelocity().y(), 0.3f));
    for (auto& body : bodies) {
      if (skipWhileStill && body->getInvMass() > 0) physics::detail::SkipGyroscopicWhileStill(*body);
    }
    world.stepSimulation(0.02f, 0, 0.02f);
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btBoxShape ground{btVector3(20, 0.5f, 20)};
  btBoxShape wall{btVector3(0.5f, 1, 5)};
  btCapsuleShape capsule{0.3f, 1.2f};
  btBoxShape crate{btVector3(0.4f, 0.4f, 0.4f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* walker = nullptr;
  btRigidBody* tumbler = nullptr;
  btRigidBody* resting = nullptr;
};

std::array<std::uint32_t, 18> Bits(const btRigidBody& body) {
  const btTransform& pose = body.getWorldTransform();
  const btVector3 values[6] = {pose.getBasis()[0], pose.getBasis()[1], pose.getBasis()[2],
                               pose.getOrigin(), body.getLinearVelocity(), body.getAngularVelocity()};
  std::array<std::uint32_t, 18> bits{};
  for (int v = 0; v < 6; ++v) {
    for (int i = 0; i < 3; ++i) bits[static_cast<std::size_t>(v * 3 + i)] = std::bit_cast<std::uint32_t>(values[v][i]);
  }
  return bits;
}

bool GyroscopicOn(const btRigidBody& body) { return (body.getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) != 0; }

TEST(GyroscopicTest, SkippingItWhileABodyDoesNotTurnChangesNoBitOfTheSimulation) {
  Town skipping;
  Town always;
  int walkerSkipped = 0;
  bool tumblerSkippedThenTurned = false;
  bool tumblerSkipped = false;
  for (int step = 0; step < 300; ++step) {
    skipping.Step(true, step);
    always.Step(false, step);
    if (!GyroscopicOn(*skipping.walker)) ++walkerSkipped;
    if (!GyroscopicOn(*skipping.tumbler)) tumblerSkipped = true;
    if (tumblerSkipped && GyroscopicOn(*skipping.tumbler)) tumblerSkippedThenTurned = true;
    for (std::size_t b = 0; b < skipping.bodies.size(); ++b) {
      ASSERT_EQ(Bits(*skipping.bodies[b]), Bits(*always.bodies[b])) << "body " << b << " at step " << step;
    }
  }
  EXPECT_EQ(walkerSkipped, 300);            // frozen rotation: never turns
  EXPECT_TRUE(tumblerSkippedThenTurned);    // dropped still, it turns once it lands on a corner
  EXPECT_TRUE(GyroscopicOn(*always.tumbler));
  EXPECT_GT(skipping.tumbler->getWorldTransform().getOrigin().y(), 0.f);  // it landed, not fell through
}

}  // namespace
