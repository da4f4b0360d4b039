#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/window/ClipSynth.h"

namespace engine {
class Engine;
}

// The game's sound: every playing audio source of the loaded scenes (and the persistent set),
// mixed into stereo and queued on the sound device.
namespace window {

// Mixes without any device, so it can be heard in tests as numbers. The engine's sources keep
// the say over what plays: a source the game stops falls silent at once, a restart starts from
// the top; between frames each sound runs on at its own pitch.
class Mixer {
 public:
  // Closer than this a positioned source is heard at full volume; farther it fades as 1/distance.
  static constexpr float kNearDistance = 2;

  explicit Mixer(int sampleRate);
  int sampleRate() const { return synth_.sampleRate(); }
  ClipSynth& synth() { return synth_; }

  // Overwrites `out` with the next out.size() / 2 frames, left and right interleaved.
  void Mix(engine::Engine& engine, std::span<float> out);
  std::vector<float> Mix(engine::Engine& engine, int frames);

 private:
  struct Voice {
    std::string clip;
    double position = 0;  // in samples of the clip, from its start whichever way it plays
    float volumeScale = 1;
    int serial = 0;  // a one-shot's, as the engine numbers them
    float left = 0;  // the gains of the last block: a change of volume is ramped over the next one
    float right = 0;
    bool fresh = true;
    bool ended = false;
  };
  struct Track {
    engine::Handle<engine::AudioSource> source;
    int playCount = 0;
    int lastShot = 0;  // the serial of the newest one-shot taken up
    bool playing = false;
    bool seen = false;
    Voice main;
    std::vector<Voice> shots;
  };

  void Render(Voice& voice, float left, float right, float pitch, bool loop, const std::vector<float>& clip,
              std::span<float> out);
  std::shared_ptr<const SynthClip> ClipFor(engine::Engine& engine, const std::string& name);

  ClipSynth synth_;
  std::vector<Track> tracks_;
  bool mixedBefore_ = false;
};

// The sound device, fed from the main thread: each frame tops its queue up to a little more than
// a frame's worth, so no sound thread ever reads the game's state.
class AudioMixer {
 public:
  static constexpr int kSampleRate = 48000;

  // Null, with the reason in error, when SDL has no sound device to give.
  static std::unique_ptr<AudioMixer> Open(std::string* error = nullptr);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Once per frame, after the engine's frame.
  void Update(engine::Engine& engine, float realDelta);

  int sampleRate() const { return mixer_.sampleRate(); }
  // Frames waiting in the device's queue, and all ever handed to it.
  std::uint32_t queuedFrames() const;
  std::uint64_t framesSent() const { return sent_; }
  // How much the queue is topped up to after a frame of realDelta seconds.
  static double TargetSeconds(float realDelta);

 private:
  explicit AudioMixer(std::uint32_t device);

  std::uint32_t device_;
  Mixer mixer_;
  std::vector<float> buffer_;
  std::uint64_t sent_ = 0;
};

}  // namespace window
