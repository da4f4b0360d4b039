/*
 * Passes each bike collision, with the low crash sound, to run_over.
 */
#include "vehicles/MBikeController.h"

#include "vehicles/RunOver.h"

void MBikeController::OnCarCollision(const physics::Collision& collision) {
  run_over::OnMotorbikeCollision(transform(), collision, lowCrashSound.get());
}
