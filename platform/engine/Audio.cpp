/*
 * Tracks what each sound source is playing by advancing clocks in seconds; no samples are read or
 * mixed here. Clip lengths and the listener's volume and pause sit in services of the running
 * engine, so sources share them and look them up when needed. Play and PlayOneShot start sounds,
 * Update moves them forward and ends or wraps them by clip length, and OnDisable silences the
 * source. A sound therefore ends only in a frame whose Update reaches it, or by Stop or a disable.
 */
#include "platform/engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
float LengthIn(const AudioClips& clips, std::string_view name) {
  auto found = clips.lengths.find(name);
  return found == clips.lengths.end() ? AudioClips::kDefaultLength : found->second;
}
}  // namespace

void AudioClips::Register(std::string name, float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Warning("AudioClips: clip " + name + " needs a positive length");
    return;
  }
  Engine::current().Service<AudioClips>().lengths.insert_or_assign(std::move(name), seconds);
}

float AudioClips::Length(std::string_view name) { return LengthIn(Engine::current().Service<AudioClips>(), name); }

bool AudioClips::IsRegistered(std::string_view name) {
  return Engine::current().Service<AudioClips>().lengths.contains(name);
}

float AudioListener::volume() { return Engine::current().Service<AudioSettings>().volume; }

void AudioListener::SetVolume(float volume) {
  if (std::isnan(volume)) return;
  Engine::current().Service<AudioSettings>().volume = mathf::Clamp01(volume);
}

bool AudioListener::pause() { return Engine::current().Service<AudioSettings>().pause; }
void AudioListener::SetPause(bool paused) { Engine::current().Service<AudioSettings>().pause = paused; }

void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
  c.Method("Play", &AudioSource::Play);
  c.Method("Stop", &AudioSource::Stop);
  c.Method("Pause", &AudioSource::Pause);
  c.Method("UnPause", &AudioSource::UnPause);
  c.Method("PlayOneShot", &AudioSource::PlayOneShotByName);
  c.Method("SetClip", &AudioSource::SetClip);
  c.Method("SetVolume", &AudioSource::SetVolume);
  c.Method("SetMute", &AudioSource::SetMute);
  c.Method("SetLoop", &AudioSource::SetLoop);
  c.Method("SetEnabled", &AudioSource::SetEnabled);
}

// With volume 0.5 and the listener at 0.4 the result is 0.2; a source that ignores the listener
// gives 0.5.
float AudioSource::audibleVolume() const {
  if (mute) return 0;
  return ignoreListenerVolume ? volume_ : volume_ * AudioListener::volume();
}

void AudioSource::SetVolume(float volume) {
  // NaN compares false with everything, so it is turned away before the clamp and the old volume
  // stays.
  if (std::isnan(volume)) return;
  volume_ = mathf::Clamp01(volume);
}

void AudioSource::SetSpatialBlend(float blend) {
  if (std::isnan(blend)) return;
  spatialBlend_ = mathf::Clamp01(blend);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled() || clip.empty()) return;
  playing_ = true;
  paused_ = false;
  time_ = 0;
  ++playCount_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (!isActiveAndEnabled() || clipName.empty()) return;
  // The length is fixed when the one-shot starts, while Update looks up the main clip's length
  // anew each frame. Registering a length later changes only the latter.
  const float length = LengthIn(engine().Service<AudioClips>(), clipName);
  ++oneShotCount_;
  // The scale has no upper limit: 1.5 stays 1.5. A negative or NaN scale becomes 0, yet the shot
  // is still counted and timed.
  oneShots_.push_back(
      OneShot{clipName, std::isnan(volumeScale) ? 0.f : std::max(volumeScale, 0.f), length, oneShotCount_});
}

void AudioSource::OnEnable() {
  // Only the first enable counts as waking up; later ones resume silence.
  if (everEnabled_) return;
  // Set even when playOnAwake is off, so switching that on after the first enable starts nothing.
  everEnabled_ = true;
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  oneShots_.clear();
}

void AudioSource::Update() {
  // A silent source (most of the city's walkers' voices) has no clock to advance.
  if (!isPlaying() && oneShots_.empty()) return;
  const Time& clock = engine().time();
  float delta = 0;
  if (ignoreListenerPause) {
    delta = clock.unscaledDeltaTime;
  } else if (!engine().Service<AudioSettings>().pause) {
    delta = clock.deltaTime;
  }
  // A delta of 0.02 at pitch -2 gives a step of 0.04. Pitch 0 holds the clocks still, for
  // one-shots as well.
  float step = delta * std::fabs(pitch);
  if (!std::isfinite(step) || step < 0) step = 0;

  if (playing_ && !paused_) {
    const float length = LengthIn(engine().Service<AudioClips>(), clip);
    time_ += step;
    if (time_ >= length) {
      if (loop) {
        // Keeps the overshoot, even across several rounds: at length 1, a time of 2.3 becomes 0.3.
        // A wrap does not raise playCount_.
        time_ = std::fmod(time_, length);
      } else {
        Stop();
      }
    }
  }
  if (!oneShots_.empty()) {
    for (OneShot& shot : oneShots_) shot.remaining -= step;
    std::erase_if(oneShots_, [](const OneShot& shot) { return shot.remaining <= 0; });
  }
}

AudioSource& AddLoopingSpeaker(GameObject& owner, std::string_view name, const std::string& clip, float volume) {
  GameObject& speaker = owner.scene().CreateObject(std::string(name), &owner.transform());
  auto& source = speaker.AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.SetClip(clip);
  source.SetLoop(true);
  source.SetSpatialBlend(1);
  source.SetVolume(volume);
  return source;
}

}  // namespace engine
