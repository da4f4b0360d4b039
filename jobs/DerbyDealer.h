#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"

// The city's derby dealer: its start dialog shows while the player stands in its trigger, and
// the start button takes him to the arena through the loading screen.
class DerbyDealer : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(DerbyDealer, engine::Component)
  static void Describe(engine::ClassBuilder<DerbyDealer>& c);

  static constexpr const char* kArenaScene = "K3Derby";
  static constexpr float kLoadDelay = 1;  // seconds of game time between the start and the load

  engine::Handle<engine::GameObject> derbyStartDialog;

  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;

  void StartButton();
  void TriggerMission();
  void LoadLevel();
  // The big map's derby button: the same start dialog, wherever the player is.
  void ShowStartDialog();
};
