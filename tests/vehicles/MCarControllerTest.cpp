#include "vehicles/MCarController.h"

#include <gtest/gtest.h>

#include "core/hub/MAudioManager.h"
#include "tests/vehicles/VehicleCityFixture.h"

namespace {

using engine::Vector3;

class HandbrakeSkidTest : public testsupport::VehicleCityFixture {
 protected:
  engine::AudioSource& Skid() { return *MAudioManager::Instance->skidAudioSource; }

  // One physics step of the car at a speed with the handbrake held at some pull.
  bool ScreechesAt(float kmh, float pull) {
    Skid().Stop();
    car->externalController = true;
    car->handbrakeInput = pull;
    body->SetVelocity(testCar->transform().forward() * (kmh / 3.6f));
    Steps(1);
    return Skid().isPlaying();
  }
};

TEST_F(HandbrakeSkidTest, TheHandbrakeScreechesOnlyAboveHalfOfSpeedTimesPullOverAHundred) {
  TakeTheWheel();
  struct Case {
    float kmh;
    float pull;
    bool screech;
  };
  const Case cases[] = {
      {50, 1, false},  // 50 x 1 / 100 is 0.5: not above it
      {51, 1, true},   {120, 0.5f, true}, {90, 0.5f, false},
      {200, 0, false},  // no handbrake, no screech
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kmh << " km/h, pulled " << c.pull);
    EXPECT_EQ(ScreechesAt(c.kmh, c.pull), c.screech);
  }
}

TEST_F(HandbrakeSkidTest, APlayingScreechIsNotStartedAgainAndTheHeldButtonCountsAsAFullPull) {
  TakeTheWheel();
  engine->input().SetKey("Handbrake", true);
  body->SetVelocity(testCar->transform().forward() * 20.f);
  Steps(1);
  ASSERT_TRUE(Skid().isPlaying());
  Steps(10);
  const float playedFor = Skid().time();
  EXPECT_GT(playedFor, 0.15f);  // it went on from where it was rather than starting over
  EXPECT_TRUE(Skid().isPlaying());

  // A parked car makes no sound, whatever is pulled.
  Skid().Stop();
  car->SetEnabled(false);
  body->SetVelocity(testCar->transform().forward() * 20.f);
  Steps(1);
  EXPECT_FALSE(Skid().isPlaying());
}

}  // namespace
