#pragma once

#include <cstdint>
#include <vector>

#include "city/WaypointGroup.h"
#include "jobs/StoryMission.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/physics/ContactHandler.h"
#include "vehicles/VehicleHooks.h"

class StolenCar;

// Stolen assets: cars (a boat or a bike among them) placed in the city, maybe watched by guards.
// Taking one places the park point; driving a car into it wins. Losing a stolen car fails.
class CSMission : public StoryBody {
  KORVIN_COMPONENT(CSMission, StoryBody)
  static void Describe(engine::ClassBuilder<CSMission>& c);

  // The body that was shown last; the stolen cars ask it whether a park point is out.
  static engine::Handle<CSMission> inst;

  std::vector<engine::TemplateRef> cars;                  // the stolen cars
  std::vector<engine::Handle<engine::Transform>> spawnPoint;  // where cars[i] is placed
  bool doHaveGuards = false;
  std::vector<engine::TemplateRef> guards;                // each a target enemy that patrols
  std::vector<engine::Handle<engine::Transform>> spawnPoints;  // where guards[i] is placed
  std::vector<engine::Handle<WaypointGroup>> guardsPath;      // the patrol of guards[i]
  std::vector<engine::TemplateRef> parkingPrefab;         // the park point
  std::vector<engine::Handle<engine::Transform>> parkingSpawnPoint;
  std::int32_t carParkedCount = 0;        // index into the two lists above
  engine::Handle<engine::GameObject> t;   // the park point; kept for a retry after a failure
  engine::Handle<engine::Transform> CamPosition;

  CSMission();

  // Places the park point, once per mission.
  void SpawnParkPoint();
  void SpawnEnemies();

  // Which showing of the mission is under way; each start counts one more.
  std::uint64_t run() const { return run_; }
  // Whether the showing `run` of this mission is the one running now.
  bool Runs(std::uint64_t run) const;

  // What the last start placed and still stands.
  std::vector<engine::GameObject*> placedCars() const;
  std::vector<engine::GameObject*> placedGuards() const;

  // The run is won: the cars it placed stay, but not as stolen assets on the minimap.
  void UnmarkPlacedCars();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  void AfterIntroBegan() override;

 private:
  void ClearLeftOverCars();
  void RemoveGuards();

  std::uint64_t run_ = 0;
  bool running_ = false;
  std::vector<engine::Handle<engine::GameObject>> placedCars_;
  std::vector<engine::Handle<engine::GameObject>> placedGuards_;
};

// On each stolen car: taking it places the park point; losing it while its mission runs fails it.
// The drive sources announce the player's entry to it as to every vehicle hook.
class StolenCar : public engine::Component, public VehicleHook {
  KORVIN_COMPONENT(StolenCar, engine::Component)
  static void Describe(engine::ClassBuilder<StolenCar>& c);

  bool isDone = false;  // delivered: its switching off fails nothing

  // The mission and showing that placed the car (0: the scene did); a car of an ended showing
  // does nothing.
  engine::Handle<CSMission> mission;
  std::uint64_t run = 0;

  void UpdateStolenCar();
  void OnDisableMe();

  void OnPlayerEntered(engine::GameObject& character) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool OfRunningMission() const;
};

// The park point: the player arriving in a car wins the mission that placed it.
class MParkingPoint : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(MParkingPoint, engine::Component)

  engine::Handle<CSMission> mission;  // the mission whose park point this is

  void OnTriggerEnter(physics::Collider& other) override;
};
