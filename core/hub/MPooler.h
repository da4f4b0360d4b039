#pragma once

#include <cstdint>

#include "platform/engine/Object.h"

// Says which of the hub's pools a pooled vehicle belongs to, and hands it back there.
class MPooler : public engine::Component {
  KORVIN_COMPONENT(MPooler, engine::Component)
  static void Describe(engine::ClassBuilder<MPooler>& c);

  enum class PoolName : std::int32_t {
    PoliceCarPool = 0,
    PoliceDriverPool = 1,
    PlayerCarPool = 2,
    HeliPool = 3,
    BoatPool = 4,
    PlanePool = 5,
    LuxuryCarPool = 6,
  };

  PoolName poolName = PoolName::PoliceCarPool;
  // A showroom car's number in the car showroom.
  std::int32_t index = 0;

  // Counts the vehicle back in, puts it under its pool and switches it off, in that order: a
  // switched-off vehicle under its pool is what the spawners take out. Police vehicles stay.
  void Pooler();
  // Whether Pooler switched it off and nothing has switched it on since: it is back in its pool
  // and counted back, so whoever else would return it has nothing left to do.
  bool handedBack() const { return handedBack_; }
  void OnEnable() override { handedBack_ = false; }
  // Puts the wreck of this vehicle's kind where it stands.
  void DestrutivePooler();

 private:
  bool handedBack_ = false;
};
