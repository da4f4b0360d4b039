/*
 * Follows the twin, the hub's seated driver figure, through getting into and out of a car by
 * switching its object on and off. Switching it on under a car looks up that car's animator, plays
 * an opening sound and triggers the door; about a second later the closing sound and a second
 * trigger follow. The tests read the sound from the shared audio manager and the movement from
 * animator triggers, so simulated steps must run between the checks.
 */
#include "vehicles/CarDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/hub/MAudioManager.h"
#include "tests/vehicles/VehicleCityFixture.h"

namespace {

class CarDriverTest : public testsupport::VehicleCityFixture {
 protected:
  CarDriverTest() {
    twin = hub.CarDrive.get();
    twinAnimator = twin->GetComponent<engine::Animator>();
    driver = twin->GetComponent<CarDriver>();
    door = testCar->GetComponent<engine::Animator>();
  }

  // The door sound that played last: "open", "close" or "".
  std::string DoorSound() {
    const MAudioManager& sounds = *MAudioManager::Instance;
    const std::string& clip = sounds.audioSource->clip;
    auto in = [&](const std::vector<std::string>& clips) {
      return std::find(clips.begin(), clips.end(), clip) != clips.end();
    };
    // The clip name outlasts the sound, so a source that has stopped must be ruled out before the
    // name means anything.
    if (!sounds.audioSource->isPlaying()) return "";
    return in(sounds.doorCarOpenClips) ? "open" : in(sounds.doorCarCloseClips) ? "close" : "other";
  }

  engine::GameObject* twin = nullptr;
  engine::Animator* twinAnimator = nullptr;
  CarDriver* driver = nullptr;
  engine::Animator* door = nullptr;
};

TEST_F(CarDriverTest, SeatedInACarTheTwinOpensTheDoorShutsItASecondLaterAndGetsOutWhenHidden) {
  ASSERT_FALSE(twin->activeSelf());
  twin->transform().SetParent(&testCar->transform());
  twin->SetActive(true);
  EXPECT_EQ(driver->anim.get(), twinAnimator);
  EXPECT_EQ(driver->carAnim.get(), door);
  EXPECT_EQ(DoorSound(), "open");
  // Consuming clears the trigger, so finding it set again after the wait proves a second, separate
  // door movement.
  EXPECT_TRUE(door->ConsumeTrigger("OpenCloseDoor"));

  Steps(48);  // 0.96 s
  EXPECT_EQ(DoorSound(), "open");
  EXPECT_FALSE(door->IsTriggerSet("OpenCloseDoor"));
  Steps(3);  // 1.02 s
  EXPECT_EQ(DoorSound(), "close");
  EXPECT_TRUE(door->ConsumeTrigger("OpenCloseDoor"));
  Steps(100);
  EXPECT_FALSE(door->IsTriggerSet("OpenCloseDoor"));  // once each way
  EXPECT_FALSE(twinAnimator->IsTriggerSet("CarExit"));

  twin->SetActive(false);
  EXPECT_TRUE(twinAnimator->ConsumeTrigger("CarExit"));
  EXPECT_FALSE(door->IsTriggerSet("OpenCloseDoor"));
}

TEST_F(CarDriverTest, ATwinHiddenBeforeTheDoorShutStillShutsItAndOneOutsideACarOpensNothing) {
  twin->transform().SetParent(&testCar->transform());
  twin->SetActive(true);
  door->ResetTrigger("OpenCloseDoor");
  Steps(10);
  twin->SetActive(false);
  // 10 steps before hiding and 41 after make 51, or 1.02 s from the switch-on: hiding the twin
  // neither cancels nor restarts the wait.
  Steps(41);
  EXPECT_EQ(DoorSound(), "close");
  EXPECT_TRUE(door->IsTriggerSet("OpenCloseDoor"));

  // Not in a car: the sounds play, no door moves, nothing breaks.
  door->ResetTrigger("OpenCloseDoor");
  twin->transform().SetParent(nullptr);
  twin->SetActive(true);
  EXPECT_EQ(driver->carAnim.get(), nullptr);
  EXPECT_EQ(DoorSound(), "open");
  Steps(51);
  EXPECT_EQ(DoorSound(), "close");
  EXPECT_FALSE(door->IsTriggerSet("OpenCloseDoor"));
}

}  // namespace
