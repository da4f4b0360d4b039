/*
 * Carries a car through the steps of being entered and left. Collisions between car and character
 * go off in EnterVehicle and come back in ExitedVehicle, so they stay off for the whole time
 * between; the controls, panels and cameras change over in EnteredVehicle and ExitVehicle, both
 * through SwitchCar. The calls are therefore expected in that order, each entry step matched by
 * its exit step.
 */
#include "scenes/StandInCarSource.h"

#include "core/hub/KorvinController.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/character/Ability.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/CarCameraConfig.h"
#include "vehicles/SeatColliders.h"

namespace scenes {

// Fills in just what was left unset, so a controller or collider list assigned beforehand is kept.
// The list is taken once: a collider added to the car afterwards is not in it.
void StandInCarSource::Awake() {
  if (!m_CarController) m_CarController = gameObject().GetComponent<carphysics::CarController>();
  if (m_IgnoreColliders.empty()) {
    for (physics::Collider* collider : gameObject().GetComponentsInChildren<physics::Collider>(true)) {
      m_IgnoreColliders.emplace_back(collider);
    }
  }
}

void StandInCarSource::IgnoreCharacter(engine::GameObject& character, bool ignore) {
  IgnoreCharacterCollisions(m_IgnoreColliders, character, ignore);
}

void StandInCarSource::EnterVehicle(engine::GameObject& character) { IgnoreCharacter(character, true); }

void StandInCarSource::EnteredVehicle(engine::GameObject& character) {
  m_Character = character;
  SwitchCar(true);
}

void StandInCarSource::ExitVehicle(engine::GameObject&) {
  SwitchCar(false);
  m_Character.Reset();
}

void StandInCarSource::ExitedVehicle(engine::GameObject& character) {
  IgnoreCharacter(character, false);
  // A character without a locomotion component just gets its collisions back.
  if (auto* body = character.GetComponent<character::CharacterLocomotion>()) body->SetUseGravity(true);
}

// Each part is looked up and skipped when absent: with no car controller the hub still changes
// over, and with no hub the car still starts or stops.
void StandInCarSource::SwitchCar(bool on) {
  carphysics::CarController* car = m_CarController.get();
  if (car) {
    if (on) {
      // Frees a parked body to be moved by physics. The exit branch does not make it kinematic
      // again.
      if (physics::Rigidbody* rigid = gameObject().GetComponent<physics::Rigidbody>()) rigid->SetIsKinematic(false);
      car->SetEnabled(true);
      car->canControl = true;
      car->StartEngine();
    } else {
      car->KillEngine();
      car->SetEnabled(false);
    }
  }
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  hub->isPlayerInCar = on;
  if (engine::GameObject* panel = hub->playerController.get()) panel->SetActive(!on);
  if (engine::GameObject* panel = hub->carController.get()) panel->SetActive(on);
  if (engine::GameObject* onFoot = hub->playerCamera.get()) onFoot->SetActive(!on);
  if (carphysics::CarCamera* follow = hub->rccCarCamera.get()) {
    if (CarCameraConfig* framing = gameObject().GetComponent<CarCameraConfig>()) framing->SetEnabled(on);
    follow->gameObject().SetActive(on);
    follow->SetTarget(on ? car : nullptr);
  }
  // Comes last, once the flag, the panels and both cameras are in their new state.
  hub->CurrentActiveCamera();
}

StandInCarSource& MakeDrivable(engine::GameObject& car) {
  if (StandInCarSource* made = car.GetComponent<StandInCarSource>()) return *made;
  auto& source = car.AddComponent<StandInCarSource>();
  // Without such a child the handle stays empty and DriverLocation() returns null.
  if (engine::Transform* seat = car.transform().Find("DriverLocation")) source.m_DriverLocation = seat;
  if (engine::Transform* starts = car.transform().Find("StartLocations")) {
    for (engine::Transform* marker : starts->children()) {
      if (!marker->gameObject().GetComponent<character::StartLocation>()) {
        marker->gameObject().AddComponent<character::StartLocation>();
      }
    }
  }
  return source;
}

}  // namespace scenes
