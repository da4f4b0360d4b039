#pragma once

#include "platform/bikephysics/BikeControl.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"

// Every motorbike of the city: the bike physics with the game's collision handler. Whatever it
// runs into that is not its own makes its low crash sound, and people are run over, uncounted.
class MBikeController : public bikephysics::BikeControl {
  KORVIN_COMPONENT(MBikeController, bikephysics::BikeControl)

  engine::Handle<engine::AudioSource> lowCrashSound;

 protected:
  void OnCarCollision(const physics::Collision& collision) override;
};
