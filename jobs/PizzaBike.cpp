#include "jobs/PizzaBike.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "jobs/JobKit.h"
#include "jobs/PizzaDealer.h"
#include "platform/physics/Rigidbody.h"

void PizzaBike::Describe(engine::ClassBuilder<PizzaBike>& c) {
  c.Method("AskForPermission", &PizzaBike::AskForPermission);
  c.Method("OnPlayerLeft", &PizzaBike::OnPlayerLeft);
  c.Method("GoBackToJobPoint", &PizzaBike::GoBackToJobPoint);
  c.Method("IDestroyed", &PizzaBike::IDestroyed);
  c.Method("AskedLeaveJobDialog", &PizzaBike::AskedLeaveJobDialog);
  // The names the bike's drive source calls on getting on, getting off and going home.
  c.Method("OnPizzaBikeEntered", &PizzaBike::AskForPermission);
  c.Method("OnPizzaBikeLeft", &PizzaBike::OnPlayerLeft);
  c.Method("ResetPizzaBike", &PizzaBike::GoBackToJobPoint);
}

PizzaDealer* PizzaBike::Dealer() const {
  if (PizzaDealer* dealer = _pizzaDeaer.get()) return dealer;
  KorvinController* hub = KorvinController::manager.get();
  return hub ? hub->pizzaDealer.As<PizzaDealer>().get() : nullptr;
}

void PizzaBike::AskForPermission() {
  if (MGameManager::Instance().isInMission) return;
  KorvinController* hub = KorvinController::manager.get();
  _pizzaDeaer = hub ? hub->pizzaDealer.As<PizzaDealer>() : nullptr;
  PizzaDealer* dealer = _pizzaDeaer.get();
  if (!dealer) return;
  SetActive(dealer->_mapMarker, false);
  dealer->AskedBy(*this);
  jobs::ShowJobPanel(dealer->startPizzaMissionPanel.get());
}

// Only the job asked for or running with this bike ends here: the bike left while a story
// mission or another job runs leaves them alone.
void PizzaBike::OnPlayerLeft() {
  PizzaDealer* dealer = Dealer();
  if (!dealer || !dealer->HeldBy(*this)) return;
  dealer->OnJobLeftDone();
}

void PizzaBike::GoBackToJobPoint() {
  if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) body->SetIsKinematic(true);
  if (engine::Transform* home = fixedPosition.get()) {
    transform().SetPositionAndRotation(home->position(), home->rotation());
  }
  PizzaDealer* dealer = Dealer();
  // The job runs with another bike: its marker, its dialog and its job stay as they are.
  if (!dealer || dealer->HeldByAnother(*this)) return;
  engine::Handle<PizzaDealer> kept(dealer);
  SetActive(dealer->_mapMarker, true);
  if (!dealer->HeldBy(*this)) return;
  SetActive(dealer->leaveJobDialog, false);
  if (dealer->hold() == PizzaDealer::Hold::Running && kept) kept->OnJobLeftDone();
}

void PizzaBike::IDestroyed() {
  if (KorvinController* hub = KorvinController::manager.get()) hub->InitDestructiveCar(&transform());
}

void PizzaBike::AskedLeaveJobDialog() {
  if (!MGameManager::Instance().isInMission) return;
  if (PizzaDealer* dealer = Dealer()) jobs::ShowDialog(dealer->leaveJobDialog.get());
}
