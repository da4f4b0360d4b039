#include "platform/window/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace window {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

// FNV-1a: the same name gives the same sound on every machine and every build.
std::uint64_t HashOf(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// A tiny generator of the clip's own; the game's random stream is never touched.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // 0..1
  double Signed() { return Unit() * 2 - 1; }
  int Below(int count) { return count <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(count)); }

 private:
  std::uint64_t state_;
};

// "CarDoorOpen2" -> car, door, open; "police_radio" -> police, radio.
std::vector<std::string> WordsOf(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  char previous = 0;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u) == 0) {
      flush();
      previous = 0;
      continue;
    }
    if (std::isupper(u) != 0 && previous != 0 && std::islower(static_cast<unsigned char>(previous)) != 0) flush();
    word.push_back(static_cast<char>(std::tolower(u)));
    previous = c;
  }
  flush();
  return words;
}

struct FamilyWords {
  ClipFamily family;
  std::initializer_list<const char*> words;
};

// Earlier rows win: "PoliceRadio" is a call, not a siren; "MenuNext" a button, not the music;
// "GunChange" a button, not a shot.
const FamilyWords kFamilies[] = {
    {ClipFamily::Chirp, {"radio", "call", "voice", "talk", "thanks", "die", "hurt", "scream", "speech"}},
    {ClipFamily::Siren, {"siren", "police", "alarm"}},
    {ClipFamily::Blip,
     {"click", "button", "beep", "next", "back", "change", "dialog", "message", "select", "reload", "tap", "ui"}},
    {ClipFamily::Thud, {"door", "barrier", "thud", "land", "drop", "trunk"}},
    {ClipFamily::Burst, {"crash", "hit", "explosion", "explode", "shoot", "shot", "gun", "bang", "rocket", "impact"}},
    {ClipFamily::Hum, {"engine", "traffic", "idle", "motor", "hum", "rev"}},
    {ClipFamily::Hiss, {"skid", "friction", "brake", "wind", "hiss", "tyre", "tire"}},
    {ClipFamily::Jingle, {"reward", "complete", "collect", "purchased", "purchase", "cheat", "coin", "win", "bonus"}},
    {ClipFamily::Sting, {"wasted", "fail", "failed", "lose", "lost", "busted"}},
    {ClipFamily::Music, {"music", "track", "theme", "song", "menu"}},
};

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

// A few harmonics, softer the higher: clear enough through small speakers.
double Voice(double phase, double second, double third) {
  return std::sin(phase) + second * std::sin(2 * phase) + third * std::sin(3 * phase);
}

// Rises over `attack` seconds and reaches zero at `length`, so clips never click at their edges.
double Edges(double t, double length, double attack, double release) {
  if (t < 0 || t >= length) return 0;
  double gain = 1;
  if (attack > 0 && t < attack) gain = t / attack;
  const double left = length - t;
  if (release > 0 && left < release) gain = std::min(gain, left / release);
  return gain;
}

class Maker {
 public:
  Maker(int rate, std::size_t count, std::uint64_t hash) : rate_(rate), out_(count, 0.f), noise_(hash ^ 0x5eedull) {
    Noise shape(hash);
    for (double& u : u_) u = shape.Unit();
  }

  std::vector<float> Take() { return std::move(out_); }
  double seconds() const { return static_cast<double>(out_.size()) / rate_; }

  // A short pitched blip with a fast decay; silence fills the rest.
  void Blip() {
    const double freq = 600 + 900 * u_[0];
    const double length = std::min(seconds(), 0.06 + 0.08 * u_[1]);
    Each([&](double t) {
      const double env = Edges(t, length, 0.003, 0.01) * std::exp(-t / (length * 0.4));
      return 0.5 * env * Voice(kTau * freq * t, 0.3, 0);
    });
  }

  // A low body falling in pitch with a dull knock at its start.
  void Thud() {
    const double length = std::min(seconds(), 0.25 + 0.15 * u_[0]);
    const double from = 110 + 60 * u_[1];
    const double to = 45;
    double phase = 0;
    double knock = 0;
    Each([&](double t) {
      const double k = std::min(1.0, t / length);
      phase += kTau * (from + (to - from) * k) / rate_;
      knock += 0.25 * (noise_.Signed() - knock);
      const double env = Edges(t, length, 0.002, 0.02) * std::exp(-t / (length * 0.3));
      const double click = t < 0.02 ? knock * (1 - t / 0.02) : 0;
      return env * (0.75 * std::sin(phase) + 0.6 * click);
    });
  }

  // Noise with a quick attack and a long decay: dark with a low rumble for the heavy ones
  // (explosions, crashes), bright and dry for shots and hits.
  void Burst(bool heavy) {
    const double length = seconds();
    const double tau = length * (heavy ? 0.2 + 0.15 * u_[0] : 0.08 + 0.08 * u_[0]);
    const double smooth = heavy ? 0.04 + 0.08 * u_[1] : 0.3 + 0.5 * u_[1];  // higher is brighter
    const double rumbleHz = 40 + 30 * u_[2];
    const double rumble = heavy ? 0.45 : 0.1;
    double low = 0;
    Each([&](double t) {
      low += smooth * (noise_.Signed() - low);
      const double env = Edges(t, length, 0.002, std::min(0.05, length * 0.2)) * std::exp(-t / tau);
      const double body = (heavy ? 1.5 : 0.8) * low;  // a darker noise is a quieter one
      return env * (body + rumble * std::sin(kTau * rumbleHz * t) * std::exp(-t / (tau * 2)));
    });
  }

  // Two tones a third apart, gliding into each other, about once a second.
  void Siren() {
    const double length = seconds();
    const double low = 600 + 150 * u_[0];
    const double high = low * 1.33;
    const double period = length / std::max(1.0, std::round(length / (0.8 + 0.6 * u_[1])));
    double phase = 0;
    Looped([&](double t) {
      const double cycle = std::fmod(t / period, 1.0);
      const double tri = cycle < 0.5 ? cycle * 2 : 2 - cycle * 2;
      const double glide = tri * tri * (3 - 2 * tri);
      phase += kTau * (low + (high - low) * glide) / rate_;
      return 0.4 * Voice(phase, 0, 0.25);
    });
  }

  // An engine's drone: whole cycles of every partial fit the clip, so it loops without a seam.
  void Hum() {
    const double length = seconds();
    const double base = std::max(1.0, std::round((55 + 40 * u_[0]) * length)) / length;
    const double wobble = std::max(1.0, std::round(length * (2 + 3 * u_[1]))) / length;
    Each([&](double t) {
      const double phase = kTau * base * t;
      const double body = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase) +
                          0.2 * std::sin(4 * phase);
      return 0.18 * (1 + 0.15 * std::sin(kTau * wobble * t)) * body;
    });
  }

  // A band of noise, the rubber on the road.
  void Hiss() {
    const double bright = 0.3 + 0.4 * u_[0];
    double fast = 0;
    double slow = 0;
    Looped([&](double) {
      const double n = noise_.Signed();
      fast += bright * (n - fast);
      slow += 0.02 * (n - slow);
      return 0.6 * (fast - slow);
    });
  }

  // A soft loop: pentatonic notes on a beat that fills the clip exactly, over a bass per bar.
  void Music() {
    const double length = seconds();
    const int root = 57 + static_cast<int>(u_[0] * 7);  // A3 .. D#4
    const int beats = std::max(1, static_cast<int>(std::round(length / (0.28 + 0.14 * u_[1]))));
    const double beat = length / beats;
    constexpr std::array<int, 5> kScale = {0, 2, 4, 7, 9};
    Noise tune(static_cast<std::uint64_t>(u_[2] * 1e9) + 17);
    for (int b = 0; b < beats; ++b) {
      if (b % 4 != 0 && tune.Unit() < 0.2) continue;  // a rest now and then, never on the bar
      const int step = tune.Below(static_cast<int>(kScale.size()) * 2);
      const double note = root + 12 + kScale[static_cast<std::size_t>(step % 5)] + 12 * (step / 5);
      Note(b * beat, beat, MidiHz(note), 0.22, beat * 0.45);
      if (b % 4 == 0) {
        const double bar = std::min(4 * beat, length - b * beat);
        Note(b * beat, bar, MidiHz(root - 12 + ((b / 4) % 2 == 0 ? 0 : 7)), 0.14, bar * 0.5);
      }
    }
  }

  // Syllables gliding up or down, a voice through a radio, over faint static.
  void Chirp() {
    const double length = seconds();
    const double pitch = 250 + 350 * u_[0];
    Noise talk(static_cast<std::uint64_t>(u_[1] * 1e9) + 3);
    double at = 0.04;
    while (at < length - 0.08) {
      const double syllable = std::min(0.06 + 0.09 * talk.Unit(), length - 0.04 - at);
      const double from = pitch * (0.8 + 0.5 * talk.Unit());
      const double to = pitch * (0.8 + 0.5 * talk.Unit());
      double phase = 0;
      Over(at, syllable, [&](double t) {
        phase += kTau * (from + (to - from) * (t / syllable)) / rate_;
        return 0.32 * std::sin(kPi * t / syllable) * Voice(phase, 0.4, 0.25);
      });
      at += syllable + 0.02 + 0.05 * talk.Unit();
    }
    double hiss = 0;
    Each([&](double t) {
      hiss += 0.5 * (noise_.Signed() - hiss);
      return 0.04 * Edges(t, length, 0.01, 0.02) * hiss;
    });
  }

  // A few notes up a major chord (or down a minor one), the last one ringing to the end.
  void Arpeggio(bool rising) {
    const double length = seconds();
    const int count = 3 + static_cast<int>(u_[0] * 3);
    const double each = std::min(rising ? 0.15 : 0.35, length / (count + 1));
    const int root = (rising ? 67 : 62) + static_cast<int>(u_[1] * 5);
    constexpr std::array<int, 6> kUp = {0, 4, 7, 12, 16, 19};
    constexpr std::array<int, 6> kDown = {12, 10, 7, 3, 0, -5};
    for (int i = 0; i < count; ++i) {
      const std::size_t step = static_cast<std::size_t>(i);
      const double start = i * each;
      const bool last = i == count - 1;
      const double span = last ? length - start : each;
      const double note = root + (rising ? kUp[step] : kDown[step]);
      Note(start, span, MidiHz(note), 0.28, last ? span * 0.35 : each * 0.5);
    }
  }

  // A steady tone pitched by the name, a little brassy.
  void Tone() {
    const double length = seconds();
    const double freq = MidiHz(57 + static_cast<int>(u_[0] * 24));
    Each([&](double t) { return 0.3 * Edges(t, length, 0.01, 0.03) * Voice(kTau * freq * t, 0.35, 0.15); });
  }

 private:
  template <class F>
  void Each(F&& sample) {
    for (std::size_t i = 0; i < out_.size(); ++i) {
      out_[i] += static_cast<float>(sample(static_cast<double>(i) / rate_));
    }
  }

  // Adds `sample(t)` for t in 0..length from `start` on.
  template <class F>
  void Over(double start, double length, F&& sample) {
    const auto first = static_cast<std::size_t>(std::max(0.0, std::round(start * rate_)));
    const auto count = static_cast<std::size_t>(std::max(0.0, std::round(length * rate_)));
    for (std::size_t i = 0; i < count && first + i < out_.size(); ++i) {
      out_[first + i] += static_cast<float>(sample(static_cast<double>(i) / rate_));
    }
  }

  void Note(double start, double length, double freq, double gain, double decay) {
    Over(start, length, [&](double t) {
      const double env = Edges(t, length, 0.008, std::min(0.05, length * 0.3)) * std::exp(-t / decay);
      return gain * env * Voice(kTau * freq * t, 0.2, 0.05);
    });
  }

  // Makes a little more than the clip and folds the extra over its start, so its end runs on into
  // its beginning when the clip loops.
  template <class F>
  void Looped(F&& sample) {
    const std::size_t count = out_.size();
    const std::size_t fade = std::min<std::size_t>(count / 4, static_cast<std::size_t>(rate_ / 50));
    std::vector<double> made(count + fade);
    for (std::size_t i = 0; i < made.size(); ++i) made[i] = sample(static_cast<double>(i) / rate_);
    for (std::size_t i = 0; i < count; ++i) {
      double value = made[i];
      if (i < fade) {
        const double k = static_cast<double>(i) / static_cast<double>(fade);
        value = made[i] * k + made[count + i] * (1 - k);
      }
      out_[i] += static_cast<float>(value);
    }
  }

  int rate_;
  std::vector<float> out_;
  Noise noise_;
  std::array<double, 3> u_{};  // the name's own shape: pitch, speed, colour
};

// Bursts that shake the street rather than snap.
bool IsHeavy(std::string_view name) {
  const std::vector<std::string> words = WordsOf(name);
  for (const char* heavy : {"explosion", "explode", "crash", "rocket", "bang"}) {
    if (std::find(words.begin(), words.end(), heavy) != words.end()) return true;
  }
  return false;
}

}  // namespace

ClipSynth::ClipSynth(int sampleRate) : rate_(std::clamp(sampleRate, 8000, 192000)) {}

ClipFamily ClipSynth::FamilyOf(std::string_view clipName) {
  const std::vector<std::string> words = WordsOf(clipName);
  for (const FamilyWords& row : kFamilies) {
    for (const char* word : row.words) {
      if (std::find(words.begin(), words.end(), word) != words.end()) return row.family;
    }
  }
  return ClipFamily::Tone;
}

float ClipSynth::DefaultLength(ClipFamily family) {
  switch (family) {
    case ClipFamily::Blip: return 0.15f;
    case ClipFamily::Thud: return 0.4f;
    case ClipFamily::Burst: return 0.8f;
    case ClipFamily::Siren: return 2.f;
    case ClipFamily::Hum: return 2.f;
    case ClipFamily::Hiss: return 1.f;
    case ClipFamily::Music: return 8.f;
    case ClipFamily::Chirp: return 1.5f;
    case ClipFamily::Jingle: return 1.f;
    case ClipFamily::Sting: return 2.f;
    case ClipFamily::Tone: return 0.5f;
  }
  return 1.f;
}

std::shared_ptr<const SynthClip> ClipSynth::Clip(std::string_view name, float knownLength) {
  // A clip made before already knows its family: the name's words are read only for a new name.
  auto found = cache_.find(name);
  const ClipFamily family = found != cache_.end() ? found->second.clip->family : FamilyOf(name);
  float length = std::isfinite(knownLength) && knownLength > 0 ? knownLength : DefaultLength(family);
  length = std::min(length, kMaxSeconds);
  if (found != cache_.end() && found->second.length == length) return found->second.clip;

  const auto count = static_cast<std::size_t>(std::max(1.0, std::round(static_cast<double>(length) * rate_)));
  Maker maker(rate_, count, HashOf(name));
  switch (family) {
    case ClipFamily::Blip: maker.Blip(); break;
    case ClipFamily::Thud: maker.Thud(); break;
    case ClipFamily::Burst: maker.Burst(IsHeavy(name)); break;
    case ClipFamily::Siren: maker.Siren(); break;
    case ClipFamily::Hum: maker.Hum(); break;
    case ClipFamily::Hiss: maker.Hiss(); break;
    case ClipFamily::Music: maker.Music(); break;
    case ClipFamily::Chirp: maker.Chirp(); break;
    case ClipFamily::Jingle: maker.Arpeggio(true); break;
    case ClipFamily::Sting: maker.Arpeggio(false); break;
    case ClipFamily::Tone: maker.Tone(); break;
  }
  auto clip = std::make_shared<SynthClip>();
  clip->family = family;
  clip->samples = maker.Take();
  // Scaled down rather than clipped when a clip came out too loud: no clip cracks by itself.
  float peak = 0;
  for (const float s : clip->samples) peak = std::max(peak, std::fabs(s));
  constexpr float kPeak = 0.95f;
  if (peak > kPeak) {
    for (float& s : clip->samples) s *= kPeak / peak;
  }
  std::shared_ptr<const SynthClip> made = std::move(clip);
  cache_.insert_or_assign(std::string(name), Entry{length, made});
  return made;
}

}  // namespace window
