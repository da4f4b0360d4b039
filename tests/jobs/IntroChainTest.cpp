/*
 * Plays the new player's intro mission from the opening cut-scene to free play and checks what is
 * shown, saved and removed on the way. The first fixture loads the city and runs it until the
 * mission has begun; its tests then call OnTriggerEnter by hand with chosen colliders, so nothing
 * depends on driving there. The second fixture loads nothing itself: its test holds the walk key
 * right after loading and measures how far the player moves in each stage.
 */
#include "jobs/IntroChain.h"

#include <gtest/gtest.h>

#include "core/hub/MPooler.h"
#include "core/hub/PlayerControls.h"
#include "core/hub/PlayerHold.h"
#include "core/hud/MessageDialog.h"
#include "platform/physics/Collider.h"
#include "tests/jobs/StoryFixture.h"

namespace {

// A new player's city, past the opening cut-scene: the intro mission runs.
class IntroChainTest : public testsupport::StoryFixture {
 protected:
  IntroChainTest() {
    LoadStoryCity(false);
    engine->RunFor(5.5);  // the opening cut-scene, and the first message a second later
    destination = Find("Intro/IntroMission/IntroDestination")->GetComponent<MissionCompleteTrigger>();
  }

  // The tag is what the destination tells the player's car from traffic by. The object is never
  // positioned, since the tests hand its collider straight to the trigger.
  physics::Collider& Body(const char* name, const char* tag) {
    engine::GameObject& object = scene().CreateObject(name);
    object.SetTag(tag);
    return object.AddComponent<physics::BoxCollider>();
  }

  // Points at a component under Intro, which is no longer found once the end cut-scene is over, so
  // tests use it only before then.
  MissionCompleteTrigger* destination = nullptr;
};

TEST_F(IntroChainTest, TheIntroMissionRunsForANewPlayerWithTheDealersHidden) {
  EXPECT_TRUE(Shown("Intro/IntroMission"));
  EXPECT_FALSE(Shown("MissionDealers"));
  EXPECT_EQ(MGameManager::Instance().MissionType, "IntroMission");
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  EXPECT_EQ(MessageDialog::Instance->message->text, "Your friend has sent a red vehicle. Get in!");
  EXPECT_EQ(Pref("KorvinIntro"), 1);
}

TEST_F(IntroChainTest, TheWaypointSendsThePlayerOnEveryTime) {
  auto* waypoint = Find("Intro/IntroMission/IntroWaypoint")->GetComponent<DestroyIndicator>();
  physics::Collider& player = *hub->player->gameObject().GetComponent<physics::Collider>();
  for (int entry = 0; entry < 2; ++entry) {
    // Cleared on each pass, or the text left by the first entry would satisfy the check on the
    // second.
    MessageDialog::Instance->message->SetText("");
    waypoint->OnTriggerEnter(player);
    EXPECT_EQ(MessageDialog::Instance->message->text, "Go To The Destination") << entry;
    EXPECT_NEAR(Find("Intro/IntroMission/DestinationMarker")->transform().position().z, 40.f, 1e-3f);
    EXPECT_NE(hub->tempIndicator.get(), nullptr);
  }
}

TEST_F(IntroChainTest, OnlyThePlayerEndsTheIntroAndOnlyOnce) {
  destination->OnTriggerEnter(Body("TrafficCar", "TrafficCar"));
  EXPECT_FALSE(destination->entered);
  EXPECT_TRUE(MGameManager::Instance().isInMission);

  // His pooled car goes back to its pool; a second touch pays nothing more.
  physics::Collider& car = Body("PlayerCar", "Player");
  // With a pool the car is switched off and not destroyed, so its reference can still be read
  // after the touch.
  car.gameObject().AddComponent<MPooler>().poolName = MPooler::PoolName::PlayerCarPool;
  destination->OnTriggerEnter(car);
  EXPECT_TRUE(destination->entered);
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  EXPECT_FALSE(car.gameObject().activeSelf());
  EXPECT_TRUE(Shown("Intro/IntroEndCutScene"));
  EXPECT_FALSE(Shown("HUD"));

  physics::Collider& other = Body("OtherCar", "Player");
  engine::Handle<engine::GameObject> second(other.gameObject());
  destination->OnTriggerEnter(other);
  engine->RunFrame();
  EXPECT_TRUE(second);  // untouched: the intro already ended

  engine->RunFor(15.5);
  EXPECT_EQ(Pref("IntroMission"), 1);
  EXPECT_EQ(Pref("Mission"), 1);
  // Still 1 after two touches: the second was not counted as another finished mission.
  EXPECT_EQ(Pref("TotalMissionDone"), 1);
  EXPECT_EQ(Pref("CheckPointDealerMission"), -1);
  EXPECT_TRUE(Shown("HUD"));
  EXPECT_TRUE(Shown("MissionDealers"));
  EXPECT_EQ(Find("Intro"), nullptr);
}

TEST_F(IntroChainTest, ACarWithoutAPoolIsRemovedAtTheDestination) {
  physics::Collider& car = Body("StrayCar", "Player");
  engine::Handle<engine::GameObject> stray(car.gameObject());
  destination->OnTriggerEnter(car);
  engine->RunFrame();
  EXPECT_FALSE(stray);
  EXPECT_TRUE(hub->player);  // the player himself stays
}

TEST_F(IntroChainTest, LosingTheRedVehicleDuringTheIntroFailsIt) {
  Find("Intro/IntroMission/RedVehicle")->SetActive(false);
  // No frame runs in between: switching the vehicle off brings up the failure dialog at once.
  EXPECT_TRUE(Shown("DialogCanvas/MissionFailed"));
}

// The destination removed between the touch and free play (its delayed end goes with it): the
// player's keys are his own again all the same.
TEST_F(IntroChainTest, TheDestinationRemovedBeforeFreePlayGivesThePlayerHisKeysBack) {
  destination->OnTriggerEnter(Body("PlayerCar", "Player"));
  // The touch itself takes the keys; without that hold the checks after the removal would prove
  // nothing.
  ASSERT_TRUE(hub::PlayerInputHeld());
  engine->Destroy(destination->gameObject());
  engine->RunFrame();
  EXPECT_FALSE(hub::PlayerInputHeld());
  EXPECT_TRUE(hub->playerInput->enabled());
}

// A new player who holds the walk key from his first frame, through both cut-scenes.
class IntroCutSceneHoldTest : public testsupport::StoryFixture {
 protected:
  float MovedFrom(const engine::Vector3& at) const { return engine::Vector3::Distance(hub->player->position(), at); }
};

TEST_F(IntroCutSceneHoldTest, ThePlayerStandsThroughEachCutSceneAndWalksOnAfter) {
  LoadStoryCity(false);
  // Held for the whole test, so standing still comes from the cut-scenes and not from a released
  // key.
  engine->input().SetAxis("Vertical", 1);
  const engine::Vector3 spawn = hub->player->position();
  engine->RunFor(3.5);
  EXPECT_LT(MovedFrom(spawn), 0.1f) << "during the opening cut-scene";
  engine->RunFor(1.5);
  EXPECT_GT(MovedFrom(spawn), 1.f) << "after the opening cut-scene";

  auto* destination = Find("Intro/IntroMission/IntroDestination")->GetComponent<MissionCompleteTrigger>();
  destination->OnTriggerEnter(*hub->player->gameObject().GetComponent<physics::Collider>());
  // Read after the touch, which has already put him at playerPoint; measured from the spawn, that
  // jump would count as walking.
  const engine::Vector3 standing = hub->player->position();
  EXPECT_LT(engine::Vector3::Distance(standing, destination->playerPoint->position()), 0.01f);
  // Stops a second short of the 15.5 after which the intro is known to be gone; the 1.5 that
  // follow make 16.
  engine->RunFor(14.5);
  EXPECT_TRUE(Shown("Intro/IntroEndCutScene"));
  EXPECT_LT(MovedFrom(standing), 0.5f) << "during the end cut-scene";  // the step it takes him to stop

  engine->RunFor(1.5);
  ASSERT_EQ(Find("Intro"), nullptr);
  EXPECT_TRUE(Shown("HUD/PlayerControls"));
  EXPECT_GT(MovedFrom(engine::Vector3{0, 0, 12}), 1.f) << "in free play";
}

}  // namespace
