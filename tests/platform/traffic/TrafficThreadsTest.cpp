/*
 * Changes the spawner's slots while its workers drive the agents: slots are emptied and refilled,
 * agents destroyed, and the spawner itself destroyed. Each test first fills a town big enough for
 * the workers to take part, then disturbs it and runs on before the final checks. An agent's count
 * of driven steps shows whether it was left alone while out of its slot.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/traffic/WorkerPool.h"
#include "tests/platform/traffic/TrafficFixture.h"

// The worker pass reads the slots while the main thread empties and fills them: these tests are
// built to run under ThreadSanitizer as well.
namespace {

using traffic::TrafficAI;
using traffic::TrafficSpawner;

// Empties one slot each frame, from a component's update while the pass runs, and fills each
// one again a few frames later.
class SlotShuffler final : public engine::Component {
  KORVIN_COMPONENT(SlotShuffler, engine::Component)

  struct Emptied {
    TrafficAI* agent;
    int slot;
    std::uint64_t drivenWhenEmptied;
    std::uint64_t drivenWhenRefilled = 0;
    bool refilled = false;
  };

  engine::Handle<TrafficSpawner> spawner;
  std::vector<Emptied> log;
  int frame = 0;
  // Off until the town has filled: Update takes a remainder by the agent count, which must not be
  // zero.
  bool on = false;

  void Update() override {
    TrafficSpawner* traffic = spawner.get();
    if (!on || !traffic) return;
    ++frame;
    const int slot = (frame * 7) % traffic->agentCount();
    if (TrafficAI* agent = traffic->trafficCars[slot]) {
      traffic->trafficCars[slot] = nullptr;
      // The count is read after the slot is emptied, so a step driven from then on shows up as a
      // difference.
      log.push_back({agent, slot, agent->drivenSteps()});
    }
    for (Emptied& e : log) {
      // Refills the entry fourth from the end, so a slot stays empty until three more are logged:
      // the fifth entry brings back the second. The last three are not reached here and are left
      // to the test.
      if (!e.refilled && e.slot != slot && log.size() >= 4 && &e == &log[log.size() - 4]) {
        // Read before the agent goes back, since a running pass may drive it straight after.
        e.drivenWhenRefilled = e.agent->drivenSteps();
        traffic->trafficCars[e.slot] = e.agent;
        e.refilled = true;
      }
    }
  }
};

class TrafficThreadsTest : public testsupport::TrafficFixture {
 protected:
  static constexpr int kBusy = traffic::WorkerPool::kSmallJob + 16;  // a pass the workers take part in

  TrafficSpawner& LoadBusyTown(int workers) {
    Town town = SmallTown();
    town.roads.columns = 4;
    town.roads.rows = 4;
    town.roads.blockSize = 80;
    town.car = "IdealCar";
    town.amount = kBusy;
    town.workers = workers;
    TrafficSpawner& made = LoadTown(town);
    made.spawnsPerStep = 4;
    return made;
  }
};

TEST_F(TrafficThreadsTest, SlotsEmptiedAndRefilledWhileThePassRunsAreSkippedThenDrivenAgain) {
  TrafficSpawner& spawner = LoadBusyTown(4);
  auto& shuffler = engine->activeScene()->CreateObject("Shuffler").AddComponent<SlotShuffler>();
  shuffler.spawner = spawner;
  Seconds(2);
  ASSERT_EQ(spawner.activeAgentCount(), kBusy);
  shuffler.on = true;
  for (int i = 0; i < 400; ++i) {
    Steps(1);
    // Between frames the pass is still running too.
    const int slot = (i * 13) % spawner.agentCount();
    if (TrafficAI* agent = spawner.trafficCars[slot]) {
      // The agent goes straight back, so the slot is empty only for a moment; slots the shuffler
      // holds empty are skipped.
      spawner.trafficCars[slot] = nullptr;
      spawner.trafficCars[slot] = agent;
    }
  }
  shuffler.on = false;
  for (SlotShuffler::Emptied& e : shuffler.log) {
    if (!e.refilled) spawner.trafficCars[e.slot] = e.agent;
  }
  Steps(3);
  int refilled = 0;
  for (const SlotShuffler::Emptied& e : shuffler.log) {
    if (!e.refilled) continue;
    ++refilled;
    EXPECT_EQ(e.drivenWhenRefilled, e.drivenWhenEmptied) << "slot " << e.slot << " was driven while empty";
    EXPECT_GT(e.agent->drivenSteps(), e.drivenWhenRefilled) << "slot " << e.slot << " was not driven again";
  }
  EXPECT_GT(refilled, 300);
  EXPECT_EQ(spawner.activeAgentCount(), kBusy);
}

TEST_F(TrafficThreadsTest, AgentsDestroyedWhileThePassRunsLeaveEmptySlotsAndAreReplaced) {
  TrafficSpawner& spawner = LoadBusyTown(4);
  Seconds(2);
  std::vector<int> destroyed;
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    TrafficAI* agent = spawner.trafficCars[i * 3];
    ASSERT_NE(agent, nullptr);
    engine->Destroy(agent->gameObject());
    destroyed.push_back(i * 3);
  }
  Seconds(2);
  for (int slot : destroyed) EXPECT_EQ(spawner.trafficCars[slot], nullptr);
  EXPECT_EQ(spawner.agentCount(), kBusy + 20);  // the emptied slots stay
  EXPECT_EQ(spawner.activeAgentCount(), kBusy);
}

TEST_F(TrafficThreadsTest, ASpawnerDestroyedWhileItsPassRunsLeavesItsAgentsParked) {
  TrafficSpawner& busy = LoadBusyTown(8);
  Seconds(1);
  // Handles can tell whether the agents outlive the spawner, whose slots are gone by then.
  std::vector<engine::Handle<TrafficAI>> agents;
  for (int i = 0; i < busy.agentCount(); ++i) agents.emplace_back(busy.trafficCars[i]);
  engine->Destroy(busy.gameObject());
  Steps(2);
  for (const auto& agent : agents) {
    ASSERT_TRUE(agent);
    EXPECT_FALSE(agent->gameObject().activeSelf());
    EXPECT_EQ(agent->spawner(), nullptr);
    EXPECT_FALSE(agent->initialised());
  }
  // The town again, in a fresh load, drives as before.
  engine->LoadSceneNow("Test");
  // The spawn rate of 4 was set after the first load and is not part of the builder, so this town
  // fills at the spawner's default rate.
  Seconds(2);
  // The reload has pointed the fixture's spawner at the new one, while busy still refers to the
  // one destroyed.
  EXPECT_EQ(spawner->activeAgentCount(), kBusy);
}

}  // namespace
