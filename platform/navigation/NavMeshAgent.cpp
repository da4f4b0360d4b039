/*
 * Keeps walking agents and standing obstacles as members of one Detour crowd over the baked mesh,
 * and copies the result back to their transforms. The index the crowd gives a member is also its
 * index in slots_ and is stored in the component's slot_, where -1 means it is not placed. Each
 * frame OnUpdate syncs with the latest bake, frees slots of destroyed members, places waiting
 * ones, writes component state into the crowd, steps it, and then moves the agents. A new bake
 * throws the crowd away and builds it again from the lists of joined members, so destinations live
 * in the components and are requested anew. Sync has to come before work on polygons, since a bake
 * replaces the mesh they belong to.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/PortableMath.h"
#include "platform/navigation/CrowdSystem.h"
#include "platform/navigation/Navigation.h"

namespace navigation {

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kArrived = 0.05f;        // a walker this near its path's end is there
constexpr float kRelease = 0.25f;        // pushed this far beyond its stopping distance, it walks back
constexpr float kObstacleDrift = 0.01f;  // an obstacle moved or pushed this far is put back on its transform
constexpr float kCrowdRadius = 2.f;      // the crowd's grid cell and placement scale
constexpr float kTurningSpeed = 0.1f;    // slower than this the walker keeps its heading
constexpr int kMaxStraightPath = 256;
constexpr float kSameDestination = 0.1f;  // a destination this near the current one is the same

void ToArray(const Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

Vector3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

// Distance in the xz plane, so that a change of height alone does not count as an obstacle being
// pushed.
float FlatDistance(const Vector3& a, const Vector3& b) { return engine::mathf::Hypot(a.x - b.x, a.z - b.z); }

// Stops a member at once. The crowd changes vel by no more than maxAcceleration * dt in a step, so
// a maximum speed of 0 alone would let a walker coast on for a while.
void Still(dtCrowdAgent& member) {
  dtVset(member.dvel, 0, 0, 0);
  dtVset(member.nvel, 0, 0, 0);
  dtVset(member.vel, 0, 0, 0);
  member.desiredSpeed = 0;
}

// A held agent stays in the crowd, so others still avoid it, but it gets no speed and no steering
// flags. The lower bounds keep a zero or negative radius, height, acceleration or speed out of the
// crowd.
dtCrowdAgentParams AgentParams(const NavMeshAgent& agent, bool held) {
  dtCrowdAgentParams params{};
  params.radius = std::max(agent.radius, 0.01f);
  params.height = std::max(agent.height, 0.01f);
  params.maxAcceleration = std::max(agent.acceleration, 0.f);
  params.maxSpeed = held ? 0.f : std::max(agent.speed, 0.f);
  // The second term wins for small agents: radius 0.5 gives max(6, 8.5) = 8.5, while radius 1
  // gives max(12, 9) = 12.
  params.collisionQueryRange = std::max(params.radius * 12, params.radius + 8);
  params.pathOptimizationRange = params.radius * 30;
  params.separationWeight = 2;
  params.updateFlags = held ? 0
                            : static_cast<unsigned char>(DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                                         DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                                                         DT_CROWD_OPTIMIZE_TOPO);
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  params.userData = nullptr;
  return params;
}

// An obstacle is a crowd member that cannot accelerate or steer. Walkers avoid it as a neighbour,
// and the mesh itself is not changed by it.
dtCrowdAgentParams ObstacleParams(const NavMeshObstacle& obstacle) {
  dtCrowdAgentParams params{};
  params.radius = std::max(obstacle.radius, 0.01f);
  params.height = std::max(obstacle.height, 0.01f);
  params.maxAcceleration = 0;
  params.maxSpeed = 0;
  params.collisionQueryRange = params.radius + 1;
  params.pathOptimizationRange = params.radius + 1;
  params.separationWeight = 0;
  params.updateFlags = 0;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  params.userData = nullptr;
  return params;
}

// The nearest polygon to a point within the extents, on the crowd's own query.
bool Nearest(const dtCrowd& crowd, const Vector3& point, float horizontal, float vertical, dtPolyRef& ref,
             Vector3& nearest) {
  float centre[3];
  ToArray(point, centre);
  // Detour takes half extents, so the box reaches this far to either side of the point.
  const float extents[3] = {horizontal, vertical, horizontal};
  float found[3];
  ref = 0;
  const dtQueryFilter* filter = crowd.getFilter(0);
  // The search also succeeds when the box holds no polygon and then leaves ref at 0, so both the
  // status and the reference are tested.
  if (dtStatusFailed(crowd.getNavMeshQuery()->findNearestPoly(centre, extents, filter, &ref, found)) || !ref) return false;
  nearest = FromArray(found);
  return true;
}

// Whether the path's end may lie within a distance: the corners the crowd keeps already reach
// further, so the whole corridor need not be walked.
bool Near(const dtCrowdAgent& member, float distance) {
  // With a distance of 0.5 and legs of 0.3 and 0.4, the sum reaches 0.7 and the answer is false. A
  // member without corners gives true, which leaves the decision to RemainingDistance.
  float length = 0;
  const float* from = member.npos;
  for (int i = 0; i < member.ncorners && length <= distance; ++i) {
    length += dtVdist(from, &member.cornerVerts[i * 3]);
    from = &member.cornerVerts[i * 3];
  }
  return length <= distance;
}

// Compares the raw pointer, so a component whose handle already reads as dead is still found. Dead
// entries of other members go in the same pass.
template <class T>
void EraseHandle(std::vector<engine::Handle<T>>& list, const T* target) {
  std::erase_if(list, [target](const engine::Handle<T>& entry) { return entry.unchecked() == target || !entry; });
}

}  // namespace

// ---- The crowd ---------------------------------------------------------------------------------

CrowdSystem::CrowdSystem(engine::Engine& engine)
    : engine_(engine), world_(engine.Service<NavigationWorld>()) {}  // the world, and its mesh, outlive the crowd

CrowdSystem::~CrowdSystem() { Free(); }

// Resets slot_ on the living members before the slots go, so that no component keeps an index into
// a freed crowd. The lists, joined_ and the destinations stay, and Rebuild places the members
// again from them.
void CrowdSystem::Free() {
  for (Slot& slot : slots_) {
    if (NavMeshAgent* agent = slot.agent.get()) agent->slot_ = -1;
    if (NavMeshObstacle* obstacle = slot.obstacle.get()) obstacle->slot_ = -1;
  }
  slots_.clear();
  members_ = 0;
  if (crowd_) dtFreeCrowd(crowd_);
  crowd_ = nullptr;
}

bool CrowdSystem::Sync() {
  // mesh() has baked at least once when it returns: the first Sync always finds a new bake.
  const NavMesh* mesh = world_.mesh();
  // The count is read after mesh(), because that call may itself bake. It is recorded even when
  // the bake gave no mesh or the rebuild fails, so the next attempt waits for another bake.
  if (world_.bakeCount() != bakeSeen_) {
    bakeSeen_ = world_.bakeCount();
    if (mesh) {
      Rebuild(capacity_);
    } else {
      Free();
    }
  }
  return crowd_ != nullptr;
}

// Capacity must be above zero, since it grows by doubling: 64 with 100 listed members becomes 128.
// Detour fixes the number of agents at init, so growing means a new crowd.
void CrowdSystem::Rebuild(int capacity) {
  Free();
  const NavMesh* mesh = world_.mesh();
  if (!mesh) return;
  const std::size_t wanted = agents_.size() + obstacles_.size();
  while (static_cast<std::size_t>(capacity) < wanted) capacity *= 2;
  crowd_ = dtAllocCrowd();
  // The crowd only reads the mesh; Detour takes it without const.
  if (!crowd_ || !crowd_->init(capacity, kCrowdRadius, const_cast<dtNavMesh*>(&mesh->detourMesh()))) {
    if (crowd_) dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return;
  }
  // The capacity and the slots have to be set before members are placed: Admit compares against
  // the one and AddMember checks its index against the other.
  capacity_ = capacity;
  slots_.assign(static_cast<std::size_t>(capacity), Slot{});
  // Walks a copy, because placing a member can lead back into code that changes the list.
  const auto agents = agents_;
  for (const auto& agent : agents) {
    if (NavMeshAgent* alive = agent.get()) Place(*alive);
  }
  const auto obstacles = obstacles_;
  for (const auto& obstacle : obstacles) {
    if (NavMeshObstacle* alive = obstacle.get()) Place(*alive);
  }
}

int CrowdSystem::AddMember(const Vector3& position, const Slot& slot, const dtCrowdAgentParams& params) {
  float at[3];
  ToArray(position, at);
  // The crowd looks up the polygon under the position itself. It returns -1 when it is full, and a
  // member in the invalid state when it finds no polygon; that member is taken out again below.
  const int index = crowd_->addAgent(at, &params);
  if (index < 0 || index >= static_cast<int>(slots_.size())) return -1;
  if (crowd_->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
    crowd_->removeAgent(index);
    return -1;
  }
  Slot& entry = slots_[static_cast<std::size_t>(index)];
  // Counts the change in taken slots: filling a free entry adds 1 - 0, and writing over a taken
  // one adds 1 - 1.
  members_ += (slot.taken() ? 1 : 0) - (entry.taken() ? 1 : 0);
  entry = slot;
  return index;
}

// Frees the crowd's agent and the entry together, so the index can be given out again. The
// component's own slot_ is not touched; a caller with a living member has to set it to -1.
void CrowdSystem::RemoveSlot(int index) {
  if (index < 0 || index >= static_cast<int>(slots_.size())) return;
  if (crowd_) crowd_->removeAgent(index);
  Slot& entry = slots_[static_cast<std::size_t>(index)];
  members_ -= entry.taken() ? 1 : 0;
  entry = Slot{};
}

// The part of placing that agents and obstacles share; holder picks which handle of the slot is
// filled. False does not always mean unplaced: after growing, the rebuild may have placed this
// member already, which is why the Place methods then answer from slot_.
template <class Member>
bool CrowdSystem::Admit(Member& member, engine::Handle<Member> Slot::*holder, const dtCrowdAgentParams& params) {
  if (!crowd_ || member.slot_ >= 0) return false;
  dtPolyRef ref = 0;
  Vector3 point;
  // Tested before the capacity, so a member that is off the mesh cannot make a full crowd grow.
  if (!Nearest(*crowd_, member.transform().position(), kPlaceDistance, kPlaceDistance, ref, point)) return false;
  if (memberCount() >= capacity_) {
    Rebuild(capacity_ * 2);  // places every waiting member, this one too
    return false;
  }
  Slot slot;
  slot.*holder = engine::Handle<Member>(member);
  const int index = AddMember(point, slot, params);
  if (index < 0) return false;
  member.slot_ = index;
  return true;
}

bool CrowdSystem::Place(NavMeshAgent& agent) {
  if (!Admit(agent, &Slot::agent, AgentParams(agent, false))) return agent.slot_ >= 0;
  // A new member starts without a target in the crowd, so a destination kept from before a rebuild
  // or a disable is requested again here. If it no longer lies near the mesh, it is dropped.
  agent.arrived_ = false;
  agent.transform().SetPosition(FromArray(crowd_->getAgent(agent.slot_)->npos));
  if (agent.hasDestination_ && !RequestDestination(agent, agent.destination_)) agent.hasDestination_ = false;
  return true;
}

bool CrowdSystem::Place(NavMeshObstacle& obstacle) {
  if (!Admit(obstacle, &Slot::obstacle, ObstacleParams(obstacle))) return obstacle.slot_ >= 0;
  // Both points are kept because they can differ: the transform stays where it was set, while the
  // crowd holds the nearest point on the mesh. PrepareObstacle compares each with its own
  // counterpart.
  obstacle.placedFrom_ = obstacle.transform().position();
  obstacle.placedAt_ = FromArray(crowd_->getAgent(obstacle.slot_)->npos);
  return true;
}

// Moves a member without giving up its index. When no polygon is near the position, it fails
// before changing anything. The old target is dropped, so a caller that wants the walk to go on
// has to request it again.
bool CrowdSystem::Teleport(int index, const Vector3& position) {
  if (!crowd_ || index < 0 || index >= static_cast<int>(slots_.size())) return false;
  dtPolyRef ref = 0;
  Vector3 point;
  if (!Nearest(*crowd_, position, kPlaceDistance, kPlaceDistance, ref, point)) return false;
  dtCrowdAgent* member = crowd_->getEditableAgent(index);
  if (!member || !member->active) return false;
  float at[3];
  ToArray(point, at);
  // The corridor shrinks to the one polygon under the new point. Boundary, neighbours and corners
  // were worked out for the old place and are cleared with it; the next crowd update fills them
  // again.
  member->corridor.reset(ref, at);
  member->boundary.reset();
  member->partial = false;
  member->topologyOptTime = 0;
  member->targetReplanTime = 0;
  member->nneis = 0;
  member->ncorners = 0;
  Still(*member);
  dtVcopy(member->npos, at);
  member->state = DT_CROWDAGENT_STATE_WALKING;
  crowd_->resetMoveTarget(index);
  return true;
}

bool CrowdSystem::RequestDestination(NavMeshAgent& agent, const Vector3& target) {
  if (!crowd_ || agent.slot_ < 0) return false;
  dtPolyRef ref = 0;
  Vector3 point;
  if (!Nearest(*crowd_, target, NavMesh::kSearchHorizontal, NavMesh::kSearchVertical, ref, point)) return false;
  // Asked again for where it already goes (callers may ask every frame): it keeps its path, and
  // stays held at its end.
  const unsigned char state = crowd_->getAgent(agent.slot_)->targetState;
  // Measured from the stored destination, not from the last request, so small steps add up: a
  // target creeping 0.04 a frame is ignored at 0.04 and 0.08 and requested at 0.12. A missing or
  // failed target is requested again even at the same point.
  if (agent.hasDestination_ && state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED &&
      Vector3::Distance(point, agent.destination_) <= kSameDestination) {
    return true;
  }
  float at[3];
  ToArray(point, at);
  if (!crowd_->requestMoveTarget(agent.slot_, ref, at)) return false;
  // Stores the point on the mesh, not the raw target, so later comparisons are between points on
  // the mesh.
  agent.destination_ = point;
  agent.hasDestination_ = true;
  agent.arrived_ = false;
  return true;
}

template <class Member>
void CrowdSystem::Enlist(std::vector<engine::Handle<Member>>& list, Member& member) {
  // Enabling twice must not list a member twice. It is listed before it is placed, because a
  // rebuild for lack of room finds members through the list.
  if (!member.joined_) list.emplace_back(member);
  member.joined_ = true;
  // With a bake due (a scene is being built or was just loaded) the mesh may not be whole yet:
  // the member is placed on the next frame, or an agent when it is first sent somewhere.
  if (!engine_.isConstructing() && !world_.isDirty() && Sync()) Place(member);
}

template <class Member>
void CrowdSystem::Leave(std::vector<engine::Handle<Member>>& list, Member& member,
                        engine::Handle<Member> Slot::*holder) {
  EraseHandle(list, &member);
  member.joined_ = false;
  const int index = member.slot_;
  member.slot_ = -1;
  // The slot may already have been freed for a destroyed member and given to another, so it is
  // removed only if it still holds this one. The raw pointer is compared because the handle may
  // read as dead by now.
  if (index >= 0 && index < static_cast<int>(slots_.size()) &&
      (slots_[static_cast<std::size_t>(index)].*holder).unchecked() == &member) {
    RemoveSlot(index);
  }
}

void CrowdSystem::Register(NavMeshAgent& agent) { Enlist(agents_, agent); }

// The destination is kept, so an agent that is enabled again walks on to it once placed.
void CrowdSystem::Unregister(NavMeshAgent& agent) {
  Leave(agents_, agent, &Slot::agent);
  agent.arrived_ = false;
}

void CrowdSystem::Register(NavMeshObstacle& obstacle) { Enlist(obstacles_, obstacle); }

void CrowdSystem::Unregister(NavMeshObstacle& obstacle) { Leave(obstacles_, obstacle, &Slot::obstacle); }

bool CrowdSystem::SetDestination(NavMeshAgent& agent, const Vector3& target) {
  if (!agent.joined_ || !Sync()) return false;
  // Places the agent now instead of waiting for the next frame, so the request has a crowd member
  // to go to.
  if (agent.slot_ < 0 && !Place(agent)) return false;
  return RequestDestination(agent, target);
}

bool CrowdSystem::Warp(NavMeshAgent& agent, const Vector3& position) {
  if (!agent.joined_) {
    // Not walking: only the transform moves.
    const NavMesh* mesh = world_.mesh();
    const auto hit = mesh ? mesh->SamplePosition(position, kPlaceDistance) : std::nullopt;
    if (!hit) return false;
    agent.hasDestination_ = false;
    agent.transform().SetPosition(hit->position);
    return true;
  }
  if (!Sync()) return false;
  dtPolyRef ref = 0;
  Vector3 point;
  if (!Nearest(*crowd_, position, kPlaceDistance, kPlaceDistance, ref, point)) return false;
  // The destination is cleared first, or Place would request it again. The transform moves before
  // Place too, since Admit searches from the transform's position.
  agent.hasDestination_ = false;
  agent.arrived_ = false;
  agent.transform().SetPosition(point);
  if (agent.slot_ < 0) return Place(agent);
  if (!Teleport(agent.slot_, point)) return false;
  agent.transform().SetPosition(FromArray(crowd_->getAgent(agent.slot_)->npos));
  return true;
}

void CrowdSystem::ResetPath(NavMeshAgent& agent) {
  agent.hasDestination_ = false;
  agent.arrived_ = false;
  if (crowd_ && agent.slot_ >= 0 && agent.slot_ < static_cast<int>(slots_.size())) crowd_->resetMoveTarget(agent.slot_);
}

// A request whose path is still being worked out counts as a path; only a failed target, a missing
// destination or an unplaced agent does not.
bool CrowdSystem::HasPath(const NavMeshAgent& agent) const {
  if (!crowd_ || !agent.hasDestination_ || agent.slot_ < 0 || agent.slot_ >= static_cast<int>(slots_.size())) return false;
  return crowd_->getAgent(agent.slot_)->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

float CrowdSystem::RemainingDistance(const NavMeshAgent& agent) const {
  if (!HasPath(agent)) return 0;
  const dtCrowdAgent* member = crowd_->getAgent(agent.slot_);
  const Vector3 at = FromArray(member->npos);
  // Until the crowd has a valid path, the straight line to the destination is the estimate; the
  // walk may turn out longer.
  if (member->targetState != DT_CROWDAGENT_TARGET_VALID) return Vector3::Distance(at, agent.destination_);
  // Also keeps the look at the last corner further down from reading index -1.
  if (member->ncorners == 0) return Vector3::Distance(at, FromArray(member->corridor.getTarget()));
  // Adds up the legs between corners: from the origin over (3, 0, 0) to (3, 0, 4) is 3 + 4 = 7.
  // That is the full length if the last corner is flagged as the path's end.
  float length = 0;
  Vector3 from = at;
  for (int i = 0; i < member->ncorners; ++i) {
    const Vector3 corner = FromArray(&member->cornerVerts[i * 3]);
    length += Vector3::Distance(from, corner);
    from = corner;
  }
  if (member->cornerFlags[member->ncorners - 1] & DT_STRAIGHTPATH_END) return length;
  // A bake since the last sync has freed the mesh the corridor's polygons belong to: the corners
  // are all there is to go by until the crowd is rebuilt on the new one.
  if (world_.bakeCount() != bakeSeen_) return length;
  // The end lies beyond the corners the crowd keeps: walk the whole corridor.
  std::array<float, kMaxStraightPath * 3> points;  // filled up to count by the query
  int count = 0;
  // A corridor with more than kMaxStraightPath corners still succeeds but is cut off there, so the
  // result is then a lower bound.
  const dtPathCorridor& corridor = member->corridor;
  if (dtStatusFailed(crowd_->getNavMeshQuery()->findStraightPath(member->npos, corridor.getTarget(), corridor.getPath(),
                                                                   corridor.getPathCount(), points.data(), nullptr,
                                                                   nullptr, &count, kMaxStraightPath)) ||
      count == 0) {
    return length;
  }
  // The straight path starts again at the member's position, so the sum so far is dropped; keeping
  // it would count the first corners twice.
  length = 0;
  from = at;
  for (int i = 0; i < count; ++i) {
    const Vector3 corner = FromArray(&points[static_cast<std::size_t>(i) * 3]);
    length += Vector3::Distance(from, corner);
    from = corner;
  }
  return length;
}

Vector3 CrowdSystem::Velocity(const NavMeshAgent& agent) const {
  if (!crowd_ || agent.slot_ < 0 || agent.slot_ >= static_cast<int>(slots_.size())) return Vector3::zero();
  return FromArray(crowd_->getAgent(agent.slot_)->vel);
}

// Runs before the crowd's step and brings the component's state into the member.
void CrowdSystem::PrepareAgent(NavMeshAgent& agent, int index) {
  dtCrowdAgent* member = crowd_->getEditableAgent(index);
  const Vector3 at = agent.transform().position();
  // FinishAgent leaves the transform on the member's position, so a larger gap means something
  // else moved it. A smaller shift is overwritten after the step.
  if (Vector3::Distance(at, FromArray(member->npos)) > kHandMoveDistance) {
    // Moved by hand: it walks on from there.
    if (!Teleport(index, at)) {
      // Off the mesh the agent gives up its slot but keeps its destination, and OnUpdate tries to
      // place it again on later frames.
      RemoveSlot(index);
      agent.slot_ = -1;
      agent.arrived_ = false;
      return;
    }
    agent.arrived_ = false;
    if (agent.hasDestination_ && !RequestDestination(agent, agent.destination_)) agent.hasDestination_ = false;
  }
  // Release lies further out than arrival, so small pushes do not make a walker start and stop. A
  // stopping distance of 0.5 means arriving at 0.5 and walking again beyond 0.75; with 0 it is
  // 0.05 and 0.3.
  if (agent.arrived_ && RemainingDistance(agent) > std::max(agent.stoppingDistance, kArrived) + kRelease) {
    agent.arrived_ = false;
  }
  const bool held = agent.stopped_ || agent.arrived_;
  // Written anew each frame, so changes to speed, radius or the stopped flag take effect without
  // placing the agent again.
  member->params = AgentParams(agent, held);
  if (held) Still(*member);
}

// The crowd pushes overlapping members apart, obstacles included, so one that slid is put back
// before the step. One that was moved by its transform takes the same way.
void CrowdSystem::PrepareObstacle(NavMeshObstacle& obstacle, int index) {
  dtCrowdAgent* member = crowd_->getEditableAgent(index);
  const Vector3 from = obstacle.transform().position();
  if (Vector3::Distance(from, obstacle.placedFrom_) > kObstacleDrift ||
      FlatDistance(FromArray(member->npos), obstacle.placedAt_) > kObstacleDrift) {
    if (!Teleport(index, from)) {
      RemoveSlot(index);
      obstacle.slot_ = -1;
      return;
    }
    obstacle.placedFrom_ = from;
    obstacle.placedAt_ = FromArray(member->npos);
  }
  member->params = ObstacleParams(obstacle);
  Still(*member);
}

void CrowdSystem::FinishAgent(NavMeshAgent& agent, int index, float dt) {
  dtCrowdAgent* member = crowd_->getEditableAgent(index);
  agent.transform().SetPosition(FromArray(member->npos));
  // The path must be valid, as the straight line used before that could pass through a wall. Near
  // comes first because it is cheap and spares most walkers the full corridor query.
  if (agent.hasDestination_ && !agent.arrived_ && member->targetState == DT_CROWDAGENT_TARGET_VALID &&
      Near(*member, std::max(agent.stoppingDistance, kArrived)) &&
      RemainingDistance(agent) <= std::max(agent.stoppingDistance, kArrived)) {
    agent.arrived_ = true;
    Still(*member);
  }
  if (!agent.updateRotation || !(dt > 0)) return;
  // Height is left out so the walker stays upright on slopes. A held agent has zero velocity and
  // so keeps its heading.
  const Vector3 heading{member->vel[0], 0, member->vel[2]};
  if (heading.magnitude() < kTurningSpeed) return;
  const Quaternion facing = Quaternion::LookRotation(heading);
  // Turns by at most angularSpeed * dt: 120 at a dt of 0.02 allows 2.4 in this frame.
  agent.transform().SetRotation(
      Quaternion::RotateTowards(agent.transform().rotation(), facing, std::max(agent.angularSpeed, 0.f) * dt));
}

void CrowdSystem::OnUpdate() {
  std::erase_if(agents_, [](const auto& agent) { return !agent; });
  std::erase_if(obstacles_, [](const auto& obstacle) { return !obstacle; });
  if (agents_.empty()) return;  // nobody walks: no reason to bake a mesh
  if (!Sync()) return;

  // Members destroyed this frame leave at once; their own disable handler comes at the frame's end.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // A raw pointer behind a handle that reads as dead marks a destroyed member; an empty slot has
    // no pointer and is left alone.
    const Slot& slot = slots_[i];
    if ((slot.agent.unchecked() && !slot.agent) || (slot.obstacle.unchecked() && !slot.obstacle)) {
      RemoveSlot(static_cast<int>(i));
    }
  }
  // Members that found no mesh yet try again. Placing may change the lists, so the walk goes over
  // copies, kept between frames so that a settled crowd allocates nothing.
  agentsWalked_.assign(agents_.begin(), agents_.end());
  for (const auto& agent : agentsWalked_) {
    if (NavMeshAgent* alive = agent.get(); alive && alive->slot_ < 0) Place(*alive);
  }
  obstaclesWalked_.assign(obstacles_.begin(), obstacles_.end());
  for (const auto& obstacle : obstaclesWalked_) {
    if (NavMeshObstacle* alive = obstacle.get(); alive && alive->slot_ < 0) Place(*alive);
  }
  // Placing may have grown the crowd, and a rebuild that fails leaves none.
  if (!crowd_) return;

  // Preparing a member can free its slot but does not resize slots_, so the index loop stays
  // valid.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (NavMeshAgent* agent = slots_[i].agent.get()) {
      PrepareAgent(*agent, static_cast<int>(i));
    } else if (NavMeshObstacle* obstacle = slots_[i].obstacle.get()) {
      PrepareObstacle(*obstacle, static_cast<int>(i));
    }
  }
  const float dt = engine_.time().deltaTime;
  // With time standing still the step is skipped, but hand moves and arrivals are still handled.
  if (dt > 0) crowd_->update(dt, nullptr);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // Obstacles need no such step, since their transforms are read and not written.
    if (NavMeshAgent* agent = slots_[i].agent.get()) FinishAgent(*agent, static_cast<int>(i), dt);
  }
}

// ---- The components -----------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const Vector3& target) { return CrowdSystem::Of(engine()).SetDestination(*this, target); }

bool NavMeshAgent::hasPath() const { return CrowdSystem::Of(engine()).HasPath(*this); }

float NavMeshAgent::remainingDistance() const { return CrowdSystem::Of(engine()).RemainingDistance(*this); }

// Takes effect in the crowd at the next update, through PrepareAgent. The path is kept, so
// clearing the flag lets the agent walk on.
void NavMeshAgent::SetIsStopped(bool stopped) { stopped_ = stopped; }

void NavMeshAgent::ResetPath() { CrowdSystem::Of(engine()).ResetPath(*this); }

bool NavMeshAgent::Warp(const Vector3& position) { return CrowdSystem::Of(engine()).Warp(*this, position); }

Vector3 NavMeshAgent::velocity() const {
  // The crowd's velocity is cleared only at the next update, so a stop is answered from the flags
  // right away.
  if (stopped_ || arrived_) return Vector3::zero();
  return CrowdSystem::Of(engine()).Velocity(*this);
}

bool NavMeshAgent::isOnNavMesh() const { return slot_ >= 0; }

void NavMeshAgent::OnEnable() { CrowdSystem::Of(engine()).Register(*this); }

// Destruction comes through the disable handlers too: the engine disables a component first.
void NavMeshAgent::OnDisable() {
  if (joined_) CrowdSystem::Of(engine()).Unregister(*this);
}

void NavMeshObstacle::OnEnable() { CrowdSystem::Of(engine()).Register(*this); }

void NavMeshObstacle::OnDisable() {
  if (joined_) CrowdSystem::Of(engine()).Unregister(*this);
}

}  // namespace navigation
