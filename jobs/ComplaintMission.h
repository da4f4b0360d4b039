#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "jobs/StoryMission.h"
#include "platform/carphysics/CarAIController.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"
#include "platform/physics/ContactHandler.h"

// A complaint about a speeding car: the player stays close to it until the busting bar fills,
// which stops the car, plays the end cut-scene and wins the mission.
class ComplaintMission : public StoryBody {
  KORVIN_COMPONENT(ComplaintMission, StoryBody)
  static void Describe(engine::ClassBuilder<ComplaintMission>& c);

  std::vector<engine::Handle<engine::GameObject>> cars;  // the targets; the first gets the indicator
  engine::Handle<engine::GameObject> cutScene;           // the intro's, removed when it ends
  engine::Handle<engine::GameObject> endCutScene;        // shown for 5 s once the car is busted
  std::vector<engine::TemplateRef> parkingPrefab;        // what SpawnParkPoint places
  std::vector<engine::Handle<engine::Transform>> parkingSpawnPoint;
  std::int32_t carParkedCount = 0;        // index into the two lists above
  engine::Handle<engine::GameObject> t;   // the last park point placed

  ComplaintMission();

  // The target is busted: the end begins.
  void UpdateProgress();
  void ActivateEndCutScene();
  void DisableCutScene();
  void SpawnParkPoint();
  void SpawnEnemyCar() {}

  void OnDisable() override;

 protected:
  void AfterIntroBegan() override;
  void AtIntroEnd() override;
};

// The busting bar of a target car: it fills while the player is inside the car's trigger and
// drains while he is not; full, the car is stopped and its mission told.
class BustMe : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(BustMe, engine::Component)

  static constexpr float kFillStep = 0.0325f;
  static constexpr float kDrainStep = 0.005f;

  std::int32_t n = 5;              // the bar moves on frames whose number is a multiple of n
  bool isBusting = false;          // the player is inside the car's trigger
  float bustingProgress = 0;       // the bar's value, from 0 to 1
  engine::Handle<carphysics::CarAIController> rccAIController;  // the car's driver, stopped when busted
  engine::Handle<engine::Image> fillBar;          // the hub's busting bar
  engine::Handle<engine::GameObject> bustingObj;  // the bar's parent, shown while busting

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;

 private:
  void Busted();
};

// Drives a target car along its route, point after point, and parks it at the last one.
class SpeedingCarRoute : public engine::Component {
  KORVIN_COMPONENT(SpeedingCarRoute, engine::Component)

  std::vector<engine::Handle<engine::Transform>> route;  // in order; the last is where it parks
  engine::Handle<carphysics::CarAIController> driver;
  float reach = 8;  // a point this near counts as passed

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // The route point driven to, or the route's size once parked.
  std::size_t leg() const { return leg_; }

 private:
  void DriveTo(std::size_t leg);
  std::size_t leg_ = 0;
  engine::Vector3 startPosition_;
  engine::Quaternion startRotation_;
};
