#pragma once

#include <cstdint>
#include <vector>

#include "jobs/StoryMission.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/physics/ContactHandler.h"

// A course of checkpoints, each passed in a vehicle of the mission's kind before the countdown
// runs out. One checkpoint object is moved from spot to spot.
class CheckPointMission : public StoryBody {
  KORVIN_COMPONENT(CheckPointMission, StoryBody)
  static void Describe(engine::ClassBuilder<CheckPointMission>& c);

  enum class VehicleType : std::int32_t { Bike = 0, Car = 1, Boat = 2, Heli = 3, Plane = 4 };

  engine::Handle<engine::GameObject> capturePointPrefab;          // the one checkpoint
  std::vector<engine::Handle<engine::Transform>> capturePointSpawnPoint;  // the course, in order
  std::int32_t totalPointsToCapture = 3;     // what the game manager is told the course needs
  engine::Handle<engine::Transform> vehicleSpawnPosition;         // where the objective vehicle waits
  engine::TemplateRef vehicle;               // the objective vehicle
  engine::Handle<engine::GameObject> camerasHolder;  // the intro's cameras, off when it ends
  VehicleType MissionType = VehicleType::Car;        // the kind the checkpoints accept
  std::int32_t count = 0;                    // course spots used so far

  CheckPointMission();

  // The checkpoint to the next spot or, past the last one, the mission won.
  void SpawnCapturePoints();

  // The objective vehicle this start spawned, or null.
  engine::GameObject* objectiveVehicle() const { return vehicle_.get(); }

 protected:
  void BeforeIntro() override;
  void AfterIntroBegan() override;
  void AtIntroEnd() override;

 private:
  void ClearLastVehicle();

  engine::Handle<engine::GameObject> vehicle_;
};

// The checkpoint of a course: passing it in the mission's kind of vehicle moves it on.
class CheckPoint : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(CheckPoint, engine::Component)

  using Point = CheckPointMission::VehicleType;
  Point CheckPointType = Point::Car;  // the kind it accepts

  void OnTriggerEnter(physics::Collider& other) override;
};
