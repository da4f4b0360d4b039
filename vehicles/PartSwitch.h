#pragma once

#include "platform/engine/Object.h"

// A vehicle's parts are wired by hand per vehicle and any of them may be missing.
inline void Enable(engine::Component* component, bool on) {
  if (component) component->SetEnabled(on);
}
