#include "jobs/CheckPointMission.h"

#include <cstddef>

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "core/hud/MessageDialog.h"
#include "jobs/MissionGuards.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

namespace {

constexpr const char* kWrongVehicle = "Use Objective Vehicle";
constexpr float kWrongVehicleSeconds = 3;

// Whether the player is in the kind of vehicle a checkpoint asks for; false for a kind the
// game does not know.
bool PlayerIn(const KorvinController& hub, CheckPoint::Point kind) {
  switch (kind) {
    case CheckPoint::Point::Bike: return hub.isPlayerOnBike;
    case CheckPoint::Point::Car: return hub.isPlayerInCar;
    case CheckPoint::Point::Boat: return hub.isPlayerInBoat;
    case CheckPoint::Point::Heli: return hub.isPlayerFlying;
    case CheckPoint::Point::Plane: return hub.isPlayerFlyingInPlane;
  }
  return false;
}

bool KnownKind(CheckPoint::Point kind) {
  const auto value = static_cast<std::int32_t>(kind);
  return value >= 0 && value <= static_cast<std::int32_t>(CheckPoint::Point::Plane);
}

}  // namespace

void CheckPointMission::Describe(engine::ClassBuilder<CheckPointMission>& c) {
  c.Method("SpawnCapturePoints", &CheckPointMission::SpawnCapturePoints);
}

CheckPointMission::CheckPointMission() { objective = "PASS THROUGH ALL CHECKPOINTS"; }

void CheckPointMission::BeforeIntro() {
  if (engine::GameObject* point = capturePointPrefab.get()) {
    if (auto* checkPoint = point->GetComponent<CheckPoint>()) checkPoint->CheckPointType = MissionType;
  }
  // A retry starts the course from its first spot, under the intro's cameras that the last
  // try's intro end hid.
  count = 0;
  SetActive(camerasHolder, true);
  ClearLastVehicle();
  if (!vehicle.empty()) {
    const engine::Transform* at = vehicleSpawnPosition.get();
    engine::GameObject* spawned = at ? engine().Instantiate(vehicle.name, at->position(), at->rotation())
                                     : engine().Instantiate(vehicle.name);
    if (spawned) vehicle_ = *spawned;
  }
}

void CheckPointMission::ClearLastVehicle() {
  // A try given up or failed left its vehicle behind, untaken at the spot where the new one is
  // placed, one more there each time. One the player sits in stays his; a guarded one goes with
  // its guard, whose removal here would fail this new try.
  engine::GameObject* last = vehicle_.get();
  vehicle_.Reset();
  if (!last || !last->activeInHierarchy() || last->CompareTag("Player") || last->CompareTag("PolicePlayer")) return;
  if (last->GetComponent<TrainingVehicle>()) return;
  engine().Destroy(*last);
}

void CheckPointMission::AfterIntroBegan() {
  MGameManager::Instance().totalPointsToCapture = totalPointsToCapture;
  SpawnCapturePoints();
}

void CheckPointMission::AtIntroEnd() { SetActive(camerasHolder, false); }

void CheckPointMission::SpawnCapturePoints() {
  KorvinController* hub = KorvinController::manager.get();
  if (count < 0 || static_cast<std::size_t>(count) >= capturePointSpawnPoint.size()) {
    if (hub) hub->MissionComplete();
    return;
  }
  engine::GameObject* point = capturePointPrefab.get();
  engine::Transform* spot = capturePointSpawnPoint[static_cast<std::size_t>(count)].get();
  ++count;
  if (!point) return;
  point->SetActive(true);
  if (hub) hub->UpdateScreenIndicator(&point->transform());
  if (spot) point->transform().SetPositionAndRotation(spot->position(), spot->rotation());
}

void CheckPoint::OnTriggerEnter(physics::Collider& other) {
  if (!enabled() || !other.gameObject().CompareTag("Player")) return;
  KorvinController* hub = KorvinController::manager.get();
  if (!hub || !KnownKind(CheckPointType)) return;
  if (!PlayerIn(*hub, CheckPointType)) {
    if (MessageDialog* toast = MessageDialog::Instance.get()) toast->ShowMessage(kWrongVehicle, kWrongVehicleSeconds);
    return;
  }
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayObjectCollectedAudio();
  gameObject().SetActive(false);
  CheckPointDealer* dealer = CheckPointDealer::Instance.get();
  auto* mission = dealer ? dynamic_cast<CheckPointMission*>(dealer->currentMission.get()) : nullptr;
  if (mission) mission->SpawnCapturePoints();
}

void CheckPointDealer::UpdateMissionProgress() {
  if (auto* mission = dynamic_cast<CheckPointMission*>(currentMission.get())) mission->SpawnCapturePoints();
}
