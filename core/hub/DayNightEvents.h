#pragma once

#include "platform/engine/Events.h"

// The city's night and day, announced to whatever switches its lights with them (the vehicles'
// headlights). The city's cycle driver raises them; they keep their subscribers across scene
// loads, and a subscriber whose owner was destroyed is never called.
struct DayNightEvents {
  // Raised whenever the city lights are switched on.
  static engine::StaticEvent<> OnNightCome;
  // Raised at every step of the cycle to "Day".
  static engine::StaticEvent<> OnDayCome;
};
