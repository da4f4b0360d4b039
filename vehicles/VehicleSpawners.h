#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/hub/KorvinController.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/PhysicsTypes.h"

namespace physics {
class Collider;
}

class SpawnReservation;

// The reservation of a placed vehicle: through the first drive source of the named classes that
// the vehicle carries; none when it carries none of them.
SpawnReservation* ReservationOf(engine::GameObject& vehicle, std::initializer_list<std::string_view> sourceClasses);

// Puts the first vehicle of a pool on a spawn marker: out of the pool, the marker reserved through
// its drive source, posed on the marker, switched on, listed (once) and counted. `last` names it
// from the moment it leaves the pool.
void PlaceFromPool(engine::Transform& pool, physics::Collider& marker,
                   std::initializer_list<std::string_view> sourceClasses, engine::Handle<engine::GameObject>& last,
                   std::vector<engine::Handle<engine::GameObject>>& placed, std::int32_t& count);
// Hands back the listed vehicles further than radius from the hub's player, and drops them, the
// ones gone and the ones already handed back to their pool from the list. Without a player
// nothing changes.
void HandBackFar(std::vector<engine::Handle<engine::GameObject>>& placed, float radius,
                 const std::function<void(engine::GameObject&)>& handBack);
// A vehicle back into its pool, through its pool-return component.
void ReturnToPool(engine::GameObject& vehicle);

// What the helicopter, plane, boat and jet-pack spawners share: a pass that waits, finds free
// markers around the player and fills them all at once from one pool of the hub while the hub's
// count of that kind is at most 3, and a far check that hands back what fell behind.
class PooledVehicleSpawner : public engine::Component {
  KORVIN_COMPONENT(PooledVehicleSpawner, engine::Component)

  float radius = 0;
  physics::LayerMask ignoreMask = 0;
  // Markers the last query found.
  std::int32_t t = 0;
  engine::Handle<engine::GameObject> p;
  float longWait = 4;
  float midWait = 2;

  void Start() override;

  std::int64_t passes() const { return passes_; }

 protected:
  using Pool = engine::Handle<engine::Transform> KorvinController::*;
  using Count = std::int32_t KorvinController::*;
  struct Kind {
    Pool pool;
    Count count;
    std::size_t buffer;        // markers a query keeps
    std::string_view source;   // the drive source that reserves
  };
  virtual Kind kind() const = 0;
  virtual std::vector<engine::Handle<engine::GameObject>>& placed() = 0;
  // Hands a far vehicle back; the default is its pool-return component.
  virtual void ReturnFar(engine::GameObject& vehicle);

 private:
  engine::Routine<> FindSpawnPoints();
  engine::Routine<> CheckFar();
  std::int64_t passes_ = 0;
};

class MHeliSpawner : public PooledVehicleSpawner {
  KORVIN_COMPONENT(MHeliSpawner, PooledVehicleSpawner)
  static engine::Handle<MHeliSpawner> inst;
  std::vector<engine::Handle<engine::GameObject>> heliSpawned;
  void OnEnable() override { inst = this; }

 protected:
  Kind kind() const override;
  std::vector<engine::Handle<engine::GameObject>>& placed() override { return heliSpawned; }
};

class MPlaneSpawner : public PooledVehicleSpawner {
  KORVIN_COMPONENT(MPlaneSpawner, PooledVehicleSpawner)
  std::vector<engine::Handle<engine::GameObject>> planeSpawned;

 protected:
  Kind kind() const override;
  std::vector<engine::Handle<engine::GameObject>>& placed() override { return planeSpawned; }
};

class MBoatSpawner : public PooledVehicleSpawner {
  KORVIN_COMPONENT(MBoatSpawner, PooledVehicleSpawner)
  MBoatSpawner() { longWait = 6; }
  std::vector<engine::Handle<engine::GameObject>> boatSpawned;

 protected:
  Kind kind() const override;
  std::vector<engine::Handle<engine::GameObject>>& placed() override { return boatSpawned; }
};

// Its far jet-packs go under the hub's car pool and stay counted, so once four have been out it
// places no more in that scene.
class JetPackSpawner : public PooledVehicleSpawner {
  KORVIN_COMPONENT(JetPackSpawner, PooledVehicleSpawner)
  JetPackSpawner() { longWait = 3; }
  std::vector<engine::Handle<engine::GameObject>> jetSpawned;

 protected:
  Kind kind() const override;
  std::vector<engine::Handle<engine::GameObject>>& placed() override { return jetSpawned; }
  void ReturnFar(engine::GameObject& vehicle) override;
};
