/*
 * Checks how a traffic spawner fills its slots, parks its agents and brings them back, and how
 * cars share a junction. A test loads a town or a hand-built crossing, runs fixed steps until the
 * agents are on the road, changes something from outside, such as a slot, the amount or the
 * spawner's position, and looks again after more steps. Two counts recur: agentCount keeps an
 * emptied slot, while activeAgentCount drops with it. The cars are the ideal ones without bodies,
 * so distances and speeds follow from the traffic's decisions and not from physics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/traffic/WorkerPool.h"
#include "tests/platform/traffic/TrafficFixture.h"

namespace {

using engine::Vector3;
using testsupport::IdealCar;
using traffic::TrafficAI;
using traffic::TrafficSpawner;

// The game's slot number on an agent, as a derived spawner stamps it.
class SlotStamp final : public engine::Component {
  // The index stays at -1, which is no slot, until the spawner's hook writes it, so an agent that
  // got no stamp fails the comparison.
  KORVIN_COMPONENT(SlotStamp, engine::Component)
  int myIndex = -1;
};

// A spawner extended the way the game extends it: its amount from a saved setting before its own
// start-up, and a stamp on every agent it adds.
class StampingSpawner final : public TrafficSpawner {
  KORVIN_COMPONENT(StampingSpawner, TrafficSpawner)

  void Start() override {
    // Without the key the amount set on the component stands: reading it regardless would give the
    // fallback 0 and overwrite, say, 17. This comes before the base start-up so that the base sees
    // the final amount.
    if (engine().prefs().HasKey("TestDensity")) amount = engine().prefs().GetInt("TestDensity", 0);
    Super::Start();
  }

  std::vector<int> added;

 protected:
  void OnAgentAdded(int slot, TrafficAI& agent) override {
    added.push_back(slot);
    agent.gameObject().AddComponent<SlotStamp>().myIndex = slot;
  }
};

class TrafficSpawnerTest : public testsupport::TrafficFixture {
 protected:
  Town IdealTown() {
    Town town = SmallTown();
    town.car = "IdealCar";
    return town;
  }

  // Builds the derived spawner, which LoadTown does not. The amount given here is in place before
  // Start, where a saved setting may replace it. The builder captures locals by reference, so it
  // serves this one load and no reload, and the fixture's own spawner pointer is left unset.
  StampingSpawner& LoadStampingTown(int amount) {
    StampingSpawner* made = nullptr;
    LoadScene([&](engine::Scene& scene) {
      network = &traffic::BuildCityRoads(scene, IdealTown().roads);
      made = &scene.CreateObject("TrafficSpawner").AddComponent<StampingSpawner>();
      made->amount = amount;
      made->agentTemplates.push_back({"IdealCar"});
    });
    return *made;
  }

  // Two straight roads that cross at the origin, each with one way over: northwards at x = 3 and
  // eastwards at z = -3. The spawner adds nobody; the tests put their own cars on the road.
  TrafficSpawner& LoadCrossing() {
    TrafficSpawner* made = nullptr;
    LoadScene([&](engine::Scene& scene) {
      auto graph = std::make_shared<traffic::RoadGraph>();
      const int junction = graph->AddJunction({0, 0, 0}, 7);
      // The approach lanes end 7 m short of the origin, which is the stop line, and name the
      // junction. The lanes leading away name none and have no connector after them, so the road
      // ends at 80.
      const int south = graph->AddLane({{3, 0, -80}, {3, 0, -7}}, 12, traffic::kinds::Car, junction);
      const int north = graph->AddLane({{3, 0, 7}, {3, 0, 80}}, 12, traffic::kinds::Car);
      const int west = graph->AddLane({{-80, 0, -3}, {-7, 0, -3}}, 12, traffic::kinds::Car, junction);
      const int east = graph->AddLane({{7, 0, -3}, {80, 0, -3}}, 12, traffic::kinds::Car);
      // The two connectors share the point (3, 0, -3), so cars on both at once could collide.
      northwards = graph->AddConnector(south, north, {{3, 0, -7}, {3, 0, 7}}, 12, junction);
      eastwards = graph->AddConnector(west, east, {{-7, 0, -3}, {7, 0, -3}}, 12, junction);
      graph->Finish(3);
      engine::GameObject& roads = scene.CreateObject("Roads");
      network = &roads.AddComponent<traffic::RoadNetwork>();
      network->SetGraph(graph);
      made = &scene.CreateObject("TrafficSpawner").AddComponent<TrafficSpawner>();
      made->amount = 2;
      made->workerThreads = 0;
    });
    return *made;
  }

  // An ideal car put on the road by hand and handed to the spawner, which joins it to the
  // nearest lane.
  TrafficAI& CarAt(TrafficSpawner& spawner, const Vector3& position, const Vector3& heading) {
    engine::GameObject* car = engine->Instantiate("IdealCar", position, engine::Quaternion::LookRotation(heading));
    TrafficAI& ai = *car->GetComponent<TrafficAI>();
    spawner.AddAgent(ai);
    return ai;
  }

  // Path ids of the two connectors, -1 until LoadCrossing has built them.
  int northwards = -1;
  int eastwards = -1;
};

TEST_F(TrafficSpawnerTest, AgentsAreStampedWithTheSlotTheyFillInTheOrderTheyCame) {
  StampingSpawner& spawner = LoadStampingTown(17);
  Seconds(2);
  ASSERT_EQ(spawner.agentCount(), 17);
  EXPECT_EQ(spawner.activeAgentCount(), 17);
  std::vector<int> expected(17);
  for (int k = 0; k < 17; ++k) expected[static_cast<std::size_t>(k)] = k;
  EXPECT_EQ(spawner.added, expected);
  for (int k = 0; k < 17; ++k) {
    TrafficAI* agent = spawner.trafficCars[k];
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->slot(), k);
    EXPECT_EQ(agent->gameObject().GetComponent<SlotStamp>()->myIndex, k);
    EXPECT_EQ(spawner.agentTransforms()[static_cast<std::size_t>(k)].get(), &agent->transform());
    EXPECT_TRUE(agent->initialised());
  }
}

TEST_F(TrafficSpawnerTest, AnAmountSetBeforeStartUpIsTheOneKept) {
  struct Case {
    bool saved;
    int expected;
  };
  for (const Case c : {Case{true, 9}, Case{false, 17}}) {
    // The fixture's constructor registered its templates with the engine that is replaced here, so
    // the new one needs its own.
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
    engine->RegisterTemplate("IdealCar", testsupport::BuildIdealCar);
    if (c.saved) {
      engine->prefs().SetInt("TestDensity", 9);
    } else {
      // Both engines use the same folder, so the 9 of the first case might still be stored there.
      engine->prefs().DeleteKey("TestDensity");
    }
    StampingSpawner& spawner = LoadStampingTown(17);
    Seconds(2);
    EXPECT_EQ(spawner.amount, c.expected);
    EXPECT_EQ(spawner.agentCount(), c.expected);
    EXPECT_EQ(spawner.activeAgentCount(), c.expected);
  }
}

TEST_F(TrafficSpawnerTest, AnEmptiedSlotIsNotDrivenAndOnceRefilledItsAgentIsDrivenAgain) {
  TrafficSpawner& spawner = LoadTown(IdealTown());
  Seconds(3);
  TrafficAI* agent = spawner.trafficCars[4];
  ASSERT_NE(agent, nullptr);
  spawner.trafficCars[4] = nullptr;
  EXPECT_EQ(spawner.trafficCars[4], nullptr);
  // Read after the slot is emptied, so that steps driven up to then don't count against the check.
  const auto driven = agent->drivenSteps();
  Seconds(2);
  EXPECT_EQ(agent->drivenSteps(), driven);
  EXPECT_EQ(spawner.activeAgentCount(), 16);
  EXPECT_EQ(spawner.agentCount(), 17);  // the spawner adds nobody in its place

  spawner.trafficCars[4] = agent;
  Seconds(1);
  EXPECT_GT(agent->drivenSteps(), driven + 5);
  EXPECT_EQ(spawner.activeAgentCount(), 17);
}

TEST_F(TrafficSpawnerTest, ASlotTakesOnlyItsOwnAgentAndAnIndexOutsideReadsEmpty) {
  TrafficSpawner& spawner = LoadTown(IdealTown());
  Seconds(1);
  engine::LogCapture log;
  TrafficAI* first = spawner.trafficCars[0];
  spawner.trafficCars[1] = first;  // another slot's agent
  EXPECT_NE(spawner.trafficCars[1], first);
  EXPECT_EQ(spawner.trafficCars[0], first);
  // The slots run from 0 to 16, so 17 is the first index past the end. Neither an agent nor null
  // can be written there, and reading gives null instead of failing.
  for (int index : {-1, 17, 1000}) {
    spawner.trafficCars[index] = first;
    spawner.trafficCars[index] = nullptr;
    EXPECT_EQ(spawner.trafficCars[index], nullptr);
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "outside the agent array"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "only takes its own agent back"));
  EXPECT_EQ(spawner.agentCount(), 17);
}

TEST_F(TrafficSpawnerTest, ALowerAmountParksTheFarthestAgentsAndAHigherOneBringsThemBack) {
  TrafficSpawner& spawner = LoadTown(IdealTown());
  Seconds(3);
  // Distances are taken before the amount falls, because the spawner picks whom to park by where
  // they are then.
  std::vector<std::pair<float, TrafficAI*>> byDistance;
  for (TrafficAI* agent : Agents(spawner)) {
    byDistance.emplace_back(Vector3::Distance(agent->transform().position(), spawner.transform().position()), agent);
  }
  std::sort(byDistance.begin(), byDistance.end());
  spawner.amount = 10;
  Steps(1);
  EXPECT_EQ(spawner.activeAgentCount(), 10);
  // After the sort, indices 0 to 9 are the ten that stay and 10 to 16 the seven that are parked.
  for (std::size_t i = 0; i < byDistance.size(); ++i) {
    EXPECT_EQ(byDistance[i].second->gameObject().activeSelf(), i < 10) << "the " << i << "th nearest";
  }
  spawner.amount = 17;
  Seconds(1);
  EXPECT_EQ(spawner.activeAgentCount(), 17);
  EXPECT_EQ(spawner.agentCount(), 17);
}

TEST_F(TrafficSpawnerTest, AnAgentTheGameParksInItsSlotIsPutBackOnTheRoad) {
  TrafficSpawner& spawner = LoadTown(IdealTown());
  Seconds(3);
  // The game takes the car: its AI off, its reservations released, its slot emptied.
  TrafficAI& agent = *spawner.trafficCars[7];
  agent.SetEnabled(false);
  agent.UnReseverCustom();
  spawner.trafficCars[7] = nullptr;
  Seconds(3);
  EXPECT_EQ(spawner.activeAgentCount(), 16);
  EXPECT_EQ(spawner.agentCount(), 17);
  // ... and gives it back, parked far away and inactive.
  agent.SetEnabled(true);
  spawner.trafficCars[7] = &agent;
  agent.transform().SetPosition({50000, 50000, 50000});
  agent.gameObject().SetActive(false);
  Steps(1);
  EXPECT_TRUE(agent.gameObject().activeSelf());
  EXPECT_TRUE(agent.initialised());
  // The roads reach about 127 m from the middle, at the corners of the 180 m square, so 200 m
  // covers the town but not the place where the car was parked.
  EXPECT_LT(Vector3::Distance(agent.transform().position(), spawner.transform().position()), 200);
  const Vector3 placed = agent.transform().position();
  Seconds(3);
  EXPECT_GT(Vector3::Distance(agent.transform().position(), placed), 5);
  EXPECT_EQ(spawner.activeAgentCount(), 17);
}

TEST_F(TrafficSpawnerTest, AgentsLeftFarBehindComeBackNearTheSpawner) {
  Town town = IdealTown();
  town.roads.columns = 8;
  town.roads.blockSize = 80;  // 640 m across
  town.spawnRadius = 120;
  town.despawnRadius = 160;
  TrafficSpawner& spawner = LoadTown(town);
  Seconds(2);
  spawner.transform().SetPosition({240, 0, 0});
  Seconds(1);
  EXPECT_EQ(spawner.activeAgentCount(), 17);
  for (TrafficAI* agent : Agents(spawner)) {
    // The bound is the despawn radius and not the 120 m, since a placed agent may have driven
    // outwards meanwhile.
    EXPECT_LE(Vector3::Distance(agent->transform().position(), spawner.transform().position()), 160.f);
  }
}

TEST_F(TrafficSpawnerTest, AnAgentFallenFarBelowTheRoadsComesBackOnThem) {
  Town town = IdealTown();
  town.despawnRadius = 160;
  TrafficSpawner& spawner = LoadTown(town);
  Seconds(2);
  TrafficAI* fallen = Agents(spawner).front();
  const Vector3 at = fallen->transform().position();
  // At 170 m down the height alone exceeds the despawn radius of 160, while the distance on the
  // ground plane stays as it was.
  fallen->transform().SetPosition({at.x, -170, at.z});  // straight down from where it drove
  Seconds(1);
  EXPECT_EQ(spawner.activeAgentCount(), 17);
  EXPECT_NEAR(fallen->transform().position().y, at.y, 0.5f);
}

TEST_F(TrafficSpawnerTest, TwoCarsAtACrossingGoOneAfterTheOther) {
  TrafficSpawner& spawner = LoadCrossing();
  // Both start 33 m from their stop lines at -7, so they would reach the crossing together if
  // neither gave way.
  TrafficAI& first = CarAt(spawner, {3, 0, -40}, {0, 0, 1});
  TrafficAI& second = CarAt(spawner, {-40, 0, -3}, {1, 0, 0});
  bool bothHeld = false;
  bool secondStoppedAtTheLine = false;
  float secondWhenFirstEntered = 0;
  for (int i = 0; i < 750; ++i) {  // 15 s
    Steps(1);
    bothHeld = bothHeld || (network->ConnectorHolder(northwards) != 0 && network->ConnectorHolder(eastwards) != 0);
    const float x = second.transform().position().x;
    // The window starts at -20, so standing still at the start, at x = -40, does not pass for
    // stopping at the line.
    if (x > -20 && x < -7 && second.LocalVelocity().z < 0.2f) secondStoppedAtTheLine = true;
    // Here 0 means not recorded yet. Should the first car never enter, the 0 stays and fails the
    // check below, which wants the second car's nose behind the line.
    if (secondWhenFirstEntered == 0 && first.transform().position().z > -7) secondWhenFirstEntered = x;
  }
  EXPECT_FALSE(bothHeld);
  EXPECT_TRUE(secondStoppedAtTheLine);
  EXPECT_LT(secondWhenFirstEntered, -7 - second.length * 0.5f);
  EXPECT_GT(first.transform().position().z, 20);
  EXPECT_GT(second.transform().position().x, 20);
}

TEST_F(TrafficSpawnerTest, ReleasingTheCarThatHoldsACrossingLetsTheOtherCross) {
  TrafficSpawner& spawner = LoadCrossing();
  TrafficAI& holder = CarAt(spawner, {3, 0, -14}, {0, 0, 1});
  TrafficAI& waiting = CarAt(spawner, {-30, 0, -3}, {1, 0, 0});
  // Without the callback the ideal car gets no pedals and its throttle stays 0, while the AI goes
  // on reserving the way ahead.
  holder.OnUpdateAI = nullptr;  // its driver has left: it stands, holding the crossing
  Seconds(10);
  ASSERT_NE(network->ConnectorHolder(northwards), 0u);
  EXPECT_LT(waiting.transform().position().x, -7);
  EXPECT_LT(waiting.LocalVelocity().z, 0.1f);

  std::vector<TrafficAI*> released;
  // The event is static and the handler refers to a local, so it has to be removed before the test
  // ends.
  TrafficAI::OnUnReserveAll.Add("test", [&](TrafficAI& agent) { released.push_back(&agent); });
  holder.UnReseverCustom();
  TrafficAI::OnUnReserveAll.Remove("test");
  ASSERT_EQ(released, std::vector<TrafficAI*>{&holder});
  EXPECT_EQ(network->ConnectorHolder(northwards), 0u);
  EXPECT_EQ(network->PointHolder(network->graph()->path(northwards).next.front()), 0u);
  EXPECT_FALSE(holder.initialised());
  Seconds(6);
  EXPECT_GT(waiting.transform().position().x, 7);
  // Its AI still on, the released car joined the road again where it stood.
  EXPECT_TRUE(holder.initialised());
  EXPECT_NEAR(holder.transform().position().z, -14, 0.5f);
}

TEST_F(TrafficSpawnerTest, ACarAtTheEndOfARoadThatLeadsNowhereStopsBeforeIt) {
  TrafficSpawner& spawner = LoadCrossing();
  TrafficAI& car = CarAt(spawner, {3, 0, 40}, {0, 0, 1});
  Seconds(15);
  EXPECT_LT(car.transform().position().z + car.length * 0.5f, 80);
  // The lower bound shows that the car drove on towards the end at 80 and did not merely stop
  // early.
  EXPECT_GT(car.transform().position().z, 70);
  EXPECT_LT(car.LocalVelocity().z, 0.05f);
}

TEST_F(TrafficSpawnerTest, TheWorkersDriveExactlyAsTheMainThreadWould) {
  std::map<int, std::vector<Vector3>> endings;
  for (int workers : {0, 4}) {
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
    engine->RegisterTemplate("IdealCar", testsupport::BuildIdealCar);
    Town town = IdealTown();
    town.amount = traffic::WorkerPool::kSmallJob + 6;  // enough for the workers to take part
    town.workers = workers;
    TrafficSpawner& spawner = LoadTown(town);
    spawner.spawnsPerStep = 4;
    // Over these 1500 steps of 0.02 s a single decision taken differently could spread to other
    // cars and show in the positions.
    Seconds(30);
    for (TrafficAI* agent : Agents(spawner)) endings[workers].push_back(agent->transform().position());
  }
  ASSERT_EQ(endings[0].size(), static_cast<std::size_t>(traffic::WorkerPool::kSmallJob + 6));
  EXPECT_EQ(endings[0], endings[4]);
}

TEST_F(TrafficSpawnerTest, ADisabledSpawnerTakesItsAgentsOffTheRoadButNotTheGamesCar) {
  TrafficSpawner& spawner = LoadTown(IdealTown());
  Seconds(2);
  TrafficAI* taken = spawner.trafficCars[3];
  taken->SetEnabled(false);
  spawner.trafficCars[3] = nullptr;
  spawner.SetEnabled(false);
  EXPECT_EQ(spawner.activeAgentCount(), 0);
  EXPECT_TRUE(taken->gameObject().activeSelf());
  for (TrafficAI* agent : Agents(spawner)) EXPECT_FALSE(agent->gameObject().activeSelf());
  spawner.SetEnabled(true);
  Seconds(1);
  EXPECT_EQ(spawner.activeAgentCount(), 16);
}

// Vehicles none of the traffic's stand on its roads (the ones the player left, say): a crowded
// town puts its cars on the road all round them, and none onto any of them.
TEST_F(TrafficSpawnerTest, NoAgentIsPutOnTheRoadOntoAVehicleStandingOnIt) {
  Town town = IdealTown();
  town.amount = 150;
  TrafficSpawner& spawner = LoadTown(town);
  const traffic::RoadGraph& graph = *network->graph();
  ASSERT_GE(graph.lanes().size(), 2u);
  std::vector<engine::Transform*> standing;
  // In the first place and in a later one, with a free place between them.
  for (const int place : {0, 3}) {
    // The list is empty on the first round and holds one on the second, so the index is 0 and then
    // half the number of lanes: with 24 lanes, 0 and 12. Two lanes are the least that keep the
    // vehicles on different ones.
    const int lane = graph.lanes()[standing.size() * (graph.lanes().size() / 2)];
    engine::GameObject& left = engine->activeScene()->CreateObject("LeftCar");
    const float middle = graph.path(lane).length() / 2;
    left.transform().SetPositionAndRotation(graph.PointAt(lane, middle),
                                            engine::Quaternion::LookRotation(graph.DirectionAt(lane, middle)));
    spawner.standingVehicles[static_cast<std::size_t>(place)].vehicle = left.transform();
    standing.push_back(&left.transform());
  }
  spawner.spawnsPerStep = 4;
  std::map<const TrafficAI*, Vector3> appeared;
  for (int step = 0; step < 200; ++step) {
    Steps(1);
    for (TrafficAI* agent : Agents(spawner)) {
      // An existing entry is left alone by emplace, so the map keeps the first position seen for
      // each agent and not where it drove later.
      if (agent->gameObject().activeInHierarchy()) appeared.emplace(agent, agent->transform().position());
    }
  }
  // With no cars at all, nearest below would stay at 1e9 and the distance check would pass without
  // testing anything.
  ASSERT_GT(appeared.size(), 60u);
  for (const engine::Transform* left : standing) {
    float nearest = 1e9f;
    for (const auto& [agent, at] : appeared) nearest = std::min(nearest, Vector3::Distance(at, left->position()));
    // Its half, a car's and the room a car keeps to the one ahead.
    EXPECT_GT(nearest, 2.1f + 2.1f + 2.5f);
  }
}

}  // namespace
