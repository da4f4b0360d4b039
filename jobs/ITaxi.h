#pragma once

#include "jobs/JobKit.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "vehicles/VehicleHooks.h"

class TaxiDealer;

// The taxi job's hooks on a taxi. Getting in asks for the job and getting out reports it failed;
// the scene binds the other hooks. The fare gets in beside the door that is animated.
class ITaxi : public engine::Component, public VehicleHook, public jobs::VehiclePoints {
  KORVIN_COMPONENT(ITaxi, engine::Component)
  static void Describe(engine::ClassBuilder<ITaxi>& c);

  engine::Handle<TaxiDealer> taxiDealer;
  // The job's own taxi parked at the dealer: its marker comes back when it goes home, not when
  // the job fails.
  bool isFixedJobTaxi = false;

  void OnPlayerEntered(engine::GameObject& character) override;
  void OnPlayerLeft(engine::GameObject& character) override;

  // Shows the dealer's start panel for this taxi, unless a job or mission runs.
  void AskForPermission();
  // The player got out: the job asked for or running with this taxi ends.
  void MissionFailed();
  // Back to the home pose; a job asked for or running with this taxi ends.
  void GoBackToJobPoint();
  void IDestroyed();
  void AskedLeaveJobDialog();

 private:
  // The dealer this taxi reports to: the one it was pointed at, else the hub's.
  TaxiDealer* Dealer() const;
};
