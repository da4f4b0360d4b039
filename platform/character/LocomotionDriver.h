#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"

namespace character {

// Feeds a walking character's animator from a speed and a direction: the damped "Speed",
// "AngularSpeed" (degrees a second) and "Direction" parameters of a locomotion state machine
// whose states are "Locomotion.Idle", "Locomotion.WalkRun", "Locomotion.TurnOnSpot",
// "Locomotion.PlantNTurnLeft" and "Locomotion.PlantNTurnRight".
class LocomotionDriver {
 public:
  // Tells the animator the machine's states, so that entering one later costs no allocation.
  explicit LocomotionDriver(engine::Animator& animator);

  float speedDampTime = 0.1f;
  float angularSpeedDampTime = 0.25f;
  // Seconds the character takes to turn by the asked direction.
  float directionResponseTime = 0.2f;

  // speed in metres a second, direction in degrees off straight ahead (positive to the right).
  void Do(float speed, float direction, float deltaTime);
  bool bound() const { return static_cast<bool>(animator_); }

 private:
  engine::Handle<engine::Animator> animator_;
  const char* state_ = nullptr;  // the state it last played, so a steady walk asks nothing more
};

}  // namespace character
