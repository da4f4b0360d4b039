/*
 * Turns a speed and a direction into damped animator parameters and a choice of locomotion state.
 * Do looks up the parameter slots once, moves each parameter toward its new value through Damp,
 * then picks the state from the undamped input and plays it on a change.
 */
#include "platform/character/LocomotionDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/PortableMath.h"

namespace character {

namespace {

// Do picks these by index, so the order matters.
constexpr const char* kStates[] = {"Locomotion.Idle", "Locomotion.WalkRun", "Locomotion.TurnOnSpot",
                                   "Locomotion.PlantNTurnLeft", "Locomotion.PlantNTurnRight"};

}  // namespace

// Needs a damp above zero, which Damp ensures. A damp of 0.1 and a delta of 0.02 give 1 -
// exp(-0.2), about 0.18 of the way.
float LocomotionDriver::DampShare::Of(float damp, float delta) {
  if (delta != deltaTime || damp != dampTime) {
    deltaTime = delta;
    dampTime = damp;
    share = 1.f - engine::mathf::Exp(-delta / damp);
  }
  return share;
}

// Moves value towards target as a first-order lag of the given time.
float LocomotionDriver::Damp(DampShare& cache, float value, float target, float dampTime, float deltaTime) {
  if (dampTime <= 0 || deltaTime <= 0) return deltaTime > 0 ? target : value;
  return value + (target - value) * cache.Of(dampTime, deltaTime);
}

LocomotionDriver::LocomotionDriver(engine::Animator& animator) : animator_(animator) {
  for (const char* state : kStates) animator.AddState(state);
}

void LocomotionDriver::Do(float speed, float direction, float deltaTime) {
  engine::Animator* animator = animator_.get();
  if (!animator) return;
  if (speedSlot_ < 0) {
    speedSlot_ = animator->FloatSlot("Speed");
    angularSpeedSlot_ = animator->FloatSlot("AngularSpeed");
    directionSlot_ = animator->FloatSlot("Direction");
  }
  const float angularSpeed = directionResponseTime > 0 ? direction / directionResponseTime : 0.f;
  animator->SetFloatAt(speedSlot_,
                       Damp(speedShare_, animator->GetFloatAt(speedSlot_), speed, speedDampTime, deltaTime));
  animator->SetFloatAt(angularSpeedSlot_, Damp(angularShare_, animator->GetFloatAt(angularSpeedSlot_), angularSpeed,
                                               angularSpeedDampTime, deltaTime));
  // Shares speedShare_ because it uses the same damping time as the speed.
  animator->SetFloatAt(directionSlot_, Damp(speedShare_, animator->GetFloatAt(directionSlot_), direction,
                                            speedDampTime, deltaTime));
  const char* state = kStates[0];
  if (speed > 0.1f) {
    state = kStates[1];
  } else if (std::abs(direction) > 30) {
    // Standing still, 40 degrees plants and turns right, -40 left; 10 turns on the spot and 5
    // stays idle.
    state = direction > 0 ? kStates[4] : kStates[3];
  } else if (std::abs(direction) > 5) {
    state = kStates[2];
  }
  // Compares pointers, not text, which works because both come from kStates.
  if (state != state_) {
    animator->Play(state);
    state_ = state;
  }
}

}  // namespace character
