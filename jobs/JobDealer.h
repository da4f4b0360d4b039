#pragma once

#include <cstdint>

#include "core/hub/HubSlots.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// What every job's dealer has, so the registry can dispatch a job without knowing its class.
// Each job's dealer derives from this and adds its own loop.
class JobDealer : public HubJobDealer {
  KORVIN_COMPONENT(JobDealer, HubJobDealer)

  engine::Handle<engine::Transform> startingPoint;  // where the player is guided to
  std::int32_t DealerNumber = 0;                    // the job number
  engine::Handle<engine::GameObject> _mapMarker;    // the dealer's minimap marker
  engine::Handle<engine::GameObject> leaveJobDialog;
  engine::Handle<engine::GameObject> rewardPanel;  // the paying jobs' pay display
  engine::Handle<engine::Text> taxiRewardText;

  // The player already sits in this job's vehicle (the job's in-vehicle flag is set).
  virtual bool PlayerInJobVehicle() const { return false; }
  // Asks the current job vehicle's hook for permission; nothing without a current vehicle.
  virtual void AskCurrentVehicleForPermission() {}
  // What the screen indicator points at while the player is on the way to this job.
  virtual engine::Transform* GoingToJobTarget() const { return startingPoint.get(); }
};
