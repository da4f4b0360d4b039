/*
 * Walks a target enemy along waypoint paths on a real navigation mesh and checks where it goes,
 * when its death counts and what a failed mission does to it. Each test builds enemies on the
 * ground loaded by SetUp, with paths where it needs them, then runs engine frames so that agents
 * and components do their work. A path reaches the enemy through SetMe or through its own testing
 * switch. The route is read back by watching curWayPoint change from frame to frame. Kill counts
 * live in the shared game manager, which therefore has to start fresh for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/TargetEnemy.h"
#include "city/WaypointGroup.h"
#include "core/hub/MGameManager.h"
#include "core/hud/MissionDialogs.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "tests/platform/navigation/NavSources.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

// An open field of navigation mesh, with target enemies walking it on the crowd.
class TargetEnemyTest : public testsupport::EngineFixture {
 protected:
  // The manager is reached through a static Instance, so mission type and kill counts would carry
  // over into the next test if it were not dropped on both sides.
  TargetEnemyTest() { MGameManager::DiscardForTests(); }
  ~TargetEnemyTest() override { MGameManager::DiscardForTests(); }

  void SetUp() override {
    scene = &LoadScene([](engine::Scene& s) {
      testsupport::NavSource(s, "Ground", engine::Shape::Plane, {0, 0, 0}, {10, 1, 10}, navigation::kWalkableArea);
    });
  }

  // Waypoints 6 m apart along x, from the origin.
  WaypointGroup& Path(int count) {
    // The waypoints are children of the path object and stand in place before the group component
    // is added. Path(3) puts them at x = 0, 6 and 12.
    engine::GameObject& path = scene->CreateObject("Path");
    for (int i = 0; i < count; ++i) {
      scene->CreateObject("Waypoint" + std::to_string(i), &path.transform())
          .transform()
          .SetPosition({6.f * static_cast<float>(i), 0, 0});
    }
    return path.AddComponent<WaypointGroup>();
  }

  // The agent is wired by hand, and the walking speed of 4 takes a 6 m leg in about 1.5 s; the
  // time limits of the patrol tests lean on that.
  MTargetEnemeyAI& Enemy(const Vector3& at) {
    engine::GameObject& object = scene->CreateObject("Enemy");
    object.transform().SetPosition(at);
    auto& walker = object.AddComponent<navigation::NavMeshAgent>();
    walker.radius = 0.35f;
    object.AddComponent<character::AttributeManager>();
    object.AddComponent<character::Health>();
    auto& enemy = object.AddComponent<MTargetEnemeyAI>();
    enemy.agent = walker;
    enemy.walkSpeed = 4;
    return enemy;
  }

  // The waypoints the enemy reaches, in order, from when it was sent to `heading`.
  std::vector<int> Visits(MTargetEnemeyAI& enemy, engine::Transform* heading, double seconds) {
    std::vector<int> visits;
    // The target may have moved on before the first frame is run here; without this entry the list
    // would miss that change.
    if (enemy.curWayPoint.get() != heading) visits.push_back(enemy.waypointNumber);
    heading = enemy.curWayPoint.get();
    const double end = engine->time().time + seconds;
    while (engine->time().time < end) {
      engine->RunFrame();
      if (enemy.curWayPoint.get() == heading) continue;
      visits.push_back(enemy.waypointNumber);
      heading = enemy.curWayPoint.get();
    }
    return visits;
  }

  // Null until SetUp has loaded the field, so Path and Enemy may not be called from the
  // constructor.
  engine::Scene* scene = nullptr;
};

// An open path turns round at its ends without visiting them twice, a closed one goes from the
// last waypoint straight to the first. The longest list, open of four, takes seven legs of 6 m,
// which is 42 m or about 10.5 s, well inside the 40 s allowed.
TEST_F(TargetEnemyTest, PatrolsOpenPathsBackAndForthAndClosedOnesInALoop) {
  struct Case {
    const char* name;
    int waypoints;
    bool closePath;
    std::vector<int> visits;  // the first of them, in order
  };
  const Case cases[] = {
      {"open of four", 4, false, {0, 1, 2, 3, 2, 1, 0, 1}},
      {"closed of four", 4, true, {0, 1, 2, 3, 0, 1}},
      {"open of three", 3, false, {0, 1, 2, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaypointGroup& path = Path(c.waypoints);
    MTargetEnemeyAI& enemy = Enemy({0, 0, 0.5f});
    enemy.closePath = c.closePath;
    engine->RunFrame();
    enemy.SetMe(&path);
    EXPECT_TRUE(enemy.isPatroling);
    std::vector<int> visits = Visits(enemy, path.At(0), 40);
    // Stops here when too few were visited: the resize below would pad a short list with zeros,
    // which read like visits to waypoint 0.
    ASSERT_GE(visits.size(), c.visits.size());
    visits.resize(c.visits.size());
    EXPECT_EQ(visits, c.visits);
    engine->Destroy(enemy.gameObject());
    engine->Destroy(path.gameObject());
    // Lets the destroyed enemy and path go before the next case builds its own on the same spot.
    engine->RunFrame();
  }
}

TEST_F(TargetEnemyTest, OnTestAnEnemyPatrolsItsPresetPathByItself) {
  WaypointGroup& path = Path(3);
  MTargetEnemeyAI& enemy = Enemy({0, 0, 0.5f});
  enemy.testing = true;
  enemy.waypointGroup = path;
  // The component was added before its testing fields were set, so it is switched off and on to go
  // through enabling again with them in place.
  enemy.SetEnabled(false);
  enemy.SetEnabled(true);
  EXPECT_EQ(enemy.speedAmt, enemy.walkSpeed);
  std::vector<int> visits = Visits(enemy, path.At(0), 30);
  ASSERT_GE(visits.size(), 4u);
  visits.resize(4);
  EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 1}));
}

TEST_F(TargetEnemyTest, WithoutAPathToWalkTheEnemyStaysWhereItStands) {
  struct Case {
    const char* name;
    int waypoints;  // -1: no path at all
    bool standWatch;
  };
  // An open path of one waypoint has nowhere to turn: it is no patrol.
  const Case cases[] = {{"no path", -1, false}, {"watchman", 3, true}, {"open of one", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaypointGroup* path = c.waypoints < 0 ? nullptr : &Path(c.waypoints);
    // Nine metres from the nearest waypoint of the longest path used here, so a walk towards one
    // would show clearly within the 8 s.
    const Vector3 start{12, 0, 9};
    MTargetEnemeyAI& enemy = Enemy(start);
    enemy.standWatch = c.standWatch;
    engine->RunFrame();
    enemy.SetMe(path);
    if (c.standWatch) {
      EXPECT_EQ(enemy.waypointGroup.get(), nullptr);
    }
    engine->RunFor(8);
    const Vector3 at = enemy.transform().position();
    // Height is left out, as only a move across the ground would mean that the enemy walked.
    EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, start), 0.1f);
    EXPECT_EQ(enemy.curWayPoint.get(), nullptr);
    engine->Destroy(enemy.gameObject());
    if (path) engine->Destroy(path->gameObject());
    engine->RunFrame();
  }
}

TEST_F(TargetEnemyTest, DeathsCountOnlyWhileAnOfficersMissionRuns) {
  struct Case {
    const char* name;
    const char* missionType;
    bool reset;  // the game's values cleared before the kills
    int counted;
  };
  const Case cases[] = {
      {"officers mission", "MOfficersDealer", false, 2},
      {"dock mission", "DockDealer", false, 0},
      {"no mission", "", false, 0},
      {"after a reset", "MOfficersDealer", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MGameManager& game = MGameManager::Instance();
    // Clears what the previous case left. The second reset below comes after the mission type is
    // set, so it must wipe that type and leave the deaths uncounted.
    game.ResetAllValues();
    game.MissionType = c.missionType;
    game.TotalGangsterToKill = 3;
    if (c.reset) game.ResetAllValues();
    MTargetEnemeyAI& first = Enemy({0, 0, 0});
    MTargetEnemeyAI& second = Enemy({3, 0, 0});
    engine->RunFrame();
    // One dies of its wounds, the other is told by name; a death counts once.
    first.gameObject().GetComponent<character::Health>()->ImmediateDeath();
    // A second report of the same death. Counting it would give 3 instead of 2 in the officers
    // mission.
    first.Dead();
    EXPECT_TRUE(second.CallMethod("Dead"));
    EXPECT_EQ(game.GangsterKilledCount, c.counted);
    engine->Destroy(first.gameObject());
    engine->Destroy(second.gameObject());
    engine->RunFrame();
  }
}

TEST_F(TargetEnemyTest, AFailedMissionTakesItsEnemiesAway) {
  MTargetEnemeyAI& enemy = Enemy({0, 0, 0});
  // The handle reads null once the object is destroyed, while the plain reference must not be
  // touched after that.
  engine::Handle<engine::GameObject> object(enemy.gameObject());
  engine->RunFrame();
  MissionFailedDialog::OnMissionFailed.Raise();
  engine->RunFrame();
  EXPECT_EQ(object.get(), nullptr);
}

}  // namespace
