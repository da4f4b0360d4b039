#pragma once

#include "jobs/JobKit.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

class PizzaDealer;

// The pizza job's hooks on the pizza bike. Its drive source calls them by name: getting on asks
// for the job, getting off ends the job held with this bike, and the bike left behind goes home.
class PizzaBike : public engine::Component, public jobs::VehiclePoints {
  KORVIN_COMPONENT(PizzaBike, engine::Component)
  static void Describe(engine::ClassBuilder<PizzaBike>& c);

  engine::Handle<PizzaDealer> _pizzaDeaer;

  // Shows the dealer's start panel for this bike, unless a job or mission runs.
  void AskForPermission();
  // The player got off: the job asked for or running with this bike ends.
  void OnPlayerLeft();
  // Back to the home pose, parked; a job asked for or running with this bike ends.
  void GoBackToJobPoint();
  void IDestroyed();
  void AskedLeaveJobDialog();

 private:
  // The dealer this bike reports to: the one it was pointed at, else the hub's.
  PizzaDealer* Dealer() const;
};
