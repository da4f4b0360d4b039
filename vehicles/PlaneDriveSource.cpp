/*
 * Takes a character into a plane and out again, then retires the abandoned plane. EnterVehicle
 * readies body and wheels, EnteredVehicle hands controls, camera and minimap to the plane,
 * ExitVehicle hands them back, and ExitedVehicle restores collisions and starts DistanceCheck.
 * EnableDisableVehicle is the switch shared by both directions. DistanceCheck ends by deactivating
 * the object, which runs OnDisable and leaves the body at rest and kinematic until the next
 * EnterVehicle.
 */
#include "core/hub/Layers.h"
#include "vehicles/PlaneDriveSource.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MPooler.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/DriveSourceParts.h"
#include "vehicles/HeldMarkers.h"
#include "vehicles/PartSwitch.h"
#include "vehicles/SeatColliders.h"

void PlaneDriveSource::Describe(engine::ClassBuilder<PlaneDriveSource>& c) {
  c.Method("DeReservedPos", &PlaneDriveSource::DeReservedPos);
  c.Method(HeldMarkers::kReleaseMethod, &PlaneDriveSource::ReleaseHeldMarker);
}

// Only unset handles are filled, so parts wired by hand are kept. The colliders gathered here are
// the ones later exempted from collisions with the character.
void PlaneDriveSource::Awake() {
  if (!m_GameObject) m_GameObject = gameObject();
  if (!m_Transform) m_Transform = transform();
  CollectVehicleColliders(gameObject(), m_IgnoreColliders);
  if (!m_ControlSwitch) m_ControlSwitch = gameObject().GetComponent<ControlSwitch>();
  if (!rigid) rigid = gameObject().GetComponent<physics::Rigidbody>();
}

// A plane switched off in mid-turn keeps its model's tilt, so the model is levelled when the plane
// comes back.
void PlaneDriveSource::OnEnable() {
  if (ControlSwitch* controls = m_ControlSwitch.get()) {
    if (Airplane* flight = controls->airPlaneController.get()) {
      if (engine::Transform* model = flight->graphics.get()) model->SetLocalRotation(engine::Quaternion::identity());
    }
  }
  if (character::Health* own = health.get()) own->ResetMe();
}

void PlaneDriveSource::OnDisable() {
  distanceCheck_ = 0;  // its routine stops with the object
  heldMarkers_.KeepAfterSwitchOff(*this, reservedPos);
  if (character::Health* own = health.get()) own->ResetMe();
  if (physics::Rigidbody* body = rigid.get()) {
    // Cleared so that old motion does not return when EnterVehicle makes the body dynamic again.
    body->SetVelocity(engine::Vector3::zero());
    body->SetIsKinematic(true);
  }
}

void PlaneDriveSource::ReleaseHeldMarker() {
  heldMarkers_.ReleaseOldest(reservedPos, gameObject().activeInHierarchy());
}

void PlaneDriveSource::ReservePoint(engine::Transform* point) { held_marker::Reserve(reservedPos, point); }

void PlaneDriveSource::DeReservedPos() { held_marker::Free(reservedPos); }

void PlaneDriveSource::EnterVehicle(engine::GameObject& character) {
  hub::ForgetLeftVehicle(transform());
  KorvinController* hub = KorvinController::manager.get();
  if (hub) hub->firePoint = firePoint;
  ControlSwitch* controls = m_ControlSwitch.get();
  if (controls) {
    if (engine::AudioSource* sound = controls->audio.get()) sound->Play();
  }
  // A check still pending from the last exit could deactivate the plane under its new pilot.
  StopDistanceCheck();
  if (controls) drive_parts::SwitchWheels(controls->rcc.get(), true);
  engine::SetActive(groundWheelColliders, true);
  engine::SetActive(extraWheelColliders, true);
  gameObject().SetTag("Player");
  gameObject().SetLayer(layers::kPlayerVehicle);
  if (physics::Rigidbody* body = rigid.get()) body->SetIsKinematic(false);
  if (hub) hub->threshold = threshold;
  // Otherwise the plane and the character aboard would push against each other; ExitedVehicle
  // lifts the exemption.
  IgnoreCharacterCollisions(m_IgnoreColliders, character, true);
}

void PlaneDriveSource::EnteredVehicle(engine::GameObject& character) {
  FollowOnMinimap(&transform());
  engine::SetActive(mapIcon, false);
  ++mycounter;
  engine::SetActive(myparticles, false);
  m_Character = character;
  EnableDisableVehicle(true);
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    hub->isPlayerFlyingInPlane = true;
    hub->CurrentActiveCamera();
  }
  if (character::Health* own = health.get()) own->playerCharacter = character.transform();
  drive_parts::ShowActionButton(hub);
}

void PlaneDriveSource::EnableDisableVehicle(bool on) {
  engine::SetActive(fanBlade, on);
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    engine::SetActive(hub->playerController, !on);
    engine::SetActive(hub->planeController, on);
  }
  ControlSwitch* controls = m_ControlSwitch.get();
  if (!controls) return;
  // Looked up only on entering, so leaving releases the same camera even if the hub's slot has
  // changed since.
  if (on && hub) m_Camera = dynamic_cast<JetCamera*>(hub->planeCamera.get());
  controls->SetEnabled(on);
  // Runs in both directions. After entering, ControlSwitch::Update finds the car controller off
  // and starts ground mode on a grounded frame with low thrust; after leaving, the disabled
  // ControlSwitch gets no Update and the plane stays parked.
  controls->DisableConstrollers();
  JetCamera* camera = m_Camera.get();
  if (!m_UseCarCameraController || !camera) return;
  // The character's own camera is hidden while he flies.
  if (hub) engine::SetActive(hub->playerCamera, !on);
  engine::Transform* seatView = controls->cameraTarget.get();
  camera->target = on ? seatView : nullptr;
  if (seatView) camera->transform().SetRotation(seatView->rotation());
  Airplane* flight = controls->airPlaneController.get();
  // JetCamera copies this model's local rotation while on the ground.
  camera->graphics = flight ? flight->graphics : engine::Handle<engine::Transform>{};
  // Parented to the plane while it is flown; let go of when it is left, so a plane destroyed
  // later never takes the hub's one plane camera with it.
  camera->transform().SetParent(on ? &transform() : nullptr);
  camera->gameObject().SetActive(on);
}

void PlaneDriveSource::ExitVehicle(engine::GameObject&) {
  KorvinController* hub = KorvinController::manager.get();
  FollowOnMinimap(hub ? hub->player.get() : nullptr);
  if (ControlSwitch* controls = m_ControlSwitch.get()) {
    if (engine::AudioSource* sound = controls->audio.get()) sound->Stop();
  }
  EnableDisableVehicle(false);
  if (hub) {
    hub->isPlayerFlyingInPlane = false;
    hub->CurrentActiveCamera();
  }
  m_Character.Reset();
}

void PlaneDriveSource::ExitedVehicle(engine::GameObject& character) {
  engine::SetActive(mapIcon, true);
  IgnoreCharacterCollisions(m_IgnoreColliders, character, false);
  // A routine needs an active object to run on. Stopping the earlier check first keeps to one at a
  // time and starts the wait afresh.
  if (gameObject().activeInHierarchy()) {
    StopDistanceCheck();
    distanceCheck_ = StartRoutine(DistanceCheck());
  }
  hub::SetLeftVehicle(transform());
  if (character::Health* own = health.get()) own->playerCharacter.Reset();
  if (KorvinController* hub = KorvinController::manager.get()) engine::SetActive(hub->ActionButton, false);
  engine::SetActive(myparticles, true);
  if (auto* body = character.GetComponent<character::CharacterLocomotion>()) body->SetUseGravity(true);
}

// An id of 0 stands for no routine, so a repeated call does nothing.
void PlaneDriveSource::StopDistanceCheck() {
  if (distanceCheck_ != 0) StopRoutine(distanceCheck_);
  distanceCheck_ = 0;
}

// Waits midWait at least once, then repeats until a single check finds the player beyond
// kReturnDistance and the plane out of his sight. Far but visible, or hidden but near, means
// another wait.
engine::Routine<> PlaneDriveSource::DistanceCheck() {
  // Pooled, it vanishes from where it stands: never while he looks at it.
  do {
    co_await engine::WaitForSeconds(midWait);
  } while (!drive_parts::PlayerBeyond(transform(), kReturnDistance) || drive_parts::SeenByPlayer(transform()));
  // The routine is ending by itself, so its id is dropped before the deactivation below runs
  // OnDisable.
  distanceCheck_ = 0;
  hub::ForgetLeftVehicle(transform());
  // Without an MPooler the plane is simply deactivated.
  if (auto* pooler = gameObject().GetComponent<MPooler>()) pooler->Pooler();
  gameObject().SetActive(false);
}

// Searches for the map on each call, which stays cheap enough because it runs only on entering and
// leaving. A null target is passed on when there is no player to follow.
void PlaneDriveSource::FollowOnMinimap(engine::Transform* target) {
  if (auto* map = engine().FindObjectOfType<minimap::MinimapController>()) map->SetTarget(target);
}
