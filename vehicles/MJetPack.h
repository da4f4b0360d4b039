#pragma once

#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"

// Writes to the log who walks into the jet-pack's trigger.
class MJetPack : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(MJetPack, engine::Component)

  void OnTriggerEnter(physics::Collider& other) override;
};
