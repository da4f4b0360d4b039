#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

class BusDealer;
class BusPassanger;
class BusStopPoint;

// One of the bus job's routes: its stops in driving order and the passengers who ride between
// them. Shown, it puts the stop trigger at its current stop; each stop served moves it on, and
// the last one hands over to the next route.
class BusRoute : public engine::Component {
  KORVIN_COMPONENT(BusRoute, engine::Component)
  static void Describe(engine::ClassBuilder<BusRoute>& c);

  // After a route's last stop the next route's first stop is shown this much later.
  static constexpr float kNextRouteDelay = 3;

  std::vector<engine::Handle<engine::GameObject>> stops;  // each named after its stop
  std::vector<engine::Handle<BusPassanger>> passengers;
  engine::Handle<BusStopPoint> stopPoint;
  engine::Handle<BusDealer> dealer;
  // The stop to serve next; kept while the scene runs, so a route left in the middle resumes.
  std::int32_t stopIndex = 0;

  // Shown: the stop trigger goes to the current stop.
  void OnEnable() override;

  // Who gets on and off at the stop of that name.
  void CallForPassengers(const std::string& stopName);
  // The stop just served is done: on to the next stop, or after the last one to the next route.
  void ActiveNextStop();
  void ActivateNextRoute();
  // The job ended between two routes: the next route is not shown, and this one starts again.
  void CancelPending();

 private:
  engine::GameObject* StopAt(int index) const;
  // The stop shown and the trigger, the guide line and the screen indicator at it.
  void ShowStop(engine::GameObject& stop);
};
