#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"

// The boat's splash: shown while the boat's trigger is in water (a collider tagged "Water").
class WaterDetector : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(WaterDetector, engine::Component)

  engine::Handle<engine::GameObject> particle;

  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;
  void OnDisable() override;

 private:
  void Show(bool on);
};
