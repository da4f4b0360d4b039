#pragma once

#include <cstdint>
#include <vector>

#include "jobs/StoryMission.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/physics/ContactHandler.h"

class StuntPoint;

// A stunt mission: several stunt points placed at once in the city; touching enough of them in
// a vehicle before the countdown runs out wins it. Its points stay where they are when the
// mission ends, but count only for the run that placed them.
class CStuntMission : public StoryBody {
  KORVIN_COMPONENT(CStuntMission, StoryBody)

  std::vector<engine::TemplateRef> capturePointPrefab;                    // entry i is placed at spawn point i
  std::vector<engine::Handle<engine::Transform>> capturePointSpawnPoint;  // where the points go
  std::int32_t totalPointsToCapture = 3;                                   // touches needed

  CStuntMission();

  // Whether a point placed by run `run` counts now: this body's run still under way and not won.
  bool Counts(std::uint32_t run) const;
  // A counting point was touched in a vehicle; the touch that reaches the needed count wins.
  void PointTouched();

  // The points of the current (or last) run still in the city.
  std::vector<engine::GameObject*> points() const;
  std::uint32_t run() const { return run_; }

 protected:
  void AfterIntroBegan() override;

 private:
  void PlacePoints();

  std::vector<engine::Handle<engine::GameObject>> points_;
  std::uint32_t run_ = 0;
  bool won_ = false;
};

// A stunt point of a stunt mission: touched in a vehicle while its run is under way, it counts
// and goes.
class StuntPoint : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(StuntPoint, engine::Component)

  // The run that placed it; a point of no run, or of a run that ended, does nothing.
  engine::Handle<CStuntMission> mission;
  std::uint32_t run = 0;

  void OnTriggerEnter(physics::Collider& other) override;

 private:
  bool taken_ = false;  // the vehicle's colliders may all enter before it goes
};
