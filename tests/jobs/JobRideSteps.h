#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace testsupport {

// The character gets into the vehicle of a drive source as the drive ability has him: a frame
// after starting to get in and another once he is in.
template <class DriveSource>
void RideIn(engine::Engine& engine, DriveSource& vehicle, engine::GameObject& character) {
  vehicle.EnterVehicle(character);
  engine.RunFrame();
  vehicle.EnteredVehicle(character);
  engine.RunFrame();
}

// And out again, the same way.
template <class DriveSource>
void RideOut(engine::Engine& engine, DriveSource& vehicle, engine::GameObject& character) {
  vehicle.ExitVehicle(character);
  engine.RunFrame();
  vehicle.ExitedVehicle(character);
  engine.RunFrame();
}

// Runs default frames until the condition holds, for at most about the given time; tells whether
// it held.
template <class Condition>
bool RunFramesUntil(engine::Engine& engine, float seconds, Condition condition) {
  for (int frame = 0; frame < static_cast<int>(seconds * 30) + 1; ++frame) {
    if (condition()) return true;
    engine.RunFrame();
  }
  return condition();
}

// Presses the button on the active scene's object at path; a missing object fails the test.
inline void PressAt(engine::Engine& engine, const std::string& path) {
  engine::GameObject* object = engine.activeScene()->FindByPath(path);
  ASSERT_NE(object, nullptr) << path;
  object->GetComponent<engine::Button>()->Press();
}

}  // namespace testsupport
