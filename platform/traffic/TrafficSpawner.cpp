#include "platform/traffic/TrafficSpawner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Physics.h"
#include "platform/traffic/SimpleCar.h"

namespace traffic {

using engine::Flat;
using engine::Vector3;

namespace {

float FlatDistance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Stands an agent at a point of a lane, facing along it.
void PoseOnLane(engine::Transform& transform, const RoadGraph& graph, int lane, float along) {
  transform.SetPositionAndRotation(graph.PointAt(lane, along),
                                   engine::Quaternion::LookRotation(graph.DirectionAt(lane, along)));
}

DriveTuning TuningOf(const TrafficAI& ai) {
  DriveTuning tuning;
  tuning.length = std::max(ai.length, 0.1f);
  tuning.width = std::max(ai.width, 0.1f);
  tuning.maxSpeed = std::max(ai.maxSpeed, 0.f);
  tuning.acceleration = std::max(ai.acceleration, 0.1f);
  tuning.deceleration = std::max(ai.deceleration, 0.1f);
  tuning.maxSteerAngle = std::max(ai.maxSteerAngle, 1.f);
  tuning.minGap = std::max(ai.minGap, 0.f);
  tuning.requestDistance = std::max(ai.requestDistance, 0.f);
  return tuning;
}

// The agent's simple physics, if it has one: its object keeps the list, so the look-up every
// step costs no cast.
const SimpleCar* CarOf(const TrafficAI& ai) {
  for (const auto& [component, car] : ai.gameObject().ComponentsWith<SimpleCar>()) {
    if (component->IsAlive()) return static_cast<const SimpleCar*>(car);
  }
  return nullptr;
}

// The rear of an agent has left the junction once this far along the lane behind it.
constexpr float kClearMargin = 0.5f;
// Below this speed an agent counts as standing.
constexpr float kStandingSpeed = 0.3f;

}  // namespace

// ---- Slots --------------------------------------------------------------------------------

TrafficAI* AgentSlots::Slot::get() const { return slots_.Get(index_); }

AgentSlots::Slot& AgentSlots::Slot::operator=(TrafficAI* agent) {
  slots_.Set(index_, agent);
  return *this;
}

TrafficAI* AgentSlots::Get(int index) const {
  if (index < 0 || index >= size_) return nullptr;
  const detail::AgentRecord* record = Load(index);
  return record ? record->ai.get() : nullptr;
}

bool AgentSlots::Set(int index, TrafficAI* agent) {
  if (index < 0 || index >= size_) {
    engine::Log::Warning("traffic: slot " + std::to_string(index) + " is outside the agent array of " +
                         std::to_string(size_));
    return false;
  }
  if (!agent) {
    Store(index, nullptr);
    return true;
  }
  detail::AgentRecord* record = owner_.RecordOf(*agent);
  if (!record || record->slot != index) {
    engine::Log::Warning("traffic: slot " + std::to_string(index) + " only takes its own agent back");
    return false;
  }
  Store(index, record);
  return true;
}

int AgentSlots::Append(detail::AgentRecord* record) {
  if (size_ == capacity_) {
    const int grown = std::max(16, capacity_ * 2);
    auto cells = std::make_unique<std::atomic<detail::AgentRecord*>[]>(static_cast<std::size_t>(grown));
    for (int i = 0; i < grown; ++i) {
      cells[static_cast<std::size_t>(i)].store(i < size_ ? Load(i) : nullptr, std::memory_order_relaxed);
    }
    cells_ = std::move(cells);
    capacity_ = grown;
  }
  Store(size_, record);
  return size_++;
}

// ---- Life ---------------------------------------------------------------------------------

void TrafficSpawner::Describe(engine::ClassBuilder<TrafficSpawner>& c) {
  c.Method("DisableOlderTrafficSpawner", &TrafficSpawner::DisableOlderTrafficSpawner);
}

TrafficSpawner::TrafficSpawner() : trafficCars(*this) {}

TrafficSpawner::~TrafficSpawner() {
  if (pool_) pool_->Wait();
}

void TrafficSpawner::DisableOlderTrafficSpawner() {
  if (TrafficSpawner* older = olderTrafficSpawner.get()) older->SetEnabled(false);
}

void TrafficSpawner::Start() {
  rng_.seed(static_cast<std::mt19937::result_type>(engine::Random::Range(0, INT_MAX)));
  EnsurePool();
  Network();
}

void TrafficSpawner::OnAgentAdded(int, TrafficAI&) {}

bool TrafficSpawner::InSight(const Vector3&) const { return false; }

void TrafficSpawner::EnsurePool() {
  const int threads = std::clamp(workerThreads, 0, 64);
  if (pool_ && pool_->threadCount() == threads) return;
  if (pool_) pool_->Wait();
  pool_ = std::make_unique<WorkerPool>(threads);
}

RoadNetwork* TrafficSpawner::Network() {
  if (!network) network = engine().FindObjectOfType<RoadNetwork>();
  return network.get();
}

// Ends the running pass and drops its results.
void TrafficSpawner::Discard() {
  if (pool_) pool_->Wait();
  passPending_ = false;
  retired_.clear();
}

void TrafficSpawner::OnDisable() {
  Discard();
  // The agents leave with their spawner; the ones the game holds stay with the game.
  for (int i = 0; i < trafficCars.size(); ++i) {
    if (Record* record = trafficCars.Load(i)) Park(*record);
  }
}

void TrafficSpawner::OnDestroy() {
  Discard();
  for (auto& record : records_) {
    if (TrafficAI* ai = record->ai.get()) {
      ReleaseAll(*record);
      ai->spawner_.Reset();
      ai->slot_ = -1;
    }
  }
}

detail::AgentRecord* TrafficSpawner::RecordOf(const TrafficAI& agent) const {
  if (agent.spawner_.get() != this || agent.slot_ < 0 || agent.slot_ >= static_cast<int>(bySlot_.size())) {
    return nullptr;
  }
  Record* record = bySlot_[static_cast<std::size_t>(agent.slot_)];
  return record && record->token == agent.token_ ? record : nullptr;
}

int TrafficSpawner::AddAgent(TrafficAI& agent) {
  if (const Record* known = RecordOf(agent)) return known->slot;
  if (agent.spawner_.get() && agent.spawner_.get() != this) {
    engine::Log::Warning("traffic: " + agent.gameObject().name() + " already drives for another spawner");
    return -1;
  }
  // The array may grow: no pass may read it meanwhile. Its results stay for the next step.
  if (pool_) pool_->Wait();
  auto record = std::make_unique<Record>();
  record->token = nextToken_++;
  record->ai = agent;
  record->slot = trafficCars.Append(record.get());
  record->population = agent.kind == kinds::Pedestrian ? 1 : 0;
  agent.spawner_ = this;
  agent.token_ = record->token;
  agent.slot_ = record->slot;
  bySlot_.push_back(record.get());
  transforms_.emplace_back(agent.transform());
  const int slot = record->slot;
  records_.push_back(std::move(record));
  OnAgentAdded(slot, agent);
  return slot;
}

void TrafficSpawner::Forget(TrafficAI& agent) {
  Record* record = RecordOf(agent);
  if (!record) return;
  ReleaseAll(*record);
  if (trafficCars.Load(record->slot) == record) trafficCars.Store(record->slot, nullptr);
  bySlot_[static_cast<std::size_t>(record->slot)] = nullptr;
  auto it = std::find_if(records_.begin(), records_.end(), [&](const auto& r) { return r.get() == record; });
  if (it != records_.end()) {
    // A pass may still read it: it goes when the pass is over.
    retired_.push_back(std::move(*it));
    records_.erase(it);
  }
  agent.spawner_.Reset();
}

void TrafficSpawner::ReleaseAll(Record& record) {
  if (RoadNetwork* net = network.get()) net->ReleaseAll(record.token);
  record.route = Route{};
  record.placed = false;
  ++record.routeEpoch;
  record.heldConnector = -1;
  record.heldPoint = -1;
  record.waitingSince = -1;
  if (TrafficAI* ai = record.ai.get()) TrafficAI::OnUnReserveAll.RaiseIfAny(*ai);
}

int TrafficSpawner::activeAgentCount() const {
  int count = 0;
  for (int i = 0; i < trafficCars.size(); ++i) {
    const Record* record = trafficCars.Load(i);
    const TrafficAI* ai = record ? record->ai.get() : nullptr;
    if (ai && record->placed && ai->isActiveAndEnabled()) ++count;
  }
  return count;
}

int TrafficSpawner::activePedestrianCount() const {
  int count = 0;
  for (int i = 0; i < trafficCars.size(); ++i) {
    const Record* record = trafficCars.Load(i);
    const TrafficAI* ai = record ? record->ai.get() : nullptr;
    if (ai && record->population == 1 && record->placed && ai->isActiveAndEnabled()) ++count;
  }
  return count;
}

// ---- The step -----------------------------------------------------------------------------

void TrafficSpawner::FixedUpdate() {
  // Where the next pass runs is chosen from how soon the steps come round each way, on the
  // clock; where it runs changes nothing the pass gives.
  if (placePassByTiming && pool_ && pool_->threadCount() > 0) {
    const auto now = std::chrono::steady_clock::now();
    if (lastStepAt_) placement_.Record(std::chrono::duration<double>(now - *lastStepAt_).count());
    lastStepAt_ = now;
  }
  FinishPass();
  if (!isActiveAndEnabled()) return;  // a callback switched it off
  Maintain();
  BeginPass();
}

void TrafficSpawner::BeginPass() {
  RoadNetwork* net = Network();
  if (!net || !graph_ || graph_ != net->graph()) return;
  EnsurePool();
  ++passStamp_;
  views_.clear();
  const int count = trafficCars.size();
  for (int i = 0; i < count; ++i) {
    Record* record = trafficCars.Load(i);
    TrafficAI* ai = record ? record->ai.get() : nullptr;
    if (!ai || !ai->isActiveAndEnabled()) continue;
    if (!record->placed) {
      // Back from the game and waiting, off the road, for the player to look away: it stands in
      // the others' way as a vehicle left there does, or they would run into it or walk it along.
      AddFootprintViews(ai->transform(), Footprint{Vector3::zero(), ai->length, ai->width});
      continue;
    }
    const engine::Transform& t = ai->transform();
    const engine::Quaternion rotation = t.rotation();
    AgentInput& in = record->input;
    in.stamp = passStamp_;
    in.routeEpoch = record->routeEpoch;
    in.position = t.position();
    in.forward = Flat(rotation * Vector3::forward()).normalized();
    if (in.forward == Vector3::zero()) in.forward = Flat(graph_->DirectionAt(record->route.paths[0], record->route.along));
    in.up = rotation * Vector3::up();
    in.speed = ai->LocalVelocity().z;
    in.route = record->route;
    in.tuning = TuningOf(*ai);
    in.view = static_cast<int>(views_.size());
    views_.push_back(AgentView{in.position, in.forward, in.speed, in.tuning.length, in.tuning.width,
                               record->route.paths[0], record->route.along});
  }
  if (const engine::Transform* blocker = obstacle.get(); blocker && blocker->gameObject().activeInHierarchy()) {
    const float size = std::max(obstacleSize, 0.1f);
    views_.push_back(AgentView{blocker->position(), Flat(blocker->forward()).normalized(), 0, size, size, -1, 0});
  }
  for (const StandingVehicle& standing : standingVehicles) {
    const engine::Transform* vehicle = standing.vehicle.get();
    if (vehicle && vehicle->gameObject().activeInHierarchy()) AddFootprintViews(*vehicle, standing.footprint);
  }
  grid_.Build(views_, 16);
  if (static_cast<int>(outputs_.size()) < count) outputs_.resize(static_cast<std::size_t>(count));
  frame_ = PassFrame{graph_.get(), &views_, &grid_, passStamp_};
  passSlots_ = count;
  passPending_ = true;
  if (!placePassByTiming || placement_.onWorkers()) {
    pool_->Start(count, [this](int begin, int end) { RunSlots(begin, end); });
  } else {
    RunSlots(0, count);
  }
}

// An agent sees others as squares of their width round their middles, whichever way it meets
// them: a row of squares as wide as the vehicle, end to end along its heading, covers its ground
// whether it stands along the agent's way or across it.
void TrafficSpawner::AddFootprintViews(const engine::Transform& vehicle, const Footprint& footprint) {
  const float width = std::max(footprint.width, 0.1f);
  const float length = std::max(footprint.length, width);
  const Vector3 middle = vehicle.TransformPoint(footprint.centre);
  const Vector3 heading = Flat(vehicle.forward()).normalized();
  if (heading == Vector3::zero()) {  // standing on its nose or its tail: its length points up
    views_.push_back(AgentView{middle, Vector3::forward(), 0, width, width, -1, 0});
    return;
  }
  constexpr int kMostSquares = 16;  // a bus takes five
  const int squares = std::clamp(static_cast<int>(std::ceil(length / width - 1e-3f)), 1, kMostSquares);
  const float step = squares > 1 ? (length - width) / static_cast<float>(squares - 1) : 0;
  for (int i = 0; i < squares; ++i) {
    const float along = -0.5f * (length - width) + step * static_cast<float>(i);
    views_.push_back(AgentView{middle + heading * along, heading, 0, width, width, -1, 0});
  }
}

// On a worker thread: each slot is read once; an empty one is skipped, and so is an agent that
// was not in this step's snapshot.
void TrafficSpawner::RunSlots(int begin, int end) {
  for (int i = begin; i < end; ++i) {
    const Record* record = trafficCars.Load(i);
    if (!record || record->input.stamp != frame_.stamp) continue;
    DriveOutput& out = outputs_[static_cast<std::size_t>(i)];
    DriveAgent(frame_, record->input, out);
    out.agent = record;
  }
}

void TrafficSpawner::FinishPass() {
  if (!passPending_) {
    retired_.clear();
    return;
  }
  pool_->Wait();
  passPending_ = false;
  requests_.clear();
  const int count = std::min(passSlots_, trafficCars.size());
  // One request at most an agent: room for all of them, so a busy junction allocates nothing.
  if (requests_.capacity() < static_cast<std::size_t>(count)) requests_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Record* record = trafficCars.Load(i);
    if (!record || record->input.stamp != passStamp_) continue;
    TrafficAI* ai = record->ai.get();
    if (!ai || !record->placed || record->routeEpoch != record->input.routeEpoch || !ai->isActiveAndEnabled()) {
      continue;
    }
    DriveOutput& out = outputs_[static_cast<std::size_t>(i)];
    // A slot emptied and filled again while the pass ran may have been skipped: the same
    // function on the same snapshot gives what the worker would have.
    if (out.agent != record || out.stamp != passStamp_) {
      DriveAgent(frame_, record->input, out);
      out.agent = record;
    }
    Apply(*record, out);
  }
  GrantRequests();
  retired_.clear();
}

void TrafficSpawner::Apply(Record& record, const DriveOutput& out) {
  RoadNetwork* net = network.get();
  TrafficAI* ai = record.ai.get();
  if (!net || !ai) return;
  const double now = engine().time().time;
  Route& route = record.route;
  for (int k = 0; k < out.advance && route.size() > 1; ++k) {
    net->Leave(record.token, route.paths[0]);
    std::rotate(route.paths.begin(), route.paths.begin() + 1, route.paths.end());
    route.paths.back() = -1;
    route.granted = false;
  }
  route.along = out.along;
  net->Occupy(record.token, route.paths[0], route.along, ai->length);
  // The connector is held from the grant until the agent's rear has left it.
  const bool before = route.paths[0] == record.heldConnector || route.paths[1] == record.heldConnector;
  const bool clearing = route.paths[0] == record.heldPoint && route.along - ai->length * 0.5f < kClearMargin;
  if (record.heldConnector >= 0 && !before && !clearing) {
    net->ReleaseConnector(record.token, record.heldConnector);
    net->ReleasePoint(record.token, record.heldPoint);
    record.heldConnector = -1;
    record.heldPoint = -1;
  }
  PlanRoute(record);
  if (out.wantsConnector && !route.granted && graph_->path(route.paths[1]).isConnector()) {
    if (record.waitingSince < 0) record.waitingSince = now;
    requests_.push_back(Request{&record, route.paths[1], record.waitingSince, record.slot});
  }
  if (std::abs(record.input.speed) < kStandingSpeed) {
    if (record.standingSince < 0) record.standingSince = now;
  } else {
    record.standingSince = -1;
  }
  ai->Driven(out.steering, out.brake, out.throttle, out.isUpSideDown);
}

// Junctions: the longest waiting agent first. One that must wait for a crossing agent keeps the
// connectors it crosses from younger agents, so nobody waits for ever behind newcomers.
void TrafficSpawner::GrantRequests() {
  RoadNetwork* net = network.get();
  if (!net || requests_.empty()) return;
  std::sort(requests_.begin(), requests_.end(), [](const Request& a, const Request& b) {
    if (a.waitingSince != b.waitingSince) return a.waitingSince < b.waitingSince;
    return a.slot < b.slot;
  });
  // A connector is claimed in this round when its mark holds the round's number.
  claims_.resize(static_cast<std::size_t>(graph_->pathCount()), 0);
  if (++claimRound_ == 0) {
    std::fill(claims_.begin(), claims_.end(), 0u);
    claimRound_ = 1;
  }
  auto isClaimed = [&](int connector) { return claims_[static_cast<std::size_t>(connector)] == claimRound_; };
  auto claim = [&](int connector) { claims_[static_cast<std::size_t>(connector)] = claimRound_; };
  for (const Request& request : requests_) {
    Record& record = *request.record;
    TrafficAI* ai = record.ai.get();
    // A callback of this step may have taken the agent off the road.
    if (!ai || !record.placed || record.route.granted || record.route.paths[1] != request.connector ||
        trafficCars.Load(record.slot) != &record) {
      continue;
    }
    // Only the first in line: one granted behind a waiting agent would wait for it for ever.
    bool first = true;
    for (const RoadNetwork::Occupant& other : net->Occupants(record.route.paths[0])) {
      if (other.agent != record.token && other.along >= record.route.along) {
        first = false;
        break;
      }
    }
    if (!first) continue;
    const Path& connector = graph_->path(request.connector);
    const bool yield = isClaimed(request.connector) ||
                       std::any_of(connector.conflicts.begin(), connector.conflicts.end(), isClaimed);
    const auto refusal = yield ? RoadNetwork::Refusal::Crossed
                               : net->CanTake(record.token, request.connector, ai->length, ai->minGap);
    if (refusal == RoadNetwork::Refusal::None && net->Take(record.token, request.connector, ai->length, ai->minGap)) {
      record.route.granted = true;
      record.heldConnector = request.connector;
      record.heldPoint = connector.next.front();
      record.waitingSince = -1;
    } else if (refusal == RoadNetwork::Refusal::Held || refusal == RoadNetwork::Refusal::Crossed) {
      claim(request.connector);
      for (int other : connector.conflicts) claim(other);
    }
  }
  requests_.clear();
}

// ---- Keeping the amount -------------------------------------------------------------------

void TrafficSpawner::Maintain() {
  RoadNetwork* net = Network();
  if (!net || !net->ready()) return;
  if (graph_ != net->graph()) {
    // A new road: every route refers to the old one.
    for (auto& record : records_) ReleaseAll(*record);
    graph_ = net->graph();
  }
  const double now = engine().time().time;
  const Vector3 centre = transform().position();
  std::vector<Record*>& active = active_;
  std::vector<Record*>& parked = parked_;
  active.clear();
  parked.clear();
  // Room for every slot: agents taken off and parked as the player moves on do not grow them.
  active.reserve(static_cast<std::size_t>(trafficCars.size()));
  parked.reserve(static_cast<std::size_t>(trafficCars.size()));
  for (int i = 0; i < trafficCars.size(); ++i) {
    Record* record = trafficCars.Load(i);
    TrafficAI* ai = record ? record->ai.get() : nullptr;
    if (!ai) continue;
    if (!ai->gameObject().activeInHierarchy()) {
      parked.push_back(record);
      continue;
    }
    if (!ai->enabled()) continue;  // the game has it for now
    if (!record->placed && !Rejoin(*record)) {
      // No path near where it stands: it goes elsewhere once the player no longer sees it go,
      // rather than vanishing before his eyes.
      const Vector3 at = ai->transform().position();
      const bool far = FlatDistance(at, centre) > despawnRadius || centre.y - at.y > despawnRadius;
      if (!far && InSight(at)) {
        active.push_back(record);
        continue;
      }
      if (!Place(*record)) {
        Park(*record);
        continue;
      }
    }
    const SimpleCar* car = CarOf(*ai);
    const bool trouble = (car && car->crashed) || ai->transform().up().y < 0;
    if (!trouble) {
      record->troubleSince = -1;
    } else if (record->troubleSince < 0) {
      record->troubleSince = now;
    }
    const bool held = car && car->addBrake;
    if (held) record->standingSince = -1;
    // Far off along the ground, or fallen as far below it (off the world's edge, say): a fall
    // never takes it farther along the ground, and it would fall for ever out of the amount.
    const Vector3 at = ai->transform().position();
    const bool far = FlatDistance(at, centre) > despawnRadius || centre.y - at.y > despawnRadius;
    const bool wrecked = record->troubleSince >= 0 && now - record->troubleSince > crashedTimeout;
    const bool stuck = record->standingSince >= 0 && now - record->standingSince > stuckTimeout;
    // One held up near the player and before his eyes (by him, standing in its way, say) waits as
    // long as he watches it: taken off, it would vanish in front of him.
    const auto watched = [&] { return FlatDistance(at, centre) < stuckInSightRadius && InSight(at); };
    if (far || ((wrecked || stuck) && !watched())) {
      if (!Place(*record)) {
        Park(*record);
        continue;
      }
    }
    active.push_back(record);
  }

  int budget = std::max(spawnsPerStep, 0);
  KeepAmount(0, std::max(amount, 0), active, budget);
  KeepAmount(1, std::max(pedestrianAmount, 0), active, budget);
}

void TrafficSpawner::KeepAmount(int population, int target, std::vector<Record*>& active, int& budget) {
  const auto inPopulation = [population](const Record* record) { return record->population == population; };
  int count = static_cast<int>(std::count_if(active.begin(), active.end(), inPopulation));
  if (count > target) {
    const Vector3 centre = transform().position();
    std::vector<Record*>& mine = mine_;
    mine.clear();
    std::copy_if(active.begin(), active.end(), std::back_inserter(mine), inPopulation);
    std::sort(mine.begin(), mine.end(), [&](const Record* a, const Record* b) {
      return FlatDistance(a->ai->transform().position(), centre) > FlatDistance(b->ai->transform().position(), centre);
    });
    for (int i = 0; i < count - target; ++i) Park(*mine[static_cast<std::size_t>(i)]);
    return;
  }
  if (count == target) return;  // the usual step: nothing to park or to add
  for (Record* record : parked_) {
    if (count >= target || budget <= 0) return;
    if (record->population != population || !record->ai || record->ai->gameObject().activeInHierarchy()) continue;
    --budget;
    if (Place(*record)) ++count;
  }
  int live = 0;
  for (const auto& record : records_) live += record->ai && record->population == population ? 1 : 0;
  while (count < target && live < target && budget > 0) {
    --budget;
    ++live;
    AddFromTemplate(population);
    ++count;
  }
}

void TrafficSpawner::Park(Record& record) {
  if (TrafficAI* ai = record.ai.get()) ai->gameObject().SetActive(false);
  if (record.placed) ReleaseAll(record);
}

bool TrafficSpawner::FindSpawnPoint(const TrafficAI& agent, int& lane, float& along) {
  RoadNetwork* net = network.get();
  if (!net || !graph_) return false;
  const Vector3 centre = transform().position();
  const float margin = agent.length * 2 + 2;
  candidates_.clear();
  for (int id : graph_->lanes()) {
    const Path& path = graph_->path(id);
    if (!(path.kinds & agent.kind) || path.length() < margin * 2) continue;
    bool inside = false;
    bool outside = false;
    for (const Vector3& point : path.points) {
      const float distance = FlatDistance(point, centre);
      inside = inside || distance <= spawnRadius;
      outside = outside || distance >= minSpawnRadius;
    }
    if (inside && outside) candidates_.push_back(id);
  }
  if (candidates_.empty()) return false;
  const float spacing = agent.length + agent.minGap + 6;
  for (int attempt = 0; attempt < 24; ++attempt) {
    const int id = candidates_[std::uniform_int_distribution<std::size_t>(0, candidates_.size() - 1)(rng_)];
    const Path& path = graph_->path(id);
    const float at = std::uniform_real_distribution<float>(margin, path.length() - margin)(rng_);
    const Vector3 point = graph_->PointAt(id, at);
    const float distance = FlatDistance(point, centre);
    if (distance < minSpawnRadius || distance > spawnRadius) continue;
    if (InSight(point)) continue;
    if (!net->StretchClear(id, at - spacing, at + spacing)) continue;
    bool clear = true;
    for (const auto& other : records_) {
      const TrafficAI* ai = other->ai.get();
      // Walkers on the sidewalk and cars on the road keep their distance each among their own.
      if (!ai || ai == &agent || !ai->gameObject().activeInHierarchy() || !(ai->kind & agent.kind)) continue;
      clear = clear && FlatDistance(ai->transform().position(), point) > spacing;
    }
    if (!clear) continue;
    // Nor onto a vehicle standing in the way, whatever its layer.
    const auto onto = [&](const StandingVehicle& standing) {
      const engine::Transform* vehicle = standing.vehicle.get();
      return vehicle && vehicle->gameObject().activeInHierarchy() &&
             FlatDistance(vehicle->TransformPoint(standing.footprint.centre), point) <=
                 spacing + standing.footprint.length * 0.5f;
    };
    if (std::any_of(standingVehicles.begin(), standingVehicles.end(), onto)) continue;
    if (spawnBlockMask != 0) {
      const Vector3 direction = graph_->DirectionAt(id, at);
      const Vector3 half{agent.width * 0.5f + 0.5f, 1.f, agent.length * 0.5f + 1.f};
      std::array<physics::Collider*, 1> blocker{};
      if (physics::Physics::OverlapBoxNonAlloc(point + Vector3::up() * 1.2f, half, blocker,
                                               engine::Quaternion::LookRotation(direction), spawnBlockMask,
                                               physics::QueryTriggerInteraction::Ignore) > 0) {
        continue;
      }
    }
    lane = id;
    along = at;
    return true;
  }
  return false;
}

bool TrafficSpawner::Place(Record& record) {
  TrafficAI* ai = record.ai.get();
  RoadNetwork* net = network.get();
  if (!ai || !net || !graph_) return false;
  int lane = -1;
  float along = 0;
  // Taken off and put back, it never pops up before the player's eyes.
  if (!FindSpawnPoint(*ai, lane, along)) return false;
  engine::GameObject& object = ai->gameObject();
  // Off and on again: the agent's and the game's enable handlers start it afresh.
  if (object.activeSelf()) object.SetActive(false);
  if (record.placed) ReleaseAll(record);
  PoseOnLane(object.transform(), *graph_, lane, along);
  object.SetActive(true);
  if (!record.ai || record.ai.get() != ai) return false;
  record.troubleSince = -1;
  StartOnLane(record, *net, *ai, lane, along);
  return true;
}

// An agent the game gave back where it stands: onto the nearest path that runs its way, a lane
// up to its end or, in a junction, one of its connectors, which it takes when nobody crosses it.
bool TrafficSpawner::Rejoin(Record& record) {
  TrafficAI* ai = record.ai.get();
  RoadNetwork* net = network.get();
  if (!ai || !net || !graph_) return false;
  const Vector3 position = ai->transform().position();
  const Vector3 forward = Flat(ai->transform().forward()).normalized();
  int best = -1;
  float bestAlong = 0;
  float bestDistance = rejoinDistance * rejoinDistance;
  // A walker turns where he stands: of the two ways along a pavement, whichever lies nearer his
  // heading does. A vehicle takes only a path running within 60 degrees of its own.
  const float leastAlignment = ai->kind == kinds::Pedestrian ? 0.f : 0.5f;
  // A connector only where it is nearer than any lane: where one starts at a lane's end, the
  // agent waits on the lane for its turn.
  const auto consider = [&](int id, bool connector) {
    const Path& path = graph_->path(id);
    if (!(path.kinds & ai->kind)) return;
    float gap = 0;
    const float along = graph_->Project(id, position, 0, -1, &gap);
    if (connector ? gap >= bestDistance : gap > bestDistance) return;
    if (Vector3::Dot(Flat(graph_->DirectionAt(id, along)), forward) < leastAlignment) return;
    best = id;
    bestAlong = along;
    bestDistance = gap;
  };
  for (int id : graph_->lanes()) consider(id, false);
  for (int id = 0; id < graph_->pathCount(); ++id) {
    if (graph_->path(id).isConnector()) consider(id, true);
  }
  if (best < 0) return false;
  StartOnLane(record, *net, *ai, best, bestAlong);
  const Path& path = graph_->path(best);
  if (path.isConnector() && net->Take(record.token, best, ai->length, ai->minGap)) {
    record.heldConnector = best;
    record.heldPoint = path.next.front();
  }
  return true;
}

// A fresh route from a point of a lane, the agent's place on it taken.
void TrafficSpawner::StartOnLane(Record& record, RoadNetwork& net, const TrafficAI& ai, int lane, float along) {
  record.route = Route{};
  record.route.paths[0] = lane;
  record.route.along = along;
  record.placed = true;
  ++record.routeEpoch;
  record.standingSince = -1;
  net.Occupy(record.token, lane, along, ai.length);
  PlanRoute(record);
}

void TrafficSpawner::PlanRoute(Record& record) {
  Route& route = record.route;
  int size = route.size();
  if (size == 0 || size == kRouteLength) return;  // most steps: the route is full already
  const TrafficAI* ai = record.ai.get();
  if (!ai || !graph_) return;
  while (size > 0 && size < kRouteLength) {
    const Path& last = graph_->path(route.paths[static_cast<std::size_t>(size - 1)]);
    int open = 0;
    for (int next : last.next) open += (graph_->path(next).kinds & ai->kind) ? 1 : 0;
    if (open == 0) break;
    int pick = open == 1 ? 0 : std::uniform_int_distribution<int>(0, open - 1)(rng_);
    for (int next : last.next) {
      if (!(graph_->path(next).kinds & ai->kind)) continue;
      if (pick-- == 0) {
        route.paths[static_cast<std::size_t>(size++)] = next;
        break;
      }
    }
  }
}

void TrafficSpawner::AddFromTemplate(int population) {
  const std::vector<engine::TemplateRef>& templates = population == 1 ? pedestrianTemplates : agentTemplates;
  if (templates.empty()) return;
  std::size_t& next = nextTemplate_[population == 1 ? 1 : 0];
  const engine::TemplateRef& chosen = templates[next++ % templates.size()];
  if (chosen.empty() || !engine().HasTemplate(chosen.name)) return;
  // Built inside a construction scope so that it is put in place before its handlers run.
  engine().BeginConstruction();
  engine::GameObject* object = engine().Instantiate(chosen.name, Vector3::zero(), engine::Quaternion::identity(),
                                                    agentHolder.get());
  TrafficAI* ai = object ? object->GetComponent<TrafficAI>() : nullptr;
  if (object && !ai) {
    engine::Log::Warning("traffic: template " + chosen.name + " has no TrafficAI; not used");
    engine().Destroy(*object);
  }
  int lane = -1;
  float along = 0;
  if (ai) {
    AddAgent(*ai);
    if (Record* added = RecordOf(*ai)) added->population = population;
    // New, it no more pops up before the player's eyes than one put back: with no free place out
    // of his sight it waits parked, and goes out as the parked ones do.
    if (FindSpawnPoint(*ai, lane, along)) {
      PoseOnLane(object->transform(), *graph_, lane, along);
    } else {
      object->SetActive(false);
    }
  }
  engine().EndConstruction();
  Record* record = ai ? RecordOf(*ai) : nullptr;
  if (!record || lane < 0 || !ai->gameObject().activeInHierarchy()) return;
  StartOnLane(*record, *network, *ai, lane, along);  // new, so its standing time is unset already
}

}  // namespace traffic
