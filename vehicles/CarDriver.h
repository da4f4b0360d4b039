#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// The driver twin the player sees behind the wheel. Seated in a car it opens the car's door
// and shuts it a second later; leaving, it plays its own getting-out.
class CarDriver : public engine::Component {
  KORVIN_COMPONENT(CarDriver, engine::Component)
  static void Describe(engine::ClassBuilder<CarDriver>& c);

  engine::Handle<engine::Animator> anim;     // the twin's own
  engine::Handle<engine::Animator> carAnim;  // the car it sits in, taken each time it is seated

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void CloseDoor();
};
