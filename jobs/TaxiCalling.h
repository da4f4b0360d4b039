#pragma once

#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// A waiting fare calls out to the player driving by: once when he first comes near, then now
// and then while he stays near.
class TaxiCalling : public engine::Component {
  KORVIN_COMPONENT(TaxiCalling, engine::Component)

  static constexpr float kHearingDistance = 50;
  static constexpr float kPeriod = 1;

  engine::Handle<engine::AudioSource> audioSource;
  bool isPlayed = false;

  void Start() override;

 private:
  engine::Routine<> Calling();
};
