#pragma once

#include <cstdint>
#include <vector>

#include "jobs/JobDealer.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

class ITaxi;
class Taxi_Passenger;
class TaxiParkingPoint;

// The taxi job: a fare waits at one of the city's passenger points, walks to the taxi's door once
// the taxi pulls into the pickup trigger, rides to a drop point chosen by distance and pays by
// that distance. Fares follow one another until the player leaves the job or the taxi.
class TaxiDealer : public JobDealer {
  KORVIN_COMPONENT(TaxiDealer, JobDealer)
  static void Describe(engine::ClassBuilder<TaxiDealer>& c);

  TaxiDealer() { DealerNumber = 0; }

  std::vector<engine::TemplateRef> taxiPassenger;
  engine::Handle<engine::GameObject> activePassenger;
  engine::Handle<Taxi_Passenger> passenger;
  std::vector<engine::Handle<engine::Transform>> passengerSpawnPoints;
  engine::Handle<engine::Transform> currentTaxi;
  engine::Handle<ITaxi> i_Taxi;
  engine::Handle<engine::Transform> taxiParkingPoint;
  float maxEndDistance = 200;  // a drop lies farther than this from the taxi
  float minDistance = 100;     // and a pickup farther than this
  std::int32_t startClosestIndex = -1;
  std::int32_t endClosestIndex = -1;
  engine::Handle<engine::Transform> moveToAfterDrop;
  engine::Handle<engine::GameObject> startTaxiMissionPanel;
  engine::Handle<engine::AudioSource> doorOpenSource;
  std::int32_t reward = 50;

  bool PlayerInJobVehicle() const override;
  void AskCurrentVehicleForPermission() override;

  // The start panel's two buttons.
  void StartMission();
  void CloseDialog();
  // The leave handler: the leave-job event, and the taxi's failed and go-back hooks.
  void MissionDrop();
  // The trigger at the pickup and at the drop.
  void OnParked();
  void OnExit();
  // The fare is seated.
  void DriveAgain();
  // The fare walked off: pay and place the next one.
  void MissionComplete();

  void FindStartClosestIndex(float limit);
  void FindEndClosestIndex(float limit, int ignoreIndex);
  void SetPassengerEnterPoint();
  void GetTargetPoint();

  // What the job does with a taxi: nothing, asked for (the start panel is up for it) or running
  // with it. Only the taxi the job is asked for or runs with may end it.
  enum class Hold { None, Asked, Running };
  Hold hold() const { return hold_; }
  // The start panel is asked for with this taxi.
  void AskedBy(ITaxi& taxi);
  // The job is asked for or running with this taxi.
  bool HeldBy(const ITaxi& taxi) const;
  // The job is asked for or running with a taxi other than this one.
  bool HeldByAnother(const ITaxi& taxi) const;

  void OnDestroy() override;

 private:
  ITaxi* Hook();
  TaxiParkingPoint* Trigger() const;
  engine::Transform* PointAt(int index) const;
  // Whether the current taxi takes the player's input.
  void TaxiInput(bool on);
  void TaxiObstacle(bool on);
  void ShowTrigger(engine::Transform* at);

  Hold hold_ = Hold::None;
};
