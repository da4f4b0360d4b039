/*
 * Carries events by name from an animator to the handlers registered for them. A relay on the
 * animator's object climbs the transform parents to the first bus it meets and raises the name
 * there. The bus runs the handlers held under it and ignores a name without an entry.
 */
#include "platform/character/EventBus.h"

namespace character {

void EventBus::Raise(std::string_view event) const {
  auto found = events_.find(event);
  if (found == events_.end()) return;
  const engine::StaticEvent<> handlers = found->second;  // a handler may change the map
  handlers.Raise();
}

std::size_t EventBus::HandlerCount(std::string_view event) const {
  auto found = events_.find(event);
  return found == events_.end() ? 0 : found->second.size();
}

// Only Register adds entries through here; Raise and HandlerCount use find, so asking about an
// unknown name leaves the map as it was.
engine::StaticEvent<>& EventBus::EventOf(std::string_view event) {
  auto found = events_.find(event);
  if (found == events_.end()) found = events_.emplace(std::string(event), engine::StaticEvent<>{}).first;
  return found->second;
}

void AnimationEventRelay::Describe(engine::ClassBuilder<AnimationEventRelay>& c) {
  c.Method(kEnteredVehicle, &AnimationEventRelay::Relay<kEnteredVehicle>);
  c.Method(kExitedVehicle, &AnimationEventRelay::Relay<kExitedVehicle>);
  c.Method(kOpenCloseDoor, &AnimationEventRelay::Relay<kOpenCloseDoor>);
  c.Method("OnAnimatorEvent", &AnimationEventRelay::ForwardByName);
}

void AnimationEventRelay::Forward(std::string_view event) {
  // The animator may sit on a child of the character; the bus is on the character's root.
  for (engine::Transform* at = &transform(); at; at = at->parent()) {
    if (EventBus* bus = EventBus::Of(at->gameObject())) {
      bus->Raise(event);
      return;
    }
  }
}

}  // namespace character
