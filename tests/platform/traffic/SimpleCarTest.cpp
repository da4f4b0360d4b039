/*
 * Drives the simple car as a physics body and checks how it rests, steers, brakes, crashes, sounds
 * and obeys its AI. LoadCar gives a test a fresh scene with one settled car and points body at its
 * rigidbody, which Speed reads; the tests then set pedals or place the body, let time run and
 * measure. The two town tests use the spawner instead and never touch body. Most limits are loose
 * bounds, because the results come out of a simulation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/platform/traffic/TrafficFixture.h"

namespace {

using engine::Vector3;
using traffic::SimpleCar;
using traffic::TrafficAI;

class SimpleCarTest : public testsupport::TrafficFixture {
 protected:
  // A flat ground, a wall 30 m ahead and one car at the origin heading north.
  SimpleCar& LoadCar() {
    LoadScene([](engine::Scene& scene) {
      engine::GameObject& ground = scene.CreateObject("Ground");
      // The box is 1 m thick and centred at -0.5, so its top lies at y = 0, the height the car's
      // root should rest at.
      ground.transform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<physics::BoxCollider>().SetSize({400, 1, 400});
      engine::GameObject& wall = scene.CreateObject("Wall");
      // The wall is 1 m deep, so the face the car meets is at z = 29.5.
      wall.transform().SetPosition({0, 2, 30});
      wall.AddComponent<physics::BoxCollider>().SetSize({20, 4, 1});
    });
    engine::GameObject* car = engine->Instantiate("TestCar", Vector3::zero(), engine::Quaternion::identity());
    body = car->GetComponent<physics::Rigidbody>();
    Seconds(0.5);  // settle on the spring
    return *car->GetComponent<SimpleCar>();
  }

  // The full velocity counts, vertical part included, so a car still bouncing on its spring does
  // not read as standing.
  float Speed() const { return body->velocity().magnitude(); }

  physics::Rigidbody* body = nullptr;
};

TEST_F(SimpleCarTest, ItRestsUprightOnItsSpringWithItsRootOnTheGround) {
  SimpleCar& car = LoadCar();
  EXPECT_TRUE(car.grounded());
  EXPECT_NEAR(car.transform().position().y, 0, 0.05f);
  EXPECT_GT(car.transform().up().y, 0.999f);
  EXPECT_LT(Speed(), 0.05f);
}

TEST_F(SimpleCarTest, PedalsAndWheelMoveItAsACar) {
  struct Case {
    float steering;
    float side;  // sign of the x it ends at
  };
  // Each case loads a new scene, so no speed or heading carries over from the one before.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{-1, -1}}) {
    SimpleCar& car = LoadCar();
    car.SetInput(0, 0, 1);
    Seconds(1.5);
    // Steering comes only after a straight run-up, with less throttle, so the car is already
    // rolling when it turns.
    car.SetInput(c.steering, 0, 0.3f);
    Seconds(1);
    const Vector3 at = car.transform().position();
    EXPECT_GT(at.z, 3) << "steering " << c.steering;
    if (c.side == 0) {
      EXPECT_NEAR(at.x, 0, 0.1f);
      EXPECT_GT(car.transform().forward().z, 0.999f);
    } else {
      // Multiplying by side lets one check serve both turns: a left turn ending at x = -2 gives -2
      // * -1 = 2.
      EXPECT_GT(at.x * c.side, 1) << "steering " << c.steering;
      EXPECT_GT(car.transform().forward().x * c.side, 0.3f) << "steering " << c.steering;
    }
    // Its grip keeps it going where it heads, near enough.
    EXPECT_LT(Vector3::Angle(body->velocity(), car.transform().forward()), 15) << "steering " << c.steering;
  }
}

TEST_F(SimpleCarTest, TheBrakeStopsItAndThrottleAloneGainsSpeed) {
  SimpleCar& car = LoadCar();
  car.SetInput(0, 0, 1);
  Seconds(2);
  EXPECT_GT(Speed(), 6);
  car.SetInput(0, 1, 0);
  Seconds(1.5);
  EXPECT_LT(Speed(), 0.05f);
}

TEST_F(SimpleCarTest, AddBrakeHoldsItAgainstTheThrottleUntilItIsClearedOrTheCarEnabledAgain) {
  SimpleCar& car = LoadCar();
  car.SetInput(0, 0, 1);
  Seconds(1.5);
  // The throttle stays at 1 from here on. The brake has to win over it, and clearing the flag
  // below must be enough to set the car moving again.
  car.addBrake = true;
  Seconds(2);
  EXPECT_LT(Speed(), 0.05f);
  const float heldAt = car.transform().position().z;
  Seconds(2);
  EXPECT_NEAR(car.transform().position().z, heldAt, 0.01f);
  car.addBrake = false;
  Seconds(1);
  EXPECT_GT(Speed(), 2);

  // Both flags are set by hand; switching the car off and on must clear them, so that a car used
  // again starts fresh.
  car.addBrake = true;
  car.crashed = true;
  car.SetEnabled(false);
  car.SetEnabled(true);
  EXPECT_FALSE(car.addBrake);
  EXPECT_FALSE(car.crashed);
}

// Held in a turn, it brakes in full and keeps to its bend: it stands within its braking distance,
// turned on along it, and its grip keeps its sideways slide down.
TEST_F(SimpleCarTest, HeldInATurnItBrakesOnItsBendWithinItsStoppingDistance) {
  SimpleCar& car = LoadCar();
  car.SetInput(0, 0, 1);
  Seconds(2);
  const float speed = Speed();
  ASSERT_GT(speed, 6);
  car.SetInput(-0.6f, 0, 1);
  Seconds(0.3f);
  // North is z, so the x of the forward vector tells how far the car has turned; to the left it
  // falls.
  const float headingBefore = car.transform().forward().x;
  const Vector3 from = car.transform().position();
  car.addBrake = true;
  float slide = 0;
  float run = 0;
  Vector3 last = from;
  // 100 steps of 0.02 s make 2 s. The run is summed step by step because on a bend the straight
  // line from start to finish would come out too short.
  for (int step = 0; step < 100; ++step) {
    Seconds(0.02f);
    const Vector3 velocity = body->velocity();
    slide = std::max(slide, std::abs(Vector3::Dot(velocity, car.transform().right())));
    run += Vector3::Distance(last, car.transform().position());
    last = car.transform().position();
  }
  EXPECT_LT(Speed(), 0.05f);
  EXPECT_LT(run, car.StoppingDistance(speed) + 1);
  // The heading has to swing on by a further 0.3 after the brake comes on, so full braking must
  // not stop the steering.
  EXPECT_LT(car.transform().forward().x, headingBefore - 0.3f);
  EXPECT_LT(slide, 1.2f);
}

TEST_F(SimpleCarTest, AHardHitCrashesItAndItsDriveStopsAGentleOneDoesNot) {
  struct Case {
    float speed;
    bool crashes;
  };
  for (const Case c : {Case{3, false}, Case{12, true}}) {
    SimpleCar& car = LoadCar();
    // The wall's face is 4.5 m ahead. With the pedals released the car coasts into it at about the
    // speed set below, 3 for the gentle hit and 12 for the hard one.
    car.transform().SetPosition({0, 0, 25});
    body->SetVelocity({0, 0, c.speed});
    car.SetInput(0, 0, 0);
    Seconds(2);
    EXPECT_LT(car.transform().position().z, 27.5f) << "it met the wall";
    EXPECT_EQ(car.crashed, c.crashes) << "at " << c.speed;
    car.SetInput(0, 0, 1);
    // Whatever speed the bounce left is taken away, so any speed found a second later would come
    // from the drive.
    body->SetVelocity({0, 0, -0.01f});
    Seconds(1);
    if (c.crashes) {
      EXPECT_LT(Speed(), 0.5f);  // pedal to the floor, and nothing
    }
  }
}

TEST_F(SimpleCarTest, UpsideDownItNeitherDrivesNorTurnsBack) {
  SimpleCar& car = LoadCar();
  // Half a turn about the forward axis puts the roof down, and the car drops from 3 m with the
  // throttle already full.
  car.transform().SetPositionAndRotation({0, 3, 0}, engine::Quaternion::AngleAxis(180, Vector3::forward()));
  car.SetInput(0, 0, 1);
  Seconds(3);
  EXPECT_TRUE(car.isUpSideDown);
  EXPECT_FALSE(car.grounded());
  EXPECT_LT(car.transform().up().y, -0.9f);
  // Only the speed along the ground tells whether it drives; the vertical part is left out.
  const Vector3 flat{body->velocity().x, 0, body->velocity().z};
  EXPECT_LT(flat.magnitude(), 0.2f);
}

TEST_F(SimpleCarTest, ItTakesTheAIsPedalsAndTellsItsSpeed) {
  SimpleCar& car = LoadCar();
  TrafficAI& ai = *car.gameObject().GetComponent<TrafficAI>();
  ASSERT_TRUE(ai.OnUpdateAI);
  // The test calls the hook itself, in the order steering, brake, throttle, and reads the fields
  // before any time runs, so the AI's own decisions cannot replace them.
  ai.OnUpdateAI(-0.5f, 0.25f, 0.75f, false);
  EXPECT_FLOAT_EQ(car.steering, -0.5f);
  EXPECT_FLOAT_EQ(car.brake, 0.25f);
  EXPECT_FLOAT_EQ(car.throttle, 0.75f);
  car.transform().SetRotation(engine::Quaternion::AngleAxis(90, Vector3::up()));  // heading east
  // The world velocity points along x, the way the car now faces, so in the car's own frame it is
  // all forward: z = 5, x = 0.
  body->SetVelocity({5, 0, 0});
  EXPECT_NEAR(ai.LocalVelocity().z, 5, 1e-3f);
  EXPECT_NEAR(ai.LocalVelocity().x, 0, 1e-3f);
}

// The traffic on bodies: the same decisions as with ideal cars, through the physics layer.
TEST_F(SimpleCarTest, SeventeenCarsOnBodiesDriveTwoMinutesWithoutACrash) {
  traffic::TrafficSpawner& traffic = LoadTown(SmallTown());
  Seconds(5);
  std::vector<Vector3> start;
  // The places are taken after 5 s and compared by index at the end, so Agents has to list the
  // cars in the same order both times.
  for (TrafficAI* ai : Agents(traffic)) start.push_back(ai->transform().position());
  int crashes = 0;
  // With the first 5 s this makes the two minutes. A car that stays crashed is counted again every
  // second, but only a count of 0 passes.
  for (int i = 0; i < 115; ++i) {
    Seconds(1);
    for (TrafficAI* ai : Agents(traffic)) crashes += ai->gameObject().GetComponent<SimpleCar>()->crashed ? 1 : 0;
  }
  EXPECT_EQ(crashes, 0);
  EXPECT_EQ(traffic.activeAgentCount(), 17);
  const auto agents = Agents(traffic);
  for (std::size_t i = 0; i < agents.size(); ++i) {
    EXPECT_GT(Vector3::Distance(agents[i]->transform().position(), start[i]), 10) << "slot " << i;
  }
}

TEST_F(SimpleCarTest, ACarLeftOnItsRoofIsPutBackOnTheRoadUpright) {
  traffic::TrafficSpawner& traffic = LoadTown(SmallTown());
  traffic.crashedTimeout = 5;
  Seconds(3);
  TrafficAI& ai = *traffic.trafficCars[2];
  ai.transform().SetPositionAndRotation(ai.transform().position() + Vector3{0, 2, 0},
                                        engine::Quaternion::AngleAxis(180, Vector3::forward()));
  // 2 s is less than the timeout of 5, so the car must still lie on its roof; the 5 s after that
  // bring it to 7, past the timeout.
  Seconds(2);
  EXPECT_LT(ai.transform().up().y, 0);
  Seconds(5);
  EXPECT_GT(ai.transform().up().y, 0.99f);
  EXPECT_TRUE(ai.initialised());
  EXPECT_FALSE(ai.gameObject().GetComponent<SimpleCar>()->crashed);
}

}  // namespace

namespace {

// A traffic car's engine is heard while it drives, higher the faster it goes, and stops with it.
TEST_F(SimpleCarTest, ItsEngineSoundPlaysWhileItDrivesItsPitchFollowingTheSpeed) {
  SimpleCar& car = LoadCar();
  engine::Transform* speaker = car.transform().Find("EngineSound");
  ASSERT_NE(speaker, nullptr);
  auto* sound = speaker->gameObject().GetComponent<engine::AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(sound->loop);
  const float standing = sound->pitch;
  EXPECT_NEAR(standing, car.idlePitch, 0.01f);
  car.SetInput(0, 0, 1);
  Seconds(2);
  EXPECT_GT(sound->pitch, standing + 0.1f);
  // The pitch runs in a straight line from idlePitch at rest to topPitch at maxSpeed, so half the
  // top speed gives the pitch midway between them.
  EXPECT_NEAR(sound->pitch, car.idlePitch + (car.topPitch - car.idlePitch) * Speed() / car.maxSpeed, 0.02f);
  car.SetEnabled(false);
  // No time runs after the switch-off, so disabling the car must silence the sound at once.
  EXPECT_FALSE(sound->isPlaying());
}

}  // namespace
