/*
 * Drives boxes through falls, pushes, drag, frozen axes, moves by hand and bad input, and compares
 * the resulting poses and speeds with figures worked out from simple mechanics. A test asks the
 * fixture for bodies, sets them up through the Rigidbody, advances the world with Steps and reads
 * back through the body or its transform. Fifty steps make one second, so kStep is 0.02 s, and
 * many expected values rest on that and on the fixture's default box being a 1 kg cube of 1 m. The
 * last test pits a fast, small body against a thin wall in two collision detection modes, with a
 * contact log to tell whether they met.
 */
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/PortableMath.h"
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using physics::ForceMode;
using physics::Rigidbody;
using physics::RigidbodyConstraints;

class RigidbodyTest : public testsupport::PhysicsFixture {};

// The fall from 3 m to 0.5 m takes about 0.71 s, or 36 steps, so the first 150 steps leave over
// two seconds for the bounce to die out. The resting height of 0.5 is half the cube's edge above a
// ground whose top is at 0.
TEST_F(RigidbodyTest, ABoxDroppedOnTheGroundComesToRestOnIt) {
  StaticBox();
  Rigidbody& box = BoxBody("Crate", {0, 3, 0});
  Steps(150);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(box.transform().position().x, 0.f, 1e-4f);
  EXPECT_LT(box.velocity().magnitude(), 0.01f);
  EXPECT_TRUE(engine::Approximately(box.transform().rotation(), Quaternion::identity(), 0.5f));
  Steps(150);  // still for two seconds: it falls asleep where it lies
  EXPECT_TRUE(box.IsSleeping());
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
}

TEST_F(RigidbodyTest, ABodyPutToSleepAndWokenStartsFromRest) {
  Rigidbody& body = BoxBody("Ball", {0, 50, 0});
  body.SetVelocity({5, 0, 0});
  Steps(5);
  // Makes sure there is real motion to lose; without it the zero velocity after Sleep would prove
  // nothing.
  ASSERT_GT(body.velocity().magnitude(), 4.f);

  body.Sleep();
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_EQ(body.velocity(), Vector3::zero());
  const Vector3 asleepAt = body.transform().position();
  Steps(10);
  EXPECT_EQ(body.transform().position(), asleepAt);  // gravity does not move a sleeper

  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_EQ(body.velocity(), Vector3::zero());
  Steps(1);
  EXPECT_EQ(body.velocity().x, 0.f);  // the old sideways motion is gone
  // One step of gravity from rest gives -9.81 * 0.02 = -0.196. Had the fall from before the sleep
  // survived, five more steps' worth would be on top of that.
  EXPECT_NEAR(body.velocity().y, -9.81f * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, ForcesAndTorquesActInTheirFourModes) {
  // A 2 kg cube of 1 m: inertia m(a^2 + a^2)/12 = 1/3 about every axis.
  const float mass = 2;
  const float inertia = 1.f / 3.f;
  struct Case {
    const char* name;
    ForceMode mode;
    bool torque;
    float before;  // change at once, before any step
    float after;   // change after one step
  };
  // Force and Acceleration act over a step, so nothing changes at the call; Impulse and
  // VelocityChange act at once and the step adds nothing more. Force and Impulse are divided by
  // the mass or inertia, the other two are not. With 10 as input on 2 kg, the four linear modes
  // end at 0.1, 0.2, 5 and 10 m/s; with an inertia of 1/3 the angular ones end at 0.6, 0.2, 30 and
  // 10 rad/s.
  const std::vector<Case> cases{
      {"force", ForceMode::Force, false, 0, 10 / mass * kStep},
      {"acceleration", ForceMode::Acceleration, false, 0, 10 * kStep},
      {"impulse", ForceMode::Impulse, false, 10 / mass, 10 / mass},
      {"velocity change", ForceMode::VelocityChange, false, 10, 10},
      {"torque", ForceMode::Force, true, 0, 10 / inertia * kStep},
      {"angular acceleration", ForceMode::Acceleration, true, 0, 10 * kStep},
      {"angular impulse", ForceMode::Impulse, true, 10 / inertia, 10 / inertia},
      {"angular velocity change", ForceMode::VelocityChange, true, 10, 10},
  };
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Bodies of earlier cases stay in the world and keep moving. The 10 m between neighbours is
    // far more than any of them covers in the few steps left, so no case disturbs another.
    Rigidbody& body = BoxBody("Body" + std::to_string(made), {made * 10.f, 0, 0}, {1, 1, 1}, mass);
    ++made;
    body.SetUseGravity(false);
    // Angular drag would take a share of the spin during the step, and the "after" figures make no
    // allowance for it.
    body.SetAngularDrag(0);
    if (c.torque) {
      body.AddTorque({0, 10, 0}, c.mode);
      EXPECT_NEAR(body.angularVelocity().y, c.before, 1e-3f);
    } else {
      body.AddForce({10, 0, 0}, c.mode);
      EXPECT_NEAR(body.velocity().x, c.before, 1e-4f);
    }
    Steps(1);
    if (c.torque) {
      EXPECT_NEAR(body.angularVelocity().y, c.after, 1e-3f);
    } else {
      EXPECT_NEAR(body.velocity().x, c.after, 1e-4f);
    }
  }
}

TEST_F(RigidbodyTest, RelativeForcesFollowTheBodyAndOffCentreForcesTurnIt) {
  Rigidbody& body = BoxBody("Turned", {0, 0, 0});
  body.SetUseGravity(false);
  body.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // its forward is the world's right
  // VelocityChange shows up in the velocity at once, so the direction can be checked without a
  // step that would also move the body.
  body.AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
  EXPECT_TRUE(engine::Approximately(body.velocity(), {3, 0, 0}, 1e-4f));

  Rigidbody& pushed = BoxBody("Pushed", {10, 0, 0});
  pushed.SetUseGravity(false);
  // The point is on the cube's +x face, 0.5 m from the centre. The impulse of 1 gives 1 kg a speed
  // of 1 m/s, and its moment (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0) over an inertia of 1/6 gives
  // about -3 rad/s about y.
  pushed.AddForceAtPosition({0, 0, 1}, {10.5f, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(pushed.velocity().z, 1.f, 1e-4f);
  // Pushing the +x face along +z turns it about -y (z onto x is a positive turn about y).
  EXPECT_LT(pushed.angularVelocity().y, -1.f);
  // At the centre of mass the lever arm is zero, so the spin adds nothing and the point moves just
  // as the body does.
  EXPECT_TRUE(engine::Approximately(pushed.GetPointVelocity({10, 0, 0}), pushed.velocity(), 1e-4f));
}

TEST_F(RigidbodyTest, DragSlowsTheBodyAndGravityCanBeSwitchedOff) {
  Rigidbody& body = BoxBody("Drifting", {0, 0, 0});
  body.SetUseGravity(false);
  body.SetDrag(1);
  body.SetVelocity({10, 0, 0});
  Steps(50);  // one second
  // Drag 1 over one second leaves e^-1 of the speed, about 3.68 of the 10 m/s.
  EXPECT_NEAR(body.velocity().x, 10 * std::exp(-1.f), 0.05f);
  EXPECT_EQ(body.velocity().y, 0.f);

  body.SetUseGravity(true);
  Steps(1);
  EXPECT_LT(body.velocity().y, 0.f);
}

// More bodies with drags of their own than the step keeps worked-out dampings for, each changed in
// flight: every step slows each body by exactly the share its drag of the moment leaves.
TEST_F(RigidbodyTest, EveryBodyIsSlowedByItsOwnDragOfTheMomentEachStep) {
  const std::vector<float> drags = {0, 0.1f, 0.25f, 0.5f, 1, 1.5f, 2, 3, 4, 5, 7};
  std::vector<Rigidbody*> bodies;
  for (std::size_t i = 0; i < drags.size(); ++i) {
    Rigidbody& body = BoxBody("Drifting" + std::to_string(i), {static_cast<float>(i) * 5, 0, 0});
    body.SetUseGravity(false);
    body.SetDrag(drags[i]);
    // The angular drags run through the list backwards, so all bodies but the middle one have two
    // different drags, and a mix-up of the two would show in the linear speed.
    body.SetAngularDrag(drags[drags.size() - 1 - i]);
    body.SetVelocity({10, 0, 0});
    bodies.push_back(&body);
  }
  // The share of speed one step leaves: drag 1 gives a damping of 1 - e^-1 = 0.632 per second, and
  // 0.368^0.02 is about 0.98. The double subtraction is not redundant, because it rounds in float
  // and the results are compared exactly; shortening it to Exp(-drag) could change the last bit.
  auto share = [](float drag) { return std::pow(1.f - (1.f - engine::mathf::Exp(-drag)), kStep); };
  for (int round = 0; round < 2; ++round) {
    for (int step = 0; step < 4; ++step) {
      std::vector<float> expected;
      // Expected speeds are taken from the actual speeds just before the step, so rounding does
      // not build up over the steps and an exact comparison is possible.
      for (std::size_t i = 0; i < bodies.size(); ++i) expected.push_back(bodies[i]->velocity().x * share(bodies[i]->drag()));
      Steps(1);
      for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(bodies[i]->velocity().x, expected[i]) << "drag " << bodies[i]->drag() << " round " << round;
      }
    }
    // New drags all round: none of them slowed a body before.
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->SetDrag(drags[i] + 0.05f);
  }
  // Guards against drags that read back as zero, where the exact checks would pass with no body
  // slowed. The last body, with drag 7 and then 7.05 for 0.08 s each, should be near 10 * e^-1.12
  // = 3.3.
  EXPECT_LT(bodies.back()->velocity().x, 5.f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsMovesAndPushesDynamicOnes) {
  StaticBox();
  Rigidbody& pusher = BoxBody("Pusher", {0, 1, 0});
  pusher.SetIsKinematic(true);
  // The crate's near face is at x = 1.1 and the pusher's at 0.5. The pusher travels 50 * 0.02 = 1
  // m in all, so it closes the gap of 0.6 and shoves the crate the remaining 0.4, from 1.6 to at
  // least about 2.
  Rigidbody& crate = BoxBody("Crate", {1.6f, 0.5f, 0});
  Steps(10);
  for (int i = 0; i < 50; ++i) {
    pusher.MovePosition(pusher.position() + Vector3{0.02f, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 1.f, 1e-4f);
  EXPECT_NEAR(pusher.transform().position().y, 1.f, 1e-5f);  // neither gravity nor the crate moved it
  EXPECT_GT(crate.transform().position().x, 2.f);             // pushed out of the way
  // The velocity of a kinematic body follows from its moves: 0.02 m in a 0.02 s step is 1 m/s. The
  // impulse below must leave exactly this value, since forces do not act on such a body.
  const Vector3 moving = pusher.velocity();  // what its moves give it
  EXPECT_NEAR(moving.x, 1.f, 1e-3f);
  pusher.AddForce({1000, 0, 0}, ForceMode::Impulse);
  EXPECT_EQ(pusher.velocity(), moving);
}

TEST_F(RigidbodyTest, FrozenAxesStayWhereTheyWere) {
  Rigidbody& body = BoxBody("Rail", {0, 10, 0});
  body.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  // The push has equal parts along x and z, so the frozen x is tested against a z that does move:
  // 5 m/s for 0.2 s is about 1 m. Gravity still acts on y, which is not frozen.
  body.AddForce({5, 0, 5}, ForceMode::VelocityChange);
  body.AddTorque({3, 3, 3}, ForceMode::VelocityChange);
  Steps(10);
  const Vector3 at = body.transform().position();
  EXPECT_EQ(at.x, 0.f);
  EXPECT_GT(at.z, 0.5f);
  EXPECT_LT(at.y, 10.f);
  EXPECT_TRUE(engine::Approximately(body.transform().rotation(), Quaternion::identity(), 1e-3f));
}

TEST_F(RigidbodyTest, TheCentreOfMassComesFromTheCollidersUnlessSet) {
  Rigidbody* body = nullptr;
  Build([&] {
    engine::GameObject& root = Object("Truck", {0, 5, 0});
    body = &root.AddComponent<Rigidbody>();
    // Cab: 1 m cube at z = +2; bed: 1 x 1 x 3 m box at z = -1. Volumes 1 and 3.
    Object("Cab", {0, 5, 2}, &root.transform()).AddComponent<physics::BoxCollider>();
    Object("Bed", {0, 5, -1}, &root.transform()).AddComponent<physics::BoxCollider>().SetSize({1, 1, 3});
  });
  // The parts weigh in by volume: (2 * 1 - 1 * 3) / 4 = -0.25 along z. The root stands at (0, 5,
  // 0) unturned, so the world centre is the same offset from there.
  EXPECT_TRUE(engine::Approximately(body->centerOfMass(), {0, 0, (2.f * 1 + -1.f * 3) / 4}, 1e-4f));
  EXPECT_TRUE(engine::Approximately(body->worldCenterOfMass(), {0, 5, -0.25f}, 1e-4f));

  body->SetCenterOfMass({0, -1, 0});
  EXPECT_TRUE(engine::Approximately(body->centerOfMass(), {0, -1, 0}, 1e-5f));
  EXPECT_TRUE(engine::Approximately(body->worldCenterOfMass(), {0, 4, 0}, 1e-4f));
  body->ResetCenterOfMass();
  EXPECT_TRUE(engine::Approximately(body->centerOfMass(), {0, 0, -0.25f}, 1e-4f));
  // Whatever the centre, the object's own pose is what the transform shows.
  Steps(1);
  // If the step wrote the centre of mass back as the object's position, z would come out at -0.25
  // instead of 0.
  EXPECT_NEAR(body->transform().position().z, 0.f, 1e-4f);
}

TEST_F(RigidbodyTest, MovingTheTransformByHandTeleportsTheBody) {
  Rigidbody& body = BoxBody("Falling", {0, 100, 0});
  Steps(10);
  const float speed = body.velocity().y;
  body.transform().SetPosition({20, 200, 0});
  Steps(1);
  const Vector3 at = body.transform().position();
  EXPECT_NEAR(at.x, 20.f, 1e-4f);
  // The step adds gravity to the speed first and then moves by the new speed. After ten steps the
  // speed is about -1.96, so this one moves the body by (-1.96 - 0.196) * 0.02 = -0.043 m from its
  // new height.
  EXPECT_NEAR(at.y, 200.f + (speed - 9.81f * kStep) * kStep, 1e-3f);  // it kept its speed
  EXPECT_EQ(body.position(), at);
}

// A walker turned and moved by hand, then asked and told its speed, as the walkers' animation does
// every frame: the speeds need no pose, and the move still reaches the body at the step.
TEST_F(RigidbodyTest, VelocitiesReadAndSetAfterAMoveByHandKeepTheMove) {
  StaticBox();
  Rigidbody& body = BoxBody("Walker", {0, 0.5f, 0});
  body.SetFreezeRotation(true);
  Steps(20);
  for (int frame = 0; frame < 10; ++frame) {
    const Quaternion turn = Quaternion::Euler(0, 20.f * static_cast<float>(frame), 0);
    // The move by hand goes along z while the velocity set below goes along x, so each can be
    // checked on its own axis after the step.
    const Vector3 placed = body.transform().position() + Vector3(0, 0, 0.01f);
    body.transform().SetPositionAndRotation(placed, turn);
    const Vector3 before = body.velocity();
    body.SetVelocity({1, before.y, 0});
    EXPECT_EQ(body.velocity(), Vector3(1, before.y, 0));
    // A turn by hand is a change of pose and must not turn into spin.
    EXPECT_EQ(body.angularVelocity(), Vector3::zero());
    Steps(1);
    const Vector3 at = body.transform().position();
    EXPECT_NEAR(at.x, placed.x + 1 * kStep, 1e-3f) << frame;
    EXPECT_NEAR(at.z, placed.z, 1e-4f) << frame;
    EXPECT_TRUE(engine::Approximately(body.transform().rotation(), turn, 0.01f)) << frame;
    EXPECT_EQ(body.position(), at);
  }
}

// Bad values come in by two routes: the body's own setters, which must refuse them on the spot,
// and the transform, where the value is only noticed at the step. Afterwards the box must still
// land as if nothing had happened.
TEST_F(RigidbodyTest, NonFiniteValuesAreRefusedAndLoggedAndTheWorldStaysValid) {
  StaticBox();
  Rigidbody& body = BoxBody("Victim", {0, 2, 0});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  const std::vector<Case> cases{
      {"velocity", [&] { body.SetVelocity({nan, 0, 0}); }},
      {"angular velocity", [&] { body.SetAngularVelocity({0, inf, 0}); }},
      {"force", [&] { body.AddForce({0, nan, 0}); }},
      {"relative force", [&] { body.AddRelativeForce({inf, 0, 0}, ForceMode::Impulse); }},
      {"torque", [&] { body.AddTorque({0, 0, nan}, ForceMode::VelocityChange); }},
      {"force at a point", [&] { body.AddForceAtPosition({1, 0, 0}, {nan, 0, 0}); }},
      {"mass", [&] { body.SetMass(nan); }},
      {"zero mass", [&] { body.SetMass(0); }},
      {"drag", [&] { body.SetDrag(inf); }},
      {"position", [&] { body.SetPosition({0, nan, 0}); }},
      {"move", [&] { body.MovePosition({inf, 0, 0}); }},
      {"centre of mass", [&] { body.SetCenterOfMass({nan, 0, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case keeps a warning from an earlier case from passing for this
    // one's.
    engine::LogCapture log;
    c.call();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused")) << c.name;
    EXPECT_EQ(body.mass(), 1.f);
  }
  {
    engine::LogCapture log;
    body.transform().SetPosition({nan, 0, 0});  // by hand, behind the body's back
    Steps(1);
    EXPECT_TRUE(log.Contains("non-finite pose"));
  }
  Steps(100);
  // x near 0 shows that none of the refused pushes or the bad pose left a trace, and the ray shows
  // that the world still answers queries.
  const Vector3 at = body.transform().position();
  EXPECT_NEAR(at.y, 0.5f, 0.01f);
  EXPECT_NEAR(at.x, 0.f, 1e-3f);
  EXPECT_TRUE(physics::Physics::Raycast({0, 10, 0}, Vector3::down()));
}

}  // namespace

namespace {

class ContinuousDetectionTest : public testsupport::PhysicsFixture {};

// The rocket covers 150 * 0.02 = 3 m a step, so its centre stops at z = 18 and then 21. With a
// half length of 0.3 it overlaps the wall, 19.9 to 20.1, at neither place; a check of end
// positions alone misses it, and one that sweeps the path must not.
TEST_F(ContinuousDetectionTest, ARocketAt150MetresASecondHitsAThinWall) {
  struct Case {
    physics::CollisionDetectionMode mode;
    bool hits;
  };
  for (const Case c : {Case{physics::CollisionDetectionMode::Continuous, true},
                       Case{physics::CollisionDetectionMode::Discrete, false}}) {
    SCOPED_TRACE(c.hits ? "continuous" : "discrete");
    engine::GameObject& wall = StaticBox("Wall", {0, 0, 20}, {4, 4, 0.2f});
    Rigidbody& rocket = BoxBody("Rocket", {0, 0, 0}, {0.1f, 0.1f, 0.6f}, 2);
    rocket.SetUseGravity(false);
    rocket.SetCollisionDetectionMode(c.mode);
    auto& log = rocket.gameObject().AddComponent<testsupport::ContactLog>();
    rocket.SetVelocity({0, 0, 150});
    Steps(20);  // 3 m a step: six steps' worth past the wall
    EXPECT_EQ(log.Count("CollisionEnter", "Wall"), c.hits ? 1 : 0);
    EXPECT_EQ(rocket.transform().position().z < 20, c.hits);
    if (c.hits) {
      const testsupport::ContactLog::Call* hit = log.First("CollisionEnter");
      // The reported speed is the one before the impact; by now the rocket itself has almost
      // stopped.
      EXPECT_NEAR(hit->collision.relativeVelocity.magnitude(), 150.f, 1.f);
      // The wall's near face is at 20 - 0.1 = 19.9, and the normal points from it back towards the
      // rocket.
      EXPECT_NEAR(hit->collision.GetContact(0).point.z, 19.9f, 0.02f);
      EXPECT_TRUE(engine::Approximately(hit->collision.GetContact(0).normal, Vector3::back(), 1e-3f));
      EXPECT_GT(rocket.transform().position().z, 19.f);  // stopped at the wall, barely bouncing
      EXPECT_LT(std::fabs(rocket.velocity().z), 1.f);
    }
    // The next round builds a wall and a rocket in the same places, so both must be gone by then.
    engine->Destroy(wall);
    engine->Destroy(rocket.gameObject());
    Steps(1);
  }
}

}  // namespace
