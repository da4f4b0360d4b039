#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/Events.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/traffic/RoadGraph.h"

namespace traffic {

class TrafficSpawner;

// The driver of one traffic agent. Each fixed step its spawner's worker pass works out, from a
// snapshot, where the agent is on its route and how it should steer, brake and accelerate; the
// result is handed to OnUpdateAI on the main thread. A car's simple physics fills OnUpdateAI and
// UpdateCarSpeed by itself; an agent that moves some other way (a pedestrian) fills them instead.
class TrafficAI final : public engine::Component {
  KORVIN_COMPONENT(TrafficAI, engine::Component)
  static void Describe(engine::ClassBuilder<TrafficAI>& c);

  // What the agent is, and so which paths it may use.
  KindMask kind = kinds::Car;
  // Its footprint, for keeping distance.
  float length = 4.2f;
  float width = 1.9f;
  // How it likes to drive: top speed in metres per second, comfortable acceleration and braking.
  float maxSpeed = 14;
  float acceleration = 3;
  float deceleration = 4;
  float maxSteerAngle = 35;
  float minGap = 2.5f;
  // How near the end of its lane it asks for the junction ahead; it holds what it was granted
  // until it has crossed, so a slow walker asks late.
  float requestDistance = 18;

  // Called on the main thread after each step it was driven in: steering (-1 left .. 1 right),
  // brake and throttle (0 .. 1), and whether the agent lies upside down.
  std::function<void(float steering, float brake, float throttle, bool isUpSideDown)> OnUpdateAI;
  // Asked on the main thread for the agent's velocity in its own frame (z forward). Empty: the
  // velocity of the object's body, or zero without one.
  std::function<engine::Vector3()> UpdateCarSpeed;

  // Raised whenever an agent lets go of everything it held on the road.
  static engine::StaticEvent<TrafficAI&> OnUnReserveAll;

  // Releases every connector and entry point the agent holds and every path it occupies, and
  // raises "OnUnReserveAll": the same as the system's own release-all. The agent then stands off
  // the road until its spawner puts it back on.
  void UnReseverCustom();
  void UnReserveAll();

  // The last step's result.
  float steering() const { return steering_; }
  float brake() const { return brake_; }
  float throttle() const { return throttle_; }
  bool isUpSideDown() const { return upSideDown_; }
  // How many steps the pass has driven this agent; it stands still while its slot is empty.
  std::uint64_t drivenSteps() const { return drivenSteps_; }

  // Its slot in the spawner's agent array, or -1 before it was added.
  int slot() const { return slot_; }
  TrafficSpawner* spawner() const { return spawner_.get(); }
  // On a path of the road (the spawner placed it and it has not let go since).
  bool initialised() const;
  // The path it drives on now, or -1.
  int currentPath() const;

  // The velocity UpdateCarSpeed gives, or its fall-back.
  engine::Vector3 LocalVelocity() const;

  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class TrafficSpawner;
  void Driven(float steering, float brake, float throttle, bool upSideDown);

  engine::Handle<TrafficSpawner> spawner_;
  std::uint64_t token_ = 0;
  int slot_ = -1;
  float steering_ = 0;
  float brake_ = 0;
  float throttle_ = 0;
  bool upSideDown_ = false;
  std::uint64_t drivenSteps_ = 0;
};

}  // namespace traffic
