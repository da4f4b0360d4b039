#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// Walkers on the navigation mesh. Every enabled agent of the running engine belongs to one
// Detour crowd, stepped once a frame in scaled time, so agents steer round each other and
// round the enabled obstacles. An agent owns its transform's position while it is enabled;
// disabled, it lets go and the object can be carried (parented, moved by hand) freely.
namespace navigation {

class NavMeshAgent : public engine::Component {
  KORVIN_COMPONENT(NavMeshAgent, engine::Component)

  // Steering, in metres and seconds.
  float speed = 3.5f;
  float acceleration = 8;
  float angularSpeed = 360;  // degrees a second the walker turns towards where it goes
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;
  bool updateRotation = true;

  // Plans a path to the nearest walkable point to target. False when there is no mesh or the
  // target or the agent is off it; the agent then keeps what it had.
  bool SetDestination(const engine::Vector3& target);
  engine::Vector3 destination() const { return destination_; }
  bool hasPath() const;
  // Straight-line length of what is left of the path; 0 without a path.
  float remainingDistance() const;
  // A stopped agent keeps its path and stands still until resumed.
  bool isStopped() const { return stopped_; }
  void SetIsStopped(bool stopped);
  void ResetPath();
  // Moves the agent to the walkable point nearest position, dropping its path.
  bool Warp(const engine::Vector3& position);
  engine::Vector3 velocity() const;
  // The agent stands on the mesh (it has a place in the crowd).
  bool isOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CrowdSystem;
  int slot_ = -1;  // the crowd's agent index; -1 while off the mesh or disabled
  engine::Vector3 destination_ = engine::Vector3::zero();
  bool hasDestination_ = false;
  bool stopped_ = false;
  bool joined_ = false;   // enabled: the crowd system counts it, in the crowd or waiting for the mesh
  bool arrived_ = false;  // within stoppingDistance of its path's end, held there
};

// Something the agents walk round without it carving the mesh: it stands in the crowd as an
// agent that never moves, following its transform each frame (a parked taxi, a car door).
class NavMeshObstacle : public engine::Component {
  KORVIN_COMPONENT(NavMeshObstacle, engine::Component)

  float radius = 1.5f;
  float height = 2;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CrowdSystem;
  int slot_ = -1;
  bool joined_ = false;
  engine::Vector3 placedFrom_ = engine::Vector3::zero();  // the transform position it was put in the crowd from
  engine::Vector3 placedAt_ = engine::Vector3::zero();    // the crowd position it got
};

}  // namespace navigation
