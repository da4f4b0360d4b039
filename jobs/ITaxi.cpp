#include "jobs/ITaxi.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "jobs/TaxiDealer.h"
#include "jobs/JobKit.h"

void ITaxi::Describe(engine::ClassBuilder<ITaxi>& c) {
  c.Method("AskForPermission", &ITaxi::AskForPermission);
  c.Method("MissionFailed", &ITaxi::MissionFailed);
  c.Method("GoBackToJobPoint", &ITaxi::GoBackToJobPoint);
  c.Method("IDestroyed", &ITaxi::IDestroyed);
  c.Method("AskedLeaveJobDialog", &ITaxi::AskedLeaveJobDialog);
}

TaxiDealer* ITaxi::Dealer() const {
  if (TaxiDealer* dealer = taxiDealer.get()) return dealer;
  KorvinController* hub = KorvinController::manager.get();
  return hub ? hub->taxiDealer.As<TaxiDealer>().get() : nullptr;
}

void ITaxi::OnPlayerEntered(engine::GameObject&) { AskForPermission(); }

void ITaxi::OnPlayerLeft(engine::GameObject&) { MissionFailed(); }

void ITaxi::AskForPermission() {
  if (MGameManager::Instance().isInMission) return;
  KorvinController* hub = KorvinController::manager.get();
  taxiDealer = hub ? hub->taxiDealer.As<TaxiDealer>() : nullptr;
  TaxiDealer* dealer = taxiDealer.get();
  if (!dealer) return;
  SetActive(dealer->_mapMarker, false);
  dealer->AskedBy(*this);
  jobs::ShowJobPanel(dealer->startTaxiMissionPanel.get());
}

// Only the job asked for or running with this taxi ends here: a taxi left while a story mission
// or another job runs, or while the taxi job runs with another taxi, leaves them alone.
void ITaxi::MissionFailed() {
  TaxiDealer* dealer = Dealer();
  if (!dealer) return;
  if (!dealer->HeldBy(*this)) {
    // The job was left in this pooled taxi already: the marker it hid is still to come back, and
    // a pooled taxi never goes home to bring it.
    const bool leftInThis = dealer->hold() == TaxiDealer::Hold::None && dealer->currentTaxi.get() == &transform();
    if (leftInThis && !isFixedJobTaxi) SetActive(dealer->_mapMarker, true);
    return;
  }
  engine::Handle<TaxiDealer> kept(dealer);
  dealer->MissionDrop();
  if (!isFixedJobTaxi && kept) SetActive(kept->_mapMarker, true);
}

void ITaxi::GoBackToJobPoint() {
  if (engine::Transform* home = fixedPosition.get()) {
    transform().SetPositionAndRotation(home->position(), home->rotation());
  }
  TaxiDealer* dealer = Dealer();
  // The job runs with another taxi: its marker stays hidden and its dialog and job stay as they are.
  if (!dealer || dealer->HeldByAnother(*this)) return;
  engine::Handle<TaxiDealer> kept(dealer);
  SetActive(dealer->_mapMarker, true);
  if (!dealer->HeldBy(*this)) return;
  SetActive(dealer->leaveJobDialog, false);
  if (dealer->hold() == TaxiDealer::Hold::Running && kept) kept->MissionDrop();
}

void ITaxi::IDestroyed() {
  if (KorvinController* hub = KorvinController::manager.get()) hub->InitDestructiveCar(&transform());
}

void ITaxi::AskedLeaveJobDialog() {
  if (!MGameManager::Instance().isInMission) return;
  if (TaxiDealer* dealer = Dealer()) jobs::ShowDialog(dealer->leaveJobDialog.get());
}
