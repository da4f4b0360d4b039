#include "jobs/PizzaBike.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "jobs/JobVehicleHooks.h"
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

PizzaDealer* PizzaBike::Dealer() const { return jobs::HookDealer(_pizzaDeaer, &KorvinController::pizzaDealer); }

void PizzaBike::AskForPermission() {
  jobs::AskDealerFor(*this, _pizzaDeaer, &KorvinController::pizzaDealer, &PizzaDealer::startPizzaMissionPanel);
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
  jobs::DealerSeesVehicleHome(*this, Dealer(), &PizzaDealer::OnJobLeftDone);
}

void PizzaBike::IDestroyed() { jobs::ReportWreck(transform()); }

void PizzaBike::AskedLeaveJobDialog() { jobs::AskLeaveJob(Dealer()); }
