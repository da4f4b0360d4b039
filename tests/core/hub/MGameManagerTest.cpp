/*
 * Checks the game-wide state object, which is created with defaults on first use and is the same
 * object afterwards. It lives outside the scenes, so its values carry over from one load to the
 * next. A mission reset clears part of it, and logged events are handed on to analytics if a
 * listener exists at that moment.
 */
#include <gtest/gtest.h>

#include "core/hub/MGameManager.h"
#include "services/FirebaseInit.h"
#include "tests/support/CityFixture.h"

namespace {

using GameStateTest = testsupport::CityFixture;

TEST_F(GameStateTest, FirstUseGivesTheDefaultsAndTheSameInstanceAfterwards) {
  MGameManager& state = MGameManager::Instance();
  EXPECT_EQ(state.playerName, "BoyPlayer");
  EXPECT_EQ(state.reward, 1000);
  EXPECT_EQ(state.maxRadioWait, 20);
  EXPECT_FLOAT_EQ(state.volume, 1.0f);
  EXPECT_EQ(&state, &MGameManager::Instance());
}

TEST_F(GameStateTest, ResetAllValuesEndsOnlyTheMissionBookkeeping) {
  MGameManager& state = MGameManager::Instance();
  // All fields are moved off their defaults first, so the checks can tell a cleared field from an
  // untouched one.
  state.isInMission = true;
  state.TotalGangsterToKill = 5;
  state.GangsterKilledCount = 2;
  state.MissionType = "DockDealer";
  state.stuntCapturePointCount = 3;
  state.totalPointsToCapture = 4;
  state.isInCall = true;
  state.radioTimer = 7;
  state.reward = 2500;
  state.Isin_taxi = true;
  state.isGoingToJob = true;
  state.ResetAllValues();
  EXPECT_FALSE(state.isInMission);
  EXPECT_EQ(state.TotalGangsterToKill, 0);
  EXPECT_EQ(state.GangsterKilledCount, 0);
  EXPECT_EQ(state.MissionType, "");
  EXPECT_EQ(state.stuntCapturePointCount, 0);
  EXPECT_EQ(state.totalPointsToCapture, 0);
  // From here on the fields must keep their values: the call, the radio, the reward, the taxi and
  // the job outlast a mission.
  EXPECT_TRUE(state.isInCall);
  EXPECT_EQ(state.radioTimer, 7);
  EXPECT_EQ(state.reward, 2500);
  EXPECT_TRUE(state.Isin_taxi);
  EXPECT_TRUE(state.isGoingToJob);
}

TEST_F(GameStateTest, StateSurvivesSceneLoads) {
  // The state is filled in before any scene exists and then goes through two loads.
  MGameManager::Instance().playerName = "BoyPlayer";
  MGameManager::Instance().startDay = "Night";
  LoadCity();
  engine->LoadScene("MainPlay");
  engine->RunFrame();
  EXPECT_EQ(MGameManager::Instance().startDay, "Night");
}

TEST_F(GameStateTest, LogEventReachesAnalyticsOnlyWhileItRunsAndNeverQueues) {
  MGameManager::Instance().LogEvent("EarlyEvent");  // nobody listens yet: dropped
  engine::GameObject& holder = engine->persistentScene().CreateObject("Analytics");
  auto& analytics = holder.AddComponent<FirebaseInit>();
  MGameManager::Instance().LogEvent("MainMenuStart");
  // Exactly one entry shows that the early event was not kept and delivered once the listener
  // appeared.
  EXPECT_EQ(analytics.loggedEvents(), (std::vector<std::string>{"MainMenuStart"}));
}

}  // namespace
