#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/traffic/AgentPass.h"
#include "platform/traffic/PassPlacement.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/traffic/WorkerPool.h"

namespace traffic {

class TrafficSpawner;

namespace detail {
// One agent as the spawner keeps it. Owned by the spawner and freed only while no pass runs.
struct AgentRecord {
  RoadNetwork::Token token = 0;
  int slot = -1;
  engine::Handle<TrafficAI> ai;
  AgentInput input;  // written on the main thread between passes; the workers read it
  // Main thread only from here on.
  Route route;
  bool placed = false;
  std::uint64_t routeEpoch = 1;
  int heldConnector = -1;  // the connector it holds, until it has cleared it
  int heldPoint = -1;      // the lane whose entry point it holds
  double waitingSince = -1;
  double standingSince = -1;
  double troubleSince = -1;  // crashed or upside down
  int population = 0;        // 0 the cars' amount, 1 the pedestrians'
};
}  // namespace detail

// The agent array, indexed by slot: the spawner fills slot k with the k-th agent it adds, and the
// game may empty a slot and fill it again from the main thread while the pass runs, with
//   spawner.trafficCars[i] = nullptr;   and   spawner.trafficCars[i] = ai;
// Every slot is an atomic, so the worker threads read it safely at any time. An index outside the
// array reads as empty and writes nothing; an agent goes back only into its own slot.
class AgentSlots {
 public:
  class Slot {
   public:
    Slot& operator=(TrafficAI* agent);
    Slot& operator=(std::nullptr_t) { return *this = static_cast<TrafficAI*>(nullptr); }
    Slot& operator=(const engine::Handle<TrafficAI>& agent) { return *this = agent.get(); }
    operator TrafficAI*() const { return get(); }
    TrafficAI* get() const;
    TrafficAI* operator->() const { return get(); }

   private:
    friend class AgentSlots;
    Slot(AgentSlots& slots, int index) : slots_(slots), index_(index) {}
    AgentSlots& slots_;
    int index_;
  };

  Slot operator[](int index) { return Slot(*this, index); }
  TrafficAI* operator[](int index) const { return Get(index); }
  int size() const { return size_; }
  int Length() const { return size_; }
  TrafficAI* Get(int index) const;
  // False, with a log line, for an index outside the array or an agent of another slot.
  bool Set(int index, TrafficAI* agent);
  bool Empty(int index) { return Set(index, nullptr); }
  bool IsEmpty(int index) const { return Get(index) == nullptr; }

 private:
  friend class TrafficSpawner;
  explicit AgentSlots(TrafficSpawner& owner) : owner_(owner) {}
  // What a worker sees of slot index: one atomic read.
  detail::AgentRecord* Load(int index) const {
    return cells_[static_cast<std::size_t>(index)].load(std::memory_order_acquire);
  }
  void Store(int index, detail::AgentRecord* record) {
    cells_[static_cast<std::size_t>(index)].store(record, std::memory_order_release);
  }
  // Grows the array by one slot; only while no pass runs.
  int Append(detail::AgentRecord* record);

  TrafficSpawner& owner_;
  std::unique_ptr<std::atomic<detail::AgentRecord*>[]> cells_;
  int size_ = 0;
  int capacity_ = 0;
};

// Keeps `amount` agents driving on the road network around its position. It adds agents from its
// templates until it has `amount`, parks the farthest ones when the amount drops, puts agents
// that fell far behind (or crashed, or stood still too long) back on the road near it, and puts
// back on the road the agents that the game parked inactive in their slots. An agent appears,
// new or put back, only where InSight says the player does not see it.
//
// Each fixed step it gathers a snapshot of its agents on the main thread, then lets its worker
// threads drive them while the rest of the frame goes on; the next step collects the results
// and hands them to the agents' OnUpdateAI. Slot changes, callbacks and everything that touches
// an object happen on the main thread; an agent's record is freed only after the pass that may
// read it has ended.
//
// The game adds its own steps by deriving from it: Start before calling Super::Start(), Update
// after Super::Update(), and OnAgentAdded.
class TrafficSpawner : public engine::Component {
  KORVIN_COMPONENT(TrafficSpawner, engine::Component)
  static void Describe(engine::ClassBuilder<TrafficSpawner>& c);

  TrafficSpawner();
  ~TrafficSpawner() override;

  // How many agents to keep driving; may change at any time.
  int amount = 17;
  // The agents it adds, taken in turn; each needs a TrafficAI on its root.
  std::vector<engine::TemplateRef> agentTemplates;
  // The walkers it keeps beside the cars, counted apart: agents of the pedestrian kind, from
  // their own templates, on the walkable lanes around the same centre.
  int pedestrianAmount = 0;
  std::vector<engine::TemplateRef> pedestrianTemplates;
  // Where added agents go in the hierarchy; none: at the scene's root.
  engine::Handle<engine::Transform> agentHolder;
  // The road; none: the scene's first network.
  engine::Handle<RoadNetwork> network;
  // Agents are put on the road between these distances from the spawner, on the ground plane,
  // and taken off once farther than despawnRadius.
  float minSpawnRadius = 0;
  float spawnRadius = 150;
  float despawnRadius = 200;
  int spawnsPerStep = 1;
  // Layers a new agent's place must be free of (the player's vehicle, say); none by default.
  physics::LayerMask spawnBlockMask = 0;
  // An agent that stood still this long, or lay crashed or upside down this long, is put back on
  // the road elsewhere. Within stuckInSightRadius of the spawner it waits while the player sees it
  // (see InSight): he is most likely what holds it up. Farther off, a jam is cleared all the same.
  float stuckTimeout = 90;
  float crashedTimeout = 15;
  float stuckInSightRadius = 40;
  // An agent back from the game rejoins the road where it stands when a path of its kind (a lane,
  // up to its end, or a junction's connector) is this near; with none, it waits while the player
  // sees it (see InSight) and is put back elsewhere once he does not. Waiting, it stands in the
  // others' way as a standing vehicle does.
  float rejoinDistance = 6;
  // Something in the way that is no agent (a person standing on the road, say): while its object
  // is active, every agent keeps its distance from it as from a standing agent obstacleSize across.
  engine::Handle<engine::Transform> obstacle;
  float obstacleSize = 0.6f;
  // Vehicles standing where the agents go that are none of theirs (the ones the player left, say):
  // while its object is active, every agent keeps its distance from each as from standing agents
  // that cover its ground. A few at most; an empty handle is a free place.
  struct Footprint {
    engine::Vector3 centre;  // its ground's middle, in the vehicle's own frame
    float length = 4.2f;     // along its heading
    float width = 1.9f;      // across
  };
  struct StandingVehicle {
    engine::Handle<engine::Transform> vehicle;
    Footprint footprint;
  };
  static constexpr int kMostStandingVehicles = 8;
  std::array<StandingVehicle, kMostStandingVehicles> standingVehicles;
  // Worker threads of the pass; 0 drives the agents on the main thread.
  int workerThreads = 2;
  // Whether the pass moves to the main thread while handing it out measures slower there (see
  // PassPlacement); off, it always goes to the workers.
  bool placePassByTiming = true;

  // Another spawner of the scene, and the frame divisor of the game's move to the player.
  engine::Handle<TrafficSpawner> olderTrafficSpawner;
  int N = 10;
  void DisableOlderTrafficSpawner();

  AgentSlots trafficCars;
  // The transform of each slot's agent, as it was added.
  const std::vector<engine::Handle<engine::Transform>>& agentTransforms() const { return transforms_; }
  int agentCount() const { return trafficCars.size(); }
  // Agents in filled slots that are on the road and active.
  int activeAgentCount() const;
  // Of them, the agents of the pedestrian kind.
  int activePedestrianCount() const;

  // Adds an agent made elsewhere (the spawner adds its own from the templates); its slot, or -1.
  int AddAgent(TrafficAI& agent);
  // Whether the player sees this point, as InSight tells: the game asks it before it takes one of
  // the traffic's vehicles off the road under his eyes.
  bool Sees(const engine::Vector3& point) const { return InSight(point); }

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Called when an agent has been given slot k.
  virtual void OnAgentAdded(int slot, TrafficAI& agent);
  // Whether the player sees a point of the road: a stuck or wrecked agent there waits where it
  // stands, since taking it off would have it vanish before his eyes, and an agent put back on the
  // road goes elsewhere. Nowhere by default.
  virtual bool InSight(const engine::Vector3& point) const;

 private:
  friend class AgentSlots;
  friend class TrafficAI;
  using Record = detail::AgentRecord;

  Record* RecordOf(const TrafficAI& agent) const;
  void ReleaseAll(Record& record);
  void Forget(TrafficAI& agent);

  RoadNetwork* Network();
  void FinishPass();
  void Apply(Record& record, const DriveOutput& output);
  void GrantRequests();
  void Maintain();
  bool Place(Record& record);
  // Only where InSight says the player does not see the agent appear.
  bool FindSpawnPoint(const TrafficAI& agent, int& lane, float& along);
  bool Rejoin(Record& record);
  // ai is the record's agent as the caller holds it: a new one destroyed by its own handlers is
  // still in memory, while the record's handle already reads empty.
  void StartOnLane(Record& record, RoadNetwork& net, const TrafficAI& ai, int lane, float along);
  void Park(Record& record);
  void PlanRoute(Record& record);
  void AddFromTemplate(int population);
  // Keeps one population at its amount: parks the farthest over it, puts parked ones back and
  // adds new ones under it.
  void KeepAmount(int population, int target, std::vector<Record*>& active, int& budget);
  void BeginPass();
  void AddFootprintViews(const engine::Transform& vehicle, const Footprint& footprint);
  void RunSlots(int begin, int end);
  void EnsurePool();
  void Discard();

  struct Request {
    Record* record;
    int connector;
    // The record's order, copied so the sort does not chase every record.
    double waitingSince;
    int slot;
  };

  std::vector<std::unique_ptr<Record>> records_;  // every agent added and not yet freed
  std::vector<std::unique_ptr<Record>> retired_;  // gone; freed after the pass
  std::vector<Record*> bySlot_;  // each slot's agent, also while the game keeps its slot empty
  std::vector<engine::Handle<engine::Transform>> transforms_;
  std::vector<int> candidates_;
  std::vector<Record*> active_;  // Maintain's own lists, kept for the next step
  std::vector<Record*> parked_;
  std::vector<Record*> mine_;
  std::vector<Request> requests_;
  std::vector<std::uint32_t> claims_;  // by path: the round of GrantRequests that claimed it
  std::uint32_t claimRound_ = 0;
  std::shared_ptr<const RoadGraph> graph_;  // the one the agents' routes refer to
  std::vector<AgentView> views_;
  AgentGrid grid_;
  std::vector<DriveOutput> outputs_;
  PassFrame frame_;
  std::uint64_t passStamp_ = 0;
  int passSlots_ = 0;  // slots the running pass visits
  bool passPending_ = false;  // a pass was started and its results not yet applied
  RoadNetwork::Token nextToken_ = 1;
  std::size_t nextTemplate_[2] = {0, 0};
  std::mt19937 rng_;
  PassPlacement placement_;
  std::optional<std::chrono::steady_clock::time_point> lastStepAt_;  // while the pool has threads
  std::unique_ptr<WorkerPool> pool_;  // last: its threads stop before anything they read goes
};

}  // namespace traffic
