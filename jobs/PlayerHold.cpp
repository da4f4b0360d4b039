/*
 * Switches the hub's player input off for a hold and on again at its end; without a hub or an
 * input it does nothing.
 */
#include "jobs/PlayerHold.h"

#include "core/hub/KorvinController.h"
#include "core/hub/PlayerControls.h"
#include "platform/character/CharacterLocomotion.h"

namespace jobs {

void HoldPlayerInput(bool hold) {
  KorvinController* hub = KorvinController::manager.get();
  CustomPlayerInput* input = hub ? hub->playerInput.get() : nullptr;
  if (!input) return;
  input->SetEnabled(!hold);
  // Only taking the hold resets the body's input.
  if (!hold) return;
  if (auto* body = input->gameObject().GetComponent<character::CharacterLocomotion>()) body->ResetInput();
}

}  // namespace jobs
