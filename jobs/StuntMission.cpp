#include "jobs/StuntMission.h"

#include <cstddef>

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

// ---- CStuntMission ------------------------------------------------------------------------

CStuntMission::CStuntMission() {
  // A stunt run leaves the police radio and the jobs as they are.
  setsInMission_ = false;
  hidesPoliceCall_ = false;
}

void CStuntMission::AfterIntroBegan() {
  // A new run: the points an earlier run of this mission left would stand on the new ones.
  for (const engine::Handle<engine::GameObject>& left : points_) {
    if (engine::GameObject* point = left.get()) engine().Destroy(*point);
  }
  points_.clear();
  ++run_;
  won_ = false;
  MGameManager& game = MGameManager::Instance();
  game.totalPointsToCapture = totalPointsToCapture;
  // Touches of an earlier run that no end path cleared do not count towards this one.
  game.stuntCapturePointCount = 0;
  PlacePoints();
}

void CStuntMission::PlacePoints() {
  for (std::size_t i = 0; i < capturePointSpawnPoint.size(); ++i) {
    // A spot without a template of its own places nothing.
    if (i >= capturePointPrefab.size() || capturePointPrefab[i].empty()) continue;
    const engine::Transform* spot = capturePointSpawnPoint[i].get();
    if (!spot) continue;
    engine::GameObject* point = engine().Instantiate(capturePointPrefab[i].name, spot->position(), spot->rotation());
    if (!point) continue;
    if (auto* stunt = point->GetComponent<StuntPoint>()) {
      stunt->mission = this;
      stunt->run = run_;
    }
    points_.emplace_back(*point);
  }
}

bool CStuntMission::Counts(std::uint32_t run) const {
  return run != 0 && run == run_ && !won_ && enabled() && gameObject().activeInHierarchy();
}

void CStuntMission::PointTouched() {
  MGameManager& game = MGameManager::Instance();
  game.stuntCapturePointCount += 1;
  if (game.stuntCapturePointCount < game.totalPointsToCapture) return;
  won_ = true;
  if (KorvinController* hub = KorvinController::manager.get()) hub->MissionComplete();
}

std::vector<engine::GameObject*> CStuntMission::points() const {
  std::vector<engine::GameObject*> left;
  for (const engine::Handle<engine::GameObject>& point : points_) {
    if (engine::GameObject* object = point.get()) left.push_back(object);
  }
  return left;
}

// ---- StuntPoint ---------------------------------------------------------------------------

void StuntPoint::OnTriggerEnter(physics::Collider& other) {
  if (taken_ || !enabled() || !other.gameObject().CompareTag("Player")) return;
  KorvinController* hub = KorvinController::manager.get();
  if (!hub || !(hub->isPlayerInCar || hub->isPlayerOnBike || hub->isPlayerFlying)) return;
  // A point left by a run that ended stays where it is and counts for nothing.
  CStuntMission* body = mission.get();
  if (!body || !body->Counts(run)) return;
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayObjectCollectedAudio();
  taken_ = true;
  engine().Destroy(gameObject());
  body->PointTouched();
}
