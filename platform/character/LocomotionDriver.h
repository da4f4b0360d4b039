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
  // A damping's share of the way for one frame, kept while the frame time and the damping time
  // stay the same: most frames repeat the last one's, and the exponential is the cost.
  struct DampShare {
    float deltaTime = -1;
    float dampTime = -1;
    float share = 0;
    float Of(float damp, float delta);
  };
  float Damp(DampShare& cache, float value, float target, float dampTime, float deltaTime);

  engine::Handle<engine::Animator> animator_;
  // The places of "Speed", "AngularSpeed" and "Direction", found at the first drive (made then in
  // that order, as the first writes would make them): three names compared every frame otherwise.
  int speedSlot_ = -1;
  int angularSpeedSlot_ = -1;
  int directionSlot_ = -1;
  const char* state_ = nullptr;  // the state it last played, so a steady walk asks nothing more
  DampShare speedShare_;
  DampShare angularShare_;
};

}  // namespace character
