/*
 * Hands a wrecked vehicle to the hub and opens a dealer's leave-job dialog, each skipped when what
 * it needs is missing.
 */
#include "jobs/JobVehicleHooks.h"

namespace jobs {

void ReportWreck(engine::Transform& vehicle) {
  if (KorvinController* hub = KorvinController::manager.get()) hub->InitDestructiveCar(&vehicle);
}

void AskLeaveJob(const JobDealer* dealer) {
  if (!MGameManager::Instance().isInMission) return;
  if (dealer) ShowDialog(dealer->leaveJobDialog.get());
}

}  // namespace jobs
