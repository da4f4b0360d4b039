#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/PhysicsTypes.h"

namespace physics {
class Collider;
}

// Keeps pooled cars on free spawn markers around the player and hands back the ones left far
// behind. Its placement pass is also the city's clock: every pass counts the police-radio timer
// while the player roams free, and calls the radio when the timer reaches its limit.
class MPlayerCarSpawner : public engine::Component {
  KORVIN_COMPONENT(MPlayerCarSpawner, engine::Component)

  // The last spawner enabled.
  static engine::Handle<MPlayerCarSpawner> inst;

  // Radius of the marker query around the player, and the distance beyond which a car goes back.
  float radius = 0;
  // The layers the markers are on: the query searches them.
  physics::LayerMask ignoreMask = 0;
  std::vector<engine::Handle<engine::GameObject>> playerSpawnedCars;
  // The markers the last query found, and how many.
  std::array<engine::Handle<physics::Collider>, 5> positions;
  float t = 0;
  engine::Handle<engine::GameObject> p;
  float longWait = 2;
  float midWait = 1;
  float shortWait = 0.1f;
  std::int32_t NumberOfVehicle = 6;

  void OnEnable() override;
  void Start() override;

  // Passes that have ended since the start; for tests and the dump.
  std::int64_t passes() const { return passes_; }

 private:
  void StartPasses();
  engine::Routine<> FindSpawnPoints();
  engine::Routine<> CheckFar();
  // True when a car was placed on marker i.
  bool PlaceOne(int i);
  void CityTick();

  std::int64_t passes_ = 0;
  bool started_ = false;
};
