#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/traffic/RoadGraph.h"

namespace traffic {

// The road graph of a scene and who holds what on it. Agents give way at junctions through it: an
// agent enters a connector only once it holds the connector, none of the connectors that cross it
// is held by another, and it holds the entry point of the lane behind it, which is free only while
// that lane has room at its start. Every agent also occupies the path it is on. All of it lives on
// the main thread; the worker pass never reads it.
class RoadNetwork final : public engine::Component {
  KORVIN_COMPONENT(RoadNetwork, engine::Component)

  using Token = std::uint64_t;  // an agent; 0 is nobody

  struct Occupant {
    Token agent = 0;
    float along = 0;
    float length = 0;
  };

  void SetGraph(std::shared_ptr<const RoadGraph> graph);
  const std::shared_ptr<const RoadGraph>& graph() const { return graph_; }
  bool ready() const { return graph_ != nullptr; }

  // Connectors.
  Token ConnectorHolder(int connector) const;
  // Whether agent may take the connector now; when it may and wants to, it takes it with the
  // entry point of the lane behind.
  enum class Refusal { None, Held, Crossed, ExitFull };
  Refusal CanTake(Token agent, int connector, float agentLength, float gap) const;
  bool Take(Token agent, int connector, float agentLength, float gap);
  void ReleaseConnector(Token agent, int connector);

  // Entry points of lanes.
  Token PointHolder(int lane) const;
  void ReleasePoint(Token agent, int lane);

  // Occupancy of lanes and connectors.
  void Occupy(Token agent, int path, float along, float length);
  void Leave(Token agent, int path);
  const std::vector<Occupant>& Occupants(int path) const;
  // Whether the stretch [from, to] of a path is clear of every occupant but agent.
  bool StretchClear(int path, float from, float to, Token agent = 0) const;

  // Drops everything agent holds or occupies.
  void ReleaseAll(Token agent);

 private:
  bool Valid(int path) const { return graph_ && graph_->IsPath(path); }

  std::shared_ptr<const RoadGraph> graph_;
  std::vector<Token> connectorHolders_;  // by path id; only connectors are ever held
  std::vector<Token> pointHolders_;      // by path id; only lanes' entry points are ever held
  std::vector<std::vector<Occupant>> occupants_;
};

}  // namespace traffic
