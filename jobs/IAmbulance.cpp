#include "jobs/IAmbulance.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "jobs/AmbulanceDealer.h"
#include "jobs/JobKit.h"

void IAmbulance::Describe(engine::ClassBuilder<IAmbulance>& c) {
  c.Method("AskForPermission", &IAmbulance::AskForPermission);
  c.Method("MissionFailed", &IAmbulance::MissionFailed);
  c.Method("GoBackToJobPoint", &IAmbulance::GoBackToJobPoint);
  c.Method("IDestroyed", &IAmbulance::IDestroyed);
  c.Method("AskedLeaveJobDialog", &IAmbulance::AskedLeaveJobDialog);
}

AmbulanceDealer* IAmbulance::Dealer() const {
  if (AmbulanceDealer* dealer = ambulanceDealer.get()) return dealer;
  KorvinController* hub = KorvinController::manager.get();
  return hub ? hub->ambulanceDealer.As<AmbulanceDealer>().get() : nullptr;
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
  if (MGameManager::Instance().isInMission) return;
  KorvinController* hub = KorvinController::manager.get();
  ambulanceDealer = hub ? hub->ambulanceDealer.As<AmbulanceDealer>() : nullptr;
  AmbulanceDealer* dealer = ambulanceDealer.get();
  if (!dealer) return;
  SetActive(dealer->_mapMarker, false);
  dealer->AskedBy(*this);
  jobs::ShowJobPanel(dealer->startTaxiMissionPanel.get());
}

// Only the job asked for or running with this ambulance ends here: an ambulance left while a
// story mission or another job runs leaves them alone.
void IAmbulance::MissionFailed() {
  AmbulanceDealer* dealer = Dealer();
  if (!dealer || !dealer->HeldBy(*this)) return;
  engine::Handle<AmbulanceDealer> kept(dealer);
  dealer->MissionDrop();
  if (!isFixedJobAmbulance && kept) SetActive(kept->_mapMarker, true);
}

void IAmbulance::GoBackToJobPoint() {
  if (engine::Transform* home = fixedPosition.get()) {
    transform().SetPositionAndRotation(home->position(), home->rotation());
  }
  AmbulanceDealer* dealer = Dealer();
  // The job runs with another ambulance: its marker, dialog and job stay as they are.
  if (!dealer || dealer->HeldByAnother(*this)) return;
  engine::Handle<AmbulanceDealer> kept(dealer);
  SetActive(dealer->_mapMarker, true);
  if (!dealer->HeldBy(*this)) return;
  SetActive(dealer->leaveJobDialog, false);
  if (dealer->hold() == AmbulanceDealer::Hold::Running && kept) kept->MissionDrop();
}

void IAmbulance::IDestroyed() {
  if (KorvinController* hub = KorvinController::manager.get()) hub->InitDestructiveCar(&transform());
}

void IAmbulance::AskedLeaveJobDialog() {
  if (!MGameManager::Instance().isInMission) return;
  if (AmbulanceDealer* dealer = Dealer()) jobs::ShowDialog(dealer->leaveJobDialog.get());
}
