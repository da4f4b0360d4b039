#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Routine.h"
#include "platform/traffic/TrafficSpawner.h"

// Keeps the city playable on weak phones: five looks at the average frame rate, from 5 s after
// the scene starts and 10 s apart; each look below the threshold takes the next step down
// (shorter view and less traffic, then only less traffic). Nothing is raised back.
class GameplayPerformance : public engine::Component {
  KORVIN_COMPONENT(GameplayPerformance, engine::Component)

  static constexpr float kThreshold = 28.5f;  // frames per second
  static constexpr float kFirstLook = 5;      // seconds of game time after the scene starts
  static constexpr float kLookInterval = 10;

  std::vector<engine::Handle<engine::Camera>> allCamera;  // their far clip plane is lowered
  engine::Handle<traffic::TrafficSpawner> trafficSpawner;  // its car amount is lowered
  float avgFrameRate = 0;                                  // the last measured average

  void Start() override;
  // Starts another watch from the beginning; an earlier one goes on.
  void CheckPerformanceAgain();

 private:
  engine::Routine<> Watch();
  void Look(int look);
};
