/*
 * Hands controls, camera and minimap over to the train for a ride and back afterwards, then sends
 * the train off once the player is far away. Boarding and leaving each come as two calls, the
 * second finishing what the first began. The id in distanceCheck_ links both ends: leaving starts
 * the wait, boarding stops it, and zero means none is running.
 */
#include "vehicles/TrainDriveSource.h"

#include "core/hub/KorvinController.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"
#include "vehicles/DriveSourceParts.h"

namespace {
constexpr float kLeftRunningPitch = 0.7f;
}  // namespace

// Handles that are already set are kept; only empty ones fall back to this component's own object.
void TrainDriveSource::Awake() {
  if (!m_GameObject) m_GameObject = gameObject();
  if (!m_Transform) m_Transform = transform();
}

void TrainDriveSource::SetAnchors(const engine::Vector3& anchor, const engine::Vector3& collisionAnchor) {
  character::CameraController* camera = playerCameraController.get();
  if (!camera) return;
  camera->anchorOffset = anchor;
  // Only the first view type takes the collision anchor; a camera with none gets the anchor offset
  // alone.
  if (!camera->viewTypes.empty()) camera->viewTypes[0].collisionAnchorOffset = collisionAnchor;
}

void TrainDriveSource::FollowOnMinimap(engine::Transform* target) {
  if (auto* map = engine().FindObjectOfType<minimap::MinimapController>()) map->SetTarget(target);
}

void TrainDriveSource::EnterVehicle(engine::GameObject&) {
  // Aboard again, an earlier exit's check has nothing left to wait for.
  if (distanceCheck_ != 0) StopRoutine(distanceCheck_);
  // A stopped routine never reaches the reset at its own end, so the id is cleared here.
  distanceCheck_ = 0;
  if (K3Train* train = k3Train.get()) train->MoveByPlayer();
  SetAnchors(kRideAnchor, kRideCollisionAnchor);
}

void TrainDriveSource::EnteredVehicle(engine::GameObject& character) {
  m_Character = character;
  FollowOnMinimap(&transform());
  if (KorvinController* hub = KorvinController::manager.get()) {
    engine::SetActive(hub->playerController, false);
    engine::SetActive(hub->trainController, true);
    engine::SetActive(hub->ActionButton, true);
  }
}

void TrainDriveSource::ExitVehicle(engine::GameObject&) {
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    engine::SetActive(hub->trainController, false);
    engine::SetActive(hub->playerController, true);
  }
  m_Character.Reset();
  if (hub) engine::SetActive(hub->ActionButton, false);
  SetAnchors(kFootAnchor, kFootCollisionAnchor);
}

void TrainDriveSource::ExitedVehicle(engine::GameObject& character) {
  KorvinController* hub = KorvinController::manager.get();
  FollowOnMinimap(hub ? hub->player.get() : nullptr);
  if (K3Train* train = k3Train.get()) {
    train->isControllByPlayer = false;
    if (engine::AudioSource* running = train->trainMovingAudio.get()) running->pitch = kLeftRunningPitch;
  }
  // One check at a time: a new exit replaces the check of the last one.
  if (distanceCheck_ != 0) StopRoutine(distanceCheck_);
  distanceCheck_ = StartRoutine(DistanceCheck());
  if (auto* body = character.GetComponent<character::CharacterLocomotion>()) body->SetUseGravity(true);
}

engine::Routine<> TrainDriveSource::DistanceCheck() {
  // The wait precedes the first look, so the train stands at least 5 seconds; a player who crosses
  // 200 units after 12 is noticed at about 15.
  do {
    co_await engine::WaitForSeconds(kCheckWait);
  } while (!drive_parts::PlayerBeyond(transform(), kResumeDistance));
  distanceCheck_ = 0;
  if (K3Train* train = k3Train.get()) train->MoveAgain();
}
