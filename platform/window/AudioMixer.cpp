#include "platform/window/AudioMixer.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"

namespace window {

namespace {

// Loud sums bend smoothly towards ±1 instead of wrapping or cracking; quiet ones pass untouched.
float SoftClip(float x) {
  if (!std::isfinite(x)) return 0;
  constexpr float kKnee = 0.8f;
  const float size = std::fabs(x);
  if (size <= kKnee) return x;
  const float bent = kKnee + (1 - kKnee) * engine::mathf::Tanh((size - kKnee) / (1 - kKnee));
  return std::copysign(bent, x);
}

// Left and right gains of a source at full volume: flat, or placed around the listener by its blend.
struct Placement {
  float left = 1;
  float right = 1;
};

Placement PlacementOf(const engine::AudioSource& source, const engine::AudioListener* listener) {
  const float blend = source.spatialBlend();
  if (blend <= 0 || listener == nullptr) return {};
  const engine::Transform& ears = listener->transform();
  const engine::Vector3 offset = source.transform().position() - ears.position();
  const float distance = offset.magnitude();
  if (!std::isfinite(distance)) return {};
  const float fade = distance > Mixer::kNearDistance ? Mixer::kNearDistance / distance : 1.f;
  const float side = distance > 1e-3f ? std::clamp(engine::Vector3::Dot(offset, ears.right()) / distance, -1.f, 1.f) : 0.f;
  const float pan = side * blend;
  const float gain = 1 + (fade - 1) * blend;
  return {gain * std::min(1.f, 1 - pan), gain * std::min(1.f, 1 + pan)};
}

float Sample(const std::vector<float>& clip, double at, bool loop) {
  const std::size_t count = clip.size();
  const auto first = static_cast<std::size_t>(at);
  if (first >= count) return 0;
  const std::size_t next = first + 1 < count ? first + 1 : (loop ? 0 : first);
  const auto k = static_cast<float>(at - static_cast<double>(first));
  return clip[first] + (clip[next] - clip[first]) * k;
}

}  // namespace

Mixer::Mixer(int sampleRate) : synth_(sampleRate) {}

namespace {
// How long the engine plays the clip: the length the game registered, else the engine's default.
// The sound is made that long too, so what is heard ends when the engine says the clip is over
// and a loop comes round when the engine's clock does.
float ClipLength(engine::Engine& engine, const std::string& name) {
  const auto& lengths = engine.Service<engine::AudioClips>().lengths;
  auto known = lengths.find(name);
  return known == lengths.end() ? engine::AudioClips::kDefaultLength : known->second;
}
}  // namespace

std::shared_ptr<const SynthClip> Mixer::ClipFor(engine::Engine& engine, const std::string& name) {
  return synth_.Clip(name, ClipLength(engine, name));
}

void Mixer::Render(Voice& voice, float left, float right, float pitch, bool loop, const std::vector<float>& clip,
                   std::span<float> out) {
  const float fromLeft = voice.fresh ? left : voice.left;
  const float fromRight = voice.fresh ? right : voice.right;
  voice.fresh = false;
  voice.left = left;
  voice.right = right;
  const double step = std::isfinite(pitch) ? std::fabs(static_cast<double>(pitch)) : 0.0;
  const auto length = static_cast<double>(clip.size());
  // A stopped tape makes no sound; a negative pitch plays the clip backwards, as fast.
  if (step < 1e-4 || length <= 0) return;
  if (loop && voice.position >= length) voice.position = std::fmod(voice.position, length);
  const bool backwards = pitch < 0;
  const std::size_t frames = out.size() / 2;
  const float ramp = frames > 0 ? 1.f / static_cast<float>(frames) : 0.f;
  for (std::size_t i = 0; i < frames; ++i) {
    if (voice.position >= length) {
      if (!loop) {
        voice.ended = true;
        return;
      }
      voice.position = std::fmod(voice.position, length);
    }
    const double at = backwards ? std::max(0.0, length - 1 - voice.position) : voice.position;
    const float value = Sample(clip, at, loop);
    const float k = static_cast<float>(i + 1) * ramp;
    out[2 * i] += value * (fromLeft + (left - fromLeft) * k);
    out[2 * i + 1] += value * (fromRight + (right - fromRight) * k);
    voice.position += step;
  }
}

std::vector<float> Mixer::Mix(engine::Engine& engine, int frames) {
  std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.f);
  Mix(engine, out);
  return out;
}

void Mixer::Mix(engine::Engine& engine, std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.f);
  if (out.size() % 2 != 0) out = out.first(out.size() - 1);
  const bool listenerPaused = engine.Service<engine::AudioSettings>().pause;
  const double rate = sampleRate();
  // One walk over the loaded scenes and the persistent set: the sources, and the first ears.
  std::vector<engine::AudioSource*> sources;
  const engine::AudioListener* listener = nullptr;
  for (engine::GameObject* object : engine.AllObjects()) {
    if (!object->IsAlive() || !object->activeInHierarchy()) continue;
    for (engine::AudioSource* source : object->GetComponents<engine::AudioSource>()) sources.push_back(source);
    if (listener != nullptr) continue;
    for (engine::AudioListener* ears : object->GetComponents<engine::AudioListener>()) {
      if (ears->isActiveAndEnabled()) listener = ears;
    }
  }

  for (Track& track : tracks_) track.seen = false;
  for (engine::AudioSource* source : sources) {
    if (!source->isActiveAndEnabled()) continue;
    auto found = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.source.get() == source; });
    const bool isNew = found == tracks_.end();
    Track& track = isNew ? tracks_.emplace_back() : *found;
    track.source = source;
    track.seen = true;

    // A source new since the last mix started since then, so it is heard from the top; only
    // what already played before the first mix joins where the engine's clock has it.
    const bool joinMidway = isNew && !mixedBefore_;
    const bool sounding = source->isPlaying() || source->isPaused();
    if (!sounding) {
      track.playing = false;
    } else if (isNew || !track.playing || track.playCount != source->playCount() || track.main.clip != source->clip) {
      // Given another clip while it plays, the engine's clock runs on into the new one.
      const bool clipSwapped = !isNew && track.playing && track.playCount == source->playCount();
      track.main = Voice{};
      track.main.clip = source->clip;
      track.main.position = joinMidway || clipSwapped ? static_cast<double>(source->time()) * rate : 0.0;
      track.playing = true;
    }
    track.playCount = source->playCount();

    // One-shots new since the last mix start now; one the engine is done with is over here too.
    const auto& engineShots = source->oneShots();
    for (const engine::AudioSource::OneShot& shot : engineShots) {
      if (!isNew && shot.serial <= track.lastShot) continue;
      Voice voice;
      voice.clip = shot.clip;
      voice.volumeScale = shot.volumeScale;
      voice.serial = shot.serial;
      if (joinMidway) {
        const float length = ClipLength(engine, shot.clip);
        voice.position = std::max(0.0, static_cast<double>(length - shot.remaining) * rate);
      }
      track.shots.push_back(std::move(voice));
    }
    std::erase_if(track.shots, [&](const Voice& voice) {
      return std::none_of(engineShots.begin(), engineShots.end(),
                          [&](const engine::AudioSource::OneShot& shot) { return shot.serial == voice.serial; });
    });
    track.lastShot = source->oneShotCount();

    // A paused listener holds every source that does not ignore it, where it is; a held game
    // (the window out of focus) holds them all.
    if (engine.timeHeld() || (listenerPaused && !source->ignoreListenerPause)) continue;
    const Placement place = PlacementOf(*source, listener);
    const float volume = source->audibleVolume();
    if (source->loop) track.main.ended = false;
    if (track.playing && source->isPlaying() && !track.main.ended && !track.main.clip.empty()) {
      const auto clip = ClipFor(engine, track.main.clip);
      Render(track.main, volume * place.left, volume * place.right, source->pitch, source->loop, clip->samples, out);
    }
    for (Voice& shot : track.shots) {
      const auto clip = ClipFor(engine, shot.clip);
      const float gain = volume * shot.volumeScale;
      Render(shot, gain * place.left, gain * place.right, source->pitch, false, clip->samples, out);
    }
    std::erase_if(track.shots, [](const Voice& shot) { return shot.ended; });
  }
  // Sources destroyed, disabled or on inactive objects are forgotten; the engine stopped them.
  std::erase_if(tracks_, [](const Track& track) { return !track.seen; });

  for (float& value : out) value = SoftClip(value);
  mixedBefore_ = true;
}

// The device.

AudioMixer::AudioMixer(std::uint32_t device) : device_(device), mixer_(kSampleRate) {}

namespace {

// ALSA prints its own lines to stderr when there is no sound card; SDL's error says the same.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<AudioMixer> AudioMixer::Open(std::string* error) {
  snd_lib_error_set_handler(IgnoreAlsaMessage);
  // Each mixer holds one reference on SDL's sound part; the destructor gives it back.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error != nullptr) *error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread instead
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    if (error != nullptr) *error = std::string("no sound device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<AudioMixer>(new AudioMixer(device));
}

AudioMixer::~AudioMixer() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint32_t AudioMixer::queuedFrames() const {
  return SDL_GetQueuedAudioSize(device_) / static_cast<std::uint32_t>(2 * sizeof(float));
}

double AudioMixer::TargetSeconds(float realDelta) {
  // Enough to last until the next frame with some room for a late one, but short enough that a
  // sound starts soon after the game asks for it.
  const double delta = std::isfinite(realDelta) && realDelta > 0 ? realDelta : 0.0;
  return std::clamp(delta + 0.04, 0.06, 0.1);
}

void AudioMixer::Update(engine::Engine& engine, float realDelta) {
  const auto target = static_cast<std::uint32_t>(TargetSeconds(realDelta) * sampleRate());
  const std::uint32_t queued = queuedFrames();
  if (queued >= target) return;
  const std::uint32_t frames = target - queued;
  buffer_.resize(static_cast<std::size_t>(frames) * 2);
  mixer_.Mix(engine, buffer_);
  const auto bytes = static_cast<Uint32>(buffer_.size() * sizeof(float));
  if (SDL_QueueAudio(device_, buffer_.data(), bytes) == 0) sent_ += frames;
}

}  // namespace window
