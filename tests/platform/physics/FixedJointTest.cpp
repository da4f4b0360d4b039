/*
 * Checks that a fixed joint keeps a dynamic box at its offset from a kinematic one, or from the
 * world, and lets go once the joint is destroyed or disabled or the connected body is disabled.
 * The fixture sets both boxes above a static floor; the tests add the joint, step physics and look
 * at where the lower box ends up.
 */
#include "platform/physics/FixedJoint.h"

#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::Vector3;
using physics::FixedJoint;
using physics::Rigidbody;

// The crane's magnet: a kinematic body moved by hand, with a container hanging from it.
class FixedJointTest : public testsupport::PhysicsFixture {
 protected:
  // The magnet's underside is at 10 - 0.1 = 9.9, level with the container's top at 9.4 + 0.5, so
  // their centres start 0.6 apart.
  FixedJointTest() {
    StaticBox();
    magnet = &BoxBody("Magnet", {0, 10, 0}, {1, 0.2f, 1});
    magnet->SetIsKinematic(true);
    container = &BoxBody("Container", {0, 9.4f, 0}, {2, 1, 1}, 500);
  }

  FixedJoint& Pick() {
    FixedJoint& joint = container->gameObject().AddComponent<FixedJoint>();
    joint.SetConnectedBody(magnet);
    return joint;
  }

  // One 0.02 s step follows each move, so the load is pulled along gradually instead of facing one
  // big jump.
  void MoveMagnet(const Vector3& perStep, int steps) {
    for (int i = 0; i < steps; ++i) {
      magnet->transform().SetPosition(magnet->transform().position() + perStep);
      Steps(1);
    }
  }

  Rigidbody* magnet = nullptr;
  Rigidbody* container = nullptr;
};

TEST_F(FixedJointTest, TheLockedJointCarriesTheContainerUnderTheMovingMagnetAndDropsItWhenRemoved) {
  FixedJoint& joint = Pick();
  EXPECT_TRUE(joint.isHolding());
  MoveMagnet({0.04f, 0, 0}, 100);  // 2 m/s along the rail for 2 s
  MoveMagnet({0, 0.02f, 0.02f}, 50);
  const Vector3 magnetAt = magnet->transform().position();
  const Vector3 hanging = container->transform().position();
  EXPECT_TRUE(engine::Approximately(magnetAt, {4, 11, 1}, 1e-4f));
  EXPECT_TRUE(engine::Approximately(hanging, magnetAt + Vector3{0, -0.6f, 0}, 0.05f));
  EXPECT_TRUE(engine::Approximately(container->transform().rotation(), engine::Quaternion::identity(), 1.f));

  engine->Destroy(joint);
  Steps(1);
  EXPECT_FALSE(container->gameObject().GetComponent<FixedJoint>());
  Steps(150);
  EXPECT_NEAR(container->transform().position().y, 0.5f, 0.02f);  // fell where it was
  // The last leg moved along y and z only, so x stays near 4 during the fall.
  EXPECT_NEAR(container->transform().position().x, 4.f, 0.1f);
  EXPECT_TRUE(engine::Approximately(magnet->transform().position(), magnetAt, 1e-5f));
}

TEST_F(FixedJointTest, WithoutAConnectedBodyTheJointHoldsToTheWorld) {
  // The magnet is above and not joined to the container, so it cannot be what holds the height.
  container->gameObject().AddComponent<FixedJoint>();
  Steps(100);
  EXPECT_NEAR(container->transform().position().y, 9.4f, 0.02f);
}

TEST_F(FixedJointTest, AJointHoldsOnlyWhileBothBodiesAreSimulated) {
  FixedJoint& joint = Pick();
  magnet->SetEnabled(false);
  EXPECT_FALSE(joint.isHolding());
  Steps(10);
  EXPECT_LT(container->transform().position().y, 9.3f);  // dropping

  // Back on, it takes hold again where the two were when it first held.
  magnet->SetEnabled(true);
  EXPECT_TRUE(joint.isHolding());
  Steps(100);
  EXPECT_NEAR(container->transform().position().y, 9.4f, 0.05f);

  joint.SetEnabled(false);
  EXPECT_FALSE(joint.isHolding());
  Steps(100);
  // Half the container's height of 1, resting on the floor, although the magnet is enabled.
  EXPECT_NEAR(container->transform().position().y, 0.5f, 0.02f);
}

}  // namespace
