/*
 * Steps through a route's stops and sends its passengers on and off. Enabling the object shows the
 * current stop; BusStopPoint then calls CallForPassengers and later ActiveNextStop, which shows
 * the following stop or ends the route. At the end the next route is saved at once but shown after
 * a delay, which CancelPending can call off.
 */
#include "jobs/BusRoute.h"

#include <cstddef>

#include "core/hub/Hub.h"
#include "jobs/BusDealer.h"
#include "jobs/BusPassanger.h"
#include "jobs/BusStopPoint.h"
#include "jobs/JobKit.h"

void BusRoute::Describe(engine::ClassBuilder<BusRoute>& c) {
  c.Method("CallForPassengers", &BusRoute::CallForPassengers);
  c.Method("ActiveNextStop", &BusRoute::ActiveNextStop);
  c.Method("ActivateNextRoute", &BusRoute::ActivateNextRoute);
}

engine::GameObject* BusRoute::StopAt(int index) const { return jobs::EntryAt(stops, index); }

void BusRoute::ShowStop(engine::GameObject& stop) {
  stop.SetActive(true);
  BusStopPoint* trigger = stopPoint.get();
  if (!trigger) return;
  trigger->PlaceAt(stop);
  hub::GuideTo(&trigger->transform());
  hub::PointIndicator(&trigger->transform());
}

void BusRoute::OnEnable() {
  if (BusStopPoint* trigger = stopPoint.get()) trigger->route = this;
  // A route left just as it ended would otherwise point past its last stop.
  if (!StopAt(stopIndex)) stopIndex = 0;
  if (engine::GameObject* stop = StopAt(stopIndex)) ShowStop(*stop);
}

void BusRoute::CallForPassengers(const std::string& stopName) {
  for (const engine::Handle<BusPassanger>& handle : passengers) {
    BusPassanger* passenger = handle.get();
    if (!passenger) continue;
    if (passenger->pickStop == stopName) {
      // A passenger still aboard from an earlier run is not sent to its seat twice.
      if (!passenger->aboard()) passenger->ToSeat();
    } else if (passenger->dropStop == stopName && passenger->aboard()) {
      passenger->ToStop();
    }
  }
}

void BusRoute::ActiveNextStop() {
  if (engine::GameObject* served = StopAt(stopIndex)) served->SetActive(false);
  ++stopIndex;
  // With four stops, serving the one at index 3 raises stopIndex to 4, which is past the end, so
  // the route is over.
  if (static_cast<std::size_t>(stopIndex) >= stops.size()) {
    Invoke("ActivateNextRoute", kNextRouteDelay);  // runs although the route is hidden
    gameObject().SetActive(false);
    // Saved without waiting for the delay, so the finished route still counts if the job ends in
    // those three seconds.
    if (BusDealer* owner = dealer.get()) owner->SaveNextRoute();
    return;
  }
  if (engine::GameObject* next = StopAt(stopIndex)) ShowStop(*next);
}

void BusRoute::ActivateNextRoute() {
  stopIndex = 0;
  if (BusDealer* owner = dealer.get()) owner->ShowSavedRoute();
}

void BusRoute::CancelPending() {
  // Nothing pending means the route was left in the middle: stopIndex stays, and the route resumes
  // there.
  if (!IsInvoking("ActivateNextRoute")) return;
  CancelInvoke("ActivateNextRoute");
  stopIndex = 0;
}
