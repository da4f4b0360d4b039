/*
 * Stocks the player's surroundings with vehicles drawn from the hub's pools and clears away those
 * left behind. Each spawner runs two routines side by side: one fills nearby markers, the other
 * hands back what lies beyond the same radius, and each ends by starting its successor. They meet
 * in the list of placed vehicles, while the hub's count limits how many go out. The concrete
 * spawners supply the pool, count, query size and drive source, and may replace the way back.
 */
#include "vehicles/VehicleSpawners.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/hub/MPooler.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "vehicles/SpawnReservation.h"

namespace {
constexpr std::int32_t kMostOut = 3;  // the count may still be 3 before a placement
constexpr std::size_t kLargestBuffer = 5;
}  // namespace

// The order of the names outranks the order of the components: the whole vehicle is searched for
// the first name before the second is tried. A component whose name matches but which is no
// SpawnReservation is passed over.
SpawnReservation* ReservationOf(engine::GameObject& vehicle, std::initializer_list<std::string_view> sourceClasses) {
  for (std::string_view wanted : sourceClasses) {
    for (const auto& component : vehicle.components()) {
      if (component->GetClass().name() != wanted) continue;
      if (auto* reservation = dynamic_cast<SpawnReservation*>(component.get())) return reservation;
    }
  }
  return nullptr;
}

void PlaceFromPool(engine::Transform& pool, physics::Collider& marker,
                   std::initializer_list<std::string_view> sourceClasses, engine::Handle<engine::GameObject>& last,
                   std::vector<engine::Handle<engine::GameObject>>& placed, std::int32_t& count) {
  // The pool must have a child here; FindSpawnPoints checks that before each call.
  engine::Transform* vehicle = pool.GetChild(0);
  last = vehicle->gameObject();
  // Leaving the pool makes the next vehicle its first child, so repeated calls draw different
  // ones.
  vehicle->SetParent(nullptr);
  if (SpawnReservation* reservation = ReservationOf(vehicle->gameObject(), sourceClasses)) {
    reservation->ReservePoint(&marker.transform());
  }
  // Reserved and posed before it is switched on, so whatever runs on activation finds the vehicle
  // already at its marker.
  vehicle->SetPositionAndRotation(marker.transform().position(), marker.transform().rotation());
  vehicle->gameObject().SetActive(true);
  // Handed back by its drive source and taken out again before the far check dropped it: still
  // one vehicle out, listed once, so that it is returned once.
  if (std::find(placed.begin(), placed.end(), last) == placed.end()) placed.push_back(last);
  ++count;
}

void HandBackFar(std::vector<engine::Handle<engine::GameObject>>& placed, float radius,
                 const std::function<void(engine::GameObject&)>& handBack) {
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  if (!player) return;
  const engine::Vector3 at = player->position();
  // The callback runs while the list is being compacted, so handBack must not add to or remove
  // from placed.
  std::erase_if(placed, [&](const engine::Handle<engine::GameObject>& handle) {
    engine::GameObject* vehicle = handle.get();
    if (!vehicle) return true;
    // Its drive source (or a trigger) already put it back and counted it back: returned again it
    // would be counted back twice.
    if (const MPooler* pooler = vehicle->GetComponent<MPooler>(); pooler && pooler->handedBack()) return true;
    if (engine::Vector3::Distance(at, vehicle->transform().position()) <= radius) return false;
    handBack(*vehicle);
    return true;
  });
}

void ReturnToPool(engine::GameObject& vehicle) {
  if (auto* pooler = vehicle.GetComponent<MPooler>()) pooler->Pooler();
}

void PooledVehicleSpawner::Start() {
  StartRoutine(FindSpawnPoints());
  StartRoutine(CheckFar());
}

engine::Routine<> PooledVehicleSpawner::FindSpawnPoints() {
  co_await engine::WaitForSeconds(longWait);
  const Kind k = kind();
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  // Held as handles, so a marker destroyed while earlier ones are being filled reads as null and
  // is skipped.
  std::array<engine::Handle<physics::Collider>, kLargestBuffer> markers;
  t = 0;
  if (player) {
    // Only the first few hits are used, so the query fills a buffer of that many.
    const std::size_t keep = std::min(k.buffer, kLargestBuffer);
    std::array<physics::Collider*, kLargestBuffer> hits{};
    const int found =
        physics::Physics::OverlapSphereNonAlloc(player->position(), radius, std::span(hits.data(), keep), ignoreMask);
    // Bounds the count to the slots the query could fill, since it indexes both arrays below.
    t = std::clamp(found, 0, static_cast<int>(keep));
    for (std::size_t i = 0; i < static_cast<std::size_t>(t); ++i) markers[i] = hits[i];
  }
  for (std::int32_t i = 0; hub && i < t; ++i) {
    engine::Transform* pool = (hub->*k.pool).get();
    // Checked again for each marker, because every placement raises the count and shrinks the
    // pool. With a count of 2 and five markers, two vehicles go out (2 to 3, 3 to 4) and the third
    // check stops the pass.
    if (hub->*k.count > kMostOut || !pool || pool->childCount() < 1) break;
    physics::Collider* marker = markers[static_cast<std::size_t>(i)].get();
    if (!marker) continue;
    PlaceFromPool(*pool, *marker, {k.source}, p, placed(), hub->*k.count);
  }
  ++passes_;
  StartRoutine(FindSpawnPoints());
}

void PooledVehicleSpawner::ReturnFar(engine::GameObject& vehicle) { ReturnToPool(vehicle); }

engine::Routine<> PooledVehicleSpawner::CheckFar() {
  co_await engine::WaitForSeconds(midWait);
  HandBackFar(placed(), radius, [this](engine::GameObject& vehicle) { ReturnFar(vehicle); });
  StartRoutine(CheckFar());
}

engine::Handle<MHeliSpawner> MHeliSpawner::inst;

// Helicopters fly on the jet-pack's drive source.
MHeliSpawner::Kind MHeliSpawner::kind() const {
  return {&KorvinController::heliPool, &KorvinController::spawnedHeliCount, 5, "JetPackDriveSource"};
}
MPlaneSpawner::Kind MPlaneSpawner::kind() const {
  return {&KorvinController::planePool, &KorvinController::spawnedPlaneCount, 5, "PlaneDriveSource"};
}
MBoatSpawner::Kind MBoatSpawner::kind() const {
  // With three markers a query, one pass places at most three boats; the kinds that keep five can
  // place four from a count of zero.
  return {&KorvinController::boatPool, &KorvinController::spawnedBoatCount, 3, "BoatDriveSource"};
}
JetPackSpawner::Kind JetPackSpawner::kind() const {
  return {&KorvinController::jetPackCarPool, &KorvinController::spawnedJetPacks, 5, "JetPackDriveSource"};
}

// Parks the vehicle under a different pool from the one kind() names, so FindSpawnPoints does not
// draw it again from there.
void JetPackSpawner::ReturnFar(engine::GameObject& vehicle) {
  KorvinController* hub = KorvinController::manager.get();
  vehicle.transform().SetParent(hub ? hub->playerCarPool.get() : nullptr);
  vehicle.SetActive(false);
}
