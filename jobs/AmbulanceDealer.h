#pragma once

#include <cstdint>
#include <vector>

#include "jobs/JobDealer.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

class IAmbulance;
class AmbulanceStretcher;
class AmbulanceParkingPoint;

// The ambulance job: a patient waits at one of the city's patient points; once the ambulance
// pulls into the trigger there a stretcher crew wheels the patient to its back door and is loaded
// under a fade to black; at the hospital the crew gets out under another fade and walks off, and
// the patient pays a fixed reward. Patients follow one another until the player leaves the job
// or the ambulance.
class AmbulanceDealer : public JobDealer {
  KORVIN_COMPONENT(AmbulanceDealer, JobDealer)
  static void Describe(engine::ClassBuilder<AmbulanceDealer>& c);

  AmbulanceDealer() { DealerNumber = 2; }

  // The minimum distance of a patient from the ambulance is drawn from these, at every patient.
  static constexpr int kPatientDistanceMin = 100;
  static constexpr int kPatientDistanceMax = 999;

  engine::Handle<engine::GameObject> activePassenger;  // the crew with the patient, reused for each
  engine::Handle<AmbulanceStretcher> passenger;        // its component
  std::vector<engine::Handle<engine::Transform>> passengerSpawnPoints;  // where patients wait
  engine::Handle<engine::Transform> HospitalParkingPoint;               // where patients are dropped
  engine::Handle<engine::Transform> currentAmbulance;  // the ambulance asked for or in use
  engine::Handle<IAmbulance> i_Ambulance;
  engine::Handle<engine::Transform> ambulanceParkingPoint;  // the trigger at the patient, then the hospital
  engine::Handle<engine::Transform> moveToAfterDrop;        // where the crew walks off to
  std::int32_t startClosestIndex = -1;
  std::int32_t endClosestIndex = -1;
  std::int32_t reward = 50;    // pay per patient
  float maxEndDistance = 200;  // kept for the drop-point search, which patients do not use
  engine::Handle<engine::GameObject> startTaxiMissionPanel;

  bool PlayerInJobVehicle() const override;
  void AskCurrentVehicleForPermission() override;
  engine::Transform* GoingToJobTarget() const override { return currentAmbulance.get(); }

  // The start panel's two buttons.
  void StartMission();
  void CloseDialog();
  // The leave handler: the leave-job event, and the ambulance's failed and go-back hooks.
  void MissionDrop();
  // The trigger at the patient and at the hospital.
  void OnParked();
  void OnExit();
  // The crew is loaded: on to the hospital.
  void DriveAgain();
  // The crew walked off at the hospital: pay and place the next patient.
  void MissionComplete();

  void FindStartClosestIndex(float limit);
  void FindEndClosestIndex(float limit, int ignoreIndex);
  void SetPassengerEnterPoint();
  void GetTargetPoint();

  // The minimum patient distance drawn last; 0 before the first patient.
  int patientDistance() const { return patientDistance_; }

  // What the job does with an ambulance: nothing, asked for (the start panel is up for it) or
  // running with it. Only the ambulance the job is asked for or runs with may end it.
  enum class Hold { None, Asked, Running };
  Hold hold() const { return hold_; }
  void AskedBy(IAmbulance& ambulance);
  bool HeldBy(const IAmbulance& ambulance) const;
  bool HeldByAnother(const IAmbulance& ambulance) const;

  AmbulanceStretcher* Crew();
  AmbulanceParkingPoint* Trigger() const;
  engine::Transform* PointAt(int index) const;

  void OnDestroy() override;

 private:
  IAmbulance* Hook();
  // Whether the current ambulance takes the player's input.
  void AmbulanceInput(bool on);
  void AmbulanceObstacle(bool on);
  void ShowTrigger(engine::Transform* at);
  // Draws the minimum distance and chooses the patient beyond it.
  void ChooseNextPatient();
  // The next patient waits: the toast, and the indicator on the trigger.
  void AnnouncePatient();

  Hold hold_ = Hold::None;
  int patientDistance_ = 0;
};
