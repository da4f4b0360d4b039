#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

// The state of the game's sound: what plays where and how loud. A later mixer reads it; the
// playback clocks here decide when a sound is over.
namespace engine {

// Clip lengths in seconds, per run. Clips nobody registered last a second.
class AudioClips {
 public:
  static constexpr float kDefaultLength = 1.f;

  // Non-positive or non-finite lengths are refused.
  static void Register(std::string name, float seconds);
  static float Length(std::string_view name);
  static bool IsRegistered(std::string_view name);

  // The running engine's table; Engine::Service creates it.
  std::map<std::string, float, std::less<>> lengths;
};

// The listener's settings, per run.
struct AudioSettings {
  float volume = 1;
  bool pause = false;
};

// Where the ears are (on the camera); the master volume and pause are shared by the whole run.
class AudioListener : public Component {
  KORVIN_COMPONENT(AudioListener, Component)

  static float volume();
  static void SetVolume(float volume);  // clamped to 0..1
  // While paused, only sources that ignore the listener pause keep playing.
  static bool pause();
  static void SetPause(bool paused);
};

class AudioSource : public Component {
  KORVIN_COMPONENT(AudioSource, Component)
  static void Describe(ClassBuilder<AudioSource>& c);

  struct OneShot {
    std::string clip;
    float volumeScale = 1;
    float remaining = 0;  // seconds of the clip still to play
    int serial = 0;       // which of the source's one-shots it is, from 1, so a mixer tells them apart
  };

  std::string clip;
  float pitch = 1;  // playback speed; negative plays as fast backwards, so as long
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  // Keeps playing through a paused game: the clock runs on unscaled time and ignores the listener.
  bool ignoreListenerPause = false;
  // Heard at its own volume even while the listener is turned down (a paused game mutes it).
  bool ignoreListenerVolume = false;

  float volume() const { return volume_; }
  // What reaches the speakers: nothing when muted, else the source's volume, scaled by the
  // listener's unless the source ignores it.
  void SetVolume(float volume);  // clamped to 0..1
  float spatialBlend() const { return spatialBlend_; }
  float audibleVolume() const;
  void SetSpatialBlend(float blend);  // 0 flat, 1 fully positioned; clamped
  void SetClip(std::string name) { clip = std::move(name); }
  void SetMute(bool muted) { mute = muted; }
  void SetLoop(bool looping) { loop = looping; }

  // Restarts the clip from the beginning. Needs a clip and an active, enabled source.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  // Seconds into the current clip.
  float time() const { return time_; }
  // How often the clip was started; a mixer sees a restart by it even when time() barely moved.
  int playCount() const { return playCount_; }

  // A fire-and-forget sound over whatever plays; it does not touch the main clip or isPlaying.
  void PlayOneShot(const std::string& clipName, float volumeScale = 1);
  // The one-shots still sounding, oldest first, and how many were ever played.
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  int oneShotCount() const { return oneShotCount_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void PlayOneShotByName(std::string clipName) { PlayOneShot(clipName); }
  float volume_ = 1;
  float spatialBlend_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool everEnabled_ = false;
  float time_ = 0;
  int playCount_ = 0;
  std::vector<OneShot> oneShots_;
  int oneShotCount_ = 0;
};

// A looping sound that follows `owner` in space: a child object named `name` with a positional
// source on `clip`, made stopped (the vehicles' engine hums).
AudioSource& AddLoopingSpeaker(GameObject& owner, std::string_view name, const std::string& clip, float volume);

}  // namespace engine
