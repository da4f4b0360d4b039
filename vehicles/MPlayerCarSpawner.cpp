/*
 * Runs two routines that each wait, do one pass and start themselves again: one finds markers near
 * the player and places pooled cars on them, the other hands distant cars back. Both work on
 * playerSpawnedCars. StartPasses starts the pair, from Start the first time and from OnEnable
 * after that.
 */
#include "vehicles/MPlayerCarSpawner.h"

#include <algorithm>
#include <span>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "vehicles/VehicleSpawners.h"

engine::Handle<MPlayerCarSpawner> MPlayerCarSpawner::inst;

void MPlayerCarSpawner::OnEnable() {
  inst = this;
  // Its passes stopped with its object: a spawner shown again (after the plane mission, say)
  // takes them up afresh.
  if (started_) StartPasses();
}

void MPlayerCarSpawner::Start() {
  // Until this is set OnEnable leaves the passes alone, so the first start happens here.
  started_ = true;
  StartPasses();
}

void MPlayerCarSpawner::StartPasses() {
  // Clears whatever still waits; a second placement chain would count the radio timer twice as
  // fast.
  StopAllRoutines();
  StartRoutine(FindSpawnPoints());
  StartRoutine(CheckFar());
}

engine::Routine<> MPlayerCarSpawner::FindSpawnPoints() {
  co_await engine::WaitForSeconds(longWait);
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  int found = 0;
  if (player) {
    std::array<physics::Collider*, std::tuple_size_v<decltype(positions)>> hits{};
    found = physics::Physics::OverlapSphereNonAlloc(player->position(), radius, std::span(hits), ignoreMask);
    found = std::clamp(found, 0, static_cast<int>(hits.size()));
    // Slots beyond the found count are emptied, so no marker of an earlier pass lingers.
    for (std::size_t k = 0; k < positions.size(); ++k) {
      positions[k] = k < static_cast<std::size_t>(found) ? engine::Handle<physics::Collider>(hits[k])
                                                         : engine::Handle<physics::Collider>();
    }
  }
  t = static_cast<float>(found);
  if (found > 0) {
    co_await engine::WaitForSeconds(shortWait);
    // The first failed placement ends the loop. With 3 markers it places 0, 1 and 2, a short wait
    // before each and none after the last.
    for (int i = 0; PlaceOne(i);) {
      ++i;
      if (static_cast<float>(i) >= t) break;
      co_await engine::WaitForSeconds(shortWait);
    }
  }
  // Reached even when nothing was found or placed. The timer thus counts passes, not seconds: with
  // the default waits one lasts about 2 to 2.5 seconds.
  CityTick();
  ++passes_;
  StartRoutine(FindSpawnPoints());
}

bool MPlayerCarSpawner::PlaceOne(int i) {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub || i < 0 || i >= static_cast<int>(positions.size())) return false;
  engine::Transform* pool = hub->playerCarPool.get();
  if (hub->spawnedPlayerCars > NumberOfVehicle || !pool || pool->childCount() < 1) return false;
  physics::Collider* marker = positions[static_cast<std::size_t>(i)].get();
  if (!marker) return false;  // gone since the query
  PlaceFromPool(*pool, *marker, {"CarDriveSource", "TankDriveSource", "RMCDriveSource"}, p, playerSpawnedCars,
                hub->spawnedPlayerCars);
  return true;
}

void MPlayerCarSpawner::CityTick() {
  MGameManager& game = MGameManager::Instance();
  if (game.isInMission || game.isInCall || game.isGoingToJob) return;
  ++game.radioTimer;
  // Only on the very pass that reaches the limit: closing the radio is what starts a new count.
  if (game.radioTimer == game.maxRadioWait) {
    if (KorvinController* hub = KorvinController::manager.get()) hub->ActivePoliceRadio();
  }
}

engine::Routine<> MPlayerCarSpawner::CheckFar() {
  co_await engine::WaitForSeconds(midWait);
  HandBackFar(playerSpawnedCars, radius, ReturnToPool);
  StartRoutine(CheckFar());
}
