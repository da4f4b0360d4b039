#include "core/hub/Layers.h"
#include "vehicles/JetPackDriveSource.h"

#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/MPooler.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "vehicles/DriveAbilities.h"
#include "vehicles/DriveSourceParts.h"
#include "vehicles/HeldMarkers.h"
#include "vehicles/PA_DroneCamera.h"
#include "vehicles/PA_DroneController.h"
#include "vehicles/SeatColliders.h"

using engine::Vector3;

namespace {

constexpr char kPilotSuffix[] = "JetDriver";

}  // namespace

void JetPackDriveSource::Describe(engine::ClassBuilder<JetPackDriveSource>& c) {
  c.Method("DeReservedPos", &JetPackDriveSource::DeReservedPos);
  c.Method("TurnOffEngine", &JetPackDriveSource::TurnOffEngine);
  c.Method("ResetDeadDelayed", &JetPackDriveSource::ResetDeadDelayed);
  c.Method("ResetDelayed", &JetPackDriveSource::ResetDelayed);
  c.Method(HeldMarkers::kReleaseMethod, &JetPackDriveSource::ReleaseHeldMarker);
}

void JetPackDriveSource::Awake() {
  if (!m_GameObject) m_GameObject = gameObject();
  if (!m_Transform) m_Transform = transform();
  CollectVehicleColliders(gameObject(), m_IgnoreColliders);
  if (!rigid) rigid = gameObject().GetComponent<physics::Rigidbody>();
  if (!health) health = gameObject().GetComponent<character::Health>();
  m_DroneController = gameObject().GetComponent<PA_DroneController>();
  PA_DroneController* flight = m_DroneController.get();
  if (!flight) return;
  EnableDisableVehicle(false);
  if (!isJetPack) return;
  flight->ignoreMask = ignoreMask;
  // A home the scene gave it is kept: one woken only as it is brought somewhere would take its
  // first place, in the air, as its home.
  if (jetPackInitPosition) return;
  engine::GameObject& home = gameObject().scene().CreateObject(gameObject().name() + "InitPosition");
  home.transform().SetPositionAndRotation(transform().position(), transform().rotation());
  jetPackInitPosition = home;
}

void JetPackDriveSource::OnEnable() {
  // Placed again by its spawner or its pool: a crash before does not keep it from crashing again.
  deadDelayed = false;
  if (character::Health* trait = health.get(); trait && !isJetPack) trait->ResetMe();
}

void JetPackDriveSource::OnDisable() {
  // The approach's wait stops with the object: switched off while he stood by it, he walked off.
  if (approach_ != 0) {
    approach_ = 0;
    EndApproach();
  }
  heldMarkers_.KeepAfterSwitchOff(*this, reservedPos);
  if (isJetPack) return;
  if (character::Health* trait = health.get()) trait->ResetMe();
  if (physics::Rigidbody* body = rigid.get()) body->SetIsKinematic(true);
}

void JetPackDriveSource::ReleaseHeldMarker() {
  heldMarkers_.ReleaseOldest(reservedPos, gameObject().activeInHierarchy());
}

void JetPackDriveSource::ReservePoint(engine::Transform* point) {
  held_marker::Reserve(reservedPos, point);
  // A pooled jet-pack is made in its pool: the marker it is put on is the home it flies back to.
  if (engine::GameObject* home = jetPackInitPosition.get(); home && point) {
    home->transform().SetPositionAndRotation(point->position(), point->rotation());
  }
}

void JetPackDriveSource::DeReservedPos() { held_marker::Free(reservedPos); }

void JetPackDriveSource::ResetDeadDelayed() {
  // The player revived aboard after its crash: a helicopter lives again with him at once, and a
  // crash kills it again once the revive's grace is over.
  if (character::Health* trait = health.get(); trait && !isJetPack) trait->ResetMe();
  Invoke("ResetDelayed", 3);
}

// ---- Getting in ---------------------------------------------------------------------------

void JetPackDriveSource::GoingForVehicle(engine::GameObject&) {
  if (!JetPackDrive::isvalid) return;
  JetPackDrive::isvalid = false;
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  hub->firePoint = firePoint;
  drive_parts::TagHubPlayer("CarPlayer");
  if (approach_ == 0) approach_ = StartRoutine(ApproachEnds());
}

engine::Routine<> JetPackDriveSource::ApproachEnds() {
  // The ability re-arms once no jet-pack or helicopter is in reach; nobody rode this one meanwhile.
  co_await engine::WaitUntil([this] { return JetPackDrive::isvalid || m_Character; });
  approach_ = 0;
  EndApproach();
}

void JetPackDriveSource::EndApproach() {
  if (m_Character) return;
  engine::Transform* body = drive_parts::HubPlayer();
  // Walked off without flying: he is on foot again, not the body of a rider.
  if (body && body->gameObject().CompareTag("CarPlayer")) body->gameObject().SetTag("Player");
}

void JetPackDriveSource::EnterVehicle(engine::GameObject& character) {
  if (physics::Rigidbody* body = rigid.get()) body->SetMass(kDrivenMass);
  hub::ForgetLeftVehicle(transform());
  isMotorOn = true;
  CancelInvoke("TurnOffEngine");
  // Crashed while nobody flew it: boarded, it lives again, or it would never crash under him.
  if (!isJetPack && deadDelayed && !IsInvoking("ResetDelayed")) ResetDeadDelayed();
  if (!isJetPack) SetActive(heliBlade, true);
  gameObject().SetTag("Player");
  gameObject().SetLayer(layers::kPlayerVehicle);
  if (KorvinController* hub = KorvinController::manager.get()) hub->threshold = threshold;
  IgnoreCharacterCollisions(m_IgnoreColliders, character, true);
}

void JetPackDriveSource::EnteredVehicle(engine::GameObject& character) {
  ++mycounter;
  SetActive(myparticles, false);
  m_Character = character;
  EnableDisableVehicle(true);
  if (engine::AudioSource* sound = flyingAudioSource.get()) sound->SetEnabled(true);
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    hub->isPlayerFlying = true;
    hub->CurrentActiveCamera();
  }
  if (!isJetPack) {
    if (character::Health* trait = health.get()) trait->playerCharacter = character.transform();
  } else if (engine::GameObject* pilot = player.get()) {
    pilot->SetActive(true);
  } else {
    engine::Transform* seat = m_DriverLocation.get();
    if (seat && seat->childCount() > 0) seat = seat->GetChild(0);
    if (!seat) seat = &transform();
    const std::string name = MGameManager::Instance().playerName + kPilotSuffix;
    player = engine().Instantiate(name, seat->position(), seat->rotation(), &transform());
  }
  drive_parts::ShowActionButton(hub);
}

void JetPackDriveSource::EnableDisableVehicle(bool on) {
  KorvinController* hub = KorvinController::manager.get();
  if (on && hub) m_Camera = dynamic_cast<PA_DroneCamera*>(hub->heliCamera.get());
  if (!m_DroneController) m_DroneController = gameObject().GetComponent<PA_DroneController>();
  PA_DroneController* flight = m_DroneController.get();
  if (flight) flight->SetEnabled(on);
  PA_DroneCamera* camera = m_Camera.get();
  if (!m_UseCarCameraController || !camera) return;
  if (hub) SetActive(hub->playerCamera, !on);
  camera->target = on ? flight : nullptr;
  camera->distance = cameraDistance;
  camera->height = cameraHeight;
  camera->angle = cameraAngle;
  camera->gameObject().SetActive(on);
}

// ---- Getting out --------------------------------------------------------------------------

void JetPackDriveSource::ExitVehicle(engine::GameObject&) {
  if (physics::Rigidbody* body = rigid.get()) body->SetMass(kParkedMass);
  gameObject().SetTag("TrafficCar");
  if (!isJetPack) SetActive(heliBlade, false);
  EnableDisableVehicle(false);
  if (engine::AudioSource* sound = flyingAudioSource.get()) sound->SetEnabled(false);
  if (KorvinController* hub = KorvinController::manager.get()) {
    hub->isPlayerFlying = false;
    hub->CurrentActiveCamera();
  }
  m_Character.Reset();
  SetActive(player, false);
}

void JetPackDriveSource::ExitedVehicle(engine::GameObject& character) {
  Invoke("TurnOffEngine", kMotorRunOn);
  IgnoreCharacterCollisions(m_IgnoreColliders, character, false);
  if (gameObject().activeInHierarchy()) BeginDistanceCheck();
  hub::SetLeftVehicle(transform());
  JetPackDrive::isvalid = true;
  drive_parts::TagHubPlayer("Player");
  KorvinController* hub = KorvinController::manager.get();
  if (!isJetPack) {
    if (character::Health* trait = health.get()) trait->playerCharacter.Reset();
  }
  if (hub) SetActive(hub->ActionButton, false);
  SetActive(myparticles, true);
  if (auto* body = character.GetComponent<character::CharacterLocomotion>()) body->SetUseGravity(true);
}

// ---- Far away, and crashes ----------------------------------------------------------------

void JetPackDriveSource::BeginDistanceCheck() {
  // One check at a time: a new exit replaces the check of the last one.
  StopDistanceCheck();
  distanceCheck_ = StartRoutine(DistanceCheck());
}

void JetPackDriveSource::StopDistanceCheck() {
  if (distanceCheck_ != 0) StopRoutine(distanceCheck_);
  distanceCheck_ = 0;
}

engine::Routine<> JetPackDriveSource::DistanceCheck() {
  // Sent home or pooled, it vanishes from where it stands: never while he looks at it.
  do {
    co_await engine::WaitForSeconds(midWait);
  } while (!drive_parts::PlayerBeyond(transform(), kReturnDistance) || drive_parts::SeenByPlayer(transform()) ||
           !MayAppearAtHome());
  distanceCheck_ = 0;
  hub::ForgetLeftVehicle(transform());
  if (isJetPack) {
    if (physics::Rigidbody* body = rigid.get()) body->SetIsKinematic(true);
    if (engine::GameObject* home = jetPackInitPosition.get()) {
      transform().SetPositionAndRotation(home->transform().position(), home->transform().rotation());
    }
    co_return;
  }
  if (auto* pooler = gameObject().GetComponent<MPooler>()) pooler->Pooler();
  gameObject().SetActive(false);
}

bool JetPackDriveSource::MayAppearAtHome() const {
  // Sent home, a jet-pack would land in whatever stands on its spot, or appear there before his
  // eyes: it waits, checked again each period. A helicopter goes to its pool, out of everyone's way.
  if (!isJetPack) return true;
  const engine::GameObject* home = jetPackInitPosition.get();
  return !home || drive_parts::MayAppearAtHome(gameObject(), home->transform());
}

void JetPackDriveSource::OnCollisionEnter(const physics::Collision& collision) {
  if (isJetPack || !isMotorOn || deadDelayed) return;
  const float speed = collision.relativeVelocity.magnitude();
  KorvinController* hub = KorvinController::manager.get();
  const bool playerFlies = hub && hub->isPlayerFlying;
  if (m_Character && speed > kCrashSpeedAboard) {
    StopDistanceCheck();
    Crash();
    if (playerFlies) {
      if (engine::GameObject* flier = m_Character.get()) flier->transform().SetRotation(engine::Quaternion::identity());
    }
    return;
  }
  // Left a moment ago, its motor still running: it dies at a lower speed, unless the player
  // already flies again.
  if (playerFlies || speed <= kCrashSpeedEmpty) return;
  Crash();
}

void JetPackDriveSource::Crash() {
  deadDelayed = true;
  if (character::Health* trait = health.get()) trait->Die(transform().position(), Vector3::zero(), &gameObject());
}
