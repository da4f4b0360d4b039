#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Events.h"
#include "platform/engine/Object.h"

namespace character {

// The character's own events by name: abilities and the vehicles a character sits in register
// handlers, and the character's animation events raise them through AnimationEventRelay. A
// handler whose owner was destroyed is never called; handlers may unregister during a raise.
class EventBus : public engine::Component {
  KORVIN_COMPONENT(EventBus, engine::Component)

  // The bus on a character's root, or nullptr.
  static EventBus* Of(engine::GameObject& character) { return character.GetComponent<EventBus>(); }

  template <class C>
  void Register(std::string_view event, C* owner, void (C::*handler)()) {
    EventOf(event).Add(owner, handler);
  }
  template <class C>
  void Unregister(std::string_view event, C* owner, void (C::*handler)()) {
    auto found = events_.find(event);
    if (found != events_.end()) found->second.Remove(owner, handler);
  }

  void Raise(std::string_view event) const;
  std::size_t HandlerCount(std::string_view event) const;

 private:
  engine::StaticEvent<>& EventOf(std::string_view event);
  std::map<std::string, engine::StaticEvent<>, std::less<>> events_;
};

// Passes the animator's events, which the engine sends by name to the components of the
// animator's object, on to the character's event bus. A game that fires more events lists them
// in a subclass with Relay<name>. "OnAnimatorEvent" with a string relays any name.
class AnimationEventRelay : public engine::Component {
  KORVIN_COMPONENT(AnimationEventRelay, engine::Component)
  static void Describe(engine::ClassBuilder<AnimationEventRelay>& c);

  static constexpr char kEnteredVehicle[] = "OnAnimatorEnteredVehicle";
  static constexpr char kExitedVehicle[] = "OnAnimatorExitedVehicle";
  static constexpr char kOpenCloseDoor[] = "OnAnimatorOpenCloseDoor";

  // Raises the event on the bus of the character this animator belongs to.
  void Forward(std::string_view event);

  template <const char* Name>
  void Relay() {
    Forward(Name);
  }

 private:
  void ForwardByName(std::string event) { Forward(event); }
};

}  // namespace character
