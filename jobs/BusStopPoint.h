#pragma once

#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactHandler.h"

class BusDealer;
class BusManager;
class BusRoute;

// The one trigger of the bus job, moved from stop to stop. The bus pulling in fades the screen
// to black; behind it the bus is held, its door opens and the passengers move; seven seconds
// later the door closes, the bus is free, the next stop is shown and the stop is paid.
class BusStopPoint : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(BusStopPoint, engine::Component)
  static void Describe(engine::ClassBuilder<BusStopPoint>& c);

  // After black: the door opens, and the bus goes again.
  static constexpr float kDoorDelay = 1;
  static constexpr float kHoldTime = 7;

  engine::Handle<BusRoute> route;  // the route now shown
  std::string currentStopName;     // the name of the current stop's object
  engine::Handle<BusDealer> busDealer;
  engine::Handle<BusManager> busManager;
  engine::Handle<physics::BoxCollider> box;  // switched off once the bus is in, so a stop counts once

  void OnTriggerEnter(physics::Collider& other) override;
  void OnDestroy() override;

  // The screen is black: the bus is held and the passengers move.
  void SetBusPosition();
  void OpenDoor();
  void LetBusDriveAgain();

  // Moves the trigger to stop, names it after the stop, shows it and switches its collider on.
  void PlaceAt(engine::GameObject& stop);
  // The job ended: no step of this stop runs any more, the fade is gone and the bus is free.
  void CancelPendingSteps();

  // The bus is held at this stop.
  bool holdingBus() const { return holding_; }

 private:
  BusManager* Bus() const;
  void HoldBus(bool hold);

  bool holding_ = false;
};
