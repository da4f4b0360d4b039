#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "vehicles/VehicleHooks.h"

class AmbulanceDealer;

// The ambulance job's hooks on an ambulance. Getting in asks for the job and getting out reports
// it failed; the scene binds the go-back hook to the drive source.
class IAmbulance : public engine::Component, public VehicleHook {
  KORVIN_COMPONENT(IAmbulance, engine::Component)
  static void Describe(engine::ClassBuilder<IAmbulance>& c);

  engine::Handle<engine::Transform> passengerEnterPosition;  // behind the back door
  engine::Handle<engine::Animator> taxiDoorAnim;             // the back door, bool "Open"
  engine::Handle<AmbulanceDealer> ambulanceDealer;
  engine::Handle<engine::Transform> fixedPosition;  // the ambulance's home pose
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
