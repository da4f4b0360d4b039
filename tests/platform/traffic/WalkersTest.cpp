#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/traffic/TrafficFixture.h"

// Walkers as agents of the traffic: sidewalks beside the roads, crossings at the junctions, and
// one spawner keeping cars and walkers around it. The slot tests also run under ThreadSanitizer.
namespace {

using traffic::TrafficAI;
using traffic::TrafficSpawner;

// A walker the traffic drives: small, slow and of the pedestrian kind, moved as the ideal car is.
void BuildIdealWalker(engine::GameObject& root) {
  auto& ai = root.AddComponent<TrafficAI>();
  ai.kind = traffic::kinds::Pedestrian;
  ai.length = 0.5f;
  ai.width = 0.5f;
  ai.maxSpeed = 2.5f;
  ai.minGap = 0.8f;
  ai.requestDistance = 2;
  root.AddComponent<testsupport::IdealCar>();
}

class WalkersTest : public testsupport::TrafficFixture {
 protected:
  WalkersTest() { engine->RegisterTemplate("IdealWalker", BuildIdealWalker); }

  TrafficSpawner& LoadWalkingTown(int cars, int walkers, int workers) {
    Town town = SmallTown();
    town.roads.sidewalkWidth = 3;
    town.car = "IdealCar";
    town.amount = cars;
    town.workers = workers;
    TrafficSpawner& made = LoadTown(town);
    made.pedestrianAmount = walkers;
    made.pedestrianTemplates = {{"IdealWalker"}};
    made.spawnsPerStep = 4;
    return made;
  }
};

TEST_F(WalkersTest, SidewalksRunBesideEveryRoadAndTheirCrossingsJoinOnlySidewalks) {
  traffic::CityRoadsOptions roads = SmallTown().roads;
  const auto plain = traffic::BuildRoadGraph(traffic::CityRoadPlan(roads));
  roads.sidewalkWidth = 3;
  const auto walked = traffic::BuildRoadGraph(traffic::CityRoadPlan(roads));
  int carLanes = 0, sidewalks = 0, crossings = 0;
  for (const traffic::Path& path : walked->paths()) {
    ASSERT_NE(path.kinds, 0u) << "path " << path.id << " serves nobody";
    if (path.isConnector()) {
      const traffic::Path& from = walked->path(path.from);
      const traffic::Path& to = walked->path(path.next.front());
      EXPECT_EQ(from.kinds, to.kinds) << "connector " << path.id << " joins a road to a sidewalk";
      if (path.kinds == traffic::kinds::Pedestrian) {
        ++crossings;
        // Straight over one road or round a corner, never across the middle of the junction.
        EXPECT_LE(engine::Vector3::Distance(path.points.front(), path.points.back()), 15.5f);
      }
    } else {
      (path.kinds == traffic::kinds::Pedestrian ? sidewalks : carLanes) += 1;
    }
  }
  EXPECT_EQ(carLanes, static_cast<int>(plain->lanes().size()));
  EXPECT_EQ(sidewalks, 2 * carLanes);  // both sides, each way
  EXPECT_GT(crossings, 0);
  // The cars' own graph is what it was.
  int plainConnectors = 0, carConnectors = 0;
  for (const traffic::Path& path : plain->paths()) plainConnectors += path.isConnector() ? 1 : 0;
  for (const traffic::Path& path : walked->paths()) carConnectors += path.isConnector() && path.kinds == traffic::kinds::Car;
  EXPECT_EQ(carConnectors, plainConnectors);
}

TEST_F(WalkersTest, OneSpawnerKeepsBothPopulationsEachOnItsOwnPaths) {
  TrafficSpawner& spawner = LoadWalkingTown(12, 30, 2);
  Seconds(4);
  EXPECT_EQ(spawner.activeAgentCount(), 42);
  EXPECT_EQ(spawner.activePedestrianCount(), 30);
  // Fewer walkers wanted: the farthest ones leave and the cars stay.
  spawner.pedestrianAmount = 10;
  Seconds(1);
  EXPECT_EQ(spawner.activePedestrianCount(), 10);
  EXPECT_EQ(spawner.activeAgentCount(), 22);
  Seconds(20);
  for (TrafficAI* agent : Agents(spawner)) {
    if (!agent->gameObject().activeInHierarchy()) continue;
    const int path = agent->currentPath();
    ASSERT_GE(path, 0);
    EXPECT_TRUE(network->graph()->path(path).kinds & agent->kind) << agent->gameObject().name() << " on path " << path;
    EXPECT_GT(agent->drivenSteps(), 0u);
  }
}

// The game takes a walker out of the traffic while the pass runs (he was hit) and gives him back
// later, as it does from the main thread in play.
TEST_F(WalkersTest, WalkersLeavingAndRejoiningTheirSlotsWhileThePassRunsAreDrivenAgain) {
  TrafficSpawner& spawner = LoadWalkingTown(20, 60, 4);
  Seconds(3);
  ASSERT_EQ(spawner.activePedestrianCount(), 60);
  struct Out {
    TrafficAI* agent;
    int slot;
    int back;  // the frame it rejoins
  };
  std::vector<Out> out;
  std::vector<TrafficAI*> walkers;
  for (TrafficAI* agent : Agents(spawner)) {
    if (agent->kind == traffic::kinds::Pedestrian) walkers.push_back(agent);
  }
  for (int frame = 0; frame < 300; ++frame) {
    TrafficAI* hit = walkers[static_cast<std::size_t>(frame * 7) % walkers.size()];
    if (frame % 3 == 0 && spawner.trafficCars[hit->slot()] == hit) {
      hit->UnReseverCustom();
      hit->SetEnabled(false);
      spawner.trafficCars[hit->slot()] = nullptr;
      out.push_back({hit, hit->slot(), frame + 20});
    }
    Steps(1);
    for (Out& o : out) {
      if (o.back != frame) continue;
      o.agent->SetEnabled(true);
      spawner.trafficCars[o.slot] = o.agent;
    }
  }
  for (const Out& o : out) {
    if (o.back < 300) continue;
    o.agent->SetEnabled(true);
    spawner.trafficCars[o.slot] = o.agent;
  }
  Seconds(2);
  ASSERT_GT(out.size(), 50u);
  for (const Out& o : out) EXPECT_EQ(spawner.trafficCars[o.slot], o.agent);
  EXPECT_EQ(spawner.activePedestrianCount(), 60);
  EXPECT_EQ(spawner.activeAgentCount(), 80);
}

}  // namespace
