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

// The controls of the helicopter, jet-pack or plane he flies: those its mode's camera follows. To
// the hub he rides the train on foot: its controls are those above the seat he sits on.
HeldControls* ControlsOf(const KorvinController& hub) {
  if (hub.isPlayerFlying || hub.isPlayerFlyingInPlane) {
    const FollowCamera* camera = hub.isPlayerFlying ? hub.heliCamera.get() : hub.planeCamera.get();
    return camera ? camera->FollowedControls() : nullptr;
  }
  if (hub.isPlayerInCar || hub.isPlayerInBoat || hub.isPlayerOnBike) return nullptr;
  const engine::Transform* player = hub.player.get();
  const engine::Transform* seat = player ? player->parent() : nullptr;
  return seat ? seat->gameObject().GetComponentInParent<HeldControls>() : nullptr;
}

template <class T>
bool Listed(const std::vector<engine::Handle<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [&](const engine::Handle<T>& held) { return held.get() == item; });
}

// Holds the vehicle he drives now, unless an earlier hold took it already. What is held is
// remembered, so that it is given back itself, not what he sits in by the end.
void HoldVehicle(KorvinController& hub) {
  HeldInput& held = hub.heldInput;
  if (carphysics::CarController* car = VehicleOf(hub); car && !Listed(held.cars, car)) {
    car->playerInputHeld = true;
    held.cars.emplace_back(car);
  }
  if (HeldControls* controls = ControlsOf(hub); controls && !Listed<HeldControls>(held.controls, controls)) {
    controls->SetPlayerInputHeld(true);
    held.controls.emplace_back(controls);
  }
}

void GiveVehiclesBack(KorvinController& hub) {
  HeldInput& held = hub.heldInput;
  for (const engine::Handle<carphysics::CarController>& handle : held.cars) {
    if (carphysics::CarController* car = handle.get()) car->playerInputHeld = false;
  }
  for (const engine::Handle<HeldControls>& handle : held.controls) {
    if (HeldControls* controls = handle.get()) controls->SetPlayerInputHeld(false);
  }
  held.cars.clear();
  held.controls.clear();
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
