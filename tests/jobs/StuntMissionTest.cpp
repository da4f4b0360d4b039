#include "jobs/StuntMission.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/hud/MessageDialog.h"
#include "core/hud/PauseDialogs.h"
#include "jobs/SpeedPoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/jobs/StoryFixture.h"

namespace {

class StuntMissionTest : public testsupport::StoryFixture {
 protected:
  StuntMissionTest() {
    LoadStoryCity(true, {"StuntMissions", "SpeedGates"});
    player = hub->player->gameObject().GetComponent<physics::Collider>();
  }

  MCarStuntsDealer& stunts() const { return *MCarStuntsDealer::Instance; }
  CStuntMission& rampRun() const { return *Find("StuntMissions/RampRun")->GetComponent<CStuntMission>(); }
  void ClearVehicleFlags() {
    hub->isPlayerOnBike = hub->isPlayerInCar = hub->isPlayerInBoat = hub->isPlayerFlying = hub->isPlayerFlyingInPlane =
        false;
  }
  // The player touches the point in a car.
  void TouchInCar(engine::GameObject& point) {
    ClearVehicleFlags();
    hub->isPlayerInCar = true;
    point.GetComponent<StuntPoint>()->OnTriggerEnter(*player);
    engine->RunFrame();
  }

  physics::Collider* player = nullptr;
};

TEST_F(StuntMissionTest, OnlyACarABikeOrAHelicopterTakesAPoint) {
  StartMission(stunts());
  Skip();
  struct Case {
    const char* name;
    bool KorvinController::*flag;
    bool takes;
  };
  // The ones that take none first: the third that takes one wins.
  const Case cases[] = {{"boat", &KorvinController::isPlayerInBoat, false},
                        {"plane", &KorvinController::isPlayerFlyingInPlane, false},
                        {"on foot", nullptr, false},
                        {"car", &KorvinController::isPlayerInCar, true},
                        {"bike", &KorvinController::isPlayerOnBike, true},
                        {"helicopter", &KorvinController::isPlayerFlying, true}};
  int taken = 0;
  for (const Case& touch : cases) {
    std::vector<engine::GameObject*> points = rampRun().points();
    ASSERT_FALSE(points.empty());
    ClearVehicleFlags();
    if (touch.flag) hub->*(touch.flag) = true;
    points.back()->GetComponent<StuntPoint>()->OnTriggerEnter(*player);
    engine->RunFrame();
    if (touch.takes) ++taken;
    EXPECT_EQ(rampRun().points().size(), points.size() - (touch.takes ? 1 : 0)) << touch.name;
    // The win ends the run's bookkeeping.
    EXPECT_EQ(MGameManager::Instance().stuntCapturePointCount, taken == 3 ? 0 : taken) << touch.name;
  }
  EXPECT_EQ(Pref("MCarStuntsDealerMission"), 1);  // the third touch won
}

// A run that ended without a win resets the counts; the points it left count for nothing, under
// whatever key the hub holds, and a retry replaces them with points of its own.
TEST_F(StuntMissionTest, PointsLeftByARunThatEndedCountForNothing) {
  struct End {
    const char* name;
    std::function<void(KorvinController&)> run;
  };
  const End ends[] = {
      {"death given up", [](KorvinController&) { MDeadDialog::OnMissionFailed.RaiseIfAny(); }},
      {"out of time given up", [](KorvinController&) { MOutOfTimeDialog::OnMissionFailed.RaiseIfAny(); }},
      {"restart", [](KorvinController&) { MPauseDialog::OnMissionRestart.RaiseIfAny(); }},
      {"mission failed", [](KorvinController& hub) { hub.MissionFailed(); }},
  };
  for (const End& end : ends) {
    SCOPED_TRACE(end.name);
    StartMission(stunts());
    Skip();
    ASSERT_EQ(rampRun().points().size(), 5u);
    TouchInCar(*rampRun().points().front());
    const std::vector<engine::GameObject*> left = rampRun().points();
    ASSERT_EQ(left.size(), 4u);

    end.run(*hub);
    MGameManager::Instance().ResetAllValues();
    hub->currentActiveMisson = "MCarStuntsDealer";  // whatever the hub holds next
    engine->RunFor(6);
    EXPECT_FALSE(rampRun().gameObject().activeSelf());
    for (engine::GameObject* point : left) TouchInCar(*point);
    EXPECT_EQ(Pref("TotalMissionDone"), -1);
    EXPECT_EQ(Pref("MCarStuntsDealerMission"), -1);
    EXPECT_EQ(rampRun().points().size(), 4u);  // still in the city

    // The retry: five new points, none of the old ones, and one touch is not the three needed.
    hub->currentActiveMisson.clear();
    hub->DisableOrEnablePlayer(true);
    SetActive(hub->missionFailedDialog, false);
    StartMission(stunts());
    Skip();
    ASSERT_EQ(rampRun().points().size(), 5u);
    for (engine::GameObject* point : rampRun().points()) {
      EXPECT_EQ(point->GetComponent<StuntPoint>()->run, rampRun().run());
    }
    TouchInCar(*rampRun().points().front());
    EXPECT_EQ(Pref("TotalMissionDone"), -1);
    EXPECT_EQ(MGameManager::Instance().stuntCapturePointCount, 1);
    rampRun().OnDisableMe();
    hub->currentActiveMisson.clear();
    engine->RunFrame();
  }
}

TEST_F(StuntMissionTest, ASpotWithoutATemplatePlacesNothing) {
  rampRun().capturePointPrefab.resize(2);
  rampRun().capturePointPrefab[1] = {};
  StartMission(stunts());
  EXPECT_EQ(rampRun().points().size(), 1u);
  EXPECT_EQ(MGameManager::Instance().totalPointsToCapture, 3);
}

// A gate pays once, rests half a minute with its banner and trigger off, then pays again.
TEST_F(StuntMissionTest, ASpeedGateRestsAfterAPaidPass) {
  SpeedPoint& gate = *Find("SpeedGates/NorthRoadGate")->GetComponent<SpeedPoint>();
  const float drawn = gate.RequiredSpeed();
  EXPECT_GE(drawn, 60);
  EXPECT_LE(drawn, 119);
  EXPECT_EQ(drawn, static_cast<float>(static_cast<int>(drawn)));
  EXPECT_EQ(gate.RequiredSpeed(), drawn);  // drawn once
  gate.RequireSpeed(87);
  engine::GameObject& car = scene().CreateObject("Car");
  car.SetTag("Player");
  car.AddComponent<physics::Rigidbody>().SetUseGravity(false);
  car.GetComponent<physics::Rigidbody>()->SetVelocity({30, 0, 0});
  auto& box = car.AddComponent<physics::BoxCollider>();
  const int coins = engine->prefs().GetInt("coins", 0);

  gate.OnTriggerEnter(box);
  EXPECT_EQ(engine->prefs().GetInt("coins", 0), coins + 174);
  EXPECT_EQ(MGameManager::Instance().checkPointSpeed, 108);  // 30 m/s is 108 km/h
  EXPECT_FALSE(gate.col->enabled());
  EXPECT_FALSE(gate.sp->enabled());
  EXPECT_TRUE(Shown("HUD/SpeedReward"));
  EXPECT_EQ(Find("HUD/SpeedReward/RewardText")->GetComponent<engine::Text>()->text,
            "SPEED\n<color=green><size=40>108</size></color>\n$174");
  engine->RunFor(3.2);
  EXPECT_FALSE(Shown("HUD/SpeedReward"));
  engine->RunFor(27);
  EXPECT_TRUE(gate.col->enabled());
  EXPECT_TRUE(gate.sp->enabled());
  EXPECT_EQ(gate.speedToCapture, 87);  // drawn when enabled only

  // Slower than asked: the message, and nothing paid.
  car.GetComponent<physics::Rigidbody>()->SetVelocity({10, 0, 0});
  gate.OnTriggerEnter(box);
  EXPECT_EQ(MessageDialog::Instance->message->text, "SPEED IS LOW <color>36</color>, REQUIRED SPEED <color>87</color>");
  EXPECT_EQ(engine->prefs().GetInt("coins", 0), coins + 174);
}

}  // namespace
