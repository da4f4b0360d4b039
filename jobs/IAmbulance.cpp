/*
 * Ties one ambulance to the ambulance job. Getting in sets the shared in-ambulance flag and asks
 * for the job; getting out clears the flag and drops the job if this ambulance holds it. The
 * dealer keeps the job's state, and the hooks here only report to it.
 */
#include "jobs/IAmbulance.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "jobs/AmbulanceDealer.h"
#include "jobs/JobVehicleHooks.h"

void IAmbulance::Describe(engine::ClassBuilder<IAmbulance>& c) {
  c.Method("AskForPermission", &IAmbulance::AskForPermission);
  c.Method("MissionFailed", &IAmbulance::MissionFailed);
  c.Method("GoBackToJobPoint", &IAmbulance::GoBackToJobPoint);
  c.Method("IDestroyed", &IAmbulance::IDestroyed);
  c.Method("AskedLeaveJobDialog", &IAmbulance::AskedLeaveJobDialog);
}

AmbulanceDealer* IAmbulance::Dealer() const {
  return jobs::HookDealer(ambulanceDealer, &KorvinController::ambulanceDealer);
}

void IAmbulance::OnPlayerEntered(engine::GameObject&) {
  MGameManager::Instance().Isin_Ambulance = true;
  AskForPermission();
}

void IAmbulance::OnPlayerLeft(engine::GameObject&) {
  MGameManager::Instance().Isin_Ambulance = false;
  MissionFailed();
}

void IAmbulance::AskForPermission() {
  jobs::AskDealerFor(*this, ambulanceDealer, &KorvinController::ambulanceDealer,
                     &AmbulanceDealer::startTaxiMissionPanel);
}

// Only the job asked for or running with this ambulance ends here: an ambulance left while a
// story mission or another job runs leaves them alone.
void IAmbulance::MissionFailed() {
  AmbulanceDealer* dealer = Dealer();
  if (!dealer || !dealer->HeldBy(*this)) return;
  // The handle turns empty if the dealer is destroyed while it drops the job, so the marker is
  // touched only on a dealer that still exists.
  engine::Handle<AmbulanceDealer> kept(dealer);
  dealer->MissionDrop();
  if (!isFixedJobAmbulance && kept) SetActive(kept->_mapMarker, true);
}

void IAmbulance::GoBackToJobPoint() {
  if (engine::Transform* home = fixedPosition.get()) {
    // The ambulance is moved before the dealer hears of it, so the dealer finds it at home
    // already.
    transform().SetPositionAndRotation(home->position(), home->rotation());
  }
  jobs::DealerSeesVehicleHome(*this, Dealer(), &AmbulanceDealer::MissionDrop);
}

void IAmbulance::IDestroyed() { jobs::ReportWreck(transform()); }

void IAmbulance::AskedLeaveJobDialog() { jobs::AskLeaveJob(Dealer()); }
