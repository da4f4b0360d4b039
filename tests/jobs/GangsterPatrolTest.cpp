#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/WaypointGroup.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/SavedKeys.h"
#include "jobs/EnemyHitBehvaior.h"
#include "jobs/EnemySight.h"
#include "jobs/MEnemyAI.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "tests/jobs/GangsterFixture.h"

// The city's gangsters on their paths, through real frames on the navigation crowd, far from the
// player: their patrols, their watches, their shots and the kills the officers mission counts.
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class GangsterPatrolTest : public testsupport::GangsterFixture {
 protected:
  // A path of waypoints in a row from the yard, spaced apart.
  WaypointGroup& Path(int count, float spacing) {
    GameObject& group = engine->activeScene()->CreateObject("Path");
    for (int i = 0; i < count; ++i) {
      GameObject& point = engine->activeScene()->CreateObject("Waypoint" + std::to_string(i));
      point.transform().SetParent(&group.transform(), false);
      point.transform().SetPosition(kYard + Vector3{spacing * static_cast<float>(i), 0, 0});
    }
    return group.AddComponent<WaypointGroup>();
  }
  MEnemyAI& Gangster(const Vector3& at) {
    GameObject* root = engine->Instantiate("Gangster", at, Quaternion::identity());
    EXPECT_NE(root, nullptr);
    auto* brain = root->GetComponent<MEnemyAI>();
    EXPECT_NE(brain, nullptr);
    brain->speedAmt = 4;  // brisk, so that the test walks many legs
    brain->patrolDelay = 0.5f;
    return *brain;
  }
  // The waypoints he reaches, in order, over the seconds given.
  std::vector<int> Visits(MEnemyAI& gangster, float seconds) {
    std::vector<int> visits;
    int last = -1;
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      engine->RunFrame(kStep);
      if (gangster.waypointNumber != last) {
        last = gangster.waypointNumber;
        visits.push_back(last);
      }
    }
    return visits;
  }
};

TEST_F(GangsterPatrolTest, AnOpenPathRunsBackAndForthAndAClosedOneLoops) {
  struct Case {
    bool closed;
    std::vector<int> visits;
  };
  const Case cases[] = {{false, {0, 1, 2, 3, 2, 1, 0, 1}}, {true, {0, 1, 2, 3, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed ? "closed" : "open");
    WaypointGroup& path = Path(4, 8);
    MEnemyAI& gangster = Gangster(kYard);
    gangster.closePath = c.closed;
    gangster.SetMe(&path);
    std::vector<int> visits = Visits(gangster, 30);
    visits.resize(std::min(visits.size(), c.visits.size()));
    EXPECT_EQ(visits, c.visits);
    engine->Destroy(gangster.gameObject());
    engine->Destroy(path.gameObject());
    engine->RunFrame(kStep);
  }
}

// An open path of one waypoint has no next one: he stays by it.
TEST_F(GangsterPatrolTest, AnOpenPathOfOneWaypointPatrolsNothing) {
  WaypointGroup& path = Path(1, 8);
  MEnemyAI& gangster = Gangster(kYard + Vector3{0, 0, 4});
  gangster.SetMe(&path);
  Seconds(10);
  EXPECT_EQ(gangster.curWayPoint.get(), path.wayPoints.front().get());
  EXPECT_EQ(gangster.waypointNumber, 0);
  EXPECT_LT(Vector3::Distance(gangster.transform().position(), kYard), 2.5f);
}

TEST_F(GangsterPatrolTest, WatchingRandomlyHeStopsAtOneWaypointInThree) {
  WaypointGroup& path = Path(2, 6);
  MEnemyAI& gangster = Gangster(kYard);
  gangster.stopAndWatchOnWaypoint = true;
  gangster.stopAndWatchOnWaypointRandomly = true;
  gangster.SetMe(&path);
  int watches = 0;
  int arrivals = 0;
  bool watching = false;
  int last = -1;
  for (int i = 0; i < static_cast<int>(240 / kStep) && arrivals < 45; ++i) {
    engine->RunFrame(kStep);
    if (gangster.isStandingWatching && !watching) {
      ++watches;
      const Vector3 at = gangster.transform().position();
      Seconds(4.5f);
      EXPECT_LT(Vector3::Distance(gangster.transform().position(), at), 0.1f) << "he stands while he watches";
    }
    watching = gangster.isStandingWatching;
    if (gangster.waypointNumber != last) {
      last = gangster.waypointNumber;
      ++arrivals;
    }
  }
  ASSERT_GE(arrivals, 30);
  const float share = static_cast<float>(watches) / static_cast<float>(arrivals);
  EXPECT_GT(share, 0.15f);
  EXPECT_LT(share, 0.5f);
}

// His shot hurts only a body that has a health of its own or under one.
TEST_F(GangsterPatrolTest, AShotOnAPlayerColliderWithoutHealthDoesNoDamage) {
  struct Case {
    bool underHealth;
    bool hurt;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.underHealth ? "under a health" : "without a health");
    GameObject& owner = engine->activeScene()->CreateObject("Owner");
    owner.transform().SetPosition(kYard + Vector3{0, 0, 6});
    if (c.underHealth) owner.AddComponent<character::AttributeManager>();
    auto* health = c.underHealth ? &owner.AddComponent<character::Health>() : nullptr;
    GameObject& board = engine->activeScene()->CreateObject("Board");
    board.SetTag("Player");
    board.transform().SetParent(&owner.transform(), false);
    board.transform().SetLocalPosition({0, 1.3f, 0});
    board.AddComponent<physics::BoxCollider>().SetSize({4, 3, 0.3f});
    MEnemyAI& gangster = Gangster(kYard);
    gangster.spreadFactor = 0;
    gangster.target = owner.transform();
    auto& player = *hero->GetComponent<character::Health>();
    const float playerBefore = player.HealthValue();
    const float before = health ? health->HealthValue() : 0;
    gangster.Attack();
    Seconds(3.5f);
    EXPECT_TRUE(gangster.isAttacking);
    EXPECT_LT(gangster.bulletCount, gangster.magazineSize) << "he fired";
    if (health) {
      const float shots = static_cast<float>(gangster.magazineSize - gangster.bulletCount);
      EXPECT_FLOAT_EQ(health->HealthValue(), before - gangster.damage * shots);
    }
    EXPECT_FLOAT_EQ(player.HealthValue(), playerBefore);
    engine->Destroy(gangster.gameObject());
    engine->Destroy(owner);
    engine->RunFrame(kStep);
  }
}

TEST_F(GangsterPatrolTest, OnlyTheOfficersMissionCountsHisDeath) {
  MGameManager& game = MGameManager::Instance();
  const auto done = [&] { return engine->prefs().GetInt(saved_keys::kTotalMissionDone, 0); };
  // Outside the officers mission nothing counts.
  game.TotalGangsterToKill = 2;
  Gangster(kYard).Dead();
  EXPECT_EQ(game.GangsterKilledCount, 0);
  // In it, the second kill of two wins, and one death counts once.
  game.MissionType = "MOfficersDealer";
  MEnemyAI& first = Gangster(kYard + Vector3{3, 0, 0});
  first.Dead();
  first.Dead();
  EXPECT_EQ(game.GangsterKilledCount, 1);
  EXPECT_EQ(done(), 0);
  Gangster(kYard + Vector3{6, 0, 0}).Dead();
  EXPECT_EQ(done(), 1);
  // The win reset the mission's counts: later kills count nothing.
  EXPECT_EQ(game.GangsterKilledCount, 0);
  Gangster(kYard + Vector3{9, 0, 0}).Dead();
  EXPECT_EQ(game.GangsterKilledCount, 0);
  EXPECT_EQ(done(), 1);
}

// Told to attack while he watches or reloads, he does not stay marked watching or reloading for
// good: his reload goes on and he fires again.
TEST_F(GangsterPatrolTest, AttackClearsTheWatchAndTheReloadItStops) {
  WaypointGroup& path = Path(2, 6);
  MEnemyAI& gangster = Gangster(kYard);
  gangster.stopAndWatchOnWaypoint = true;
  gangster.SetMe(&path);
  for (int i = 0; i < 90 && !gangster.isStandingWatching; ++i) engine->RunFrame(kStep);
  ASSERT_TRUE(gangster.isStandingWatching);
  gangster.Attack();
  Seconds(6);
  EXPECT_FALSE(gangster.isStandingWatching);
  EXPECT_TRUE(gangster.isAttacking);
  // Caught in the middle of a reload.
  gangster.reloadTime = 2;
  gangster.bulletCount = 1;
  for (int i = 0; i < 90 && !gangster.isReloading; ++i) engine->RunFrame(kStep);
  ASSERT_TRUE(gangster.isReloading);
  Seconds(0.5f);
  gangster.Attack();
  Seconds(2.5f);
  EXPECT_FALSE(gangster.isReloading);
  EXPECT_EQ(gangster.bulletCount, gangster.magazineSize);
  Seconds(2);
  EXPECT_LT(gangster.bulletCount, gangster.magazineSize) << "he fires again";
}

// The city's own gangsters walk their paths inside their walled yard.
TEST_F(GangsterPatrolTest, TheYardsGangstersWalkTheirPathsInsideTheirWalls) {
  std::vector<MEnemyAI*> yard;
  std::vector<Vector3> started;
  for (MEnemyAI* gangster : engine->FindObjectsOfType<MEnemyAI>()) {
    yard.push_back(gangster);
    started.push_back(gangster->transform().position());
  }
  ASSERT_EQ(yard.size(), 2u);
  Seconds(30);
  for (std::size_t i = 0; i < yard.size(); ++i) {
    SCOPED_TRACE(yard[i]->gameObject().name());
    ASSERT_NE(yard[i]->waypointGroup.get(), nullptr);
    const Vector3 at = yard[i]->transform().position();
    EXPECT_GT(Vector3::Distance(at, started[i]), 3) << "he walks";
    EXPECT_GT(at.x, 78);
    EXPECT_LT(at.x, 122);
    EXPECT_GT(at.z, 171);
    EXPECT_LT(at.z, 185);
  }
}

}  // namespace
