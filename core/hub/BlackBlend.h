#pragma once

#include "platform/engine/Events.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// The black image every menu screen fades in before it switches panels and cameras. The end
// of the blend-in clip calls OnEnd; the screens switch in their OnDone handlers and fade out.
class BlackBlend : public engine::Component {
  KORVIN_COMPONENT(BlackBlend, engine::Component)
  static void Describe(engine::ClassBuilder<BlackBlend>& c);

  static engine::Handle<BlackBlend> Instance;
  // Raised once per blend-in over the handlers subscribed when it starts: a handler that
  // subscribes from inside a raise hears the next blend, not this one.
  static engine::StaticEvent<> OnDone;

  void Awake() override;
  void OnEnd();
};
