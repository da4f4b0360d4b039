/*
 * Drives the fixture's car through its pedals, gears, steering, handbrake and nitro, and checks
 * who may command it. Commands come by two ways: Throttle and SetKey set the player's input, which
 * stays held until changed, while tests with externalController write gasInput, brakeInput and
 * steerInput themselves. The results are read from the wheel colliders for what was asked and from
 * the body for what came of it. Several tests switch the car off and on, where the rule is that it
 * stands on its brakes until somebody drives it.
 */
#include "platform/carphysics/CarController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Rendering.h"
#include "tests/platform/carphysics/CarFixture.h"

namespace {

using engine::Vector3;

class CarControllerTest : public testsupport::CarFixture {};

TEST_F(CarControllerTest, TheThrottleDrivesOnlyWithTheEngineRunningAndTheGearsShiftUpAsItGathersSpeed) {
  Throttle(1);
  Seconds(2);
  EXPECT_LT(car->speed(), 1.f);  // the engine is off
  EXPECT_EQ(car->engineRPM(), 0.f);

  car->StartEngine();
  EXPECT_TRUE(car->engineRunning());
  const int stepsBefore = car->engineSteps;
  int highestGear = 0;
  for (int i = 0; i < 500; ++i) {
    Steps(1);
    // Compared with the highest gear of the steps before, and raised afterwards. Once gear 3 has
    // been reached, 2 still passes but 1 fails.
    EXPECT_GE(car->currentGear(), highestGear - 1);  // never more than one gear down
    highestGear = std::max(highestGear, car->currentGear());
    EXPECT_LE(car->engineRPM(), car->maxEngineRPM);
    EXPECT_GE(car->engineRPM(), car->minEngineRPM);
  }
  EXPECT_GT(forwardSpeed(), 20.f);
  EXPECT_GE(highestGear, 2);
  // The body moves in metres a second and speed() tells km/h: 10 m/s reads as 36.
  EXPECT_FLOAT_EQ(car->speed(), body->velocity().magnitude() * 3.6f);
  EXPECT_NEAR(body->transform().position().x, 0.f, 0.1f);  // straight ahead
  EXPECT_EQ(car->engineSteps, stepsBefore + 500);  // the game's addition runs in every step

  car->KillEngine();
  EXPECT_FALSE(car->engineRunning());
  EXPECT_EQ(car->gasInput, 0.f);
  Throttle(0);
  const float coasting = forwardSpeed();
  Seconds(1);
  EXPECT_LT(forwardSpeed(), coasting);
  EXPECT_GT(forwardSpeed(), 1.f);  // rolls on without a drive
}

TEST_F(CarControllerTest, TheTopSpeedCutsTheDrive) {
  car->maxSpeed = 30;
  car->StartEngine();
  Throttle(1);
  Seconds(12);
  // Checked from both sides: the car must reach its limit and hold it, not just stay below.
  EXPECT_NEAR(car->speed(), 30.f, 2.f);
}

TEST_F(CarControllerTest, TheBrakeStopsTheCarThenBacksItUpAndTheGasTakesItForwardAgain) {
  car->StartEngine();
  Throttle(1);
  Seconds(3);
  ASSERT_GT(forwardSpeed(), 8.f);
  Throttle(-1);
  // The same pedal means two things. While the car still rolls forward it brakes, with no drive on
  // the rear wheels; once the car has come to a stand it backs up.
  Steps(1);
  EXPECT_FALSE(car->reversing());
  EXPECT_GT(colliders[0]->brakeTorque(), 0.f);  // every wheel brakes
  EXPECT_GT(colliders[3]->brakeTorque(), 0.f);
  EXPECT_EQ(colliders[3]->motorTorque(), 0.f);
  Seconds(3);
  EXPECT_TRUE(car->reversing());
  Seconds(2);
  EXPECT_LT(forwardSpeed(), -2.f);
  EXPECT_LT(colliders[3]->motorTorque(), 0.f);

  Throttle(1);
  Seconds(4);
  EXPECT_FALSE(car->reversing());
  EXPECT_GT(forwardSpeed(), 2.f);
}

TEST_F(CarControllerTest, SteeringTurnsTheFrontWheelsLessAtSpeedAndTurnsTheCar) {
  car->StartEngine();
  Throttle(0, 1);
  Steps(1);
  // A standing car gets its full lock within one step. The smaller angle found at speed further
  // down therefore comes from the speed and not from wheels that are slow to turn.
  EXPECT_NEAR(colliders[0]->steerAngle(), car->steerAngle, 0.1f);
  EXPECT_NEAR(colliders[1]->steerAngle(), car->steerAngle, 0.1f);
  EXPECT_EQ(colliders[2]->steerAngle(), 0.f);

  Throttle(1, 0);
  Seconds(6);
  ASSERT_GT(car->speed(), 40.f);
  Throttle(1, -1);
  Steps(1);
  EXPECT_LT(colliders[0]->steerAngle(), 0.f);
  // At least 5 degrees short of full lock: with a steerAngle of 40 the wheel would have to stand
  // between -35 and 0.
  EXPECT_GT(colliders[0]->steerAngle(), -car->steerAngle + 5);
  Seconds(2);
  // Headings run from 0 to 360, so a left turn from 0 wraps round: 30 degrees to the left reads
  // 330. The bounds accept 10 to 180 degrees.
  const float heading = body->transform().eulerAngles().y;
  EXPECT_GT(heading, 180.f);  // turned towards the left
  EXPECT_LT(heading, 350.f);
}

TEST_F(CarControllerTest, WhoDrivesDecidesWhichCommandsCount) {
  car->StartEngine();
  Throttle(1, 1);
  car->canControl = false;
  Seconds(1);
  EXPECT_EQ(car->gasInput, 0.f);
  EXPECT_EQ(colliders[0]->steerAngle(), 0.f);
  EXPECT_LT(car->speed(), 1.f);

  // Somebody else drives: the player's input is left alone and the written commands count.
  car->canControl = true;
  car->externalController = true;
  // The player's throttle is still held from above. Were it still listened to, the car would drive
  // off during the next second.
  car->gasInput = 0;
  Seconds(1);
  EXPECT_LT(car->speed(), 1.f);
  car->gasInput = 1;
  car->steerInput = -0.5f;
  Seconds(1);
  EXPECT_GT(forwardSpeed(), 2.f);
  EXPECT_LT(colliders[0]->steerAngle(), 0.f);
  EXPECT_EQ(car->gasInput, 1.f);
}

TEST_F(CarControllerTest, ACarNobodyMayDriveComesToAStandOnItsBrakesAndDrivesOnWhenGivenBack) {
  car->StartEngine();
  Throttle(1);
  Seconds(3);
  ASSERT_GT(forwardSpeed(), 8.f);
  car->canControl = false;
  Seconds(3);
  EXPECT_LT(car->speed(), 0.5f);
  // Held brakes must not turn into reverse, as the player's brake pedal does once the car stands.
  EXPECT_FALSE(car->reversing());
  EXPECT_GT(colliders[3]->brakeTorque(), 0.f);
  const Vector3 stood = body->transform().position();
  Seconds(2);
  EXPECT_LT(Vector3::Distance(body->transform().position(), stood), 0.05f);

  car->canControl = true;
  Seconds(2);
  EXPECT_GT(forwardSpeed(), 2.f);  // the throttle is still held
}

TEST_F(CarControllerTest, HeldPlayerKeysDropTheirCommandsAndStandTheCarUntilGivenBack) {
  car->StartEngine();
  Throttle(1, 0.2f);
  Seconds(3);
  ASSERT_GT(forwardSpeed(), 5.f);
  car->playerInputHeld = true;
  Steps(1);
  EXPECT_EQ(car->gasInput, 0.f);
  EXPECT_EQ(car->steerInput, 0.f);
  // The throttle is held all this time, so the stand comes from the hold and not from a released
  // pedal.
  Seconds(3);
  EXPECT_LT(car->speed(), 0.5f);
  EXPECT_FALSE(car->reversing());
  const Vector3 stood = body->transform().position();
  Seconds(2);
  EXPECT_LT(Vector3::Distance(body->transform().position(), stood), 0.05f);
  EXPECT_TRUE(car->canControl);  // the hold is its own, not the driver's permission

  car->playerInputHeld = false;
  Seconds(2);
  EXPECT_GT(forwardSpeed(), 2.f);  // the throttle is still held

  // An external driver's commands are not the player's keys: they go on under the hold.
  car->externalController = true;
  car->playerInputHeld = true;
  car->gasInput = 1;
  car->steerInput = 0;
  Seconds(1);
  EXPECT_EQ(car->gasInput, 1.f);
  EXPECT_GT(forwardSpeed(), 2.f);
}

TEST_F(CarControllerTest, ACarLeftWithItsControllerSwitchedOffStandsOnItsBrakes) {
  car->StartEngine();
  Throttle(1);
  Seconds(3);
  ASSERT_GT(forwardSpeed(), 8.f);
  // Let go before the switch-off, so that the car switched on again finds no pedal pressed and has
  // to release its brakes.
  Throttle(0);
  car->SetEnabled(false);  // nobody drives it now
  Seconds(4);
  EXPECT_LT(car->speed(), 0.5f);
  for (physics::WheelCollider* wheel : colliders) EXPECT_FLOAT_EQ(wheel->brakeTorque(), car->brakeTorque);

  car->SetEnabled(true);  // driven again: the pedals take over
  Steps(1);
  EXPECT_EQ(colliders[0]->brakeTorque(), 0.f);
}

// A car driven by someone else (an AI, a script) and switched off on the way, put in its pool or
// its controller switched off: switched on again it forgets what its last driver asked and stands
// on its brakes, its engine still running, until its new driver writes a command.
TEST_F(CarControllerTest, ACarSwitchedOnAgainStandsOnItsBrakesUntilItsNewDriverAsks) {
  struct Case {
    const char* name;
    bool wholeCar;  // the car's object, as a pool does; else only its controller
  };
  // Both cases run on the same car, so the second begins with the car already rolling from the
  // first. That is why the commands are written anew at the top.
  for (const Case& c : {Case{"put in its pool and taken out", true}, Case{"its controller off and on", false}}) {
    SCOPED_TRACE(c.name);
    car->externalController = true;
    car->StartEngine();
    car->gasInput = 1;
    car->brakeInput = 0;
    car->steerInput = 0.5f;
    Seconds(3);
    ASSERT_GT(forwardSpeed(), 5.f);
    if (c.wholeCar) {
      car->gameObject().SetActive(false);
    } else {
      car->SetEnabled(false);
    }
    Steps(1);
    // Takes away what is left of the drive, so that movement after the switch-on can come from
    // nothing but commands the car has kept.
    body->SetVelocity({});
    body->SetAngularVelocity({});
    if (c.wholeCar) {
      car->gameObject().SetActive(true);
    } else {
      car->SetEnabled(true);
    }
    ASSERT_TRUE(car->engineRunning());
    const Vector3 stood = body->transform().position();
    Seconds(2);
    EXPECT_LT(Vector3::Distance(body->transform().position(), stood), 0.05f);
    EXPECT_EQ(car->gasInput, 0.f);
    EXPECT_EQ(car->steerInput, 0.f);
    EXPECT_EQ(car->brakeInput, 1.f);
    EXPECT_FLOAT_EQ(colliders[3]->brakeTorque(), car->brakeTorque);

    car->gasInput = 1;  // the new driver asks
    // Both pedals are written, because the car set its own brakeInput to 1 when it was switched
    // on.
    car->brakeInput = 0;
    Seconds(1);
    EXPECT_GT(forwardSpeed(), 2.f);
  }
}

TEST_F(CarControllerTest, TheHandbrakeHoldsTheRearWheelsAndLetsThemSlide) {
  // Taken before the handbrake touches it. The grip must drop to this value times handbrakeGrip on
  // the rear wheels and come back to exactly this value, or every pull would leave the tyres
  // changed.
  const float grip = colliders[2]->sidewaysFriction().stiffness;
  car->StartEngine();
  engine->input().SetKey("Handbrake", true);
  Steps(1);
  EXPECT_EQ(car->handbrakeInput, 1.f);
  EXPECT_EQ(colliders[0]->brakeTorque(), 0.f);
  EXPECT_FLOAT_EQ(colliders[2]->brakeTorque(), car->handbrakeTorque);
  EXPECT_FLOAT_EQ(colliders[2]->sidewaysFriction().stiffness, grip * wheels[2]->handbrakeGrip);
  EXPECT_EQ(colliders[0]->sidewaysFriction().stiffness, grip);

  engine->input().SetKey("Handbrake", false);
  Steps(1);
  EXPECT_EQ(colliders[2]->brakeTorque(), 0.f);
  EXPECT_EQ(colliders[2]->sidewaysFriction().stiffness, grip);
}

TEST_F(CarControllerTest, NitroBoostsWhileHeldAndTheTankLastsShowingTheFlame) {
  engine::ParticleSystem* flame = nullptr;
  Build([&] {
    auto& effect = Object("Flame", {0, 0, -2}, &car->transform()).AddComponent<engine::ParticleSystem>();
    // Kept from starting by itself, so that a playing flame can be put down to the boost.
    effect.playOnAwake = false;
    flame = &effect;
  });
  car->nosFlame = flame;
  car->StartEngine();
  Throttle(1);
  Seconds(1);
  const float torque = colliders[2]->motorTorque();
  engine->input().SetKey("Boost", true);
  Steps(1);
  EXPECT_TRUE(car->boosting());
  EXPECT_TRUE(flame->isPlaying());
  EXPECT_GT(colliders[2]->motorTorque(), torque * 1.2f);
  Seconds(1);
  // The tank starts at 100 and the boost has run for one step and one second. With a consumption
  // of 20 a second and a step of 0.02 s, 20.4 is gone and 79.6 left.
  EXPECT_NEAR(car->NoS, 100 - car->nosConsumption * (1 + kStep), 0.1f);

  Seconds(4);  // the tank runs dry
  EXPECT_EQ(car->NoS, 0.f);
  // The key is still down. An empty tank must end the boost and the flame all the same, and it
  // fills again after the key is let go.
  Steps(1);
  EXPECT_FALSE(car->boosting());
  EXPECT_FALSE(flame->isPlaying());

  engine->input().SetKey("Boost", false);
  Seconds(1);
  EXPECT_NEAR(car->NoS, car->nosRegeneration * 1, 0.5f);

  car->useNOS = false;
  engine->input().SetKey("Boost", true);
  Steps(1);
  EXPECT_FALSE(car->boosting());
}

TEST_F(CarControllerTest, ASwitchedOffCarLetsGoOfItsWheelsAndItsHooksStayQuiet) {
  car->StartEngine();
  Throttle(1, 1);
  Seconds(1);
  ASSERT_NE(colliders[2]->motorTorque(), 0.f);
  car->SetEnabled(false);
  // No step has run since the switch-off, so the wheels must be let go in the call itself. The
  // count is kept to show that the hook stays quiet in the second that follows.
  const int steps = car->engineSteps;
  for (physics::WheelCollider* wheel : colliders) {
    EXPECT_EQ(wheel->motorTorque(), 0.f);
    EXPECT_EQ(wheel->steerAngle(), 0.f);
  }
  Seconds(1);
  EXPECT_EQ(car->engineSteps, steps);
}

TEST_F(CarControllerTest, TheCollisionHookHearsEachNewCollisionWhileTheCarIsOn) {
  StaticBox("Wall", {0, 1, 12}, {10, 2, 1});
  StaticBox("FarWall", {0, 1, -12}, {10, 2, 1});
  car->StartEngine();
  Throttle(1);
  Seconds(4);
  // The throttle presses the car against the wall for the rest of the four seconds, yet one entry
  // is expected: the hook hears a contact begin, not last. The ground is missing because the car
  // rests on its wheels.
  EXPECT_EQ(car->collisions, (std::vector<std::string>{"Wall"}));

  car->SetEnabled(false);
  body->SetVelocity({0, 0, -12});
  Seconds(3);
  EXPECT_EQ(car->collisions, (std::vector<std::string>{"Wall"}));
}

}  // namespace

namespace {

// The engine is heard while it runs, higher as it revs; killed, it falls silent.
TEST_F(CarControllerTest, TheEngineSoundLoopsWhileItRunsItsPitchFollowingTheRpm) {
  EXPECT_EQ(car->transform().Find("EngineSound"), nullptr);  // never started, never heard
  car->StartEngine();
  engine::Transform* speaker = car->transform().Find("EngineSound");
  ASSERT_NE(speaker, nullptr);
  auto* sound = speaker->gameObject().GetComponent<engine::AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(sound->loop);
  EXPECT_EQ(sound->clip, car->engineClip);
  EXPECT_FLOAT_EQ(sound->pitch, car->idlePitch);
  Throttle(1);
  Seconds(1);
  const float share = (car->engineRPM() - car->minEngineRPM) / (car->maxEngineRPM - car->minEngineRPM);
  // Without some revs the next check would prove little, as the pitch at idle is idlePitch anyway.
  // At half of the range between the lowest and the highest rpm, the pitch lies halfway between
  // idlePitch and topPitch.
  EXPECT_GT(share, 0.1f);
  EXPECT_NEAR(sound->pitch, car->idlePitch + (car->topPitch - car->idlePitch) * share, 1e-4f);
  car->KillEngine();
  EXPECT_FALSE(sound->isPlaying());
  car->StartEngine();
  EXPECT_EQ(car->transform().Find("EngineSound"), speaker);  // the same speaker again
  EXPECT_TRUE(sound->isPlaying());
}

}  // namespace
