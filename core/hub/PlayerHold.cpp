#include "core/hub/PlayerHold.h"

#include "core/hub/KorvinController.h"
#include "core/hub/PlayerControls.h"
#include "platform/bikephysics/BikeCamera.h"
#include "platform/bikephysics/BikeControl.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/carphysics/CarController.h"
#include "platform/character/CharacterLocomotion.h"

namespace hub {
namespace {

// The car, boat or bike the player drives: the one his vehicle mode's camera follows.
carphysics::CarController* VehicleOf(const KorvinController& hub) {
  if (hub.isPlayerInCar || hub.isPlayerInBoat) {
    const carphysics::CarCamera* camera = hub.rccCarCamera.get();
    return camera ? camera->target() : nullptr;
  }
  if (hub.isPlayerOnBike) {
    const bikephysics::BikeCamera* camera = hub.bikeMSKCamera.get();
    return camera ? camera->bike() : nullptr;
  }
  return nullptr;
}

void HoldVehicle(KorvinController& hub, bool hold) {
  // Given back to the vehicle it was taken from, wherever the player sits by then.
  if (carphysics::CarController* held = hub.heldVehicle.get()) held->playerInputHeld = false;
  hub.heldVehicle.Reset();
  if (!hold) return;
  carphysics::CarController* vehicle = VehicleOf(hub);
  if (!vehicle) return;
  vehicle->playerInputHeld = true;
  hub.heldVehicle = vehicle;
}

}  // namespace

void HoldPlayerInput(bool hold) {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  HoldVehicle(*hub, hold);
  CustomPlayerInput* input = hub->playerInput.get();
  if (!input) return;
  input->SetEnabled(!hold);
  if (!hold) return;
  if (auto* body = input->gameObject().GetComponent<character::CharacterLocomotion>()) body->ResetInput();
}

}  // namespace hub
