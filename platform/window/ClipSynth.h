#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Stand-in sounds until the game has recorded clips: each clip is made from its name, so the same
// name always sounds the same and a door sounds like a door rather than like a siren.
namespace window {

// What a clip sounds like, chosen by the words of its name ("CarDoorOpen2" is a door).
enum class ClipFamily {
  Blip,    // buttons, beeps, dialogs
  Thud,    // doors, barriers
  Burst,   // crashes, hits, explosions, shots
  Siren,   // two tones sweeping up and down
  Hum,     // engines and traffic; loops without a seam
  Hiss,    // skids and friction; loops without a seam
  Music,   // a soft loop of a few notes
  Chirp,   // radio calls and voices: syllable chirps over a little static
  Jingle,  // rewards: a few rising notes
  Sting,   // being wasted or failing: a few falling notes
  Tone,    // anything else: a tone pitched by the name
};

struct SynthClip {
  ClipFamily family = ClipFamily::Tone;
  std::vector<float> samples;  // mono, -1..1, at the synth's rate
};

class ClipSynth {
 public:
  // Longer clips are cut here so that a bad length cannot eat the memory.
  static constexpr float kMaxSeconds = 20;

  explicit ClipSynth(int sampleRate);
  int sampleRate() const { return rate_; }

  static ClipFamily FamilyOf(std::string_view clipName);
  static float DefaultLength(ClipFamily family);

  // The clip's sound, made on first use and kept: knownLength seconds when positive (the length
  // the game registered), else its family's own length. A different known length remakes it.
  std::shared_ptr<const SynthClip> Clip(std::string_view name, float knownLength = 0);

 private:
  struct Entry {
    float length = 0;
    std::shared_ptr<const SynthClip> clip;
  };
  int rate_;
  std::map<std::string, Entry, std::less<>> cache_;
};

}  // namespace window
