#include "core/hub/PlayerHold.h"

#include <algorithm>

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

// Holds the vehicle he drives now, unless an earlier hold took it already. What is held is
// remembered, so that it is given back itself, not what he sits in by the end.
void HoldVehicle(KorvinController& hub) {
  carphysics::CarController* car = VehicleOf(hub);
  if (!car) return;
  std::vector<engine::Handle<carphysics::CarController>>& cars = hub.heldInput.cars;
  if (std::any_of(cars.begin(), cars.end(), [&](const auto& held) { return held.get() == car; })) return;
  car->playerInputHeld = true;
  cars.emplace_back(car);
}

void GiveVehiclesBack(KorvinController& hub) {
  for (const engine::Handle<carphysics::CarController>& held : hub.heldInput.cars) {
    if (carphysics::CarController* car = held.get()) car->playerInputHeld = false;
  }
  hub.heldInput.cars.clear();
}

void Take(KorvinController& hub) {
  ++hub.heldInput.holds;
  // He may sit in another vehicle than at the first hold (a mission moved him): that one too.
  HoldVehicle(hub);
  if (hub.heldInput.holds > 1) return;
  CustomPlayerInput* input = hub.playerInput.get();
  if (!input) return;
  input->SetEnabled(false);
  if (auto* body = input->gameObject().GetComponent<character::CharacterLocomotion>()) body->ResetInput();
}

void GiveBack(KorvinController& hub) {
  if (hub.heldInput.holds <= 0) return;
  if (--hub.heldInput.holds > 0) return;
  GiveVehiclesBack(hub);
  if (CustomPlayerInput* input = hub.playerInput.get()) input->SetEnabled(true);
}

}  // namespace

void HoldPlayerInput(bool hold) {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  if (hold) {
    Take(*hub);
  } else {
    GiveBack(*hub);
  }
}

bool PlayerInputHeld() {
  const KorvinController* hub = KorvinController::manager.get();
  return hub && hub->heldInput.holds > 0;
}

void PlayerHold::Hold() {
  if (held_) return;
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  held_ = true;
  hub_ = hub;
  Take(*hub);
}

void PlayerHold::Release() {
  if (!held_) return;
  held_ = false;
  KorvinController* hub = hub_.get();
  hub_.Reset();
  if (hub) GiveBack(*hub);
}

}  // namespace hub
