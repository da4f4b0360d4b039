/*
 * Opens the cheat panel from the HUD, picks vehicles and checks when and where they arrive. Load
 * has to come first in a test, because it sets the hub and scene that the other helpers read.
 * Without an ad manager a pick delivers within the call; with one, the vehicle waits for the
 * rewarded ad, so those tests run frames before they look. The stored cheat count drops with the
 * deliveries and serves as a second witness.
 */
#include "core/hud/InGameCheats.h"

#include <gtest/gtest.h>

#include "platform/ads/MediationSdk.h"
#include "platform/engine/Ui.h"
#include "platform/physics/Rigidbody.h"
#include "services/MaxAdManager.h"
#include "tests/support/CityFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 0.02f;

// The city's cheat panel, opened from the HUD, with or without an ad manager.
class InGameCheatsTest : public testsupport::CityFixture {
 protected:
  // The event is static and outlives the scene, so handlers left in it would still be there for
  // the next test.
  ~InGameCheatsTest() override { MaxAdManager::OnRewardedAdCompletedEvent.Clear(); }

  void Load(bool withAds, float loadSeconds = 0) {
    if (withAds) {
      ads::MediationSettings settings;
      settings.loadSeconds = loadSeconds;
      settings.rewardSeconds = 1;
      engine->Service<ads::MediationSdk>().Configure(settings);
      // The manager goes into the persistent scene, after its settings and before the city, so
      // that it is already present when the city loads.
      engine->persistentScene().CreateObject("MaxAdManager").AddComponent<MaxAdManager>();
    }
    hub = &LoadCityWithBareFigure();
    Seconds(0.5f);
    scene = engine->activeScene();
  }
  void Seconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame count, so a quotient just under a whole number does
    // not lose a frame: 0.5 seconds gives 25 frames.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }
  GameObject& At(const std::string& path) {
    GameObject* found = scene->FindByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  InGameCheats& Panel() { return *At("DialogCanvas/CheatPanel").GetComponent<InGameCheats>(); }
  void Open() { At("HUD/CheatsButton").GetComponent<engine::Button>()->Press(); }
  void Pick(int kind) { At("DialogCanvas/CheatPanel/Cheat" + std::to_string(kind)).GetComponent<engine::Button>()->Press(); }
  InGameCheats::Vehicles& Kind(int kind) {
    InGameCheats& cheats = Panel();
    // The order has to match the kind numbers on the buttons, since kind is a plain index from 0
    // to 5. The result refers to the panel's own list, so changing it changes the panel.
    InGameCheats::Vehicles* lists[] = {&cheats.cars, &cheats.bikes, &cheats.jetPack,
                                       &cheats.heli, &cheats.tanks, &cheats.jetPlane};
    return *lists[kind];
  }
  // Beside the player: ahead of him by 5 to 14 and raised by 5, as it was when it came.
  void ExpectBesideThePlayer(const GameObject& vehicle, const Vector3& player) const {
    const Vector3 at = vehicle.transform().position();
    // Height is left out, or the raise would distort the range: 5 ahead and 5 up would measure
    // about 7.1.
    const float ahead = Vector3::Distance({at.x, 0, at.z}, {player.x, 0, player.z});
    EXPECT_GE(ahead, 4.9f) << vehicle.name();
    EXPECT_LE(ahead, 14.1f) << vehicle.name();
  }

  KorvinController* hub = nullptr;
  engine::Scene* scene = nullptr;
};

// A resumed pause hides the dialogs' canvas the panel sits on: the button shows it again.
TEST_F(InGameCheatsTest, AfterAResumedPauseThePanelOpensInSight) {
  Load(false);
  At("HUD/PauseButton").GetComponent<engine::Button>()->Press();
  At("DialogCanvas/PauseDialog/ResumeButton").GetComponent<engine::Button>()->Press();
  Seconds(0.1f);
  // The premise of the test: the canvas must really be hidden before the button is pressed.
  ASSERT_FALSE(At("DialogCanvas").activeSelf());
  Open();
  EXPECT_TRUE(At("DialogCanvas/CheatPanel").activeInHierarchy());
}

TEST_F(InGameCheatsTest, WithoutAnAdManagerEveryButtonDeliversItsVehicleAtOnce) {
  Load(false);
  engine->prefs().SetInt(InGameCheats::kCheatAdsKey, 7);  // left by an earlier run
  Open();
  EXPECT_EQ(engine->prefs().GetInt(InGameCheats::kCheatAdsKey), 0) << "reset when the panel is made";
  for (int kind = 0; kind < 6; ++kind) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(Kind(kind).size(), 1u);
    GameObject& vehicle = *Kind(kind)[0];
    EXPECT_FALSE(vehicle.activeSelf());
    Open();
    ASSERT_TRUE(At("DialogCanvas/CheatPanel").activeSelf());
    EXPECT_EQ(At("DialogCanvas/CheatPanel/RemainingAds").GetComponent<engine::Text>()->text,
              "<color=green>CHEAT SYSTEM IS FREE TO TO USE</color>");
    const Vector3 player = hub->player->position();
    Pick(kind);
    EXPECT_FALSE(At("DialogCanvas/CheatPanel").activeSelf()) << "the panel closes";
    EXPECT_TRUE(vehicle.activeInHierarchy());
    EXPECT_EQ(vehicle.transform().parent(), nullptr);
    // No frame runs between the pick and this check, so the vehicle has not begun to fall.
    EXPECT_NEAR(vehicle.transform().position().y, player.y + 5, 0.01f);
    ExpectBesideThePlayer(vehicle, player);
    if (auto* body = vehicle.GetComponent<physics::Rigidbody>()) {
      EXPECT_FALSE(body->isKinematic());
    }
  }
  // Opening reset the count to 0 once and each of the six deliveries took one off. A reset at
  // every opening would leave -1 here.
  EXPECT_EQ(engine->prefs().GetInt(InGameCheats::kCheatAdsKey), -6);
}

TEST_F(InGameCheatsTest, AVehiclePickedAgainIsMovedToThePlayersNewPlace) {
  Load(false);
  GameObject& car = *Kind(InGameCheats::kCar)[0];
  Open();
  Pick(InGameCheats::kCar);
  // A car left at its first place would now be at least 46 away (60 less 14), far beyond the
  // accepted 14.
  hub->player->SetPosition(hub->player->position() + Vector3{60, 0, 0});
  Seconds(0.1f);
  const Vector3 player = hub->player->position();
  Open();
  Pick(InGameCheats::kCar);
  ExpectBesideThePlayer(car, player);
}

TEST_F(InGameCheatsTest, AKindWithNoVehicleOrAnUnknownKindBringsNothingAndClosesThePanel) {
  Load(false);
  Kind(InGameCheats::kBike).clear();
  for (const int kind : {static_cast<int>(InGameCheats::kBike), 6, -1}) {
    SCOPED_TRACE(kind);
    Open();
    // Called directly, because 6 and -1 lie just outside the kinds that have a button.
    Panel().WatchRewardedCheatAd(kind);
    EXPECT_FALSE(At("DialogCanvas/CheatPanel").activeSelf());
  }
  for (GameObject* vehicle : {Kind(InGameCheats::kCar)[0].get(), Kind(InGameCheats::kTank)[0].get()}) {
    EXPECT_FALSE(vehicle->activeSelf()) << vehicle->name();
  }
}

TEST_F(InGameCheatsTest, AnAdNotReadyDeliversNothingAndKeepsThePanelOpen) {
  Load(true, 1000);  // the rewarded ad never loads
  GameObject& tank = *Kind(InGameCheats::kTank)[0];
  Open();
  Pick(InGameCheats::kTank);
  // Twice the one-second reward time set in Load, so an ad that had started would have paid out by
  // now.
  Seconds(2);
  EXPECT_TRUE(At("DialogCanvas/CheatPanel").activeSelf());
  EXPECT_FALSE(tank.activeSelf());
  EXPECT_EQ(engine->prefs().GetInt(InGameCheats::kCheatAdsKey), 0);
}

TEST_F(InGameCheatsTest, AGrantedAdBringsTheVehicle) {
  Load(true);
  GameObject& heli = *Kind(InGameCheats::kHeli)[0];
  const engine::Quaternion turned = heli.transform().rotation();
  Open();
  const Vector3 player = hub->player->position();
  Pick(InGameCheats::kHeli);
  EXPECT_FALSE(heli.activeSelf()) << "not before the reward";
  // Waits at most 300 frames, six seconds, and stops at the frame of delivery so that the position
  // is read before the helicopter can drift.
  for (int frame = 0; frame < 300 && !heli.activeSelf(); ++frame) engine->RunFrame(kStep);
  ASSERT_TRUE(heli.activeInHierarchy());
  ExpectBesideThePlayer(heli, player);
  EXPECT_LT(engine::Quaternion::Angle(heli.transform().rotation(), turned), 0.01f) << "a helicopter keeps its rotation";
  EXPECT_FALSE(At("DialogCanvas/CheatPanel").activeSelf());
}

}  // namespace
