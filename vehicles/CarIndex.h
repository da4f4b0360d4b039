#pragma once

#include <cstdint>

#include "platform/engine/Object.h"

// A traffic agent's slot in the traffic spawner's agent array, stamped when the agent is added,
// so whoever takes the agent out of the traffic can empty and refill that very slot.
class CarIndex : public engine::Component {
  KORVIN_COMPONENT(CarIndex, engine::Component)

  std::int32_t myIndex = 0;
};
