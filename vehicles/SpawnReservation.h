#pragma once

namespace engine {
class Transform;
}

// What a spawner needs of a vehicle's drive source: it reserves the spawn marker the vehicle is
// put on (no other spawn uses it meanwhile) and frees it again once the vehicle is switched off.
// Every drive source that a spawner places vehicles with implements it.
class SpawnReservation {
 public:
  virtual ~SpawnReservation() = default;
  virtual void ReservePoint(engine::Transform* point) = 0;
  virtual void DeReservedPos() = 0;
};
