#pragma once

#include <cstdint>
#include <vector>

#include "jobs/JobDealer.h"
#include "jobs/JobKit.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

class BusManager;
class BusRoute;
class BusStopPoint;

// The bus job: the player drives the bus along one of three fixed routes, stop by stop; each
// stop pays. After the last stop of a route the next route begins; the route to drive is the
// only job progress kept.
class BusDealer : public JobDealer {
  KORVIN_COMPONENT(BusDealer, JobDealer)
  static void Describe(engine::ClassBuilder<BusDealer>& c);

  // A stop pays a whole number of coins drawn from [kPayMin, kPayMax].
  static constexpr std::int32_t kPayMin = 50;
  static constexpr std::int32_t kPayMax = 149;

  BusDealer() { DealerNumber = 5; }

  engine::Handle<engine::Transform> Currentbus;     // the job bus
  engine::Handle<engine::GameObject> busBlackImage;  // the fade to black at a stop
  std::vector<engine::Handle<BusRoute>> busRoute;    // by the saved route number
  engine::Handle<BusStopPoint> stopPoint;
  engine::Handle<engine::GameObject> startBusMissionPanel;  // the job's panel while it runs

  bool PlayerInJobVehicle() const override;
  void AskCurrentVehicleForPermission() override;
  engine::Transform* GoingToJobTarget() const override;
  void OnDestroy() override;

  // The bus asks: its two handlers on the hub's job prompt.
  void AskedBy(BusManager& bus);
  // A request that was answered no is dropped without leaving anything: another mission runs.
  void ForgetRequest();
  void StartMission();
  // The prompt's close button: all dealers shown again.
  void CloseDialog();
  // The leave handler: the leave-job event, and the bus's failed and go-back hooks.
  void MissionDrop();
  // A stop served: its pay.
  void MissionComplete();

  // The saved route to drive; a stored number outside the routes drives the first one.
  int SavedRoute() const;
  // The route after the saved one is saved, back to the first after the last.
  void SaveNextRoute();
  BusRoute* RouteAt(int index) const;
  // Shows the saved route, which puts the stop trigger at its current stop.
  void ShowSavedRoute();
  // The hook of the bus the job is asked for or runs with.
  BusManager* CurrentBusManager() const;

  // What the job does with a bus: nothing, asked for (the prompt is up for it) or running with
  // it. Only that bus may end it.
  enum class Hold { None, Asked, Running };
  Hold hold() const { return hold_; }
  bool HeldBy(const BusManager& bus) const;
  bool running() const { return hold_ == Hold::Running; }

 private:
  // The prompt still waits for this job's answer: it goes, and its buttons do nothing more.
  void HidePendingPrompt();

  jobs::PromptBinding prompt_;
  Hold hold_ = Hold::None;
};
