/*
 * Starts the first officers' mission in a story city and follows its squad of three: where they
 * stand, which routes they take, what their deaths count for, and that they are gone after a
 * mission that was not won. Settings on the mission are changed before StartMission, so that the
 * squad it brings out follows them. Squad members are held by handles, which read null once the
 * enemy is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "city/TargetEnemy.h"
#include "core/hub/MGameManager.h"
#include "core/hud/PauseDialogs.h"
#include "jobs/MEnemyAI.h"
#include "jobs/OKMission.h"
#include "platform/character/Health.h"
#include "platform/engine/Handle.h"
#include "tests/jobs/StoryFixture.h"

namespace {

using engine::Vector3;

class OKMissionTest : public testsupport::StoryFixture {
 protected:
  void SetUp() override { LoadStoryCity(true, {"OfficersMissions"}); }

  OKMission& First() const { return *Find("OfficersMissions/OfficersMission0")->GetComponent<OKMission>(); }
  MOfficersDealer& dealer() const { return *MOfficersDealer::Instance; }

  std::vector<engine::Handle<engine::GameObject>> Squad(const OKMission& mission) const { return mission.squad(); }

  static void Kill(engine::GameObject& enemy) { enemy.GetComponent<character::Health>()->ImmediateDeath(); }
};

TEST_F(OKMissionTest, TheSquadIsPlacedMarkedAndSentOnItsRoutes) {
  StartMission(dealer());
  OKMission& mission = First();
  ASSERT_TRUE(mission.gameObject().activeInHierarchy());
  const auto squad = Squad(mission);
  ASSERT_EQ(squad.size(), 3u);
  MGameManager& game = MGameManager::Instance();
  EXPECT_EQ(game.MissionType, "MOfficersDealer");
  EXPECT_EQ(game.TotalGangsterToKill, 3);
  EXPECT_GE(hub->indicatorHolder.size(), 3u);

  std::vector<Vector3> placed;
  for (const auto& enemy : squad) placed.push_back(enemy->transform().position());
  engine->RunFor(4);
  // The two without a route stand where they were placed; the third walks his.
  for (std::size_t i = 0; i < squad.size(); ++i) {
    const float moved = Vector3::Distance(squad[i]->transform().position(), placed[i]);
    // The limits leave a gap between standing and walking: under 0.5 of drift in four seconds
    // counts as standing, over 2 as walking.
    if (i < 2) {
      EXPECT_LT(moved, 0.5f) << i;
    } else {
      EXPECT_GT(moved, 2.f) << i;
    }
  }
}

TEST_F(OKMissionTest, AGangsterInTheSquadTakesHisRouteAsAGangster) {
  // Replaces the city that SetUp loaded with one that has the Gangsters part too, so the mission
  // is looked up after this call.
  LoadStoryCity(true, {"OfficersMissions", "Gangsters"});
  OKMission& mission = First();
  ASSERT_EQ(mission.enemies.size(), 3u);
  mission.enemies[2] = engine::TemplateRef{"Gangster"};
  StartMission(dealer());
  const auto squad = Squad(mission);
  ASSERT_EQ(squad.size(), 3u);
  auto* gangster = squad[2]->GetComponent<MEnemyAI>();
  ASSERT_NE(gangster, nullptr);
  EXPECT_EQ(gangster->waypointGroup.get(), mission.wayPoints[2].get());
  EXPECT_NE(gangster->curWayPoint.get(), nullptr);
}

TEST_F(OKMissionTest, KillsOfASquadThatIsNotTheGangsOnesEndNothing) {
  OKMission& mission = First();
  // Set before the start: the mission then leaves MissionType empty and the kills uncounted.
  mission.isGangsterSquad = false;
  StartMission(dealer());
  EXPECT_EQ(MGameManager::Instance().MissionType, "");
  for (const auto& enemy : Squad(mission)) Kill(*enemy);
  engine->RunFrame();
  EXPECT_EQ(MGameManager::Instance().GangsterKilledCount, 0);
  EXPECT_EQ(Pref("MOfficersDealerMission"), -1);
  EXPECT_TRUE(mission.gameObject().activeInHierarchy());
}

TEST_F(OKMissionTest, AMissionThatEndsWithoutAWinLeavesNoneOfItsSquad) {
  struct Case {
    const char* name;
    void (*end)(KorvinController&);
  };
  const Case cases[] = {
      {"failed", [](KorvinController& h) { h.MissionFailed(); }},
      {"out of time", [](KorvinController&) { MOutOfTimeDialog::OnMissionFailed.Raise(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartMission(dealer());
    OKMission& mission = First();
    // A copy of the handles, which can still be asked about the enemies after the mission has
    // ended.
    const auto squad = Squad(mission);
    ASSERT_EQ(squad.size(), 3u);
    // Leaves one dead and two alive at the end, so both kinds have to be cleared away.
    Kill(*squad[0]);
    c.end(*hub);
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_FALSE(mission.gameObject().activeSelf());
    for (const auto& enemy : squad) EXPECT_EQ(enemy.get(), nullptr);
    // Back to free play for the next case.
    MGameManager::Instance().ResetAllValues();
    // The manager's and the hub's record of the ended mission would otherwise reach the second
    // round, where StartMission runs in the same city.
    hub->currentActiveMisson.clear();
    MGameManager::Instance().isInMission = false;
    engine->RunFor(6);
  }
}

}  // namespace
