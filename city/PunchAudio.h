#pragma once

#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// The thud of a punch that lands, for the fighters' animation and damage events to call by name.
class PunchAudio : public engine::Component {
  KORVIN_COMPONENT(PunchAudio, engine::Component)
  static void Describe(engine::ClassBuilder<PunchAudio>& c);

  // Where the punch sounds.
  engine::Handle<engine::AudioSource> audioSource;
  // The punch sounds to pick from.
  std::vector<std::string> clips;

  // One punch sound drawn from clips, unless one still plays (a flurry does not cut itself off).
  // Without clips it does nothing.
  void PlayHitAudio();
};
