#pragma once

#include "platform/engine/Object.h"

// Takes its object away a while after it is switched on.
class DestroyAfterTime : public engine::Component {
  KORVIN_COMPONENT(DestroyAfterTime, engine::Component)

  float delay = 5;  // seconds

  void OnEnable() override;
};
