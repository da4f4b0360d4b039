#include "core/hub/Layers.h"
#include "vehicles/TankDriveSource.h"

#include "core/hub/KorvinController.h"
#include "platform/character/CharacterLocomotion.h"
#include "vehicles/DriveSourceParts.h"
#include "vehicles/PartSwitch.h"
#include "vehicles/TankWheels.h"
#include "vehicles/VehicleHooks.h"

void TankDriveSource::Awake() {
  CarPhysicsSource::Awake();
  if (KorvinController* hub = KorvinController::manager.get()) m_Camera = hub->rccCarCamera;
}

void TankDriveSource::GoingForVehicle(engine::GameObject& character) {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  hub->firePoint = firingPoint;
  drive_parts::TagHubPlayer("CarPlayer");
  approacher_ = character.GetComponent<TankDrive>();
  // A wait stopped with the tank's object left its id behind: each approach starts its own.
  if (approach_ != 0) StopRoutine(approach_);
  approach_ = StartRoutine(ApproachEnds());
}

engine::Routine<> TankDriveSource::ApproachEnds() {
  // His drive re-arms once no tank is in reach; getting in ends the wait before that.
  co_await engine::WaitUntil([this] {
    const TankDrive* drive = approacher_.get();
    return !drive || drive->isValid;
  });
  approach_ = 0;
  if (!approacher_) co_return;
  // Walked off without driving: he is on foot again, not the body of a driver.
  engine::Transform* body = drive_parts::HubPlayer();
  if (body && body->gameObject().CompareTag("CarPlayer")) body->gameObject().SetTag("Player");
}

void TankDriveSource::EnterVehicle(engine::GameObject& character) {
  if (approach_ != 0) StopRoutine(approach_);
  approach_ = 0;
  hub::ForgetLeftVehicle(transform());
  Enable(bottomCollider.get(), false);
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    hub->firePoint = firingPoint;
    // One fire panel serves every tank: it aims from the turret of the tank just entered.
    if (gunReference) hub->orgionalFireRotation = gunReference;
  }
  drive_parts::TagHubPlayer("CarPlayer");
  SwitchWheels(true);
  SetActive(brakeButton, false);
  SetActive(fireButtonParent, true);
  gameObject().SetTag("Player");
  gameObject().SetLayer(layers::kPlayerVehicle);
  Enable(tankWheels.get(), true);
  SetActive(cursor, true);
  if (hub) hub->threshold = threshold;
  Board(character, true);
  vehicle_hooks::AnnounceEntered(gameObject(), character);
}

void TankDriveSource::EnteredVehicle(engine::GameObject& character) {
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    hub->isPlayerInCar = true;  // the tank counts as a car for the cameras
    carphysics::CarController* car = m_CarController.get();
    SetActive(hub->boostButton, car && car->useNOS);
    hub->CurrentActiveCamera();
  }
  if (physics::Rigidbody* body = rigid.get()) body->SetIsKinematic(false);
  m_Character = character;
  // Back in before the check found it far: it is driven again, not pooled.
  if (distanceCheck_ != 0) StopRoutine(distanceCheck_);
  distanceCheck_ = 0;
  SwitchOn(true);
  if (hub) SetActive(hub->ActionButton, true);
}

void TankDriveSource::ExitVehicle(engine::GameObject& character) {
  SetActive(brakeButton, true);
  SetActive(fireButtonParent, false);
  SetActive(cursor, false);
  Enable(tankWheels.get(), false);
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    hub->isPlayerInCar = false;
    SetActive(hub->boostButton, false);
    hub->CurrentActiveCamera();
  }
  SwitchOn(false);
  m_Character.Reset();
  if (hub) SetActive(hub->ActionButton, false);
  vehicle_hooks::AnnounceLeft(gameObject(), character);
}

void TankDriveSource::ExitedVehicle(engine::GameObject& character) {
  gameObject().SetTag("TrafficCar");
  gameObject().SetLayer(layers::kTraffic);
  drive_parts::TagHubPlayer("Player");
  Board(character, false);
  if (m_OpenedDoor) OpenCloseDoor();
  if (distanceCheck_ != 0) StopRoutine(distanceCheck_);
  distanceCheck_ = StartRoutine(DistanceCheck());
  hub::SetLeftVehicle(transform());
  if (auto* body = character.GetComponent<character::CharacterLocomotion>()) body->SetUseGravity(true);
}

engine::Routine<> TankDriveSource::DistanceCheck() {
  // Parked away, it vanishes from where it stands: never while he looks at it.
  do {
    co_await engine::WaitForSeconds(midWait);
  } while (!PlayerFarAway() || drive_parts::SeenByPlayer(transform()));
  distanceCheck_ = 0;
  hub::ForgetLeftVehicle(transform());
  // Parked in the car pool, outside the pooler: the hub's count of cars out stays as it is.
  KorvinController* hub = KorvinController::manager.get();
  Enable(bottomCollider.get(), true);
  transform().SetParent(hub ? hub->playerCarPool.get() : nullptr);
  gameObject().SetActive(false);
}
