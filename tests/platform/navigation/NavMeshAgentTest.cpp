#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include <DetourAlloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/navigation/CrowdSystem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "tests/platform/navigation/NavSources.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using navigation::NavMeshAgent;
using navigation::NavMeshObstacle;
using testsupport::NavSource;

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 100 x 100 m field with a wall across its middle that leaves a gap at the east end (x 30 to 50).
class NavMeshAgentTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    scene = &LoadScene([](engine::Scene& s) {
      NavSource(s, "Ground", engine::Shape::Plane, {0, 0, 0}, {10, 1, 10}, navigation::kWalkableArea);
      NavSource(s, "Wall", engine::Shape::Box, {-10, 2, 0}, {80, 4, 2}, navigation::kNotWalkableArea);
    });
  }

  NavMeshAgent& Walker(const Vector3& at, const char* name = "Walker") {
    engine::GameObject& object = scene->CreateObject(name);
    object.transform().SetPosition(at);
    return object.AddComponent<NavMeshAgent>();
  }

  NavMeshObstacle& Obstacle(const Vector3& at, float radius) {
    engine::GameObject& object = scene->CreateObject("Obstacle");
    object.transform().SetPosition(at);
    auto& obstacle = object.AddComponent<NavMeshObstacle>();
    obstacle.radius = radius;
    return obstacle;
  }

  // Runs frames until done() holds or the time is up; each frame calls check() first. True when done.
  bool RunUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& check = {}) {
    const double end = engine->time().time + seconds;
    while (engine->time().time < end) {
      engine->RunFrame();
      if (check) check();
      if (done()) return true;
    }
    return false;
  }

  static bool Arrived(const NavMeshAgent& agent) {
    return agent.hasPath() && agent.velocity().magnitude() < 1e-3f &&
           agent.remainingDistance() <= std::max(agent.stoppingDistance, 0.05f);
  }

  engine::Scene* scene = nullptr;
};

TEST_F(NavMeshAgentTest, WalksRoundTheWallNeverFasterThanItsSpeedAndStopsWithinItsStoppingDistance) {
  NavMeshAgent& agent = Walker({-20, 0, -20});
  agent.stoppingDistance = 1.5f;
  agent.speed = 5;
  agent.angularSpeed = 90;
  const Vector3 goal{-20, 0, 20};
  ASSERT_TRUE(agent.SetDestination(goal));
  ASSERT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LT(Flat(agent.destination(), goal), 0.1f);

  Vector3 last = agent.transform().position();
  engine::Quaternion lastFacing = agent.transform().rotation();
  float fastest = 0;
  float fastestTurn = 0;
  int facingAhead = 0;
  const bool arrived = RunUntil([&] { return Arrived(agent); }, 60, [&] {
    const Vector3 now = agent.transform().position();
    const float dt = engine->time().deltaTime;
    fastest = std::max(fastest, Vector3::Distance(now, last) / dt);
    fastestTurn = std::max(fastestTurn, engine::Quaternion::Angle(lastFacing, agent.transform().rotation()) / dt);
    if (Vector3::Angle(agent.transform().forward(), now - last) < 10) ++facingAhead;
    last = now;
    lastFacing = agent.transform().rotation();
    if (std::fabs(now.z) < 1.f) {
      EXPECT_GT(now.x, 30.f);  // through the gap, never through the wall
    }
  });
  ASSERT_TRUE(arrived);
  EXPECT_LE(fastest, agent.speed + 1e-3f);
  EXPECT_GT(fastest, agent.speed * 0.9f);
  EXPECT_LE(fastestTurn, agent.angularSpeed + 0.5f);
  EXPECT_GT(fastestTurn, agent.angularSpeed * 0.9f);  // it turned at the gap
  EXPECT_GT(facingAhead, 300);                         // most of the way it faces where it goes
  EXPECT_LE(Flat(agent.transform().position(), goal), agent.stoppingDistance + 0.05f);
  EXPECT_GT(Flat(agent.transform().position(), goal), agent.stoppingDistance - 0.5f);
  EXPECT_TRUE(agent.hasPath());

  // It stays there, also when sent to the same place every frame.
  const Vector3 stood = agent.transform().position();
  RunUntil([] { return false; }, 2, [&] { EXPECT_TRUE(agent.SetDestination(goal)); });
  EXPECT_LT(Vector3::Distance(agent.transform().position(), stood), 1e-3f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
}

// Three ways to hold a walker mid-walk; each keeps it where it is until let go, and it walks on
// from where it then stands.
TEST_F(NavMeshAgentTest, AHeldWalkerStandsStillAndWalksOnWhenLetGo) {
  struct Case {
    const char* name;
    std::function<void(NavMeshAgent&, engine::Engine&)> hold;
    std::function<void(NavMeshAgent&, engine::Engine&)> release;
    bool pathWhileHeld;
    bool stillWhileHeld;  // a paused clock keeps the velocity it had
  };
  const Case cases[] = {
      {"stopped", [](NavMeshAgent& a, engine::Engine&) { a.SetIsStopped(true); },
       [](NavMeshAgent& a, engine::Engine&) { a.SetIsStopped(false); }, true, true},
      {"time scale 0", [](NavMeshAgent&, engine::Engine& e) { e.time().timeScale = 0; },
       [](NavMeshAgent&, engine::Engine& e) { e.time().timeScale = 1; }, true, false},
      // Disabled, it lets go of its transform: it is carried 3 m aside and walks on from there.
      {"disabled",
       [](NavMeshAgent& a, engine::Engine&) {
         a.SetEnabled(false);
         a.transform().SetPosition(a.transform().position() + Vector3{0, 0, -3});
       },
       [](NavMeshAgent& a, engine::Engine&) { a.SetEnabled(true); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent& agent = Walker({-40, 0, -20});
    ASSERT_TRUE(agent.SetDestination({20, 0, -20}));
    engine->RunFor(2);
    const float walked = Flat(agent.transform().position(), {-40, 0, -20});
    EXPECT_GT(walked, 4.f);

    c.hold(agent, *engine);
    const Vector3 held = agent.transform().position();
    engine->RunFor(2);
    EXPECT_LT(Vector3::Distance(agent.transform().position(), held), 1e-3f);
    EXPECT_EQ(agent.hasPath(), c.pathWhileHeld);
    if (c.stillWhileHeld) {
      EXPECT_LT(agent.velocity().magnitude(), 1e-3f);
    }

    c.release(agent, *engine);
    EXPECT_TRUE(agent.hasPath());
    engine->RunFrame();
    EXPECT_LT(Flat(agent.transform().position(), held), 0.5f);  // on from where it stands
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 30));
    EXPECT_LT(Flat(agent.transform().position(), {20, 0, -20}), 0.1f);
    engine->Destroy(agent.gameObject());
    engine->RunFrame();
  }
}

TEST_F(NavMeshAgentTest, AWalkerDestroyedMidWalkLeavesTheOthersWalkingAndItsPlaceToANewcomer) {
  NavMeshAgent& first = Walker({-40, 0, -30}, "First");
  NavMeshAgent& second = Walker({-40, 0, -20}, "Second");
  ASSERT_TRUE(first.SetDestination({20, 0, -30}));
  ASSERT_TRUE(second.SetDestination({20, 0, -20}));
  engine->RunFor(1);
  engine->Destroy(first.gameObject());
  engine->RunFrame();  // the destroyed one is stepped over, then freed at the frame's end
  NavMeshAgent& newcomer = Walker({-40, 0, -40}, "Newcomer");
  ASSERT_TRUE(newcomer.SetDestination({20, 0, -40}));
  EXPECT_TRUE(RunUntil([&] { return Arrived(second) && Arrived(newcomer); }, 30));
  EXPECT_LT(Flat(second.transform().position(), {20, 0, -20}), 0.1f);
  EXPECT_LT(Flat(newcomer.transform().position(), {20, 0, -40}), 0.1f);
  EXPECT_EQ(engine->Service<navigation::CrowdSystem>().memberCount(), 2);
}

TEST_F(NavMeshAgentTest, OffTheMeshNothingIsPlannedAndTheAgentKeepsWhatItHad) {
  NavMeshAgent& agent = Walker({-40, 0, -20});
  ASSERT_TRUE(agent.SetDestination({20, 0, -20}));
  const Vector3 kept = agent.destination();
  for (const Vector3& target : {Vector3{300, 0, 0}, Vector3{-20, 50, -20}}) {
    EXPECT_FALSE(agent.SetDestination(target));
    EXPECT_EQ(agent.destination(), kept);
    EXPECT_TRUE(agent.hasPath());
  }

  NavMeshAgent& stray = Walker({200, 0, 200}, "Stray");
  EXPECT_FALSE(stray.isOnNavMesh());
  EXPECT_FALSE(stray.SetDestination({20, 0, -20}));
  EXPECT_FALSE(stray.hasPath());
  EXPECT_FALSE(stray.Warp({300, 0, 300}));
  EXPECT_FALSE(stray.isOnNavMesh());
  engine->RunFor(1);
  EXPECT_EQ(stray.transform().position(), (Vector3{200, 0, 200}));  // left where it is

  ASSERT_TRUE(stray.Warp({10, 0, 10}));
  EXPECT_TRUE(stray.isOnNavMesh());
  EXPECT_LT(Flat(stray.transform().position(), {10, 0, 10}), 0.1f);
  EXPECT_TRUE(stray.SetDestination({10, 0, 30}));
  EXPECT_TRUE(RunUntil([&] { return Arrived(stray); }, 30));
}

TEST_F(NavMeshAgentTest, AWalkerMovedByHandGoesOnFromThere) {
  NavMeshAgent& agent = Walker({-40, 0, -20});
  ASSERT_TRUE(agent.SetDestination({20, 0, -20}));
  engine->RunFor(1);
  agent.transform().SetPosition({0, 0, -40});
  engine->RunFrame();
  EXPECT_LT(Flat(agent.transform().position(), {0, 0, -40}), 0.5f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 30));
  EXPECT_LT(Flat(agent.transform().position(), {20, 0, -20}), 0.1f);
}

// A parked car drives up and stands on the walker's straight line: the walker goes round it.
TEST_F(NavMeshAgentTest, AWalkerGoesRoundAnObstacleOnItsWay) {
  NavMeshObstacle& car = Obstacle({-10, 0, -40}, 1.5f);
  NavMeshAgent& agent = Walker({-35, 0, -25});
  ASSERT_TRUE(agent.SetDestination({15, 0, -25}));
  engine->RunFrame();
  car.transform().SetPosition({-10, 0.5f, -25});  // its crowd place follows the transform
  float nearest = 1e9f;
  float sideways = 0;
  EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 30, [&] {
    const Vector3 at = agent.transform().position();
    nearest = std::min(nearest, Flat(at, car.transform().position()));
    sideways = std::max(sideways, std::fabs(at.z + 25));
  }));
  EXPECT_GE(nearest, car.radius + agent.radius);  // never overlapping it
  EXPECT_GT(sideways, car.radius);
  EXPECT_LT(Flat(agent.transform().position(), {15, 0, -25}), 0.1f);
  EXPECT_LT(Flat(car.transform().position(), {-10, 0, -25}), 1e-3f);  // never pushed
}

// New ground is baked in mid-walk: the walker keeps going, and an agent waiting off the old
// mesh is placed on the new one.
TEST_F(NavMeshAgentTest, ARebakeKeepsTheWalkerGoingAndPlacesAWaitingAgent) {
  auto& world = engine->Service<navigation::NavigationWorld>();
  NavMeshAgent& agent = Walker({-40, 0, -20});
  NavMeshAgent& waiting = Walker({80, 0, -20}, "Waiting");
  ASSERT_TRUE(agent.SetDestination({20, 0, -20}));
  EXPECT_FALSE(waiting.isOnNavMesh());
  engine->RunFor(2);
  const auto bakes = world.bakeCount();
  const Vector3 before = agent.transform().position();

  engine::GameObject& ground = scene->CreateObject("MoreGround");
  ground.transform().SetLocalPosition({100, 0, 0});
  ground.transform().SetLocalScale({10, 1, 10});
  ground.AddComponent<engine::Renderer>().shape = engine::Shape::Plane;
  ground.AddComponent<navigation::NavMeshSource>();
  engine->RunFrame();
  EXPECT_GT(world.bakeCount(), bakes);
  EXPECT_LT(Flat(agent.transform().position(), before), 0.5f);  // re-added where it stood
  EXPECT_TRUE(agent.hasPath());
  EXPECT_TRUE(waiting.isOnNavMesh());

  // With no ground at all there is no mesh: everyone stands where they are until it comes back.
  engine::GameObject* field = engine->Find("Ground");
  ASSERT_NE(field, nullptr);
  field->GetComponent<navigation::NavMeshSource>()->SetEnabled(false);
  ground.GetComponent<navigation::NavMeshSource>()->SetEnabled(false);
  engine->RunFrame();
  EXPECT_FALSE(agent.isOnNavMesh());
  const Vector3 parked = agent.transform().position();
  engine->RunFor(1);
  EXPECT_EQ(agent.transform().position(), parked);
  field->GetComponent<navigation::NavMeshSource>()->SetEnabled(true);
  engine->RunFrame();
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, 30));
  EXPECT_LT(Flat(agent.transform().position(), {20, 0, -20}), 0.1f);
}

// More walkers than the crowd was made for: it grows, and each keeps walking to its own goal.
TEST_F(NavMeshAgentTest, ACrowdOutgrowingItsRoomKeepsEveryWalkerOnItsOwnWay) {
  std::vector<NavMeshAgent*> walkers;
  for (int i = 0; i < 70; ++i) {
    const float z = -45 + static_cast<float>(i % 14) * 3;
    const float x = -45 + static_cast<float>(i / 14) * 4;
    NavMeshAgent& walker = Walker({x, 0, z < -2 ? z : z + 6});
    ASSERT_TRUE(walker.SetDestination(walker.transform().position() + Vector3{0, 0, i % 2 ? 2.f : -2.f}));
    walkers.push_back(&walker);
  }
  EXPECT_EQ(engine->Service<navigation::CrowdSystem>().memberCount(), 70);
  engine->RunFor(3);
  for (NavMeshAgent* walker : walkers) {
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_LT(Flat(walker->transform().position(), walker->destination()), 0.6f);
  }
}

// The scene's own walkers wait for the whole scene: its mesh is baked once, on the first frame.
TEST_F(NavMeshAgentTest, AnAgentBuiltWithItsSceneIsPlacedOnTheFirstFrameAfterOneBake) {
  engine->RegisterScene("Walk", [](engine::Scene& s) {
    engine::GameObject& walker = s.CreateObject("Walker");
    walker.transform().SetPosition({5, 1, 5});
    walker.AddComponent<NavMeshAgent>();
    NavSource(s, "Ground", engine::Shape::Plane, {0, 0, 0}, {10, 1, 10}, navigation::kWalkableArea);
    NavSource(s, "Block", engine::Shape::Box, {20, 2, 20}, {4, 4, 4}, navigation::kNotWalkableArea);
  });
  engine->LoadSceneNow("Walk");
  auto& world = engine->Service<navigation::NavigationWorld>();
  const auto* agent = engine->FindObjectOfType<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(world.bakeCount(), 0u);
  engine->RunFrame();
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_EQ(world.bakeCount(), 1u);
  EXPECT_NEAR(agent->transform().position().y, 0, 0.3f);
  EXPECT_LT(Flat(agent->transform().position(), {5, 0, 5}), 0.1f);
}

}  // namespace

// Detour's memory on pages of their own that become unreadable once freed: a read of a freed mesh
// stops the program instead of finding what the block held. Set in a child process alone, which
// ends without freeing what it made.
void* GuardedAlloc(std::size_t size, dtAllocHint) {
  constexpr std::size_t kHeader = 16;  // the block's length, and the alignment Detour expects
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t total = (size + kHeader + page - 1) / page * page;
  void* block = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  *static_cast<std::size_t*>(block) = total;
  return static_cast<char*>(block) + kHeader;
}

void GuardedFree(void* pointer) {
  if (!pointer) return;
  char* block = static_cast<char*>(pointer) - 16;
  const std::size_t total = *reinterpret_cast<const std::size_t*>(block);
  mprotect(block, total, PROT_NONE);
}

// Asked how far it has to go between a bake and the crowd's next frame, a walker whose way turns
// more often than the crowd keeps corners answers from what it knows, never from the mesh the bake
// freed, and has its whole way again once the crowd has caught up.
TEST_F(NavMeshAgentTest, TheWayLeftReadsNothingOfAMeshABakeFreed) {
  NavSource(*scene, "SouthWall", engine::Shape::Box, {10, 2, -25}, {80, 4, 2}, navigation::kNotWalkableArea);
  NavSource(*scene, "NorthWall", engine::Shape::Box, {10, 2, 25}, {80, 4, 2}, navigation::kNotWalkableArea);
  engine::GameObject& crate =
      NavSource(*scene, "Crate", engine::Shape::Box, {-45, 0.5f, 45}, {1, 1, 1}, navigation::kNotWalkableArea);
  ::testing::FLAGS_gtest_death_test_style = "fast";
  EXPECT_EXIT(
      {
        dtAllocSetCustom(GuardedAlloc, GuardedFree);  // before the first bake: every block is a guarded one
        auto check = [](bool holds, int code) {
          if (!holds) std::_Exit(code);
        };
        NavMeshAgent& agent = Walker({40, 0, -40});
        agent.speed = 3;
        check(agent.SetDestination({40, 0, 40}), 2);
        engine->RunFor(0.5);
        const float before = agent.remainingDistance();
        check(before > 180.f, 3);  // west round the south wall, east round the middle one, west again

        crate.GetComponent<navigation::NavMeshSource>()->SetEnabled(false);
        auto& world = engine->Service<navigation::NavigationWorld>();
        const auto bakes = world.bakeCount();
        navigation::NavMeshPath path;
        check(navigation::CalculatePath({40, 0, -40}, {40, 0, -35}, navigation::kAllAreas, path), 4);
        check(world.bakeCount() > bakes, 5);
        const float stale = agent.remainingDistance();
        check(stale > 0 && stale < before, 6);

        engine->RunFor(0.5);
        check(std::fabs(agent.remainingDistance() - (before - agent.speed * 0.5f)) < 1.5f, 7);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
