#include "jobs/ITaxi.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "jobs/JobVehicleHooks.h"
#include "jobs/TaxiDealer.h"

void ITaxi::Describe(engine::ClassBuilder<ITaxi>& c) {
  c.Method("AskForPermission", &ITaxi::AskForPermission);
  c.Method("MissionFailed", &ITaxi::MissionFailed);
  c.Method("GoBackToJobPoint", &ITaxi::GoBackToJobPoint);
  c.Method("IDestroyed", &ITaxi::IDestroyed);
  c.Method("AskedLeaveJobDialog", &ITaxi::AskedLeaveJobDialog);
}

TaxiDealer* ITaxi::Dealer() const { return jobs::HookDealer(taxiDealer, &KorvinController::taxiDealer); }

void ITaxi::OnPlayerEntered(engine::GameObject&) { AskForPermission(); }

void ITaxi::OnPlayerLeft(engine::GameObject&) { MissionFailed(); }

void ITaxi::AskForPermission() {
  jobs::AskDealerFor(*this, taxiDealer, &KorvinController::taxiDealer, &TaxiDealer::startTaxiMissionPanel);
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
  jobs::DealerSeesVehicleHome(*this, Dealer(), &TaxiDealer::MissionDrop);
}

void ITaxi::IDestroyed() { jobs::ReportWreck(transform()); }

void ITaxi::AskedLeaveJobDialog() { jobs::AskLeaveJob(Dealer()); }
