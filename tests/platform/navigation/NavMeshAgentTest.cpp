#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/navigation/CrowdSystem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using navigation::NavMeshAgent;
using navigation::NavMeshObstacle;

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 100 x 100 m field with a wall across its middle that leaves a gap at the east end (x 30 to 50).
class NavMeshAgentTest : public testsupport::EngineFixture {
 protected:
  static engine::GameObject& Source(engine::Scene& scene, const char* name, engine::Shape shape, const Vector3& position,
                                    const Vector3& scale, int area) {
    engine::GameObject& object = scene.CreateObject(name);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalScale(scale);
    object.AddComponent<engine::Renderer>().shape = shape;
    object.AddComponent<navigation::NavMeshSource>().area = area;
    return object;
  }

  void SetUp() override {
    scene = &LoadScene([](engine::Scene& s) {
      Source(s, "Ground", engine::Shape::Plane, {0, 0, 0}, {10, 1, 10}, navigation::kWalkableArea);
      Source(s, "Wall", engine::Shape::Box, {-10, 2, 0}, {80, 4, 2}, navigation::kNotWalkableArea);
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
  ASSERT_TRUE(agent.isOnNavMesh());
  const Vector3 goal{-20, 0, 20};
  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LT(Flat(agent.destination(), goal), 0.1f);

  Vector3 last = agent.transform().position();
  float fastest = 0;
  const bool arrived = RunUntil([&] { return Arrived(agent); }, 60, [&] {
    const Vector3 now = agent.transform().position();
    fastest = std::max(fastest, Vector3::Distance(now, last) / engine->time().deltaTime);
    last = now;
    if (std::fabs(now.z) < 1.f) {
      EXPECT_GT(now.x, 30.f);  // through the gap, never through the wall
    }
  });
  ASSERT_TRUE(arrived);
  EXPECT_LE(fastest, agent.speed + 1e-3f);
  EXPECT_GT(fastest, agent.speed * 0.9f);
  EXPECT_LE(Flat(agent.transform().position(), goal), agent.stoppingDistance + 0.05f);
  EXPECT_GT(Flat(agent.transform().position(), goal), agent.stoppingDistance - 0.5f);
  EXPECT_TRUE(agent.hasPath());

  // It stays there.
  const Vector3 stood = agent.transform().position();
  engine->RunFor(2);
  EXPECT_LT(Vector3::Distance(agent.transform().position(), stood), 1e-3f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
}

}  // namespace
