#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"

// The way out of the police station: the exit button shows while the player stands in the zone
// and leads to the city. Until the exit has been used once, a hint points the player to it.
class PoliceStationExit : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(PoliceStationExit, engine::Component)
  static void Describe(engine::ClassBuilder<PoliceStationExit>& c);

  engine::Handle<engine::GameObject> exitButton;

  void Start() override;
  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;

  void SwitchScene();
  void ShowExitHint();
};
