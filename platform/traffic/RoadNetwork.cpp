/*
 * Keeps, in arrays indexed by path id, which agent holds each connector and each lane's entry
 * point, and which agents stand on each path. Take asks CanTake and then writes the agent's token
 * to the connector and to its exit lane's entry point together. The two holds are released
 * separately, so a connector can be free again while the entry point behind it is still held.
 * Occupancy is recorded apart from the holds through Occupy and Leave, and CanTake reads it to see
 * whether the exit lane has room.
 */
#include "platform/traffic/RoadNetwork.h"

#include <algorithm>

namespace traffic {

namespace {
const std::vector<RoadNetwork::Occupant>& NoOccupants() {
  static const std::vector<RoadNetwork::Occupant> none;
  return none;
}
}  // namespace

void RoadNetwork::SetGraph(std::shared_ptr<const RoadGraph> graph) {
  graph_ = std::move(graph);
  const std::size_t count = graph_ ? static_cast<std::size_t>(graph_->pathCount()) : 0;
  // Ids mean nothing across graphs, so every hold and occupant is dropped here; agents must take
  // and occupy again.
  connectorHolders_.assign(count, 0);
  pointHolders_.assign(count, 0);
  occupants_.assign(count, {});
  // Room for a path full of short cars nose to tail, so a car moving onto it allocates nothing.
  constexpr float kShortestCar = 4;
  for (std::size_t i = 0; i < count; ++i) {
    const float length = graph_->path(static_cast<int>(i)).length();
    // A 30 m path gives 7.5, cut to 7, plus one: room for 8. The clamp caps the reserve at 65,
    // beyond which the list simply grows.
    occupants_[i].reserve(static_cast<std::size_t>(std::clamp(length / kShortestCar, 0.f, 64.f)) + 1);
  }
}

RoadNetwork::Token RoadNetwork::ConnectorHolder(int connector) const {
  return Valid(connector) ? connectorHolders_[static_cast<std::size_t>(connector)] : 0;
}

RoadNetwork::Token RoadNetwork::PointHolder(int lane) const {
  return Valid(lane) ? pointHolders_[static_cast<std::size_t>(lane)] : 0;
}

RoadNetwork::Refusal RoadNetwork::CanTake(Token agent, int connector, float agentLength, float gap) const {
  // A connector with no exit lane is refused too, since next.front() below needs one.
  if (!Valid(connector) || !graph_->path(connector).isConnector() || graph_->path(connector).next.empty()) {
    return Refusal::Held;
  }
  const Token holder = connectorHolders_[static_cast<std::size_t>(connector)];
  // The agent's own holds never refuse it, so asking again after a successful Take is harmless.
  if (holder != 0 && holder != agent) return Refusal::Held;
  for (int other : graph_->path(connector).conflicts) {
    const Token crossing = connectorHolders_[static_cast<std::size_t>(other)];
    if (crossing != 0 && crossing != agent) return Refusal::Crossed;
  }
  const int exit = graph_->path(connector).next.front();
  const Token point = pointHolders_[static_cast<std::size_t>(exit)];
  if (point != 0 && point != agent) return Refusal::ExitFull;
  // Room for the whole agent and its gap behind whoever drives off ahead on the lane.
  if (!StretchClear(exit, 0, agentLength + gap, agent)) return Refusal::ExitFull;
  return Refusal::None;
}

bool RoadNetwork::Take(Token agent, int connector, float agentLength, float gap) {
  // Token 0 marks a free slot, so it can't be a holder.
  if (agent == 0 || CanTake(agent, connector, agentLength, gap) != Refusal::None) return false;
  connectorHolders_[static_cast<std::size_t>(connector)] = agent;
  pointHolders_[static_cast<std::size_t>(graph_->path(connector).next.front())] = agent;
  return true;
}

void RoadNetwork::ReleaseConnector(Token agent, int connector) {
  // Only the current holder can release, so a late or repeated call leaves the next agent's hold
  // alone.
  if (Valid(connector) && connectorHolders_[static_cast<std::size_t>(connector)] == agent) {
    connectorHolders_[static_cast<std::size_t>(connector)] = 0;
  }
}

void RoadNetwork::ReleasePoint(Token agent, int lane) {
  if (Valid(lane) && pointHolders_[static_cast<std::size_t>(lane)] == agent) {
    pointHolders_[static_cast<std::size_t>(lane)] = 0;
  }
}

void RoadNetwork::Occupy(Token agent, int path, float along, float length) {
  if (!Valid(path) || agent == 0) return;
  auto& list = occupants_[static_cast<std::size_t>(path)];
  // Updating in place keeps one entry per agent on a path; entries on other paths stay until
  // Leave.
  for (Occupant& occupant : list) {
    if (occupant.agent == agent) {
      occupant.along = along;
      occupant.length = length;
      return;
    }
  }
  list.push_back(Occupant{agent, along, length});
}

void RoadNetwork::Leave(Token agent, int path) {
  if (!Valid(path)) return;
  auto& list = occupants_[static_cast<std::size_t>(path)];
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Occupant& o) { return o.agent == agent; }), list.end());
}

// The reference is to the live list: Occupy, Leave, ReleaseAll or SetGraph may invalidate
// iterators into it.
const std::vector<RoadNetwork::Occupant>& RoadNetwork::Occupants(int path) const {
  return Valid(path) ? occupants_[static_cast<std::size_t>(path)] : NoOccupants();
}

bool RoadNetwork::StretchClear(int path, float from, float to, Token agent) const {
  for (const Occupant& o : Occupants(path)) {
    if (o.agent == agent) continue;
    // along is the occupant's middle: 4 m long at 8, it covers 6 to 10 and blocks a stretch from 0
    // to 6.5; at 9 it doesn't. Touching ends count as blocked.
    const float rear = o.along - o.length * 0.5f;
    const float front = o.along + o.length * 0.5f;
    if (front >= from && rear <= to) return false;
  }
  return true;
}

// Nothing lists an agent's holds, so this scans every path; its cost grows with the graph.
void RoadNetwork::ReleaseAll(Token agent) {
  if (agent == 0) return;
  for (Token& holder : connectorHolders_) {
    if (holder == agent) holder = 0;
  }
  for (Token& holder : pointHolders_) {
    if (holder == agent) holder = 0;
  }
  for (auto& list : occupants_) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Occupant& o) { return o.agent == agent; }),
               list.end());
  }
}

}  // namespace traffic
