/*
 * Answers a named call by playing one randomly drawn clip.
 */
#include "city/PunchAudio.h"

#include "platform/engine/Random.h"

void PunchAudio::Describe(engine::ClassBuilder<PunchAudio>& c) { c.Method("PlayHitAudio", &PunchAudio::PlayHitAudio); }

void PunchAudio::PlayHitAudio() {
  engine::AudioSource* source = audioSource.get();
  if (!source || source->isPlaying() || clips.empty()) return;
  // The empty check above guarantees at least one index to draw from.
  source->clip = clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
  source->Play();
}
