#pragma once

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "jobs/JobDealer.h"
#include "jobs/JobKit.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// What the hooks on the taxi, the ambulance and the pizza bike share: which dealer they report
// to, asking it for the job, going home, and the hooks every job vehicle has.
namespace jobs {

// The hub's dealer slot of one job.
using HubDealerSlot = engine::Handle<HubJobDealer> KorvinController::*;

// The dealer a hook reports to: the one it was pointed at, else the hub's of its job.
template <class Dealer>
Dealer* HookDealer(const engine::Handle<Dealer>& pointedAt, HubDealerSlot slot) {
  if (Dealer* dealer = pointedAt.get()) return dealer;
  KorvinController* hub = KorvinController::manager.get();
  return hub ? (hub->*slot).template As<Dealer>().get() : nullptr;
}

// Unless a job or mission runs: points the hook at the hub's dealer of its job, hides the
// dealer's marker, and shows the dealer's start panel asking about this vehicle.
template <class Dealer, class Hook>
void AskDealerFor(Hook& hook, engine::Handle<Dealer>& pointedAt, HubDealerSlot slot,
                  engine::Handle<engine::GameObject> Dealer::*startPanel) {
  if (MGameManager::Instance().isInMission) return;
  KorvinController* hub = KorvinController::manager.get();
  pointedAt = hub ? (hub->*slot).template As<Dealer>() : nullptr;
  Dealer* dealer = pointedAt.get();
  if (!dealer) return;
  SetActive(dealer->_mapMarker, false);
  dealer->AskedBy(hook);
  ShowJobPanel((dealer->*startPanel).get());
}

// The vehicle went home: unless the job runs with another vehicle, the dealer's marker comes
// back, and a job asked for or running with this one is over (a running one through leave).
template <class Dealer, class Hook>
void DealerSeesVehicleHome(const Hook& hook, Dealer* dealer, void (Dealer::*leave)()) {
  if (!dealer || dealer->HeldByAnother(hook)) return;
  engine::Handle<Dealer> kept(dealer);
  SetActive(dealer->_mapMarker, true);
  if (!dealer->HeldBy(hook)) return;
  SetActive(dealer->leaveJobDialog, false);
  if (dealer->hold() == Dealer::Hold::Running && kept) (kept.get()->*leave)();
}

// A job vehicle was wrecked: the hub puts its wreck in its place.
void ReportWreck(engine::Transform& vehicle);

// The leave-job dialog of dealer, asked for from its vehicle; only while a job or mission runs.
void AskLeaveJob(const JobDealer* dealer);

}  // namespace jobs
