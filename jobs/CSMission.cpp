/*
 * Runs the mission in which stolen cars are taken to a park point. Each showing of CSMission gets
 * a new number, and the cars it places carry that number, so a car left from an earlier showing
 * cannot fail a later one. SpawnEnemies places cars and guards; getting into a car leads through
 * UpdateStolenCar to SpawnParkPoint; driving into the point wins. Losing a car before that, by its
 * being disabled or destroyed, fails the mission.
 */
#include "jobs/CSMission.h"

#include <cstddef>
#include <string>

#include "city/TargetEnemy.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hud/PauseDialogs.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"

namespace {

constexpr const char* kDealerKey = "MCarStollenDealer";
constexpr float kLaterLineDelay = 3.5f;

KorvinController* Hub() { return KorvinController::manager.get(); }

bool StolenMissionUnderWay() {
  KorvinController* hub = Hub();
  return hub && hub->currentActiveMisson == kDealerKey;
}

// The stolen car the collider belongs to, on its object or one above it.
StolenCar* StolenCarOf(engine::GameObject& object) {
  // The search starts at the object itself and climbs, as the collider that was hit may sit on a
  // part of the car.
  for (engine::Transform* at = &object.transform(); at; at = at->parent()) {
    if (auto* car = at->gameObject().GetComponent<StolenCar>()) return car;
  }
  return nullptr;
}

// Those of placed that still stand.
std::vector<engine::GameObject*> Standing(const std::vector<engine::Handle<engine::GameObject>>& placed) {
  std::vector<engine::GameObject*> standing;
  for (const auto& object : placed) {
    // A handle to a destroyed object gives null and is skipped.
    if (engine::GameObject* alive = object.get()) standing.push_back(alive);
  }
  return standing;
}

}  // namespace

// ---- CSMission ----------------------------------------------------------------------------

engine::Handle<CSMission> CSMission::inst;

void CSMission::Describe(engine::ClassBuilder<CSMission>& c) {
  c.Method("SpawnParkPoint", &CSMission::SpawnParkPoint);
  c.Method("SpawnEnemies", &CSMission::SpawnEnemies);
}

CSMission::CSMission() {
  objective = "REMOVE STOLEN ASSETS";
  laterDelay = kLaterLineDelay;
}

void CSMission::OnEnable() {
  inst = this;
  // Counted up before the base class runs, so anything it places already gets the new number.
  ++run_;
  running_ = true;
  StoryBody::OnEnable();
}

void CSMission::OnDisable() {
  // Cleared first: from here Runs is false, so a car disabled during the shutdown does not report
  // a failure.
  running_ = false;
  // The guards watch one showing only: left behind they would fight in whatever comes next.
  RemoveGuards();
  StoryBody::OnDisable();
}

void CSMission::OnDestroy() {
  // Another mission may have taken over inst since; its entry is left in place.
  if (inst.get() == this) inst.Reset();
}

// A car placed in showing 2 gets false once showing 3 has begun, even though the mission is
// running again.
bool CSMission::Runs(std::uint64_t showing) const { return running_ && showing == run_ && isActiveAndEnabled(); }

void CSMission::AfterIntroBegan() { SpawnEnemies(); }

void CSMission::SpawnEnemies() {
  ClearLeftOverCars();
  KorvinController* hub = Hub();
  // Cars and spots are paired by index and the shorter list sets the end: three cars with two
  // spots place two cars.
  for (std::size_t i = 0; i < cars.size() && i < spawnPoint.size(); ++i) {
    engine::Transform* spot = spawnPoint[i].get();
    if (!spot || cars[i].empty()) continue;
    engine::GameObject* car = engine().Instantiate(cars[i].name, spot->position(), spot->rotation());
    if (!car) continue;
    placedCars_.emplace_back(*car);
    // A vehicle of the city's own kinds is marked stolen here.
    auto* stolen = car->GetComponent<StolenCar>();
    if (!stolen) stolen = &car->AddComponent<StolenCar>();
    stolen->mission = this;
    // Car and showing are tied together here; OfRunningMission compares this number with the
    // current one.
    stolen->run = run_;
    // Fetched again because creating the car may run code that replaces the hub.
    hub = Hub();
    if (hub) hub->InitScreenIndicator(&car->transform(), hub->carIndictor);
  }
  if (!doHaveGuards) return;
  for (std::size_t i = 0; i < guards.size() && i < spawnPoints.size(); ++i) {
    engine::Transform* spot = spawnPoints[i].get();
    if (!spot || guards[i].empty()) continue;
    engine::GameObject* guard = engine().Instantiate(guards[i].name, spot->position(), spot->rotation());
    if (!guard) continue;
    placedGuards_.emplace_back(*guard);
    // A guard beyond the end of guardsPath is still set up, with null for its path.
    if (auto* enemy = guard->GetComponent<MTargetEnemeyAI>()) enemy->SetMe(i < guardsPath.size() ? guardsPath[i].get() : nullptr);
  }
}

void CSMission::ClearLeftOverCars() {
  // A car a failed showing left where the new one is placed would stand inside it; the one the
  // player drives stays his.
  for (engine::Handle<engine::GameObject>& left : placedCars_) {
    engine::GameObject* car = left.get();
    // Destroying a car runs its OnDisable. One from an earlier showing carries an old number, so
    // it does not fail the showing that is just starting.
    if (car && !car->CompareTag("Player")) engine().Destroy(*car);
  }
  // The car the player drives is dropped from the list too, so later clearing and unmarking pass
  // it by.
  placedCars_.clear();
}

void CSMission::RemoveGuards() {
  for (engine::Handle<engine::GameObject>& guard : placedGuards_) {
    if (engine::GameObject* standing = guard.get()) engine().Destroy(*standing);
  }
  placedGuards_.clear();
}

std::vector<engine::GameObject*> CSMission::placedCars() const { return Standing(placedCars_); }

std::vector<engine::GameObject*> CSMission::placedGuards() const { return Standing(placedGuards_); }

void CSMission::UnmarkPlacedCars() {
  for (engine::GameObject* car : placedCars()) {
    // The car itself stays; just its map marker goes.
    if (auto* marker = car->GetComponent<minimap::MinimapMarker>()) engine().Destroy(*marker);
  }
}

void CSMission::SpawnParkPoint() {
  if (t) return;  // one park point per mission, kept for a retry
  KorvinController* hub = Hub();
  // The arrows to the cars go before the checks below, so they vanish even if no park point can be
  // placed.
  if (hub) hub->DestroyIndicators();
  if (carParkedCount < 0) return;
  const auto at = static_cast<std::size_t>(carParkedCount);
  // carParkedCount picks the same entry in both lists: with a count of 1, the second prefab goes
  // to the second spot, and a list with a single entry ends the call here.
  if (at >= parkingPrefab.size() || at >= parkingSpawnPoint.size()) return;
  engine::Transform* spot = parkingSpawnPoint[at].get();
  if (!spot || parkingPrefab[at].empty()) return;
  engine::GameObject* placed = engine().Instantiate(parkingPrefab[at].name, spot->position(), spot->rotation());
  if (!placed) return;
  t = *placed;
  // MParkingPoint ignores the player unless it knows the mission it belongs to.
  if (auto* point = placed->GetComponent<MParkingPoint>()) point->mission = this;
  hub = Hub();
  if (hub) hub->InitScreenIndicator(&placed->transform(), hub->parkingIndictor);
}

void MCarStollenDealer::UpdateMissionProgress() {
  // A current mission of another type is passed over by the cast.
  if (auto* mission = dynamic_cast<CSMission*>(currentMission.get())) mission->SpawnParkPoint();
}

// ---- StolenCar ----------------------------------------------------------------------------

void StolenCar::Describe(engine::ClassBuilder<StolenCar>& c) {
  c.Method("UpdateStolenCar", &StolenCar::UpdateStolenCar);
  c.Method("OnDisableMe", &StolenCar::OnDisableMe);
}

bool StolenCar::OfRunningMission() const {
  // Zero marks a car that no SpawnEnemies call has numbered.
  if (run != 0) {
    const CSMission* owner = mission.get();
    return owner && owner->Runs(run);
  }
  // A car the scene placed itself belongs to whichever showing runs.
  const CSMission* current = CSMission::inst.get();
  return current && current->Runs(current->run());
}

void StolenCar::OnPlayerEntered(engine::GameObject& character) {
  (void)character;
  if (!StolenMissionUnderWay() || !OfRunningMission()) return;
  const CSMission* current = CSMission::inst.get();
  // Once a park point stands, getting into another stolen car changes nothing and that car keeps
  // its marker.
  if (!current || current->t) return;
  UpdateStolenCar();
}

void StolenCar::UpdateStolenCar() {
  if (auto* marker = gameObject().GetComponent<minimap::MinimapMarker>()) engine().Destroy(*marker);
  if (MCarStollenDealer* dealer = MCarStollenDealer::Instance.get()) {
    // The dealer reaches SpawnParkPoint through its current mission; without a dealer the car
    // calls its own mission directly.
    dealer->UpdateMissionProgress();
  } else if (CSMission* owner = mission.get()) {
    owner->SpawnParkPoint();
  }
}

void StolenCar::OnDisableMe() { engine().Destroy(gameObject()); }

void StolenCar::OnEnable() {
  // Three ways for a try to end, all handled by removing the car. OnDisable must take off the same
  // three handlers.
  MOutOfTimeDialog::OnMissionFailed.Add(this, &StolenCar::OnDisableMe);
  MDeadDialog::OnMissionFailed.Add(this, &StolenCar::OnDisableMe);
  MPauseDialog::OnMissionRestart.Add(this, &StolenCar::OnDisableMe);
}

void StolenCar::OnDisable() {
  // Only the showing that placed the car fails with it: one that ended, won or lost, is past.
  if (MGameManager::Instance().isInMission && !isDone && OfRunningMission()) {
    if (KorvinController* hub = Hub()) hub->MissionFailed();
  }
  MOutOfTimeDialog::OnMissionFailed.Remove(this, &StolenCar::OnDisableMe);
  MDeadDialog::OnMissionFailed.Remove(this, &StolenCar::OnDisableMe);
  MPauseDialog::OnMissionRestart.Remove(this, &StolenCar::OnDisableMe);
}

// ---- MParkingPoint ------------------------------------------------------------------------

void MParkingPoint::OnTriggerEnter(physics::Collider& other) {
  if (!enabled() || !other.gameObject().CompareTag("Player")) return;
  KorvinController* hub = Hub();
  // Being on foot is not enough, even for an object tagged as the player.
  if (!hub || !hub->isPlayerInCar || !StolenMissionUnderWay()) return;
  // Kept after a failure, the point wins only a showing of its own mission.
  CSMission* owner = mission.get();
  if (!owner || !owner->Runs(owner->run())) return;
  StolenCar* delivered = StolenCarOf(other.gameObject());
  // If the collider has no stolen car above it, whichever one the engine finds is taken as
  // delivered.
  if (!delivered) delivered = engine().FindObjectOfType<StolenCar>();
  // Set before the mission completes: should completing it remove the car, OnDisable would
  // otherwise report a failure in the middle of the win.
  if (delivered) delivered->isDone = true;
  hub->MissionComplete();
  // Left where they stood, the others would still show as stolen after the win.
  owner->UnmarkPlacedCars();
  // With the point gone its handle in the mission reads empty, so SpawnParkPoint can place a new
  // one the next time.
  engine().Destroy(gameObject());
}
