#include "core/hub/MPooler.h"

#include "core/hub/Hub.h"
#include "core/hub/HubSlots.h"
#include "core/hub/KorvinController.h"
#include "platform/engine/Engine.h"

void MPooler::Describe(engine::ClassBuilder<MPooler>& c) {
  c.Method("Pooler", &MPooler::Pooler);
  c.Method("DestrutivePooler", &MPooler::DestrutivePooler);
}

namespace {

// Where a kind goes back to on the hub, and the hub's count of that kind out in the city.
struct PoolKind {
  MPooler::PoolName name;
  engine::Handle<engine::Transform> KorvinController::*parent;
  std::int32_t KorvinController::*count;
};

constexpr PoolKind kCountedPools[] = {
    {MPooler::PoolName::PlayerCarPool, &KorvinController::playerCarPool, &KorvinController::spawnedPlayerCars},
    {MPooler::PoolName::HeliPool, &KorvinController::heliPool, &KorvinController::spawnedHeliCount},
    {MPooler::PoolName::BoatPool, &KorvinController::boatPool, &KorvinController::spawnedBoatCount},
    {MPooler::PoolName::PlanePool, &KorvinController::planePool, &KorvinController::spawnedPlaneCount},
};

const PoolKind* CountedPool(MPooler::PoolName name) {
  for (const PoolKind& kind : kCountedPools) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

// The scene's car showroom puts showroom car `index` back on its stand; a scene without one
// has nothing to put back.
void ReActivateShowroomCar(engine::Engine& game, std::int32_t index) {
  if (CarShowroom* showroom = game.FindObjectOfType<CarShowroom>()) showroom->ReActivateCar(index);
}

}  // namespace

void MPooler::Pooler() {
  // Back in its pool it stands nowhere: taken out again it is a new one, not one the player left.
  hub::ForgetLeftVehicle(transform());
  KorvinController* hub = KorvinController::manager.get();
  if (const PoolKind* kind = CountedPool(poolName)) {
    if (hub) {
      hub->*kind->count = engine::SaturatingSub(hub->*kind->count, 1);
      hub->AddInPool(&transform(), (hub->*kind->parent).get());
    }
    handedBack_ = true;
    gameObject().SetActive(false);
  } else if (poolName == PoolName::LuxuryCarPool) {
    if (hub) hub->AddInLuxuryPool(&transform(), hub->luxuryCarPool.get());
    ReActivateShowroomCar(engine(), index);
    handedBack_ = true;
    gameObject().SetActive(false);
  }
}

void MPooler::DestrutivePooler() {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  switch (poolName) {
    case PoolName::PlayerCarPool:
    case PoolName::LuxuryCarPool:
      hub->InitDestructiveCar(&transform());
      break;
    case PoolName::HeliPool:
      hub->InitDestructiveHeli(&transform());
      break;
    default:
      break;
  }
}
