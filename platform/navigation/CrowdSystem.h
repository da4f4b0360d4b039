#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/navigation/NavMeshAgent.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace navigation {

class NavigationWorld;

// The one Detour crowd of a run, over the navigation world's current mesh. Agents and obstacles
// join it while enabled; it is stepped once a frame after the components' updates, in scaled
// time, and writes the walkers' poses back to their transforms. A re-baked mesh gets a new crowd
// with every member re-added where it stands.
class CrowdSystem final : public engine::System {
 public:
  explicit CrowdSystem(engine::Engine& engine);
  ~CrowdSystem() override;
  CrowdSystem(const CrowdSystem&) = delete;
  CrowdSystem& operator=(const CrowdSystem&) = delete;

  static CrowdSystem& Of(engine::Engine& engine) { return engine.Service<CrowdSystem>(); }

  void OnUpdate() override;

  // Members in the crowd now (agents and obstacles).
  int memberCount() const { return members_; }

  // How far from its transform an agent or obstacle is looked for on the mesh.
  static constexpr float kPlaceDistance = 4.f;
  // A transform further than this from where the crowd put it was moved by hand.
  static constexpr float kHandMoveDistance = 0.05f;

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;

  // One crowd index: who stands in it.
  struct Slot {
    engine::Handle<NavMeshAgent> agent;
    engine::Handle<NavMeshObstacle> obstacle;
    bool taken() const { return agent.unchecked() || obstacle.unchecked(); }
  };

  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void Register(NavMeshObstacle& obstacle);
  void Unregister(NavMeshObstacle& obstacle);
  // What agents and obstacles do alike; `list` is where the enabled ones are kept, `holder` their
  // field of a slot.
  template <class Member>
  void Enlist(std::vector<engine::Handle<Member>>& list, Member& member);
  template <class Member>
  void Leave(std::vector<engine::Handle<Member>>& list, Member& member, engine::Handle<Member> Slot::*holder);

  // Rebuilds the crowd when the mesh was re-baked; false when there is no mesh.
  bool Sync();
  void Rebuild(int capacity);
  void Free();
  // Puts an agent or obstacle into the crowd at the walkable point nearest its transform.
  bool Place(NavMeshAgent& agent);
  bool Place(NavMeshObstacle& obstacle);
  // True when the member was admitted to the crowd now, its index set; false when it found no place,
  // had one already, or was placed by the growing of a full crowd.
  template <class Member>
  bool Admit(Member& member, engine::Handle<Member> Slot::*holder, const dtCrowdAgentParams& params);
  int AddMember(const engine::Vector3& position, const Slot& slot, const dtCrowdAgentParams& params);
  void RemoveSlot(int index);
  // Moves a crowd member to a point, dropping its corridor.
  bool Teleport(int index, const engine::Vector3& position);
  bool RequestDestination(NavMeshAgent& agent, const engine::Vector3& target);

  bool SetDestination(NavMeshAgent& agent, const engine::Vector3& target);
  bool Warp(NavMeshAgent& agent, const engine::Vector3& position);
  void ResetPath(NavMeshAgent& agent);
  bool HasPath(const NavMeshAgent& agent) const;
  float RemainingDistance(const NavMeshAgent& agent) const;
  engine::Vector3 Velocity(const NavMeshAgent& agent) const;

  void PrepareAgent(NavMeshAgent& agent, int index);
  void PrepareObstacle(NavMeshObstacle& obstacle, int index);
  void FinishAgent(NavMeshAgent& agent, int index, float dt);

  engine::Engine& engine_;
  NavigationWorld& world_;
  dtCrowd* crowd_ = nullptr;
  int capacity_ = 64;
  std::uint64_t bakeSeen_ = 0;  // the world's bake the crowd is over; 0 before the first
  std::vector<Slot> slots_;  // by crowd index
  int members_ = 0;          // slots taken; kept by AddMember, RemoveSlot and Free
  std::vector<engine::Handle<NavMeshAgent>> agents_;        // enabled, in the crowd or waiting for it
  std::vector<engine::Handle<NavMeshObstacle>> obstacles_;  // likewise
  std::vector<engine::Handle<NavMeshAgent>> agentsWalked_;     // the frame's copies of the two lists
  std::vector<engine::Handle<NavMeshObstacle>> obstaclesWalked_;
};

}  // namespace navigation
