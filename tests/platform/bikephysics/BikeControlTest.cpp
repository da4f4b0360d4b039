/*
 * Rides the fixture's motorbike through simulated physics and checks its speed, gears, lean,
 * rider, wheelie and camera. A test sets the inputs with Ride, enables the bike and starts its
 * engine with GetOn, and lets time pass with Steps or Seconds. Inputs stay as set until the next
 * Ride. The rider template has to be chosen before GetOn, since enabling the bike is what makes
 * and seats the rider. Motion is checked against bounds rather than exact values, as it comes out
 * of the simulation.
 */
#include "platform/bikephysics/BikeControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/bikephysics/BikeCamera.h"
#include "tests/platform/bikephysics/BikeFixture.h"

namespace {

using engine::Vector3;

// Stands in for the rider's stunt-pose driver; the bike only switches it.
class StuntPoses final : public engine::Component {
  KORVIN_COMPONENT(StuntPoses, engine::Component)
};

class BikeControlTest : public testsupport::BikeFixture {
 protected:
  // Up to speed in a high gear, then the boost held for `seconds`.
  void BoostFor(float seconds) {
    GetOn();
    Ride(1);
    // The limit of 1000 steps turns a bike that never gets there into a failed check below instead
    // of an endless loop.
    for (int i = 0; i < 1000 && !(bike->speed() > 60 && bike->currentGear() >= 1); ++i) Steps(1);
    ASSERT_GT(bike->speed(), 60.f);
    ASSERT_GE(bike->currentGear(), 1);
    // The count has to stand at zero here, or the boost time asked for would not be the time the
    // bike has counted.
    ASSERT_EQ(bike->wheeliTime, 0.f);
    Ride(1, 0, true);
    Seconds(seconds);
  }
};

TEST_F(BikeControlTest, TheBikeStandsUprightRidesOffAndShiftsUpWithTheEngineRunning) {
  Ride(1);
  GetOn();
  EXPECT_TRUE(bike->activeControl);
  Seconds(8);
  EXPECT_GT(bike->speed(), 60.f);
  EXPECT_GE(bike->currentGear(), 2);
  EXPECT_NEAR(bike->lean(), 0.f, 2.f);
  EXPECT_GT(body->transform().up().y, 0.99f);  // held upright on two wheels
  EXPECT_NEAR(body->transform().position().x, 0.f, 1.f);

  Ride(-1);
  Seconds(6);
  EXPECT_LT(bike->speed(), 20.f);  // the brakes bring it down
}

TEST_F(BikeControlTest, TheHoldLeansTheBikeIntoItsTurns) {
  Ride(1);
  GetOn();
  Seconds(5);
  Ride(1, 1);
  Seconds(1.5f);
  EXPECT_GT(bike->lean(), 10.f) << "leans to the right in a right turn";
  EXPECT_LE(bike->lean(), bike->maxLean + 3);
  EXPECT_GT(body->transform().position().x, 1.f);
  Ride(1, -1);
  Seconds(2.5f);
  EXPECT_LT(bike->lean(), -10.f);
  EXPECT_FALSE(std::isnan(bike->lean()));


  // Without the hold nothing leans it into a turn.
  bike->uprightHold = false;
  Ride(1, 1);
  Seconds(1.5f);
  EXPECT_LT(bike->lean(), 5.f);
}

TEST_F(BikeControlTest, EnablingSeatsOneRiderFromTheTemplateAndKillingTheEngineHidesHim) {
  GetOn();
  engine::GameObject* rider = bike->player.get();
  ASSERT_NE(rider, nullptr);
  EXPECT_EQ(rider->transform().parent(), &body->transform());
  EXPECT_NEAR(Vector3::Distance(rider->transform().position(), seat->position()), 0.f, 1e-4f);
  EXPECT_TRUE(rider->GetComponent<engine::Animator>()->IsTriggerSet("GetOnBike"));
  auto* animation = rider->GetComponent<bikephysics::BikeRiderAnimation>();
  ASSERT_EQ(bike->riderAnimation(), animation);
  EXPECT_EQ(animation->rightHand.get(), bar);
  EXPECT_FALSE(animation->enabled());
  bike->EnableDriverScript();
  EXPECT_TRUE(animation->enabled());

  // Gives gas and steering something other than zero, so that the zeros after KillEngine mean
  // something.
  Ride(1, 1);
  Steps(5);
  bike->KillEngine();
  EXPECT_FALSE(rider->activeSelf());
  EXPECT_FALSE(bike->activeControl);
  EXPECT_FALSE(bike->engineRunning());
  EXPECT_EQ(bike->gasInput, 0.f);
  EXPECT_EQ(bike->steerInput, 0.f);

  // Switched off first so that GetOn enables the bike anew, which is when a second rider could be
  // made.
  bike->SetEnabled(false);
  GetOn();
  EXPECT_EQ(bike->player.get(), rider) << "made once, then shown again";
  EXPECT_TRUE(bike->activeControl);
}

TEST_F(BikeControlTest, AMissingRiderTemplateLeavesNoRider) {
  // The fixture registers no template under this name, so player stays empty and the bike has to
  // ride without a rider.
  bike->riderTemplate = "NobodyDriverN";
  GetOn();
  EXPECT_FALSE(bike->player);
  Ride(1);
  Seconds(2);
  EXPECT_GT(bike->speed(), 5.f);
}

TEST_F(BikeControlTest, TheSimpleModeRollsOnByItselfAndBrakesOnTheThrottleAxis) {
  bike->controlMode = bikephysics::ControlMode::simple;
  GetOn();
  // With the axis at 0 the bike still gains speed in this mode; at -1 the axis gives full brake
  // and no gas within one step.
  Ride(0);
  Seconds(4);
  EXPECT_GT(bike->speed(), 20.f);
  Ride(-1);
  Steps(1);
  EXPECT_EQ(bike->gasInput, 0.f);
  EXPECT_EQ(bike->brakeInput, 1.f);
}

// Held player keys stand the bike in either control mode, the simple one's roll-on too.
class BikeInputHeldTest : public BikeControlTest, public ::testing::WithParamInterface<bikephysics::ControlMode> {};

TEST_P(BikeInputHeldTest, HeldKeysStandTheBikeUntilGivenBack) {
  bike->controlMode = GetParam();
  GetOn();
  Ride(1);
  Seconds(4);
  ASSERT_GT(bike->speed(), 20.f);
  // The throttle axis stays at 1 throughout, so the bike stops only because of this flag, and it
  // moves off again without a new Ride once the flag is cleared.
  bike->playerInputHeld = true;
  Steps(1);
  EXPECT_EQ(bike->gasInput, 0.f);
  Seconds(5);
  EXPECT_LT(bike->speed(), 1.f);
  EXPECT_TRUE(bike->activeControl);

  bike->playerInputHeld = false;
  Seconds(3);
  EXPECT_GT(bike->speed(), 5.f);
}

INSTANTIATE_TEST_SUITE_P(Modes, BikeInputHeldTest,
                         ::testing::Values(bikephysics::ControlMode::simple, bikephysics::ControlMode::touch),
                         [](const ::testing::TestParamInfo<bikephysics::ControlMode>& info) {
                           // These strings become part of the test names, where only letters,
                           // digits and underscores are allowed.
                           return std::string(info.param == bikephysics::ControlMode::simple ? "Simple" : "Touch");
                         });

struct WheelieCase {
  float boostSeconds;
  bool wheeling;
};

class WheelieTest : public BikeControlTest, public ::testing::WithParamInterface<WheelieCase> {};

TEST_P(WheelieTest, TheWheelieStartsAfterTwoSecondsOfBoostOnTwoWheels) {
  engine::GameObject* stuntObject = nullptr;
  Build([&] { stuntObject = &Object("Stunts", {}); });
  auto& stunts = stuntObject->AddComponent<StuntPoses>();
  // Off from the start, so that finding it on after the boost shows that the bike switched it.
  stunts.SetEnabled(false);
  bike->wheeliStuntControls = stunts;
  BoostFor(GetParam().boostSeconds);
  ASSERT_TRUE(bike->boostRuns());
  EXPECT_EQ(bike->isWheeling, GetParam().wheeling);
  EXPECT_EQ(stunts.enabled(), GetParam().wheeling);
  EXPECT_EQ(bike->riderAnimation()->stunt, GetParam().wheeling);

  Ride(1, 0, false);  // let go of the boost: the stunt ends, the count starts again
  Steps(1);
  EXPECT_EQ(bike->wheeliTime, 0.f);
  EXPECT_FALSE(bike->isWheeling);
  EXPECT_FALSE(stunts.enabled());
  EXPECT_FALSE(bike->riderAnimation()->stunt);
}

INSTANTIATE_TEST_SUITE_P(Boost, WheelieTest, ::testing::Values(WheelieCase{1.9f, false}, WheelieCase{2.1f, true}));

TEST_F(BikeControlTest, TheBikeCameraFollowsFromBehindAndRollsWithTheLean) {
  engine::GameObject* cameraObject = nullptr;
  Build([&] { cameraObject = &Object("BikeCamera", {}); });
  auto& camera = cameraObject->AddComponent<bikephysics::BikeCamera>();
  camera.SetBike(bike);
  EXPECT_EQ(camera.bike(), bike);
  Ride(1);
  GetOn();
  Seconds(4);
  // Points from the camera to the bike, so a dot product with forward above 3 puts the camera more
  // than 3 units behind.
  const Vector3 behind = body->transform().position() - cameraObject->transform().position();
  EXPECT_GT(Vector3::Dot(behind, body->transform().forward()), 3.f);
  Ride(1, 1);
  Seconds(1.5f);
  EXPECT_GT(std::fabs(Vector3::Dot(cameraObject->transform().up(), body->transform().right())), 0.01f);
  camera.SetBike(nullptr);
  EXPECT_EQ(camera.bike(), nullptr);
}

}  // namespace
