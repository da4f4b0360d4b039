#pragma once

#include "jobs/JobKit.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "vehicles/VehicleHooks.h"

class AmbulanceDealer;

// The ambulance job's hooks on an ambulance. Getting in asks for the job and getting out reports
// it failed; the scene binds the go-back hook to the drive source. The crew gets in behind the
// back door, which is the door animated.
class IAmbulance : public engine::Component, public VehicleHook, public jobs::VehiclePoints {
  KORVIN_COMPONENT(IAmbulance, engine::Component)
  static void Describe(engine::ClassBuilder<IAmbulance>& c);

  engine::Handle<AmbulanceDealer> ambulanceDealer;
  // The job's own ambulance parked at the dealer: its marker comes back when it goes home, not
  // when the job fails.
  bool isFixedJobAmbulance = false;

  void OnPlayerEntered(engine::GameObject& character) override;
  void OnPlayerLeft(engine::GameObject& character) override;

  // Shows the dealer's start panel for this ambulance, unless a job or mission runs.
  void AskForPermission();
  // The player got out: the job asked for or running with this ambulance ends.
  void MissionFailed();
  // Back to the home pose; a job asked for or running with this ambulance ends.
  void GoBackToJobPoint();
  void IDestroyed();
  void AskedLeaveJobDialog();

 private:
  AmbulanceDealer* Dealer() const;
};
