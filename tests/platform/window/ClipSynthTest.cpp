/*
 * Checks the sounds window::ClipSynth makes up from clip names alone. A name is sorted into a
 * family, and name and length together decide the samples, which the synth keeps for the next
 * request. The tests cover the sorting, that equal names give equal samples, the choice of length,
 * and that looping sounds join end to start. None of them needs an engine or a sound device.
 */
#include "platform/window/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using window::ClipFamily;
using window::ClipSynth;

constexpr int kRate = 48000;

TEST(ClipSynthTest, TheGamesClipsSoundLikeWhatTheyAreNamedFor) {
  struct Case {
    const char* clip;
    ClipFamily family;
  };
  // The first word alone does not decide: TaxiDoorOpen is a thud but TaxiCall a chirp, and
  // PoliceRadio is a chirp but police_siren a siren. Nor does the last: BarrierOpen is a thud,
  // DialogOpen a blip.
  const std::vector<Case> cases = {
      {"MenuNext", ClipFamily::Blip},          {"GunChange", ClipFamily::Blip},
      {"TimerBeep", ClipFamily::Blip},         {"DialogOpen", ClipFamily::Blip},
      {"MenuTrack1", ClipFamily::Music},       {"CarDoorOpen2", ClipFamily::Thud},
      {"TaxiDoorOpen", ClipFamily::Thud},      {"BarrierOpen", ClipFamily::Thud},
      {"Explosion3", ClipFamily::Burst},       {"Crash1", ClipFamily::Burst},
      {"RocketHit", ClipFamily::Burst},        {"PistolShoot", ClipFamily::Burst},
      {"PoliceRadio", ClipFamily::Chirp},      {"RadioCallWork", ClipFamily::Chirp},
      {"TaxiCall", ClipFamily::Chirp},         {"MenDie1", ClipFamily::Chirp},
      {"police_siren", ClipFamily::Siren},     {"TrafficLoop", ClipFamily::Hum},
      {"Skid", ClipFamily::Hiss},              {"ExitCarFriction", ClipFamily::Hiss},
      {"Reward", ClipFamily::Jingle},          {"MissionComplete", ClipFamily::Jingle},
      {"Wasted", ClipFamily::Sting},           {"CarHorn1", ClipFamily::Tone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    EXPECT_EQ(ClipSynth::FamilyOf(c.clip), c.family);
  }
}

TEST(ClipSynthTest, TheSameNameAlwaysGivesTheSameSamplesAndOtherNamesOthers) {
  // Two synths, so that equal samples have to come from the name and not from a clip one of them
  // kept.
  ClipSynth one(kRate);
  ClipSynth other(kRate);
  // One name for each of the eleven families in the table above, so the pairs below compare each
  // family with every other.
  const std::vector<std::string> names = {"MenuNext",   "CarDoorOpen1", "Explosion1", "police_siren", "TrafficLoop",
                                          "Skid",       "MenuTrack0",   "PoliceRadio", "Reward",      "Wasted",
                                          "CarHorn1"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto clip = one.Clip(name);
    EXPECT_EQ(clip->samples, other.Clip(name)->samples);
    // Compares the handles and not the samples: the second request must return the same clip.
    EXPECT_EQ(clip, one.Clip(name)) << "made once and kept";
    EXPECT_TRUE(std::all_of(clip->samples.begin(), clip->samples.end(), [](float s) { return s >= -1 && s <= 1; }));
    // The sample furthest from zero on either side, so a clip that swings mostly below zero is
    // measured rightly too.
    const float peak = std::fabs(*std::max_element(clip->samples.begin(), clip->samples.end(),
                                                   [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    EXPECT_GT(peak, 0.05f) << "audible";
  }
  // Every family sounds unlike every other, and two horns of one family unlike each other.
  for (std::size_t a = 0; a < names.size(); ++a) {
    for (std::size_t b = a + 1; b < names.size(); ++b) {
      EXPECT_NE(one.Clip(names[a])->samples, one.Clip(names[b])->samples) << names[a] << " / " << names[b];
    }
  }
  // Both are asked for at 1.5 s, so the difference cannot come from their lengths.
  EXPECT_NE(one.Clip("CarHorn1", 1.5f)->samples, one.Clip("CarHorn2", 1.5f)->samples);
}

TEST(ClipSynthTest, LastsTheRegisteredLengthElseItsFamilysWithinALimit) {
  ClipSynth synth(kRate);
  // 0.5 s at 48000 samples a second is 24000.
  EXPECT_EQ(synth.Clip("Horn", 0.5f)->samples.size(), 24000u);
  EXPECT_EQ(synth.Clip("MenuNext")->samples.size(),
            static_cast<std::size_t>(std::lround(ClipSynth::DefaultLength(ClipFamily::Blip) * kRate)));
  // A negative length and one that is not a number are handled alike.
  EXPECT_EQ(synth.Clip("Skid", -3)->samples.size(), synth.Clip("Skid", NAN)->samples.size());
  // An enormous length is cut to kMaxSeconds, which bounds the memory a clip takes.
  EXPECT_EQ(synth.Clip("RadioCallWork", 1e9f)->samples.size(),
            static_cast<std::size_t>(ClipSynth::kMaxSeconds * kRate));
  // A length registered later remakes the clip.
  EXPECT_EQ(synth.Clip("Horn", 2)->samples.size(), 96000u);
}

// Whatever loops (engines, skids, sirens, music) runs from its end into its start without a
// jump larger than its own steps, so a looping source never ticks.
TEST(ClipSynthTest, LoopingSoundsJoinTheirEndToTheirStartSmoothly) {
  ClipSynth synth(kRate);
  for (const char* name : {"TrafficLoop", "Skid", "police_siren", "MenuTrack1", "TimerBeep"}) {
    SCOPED_TRACE(name);
    const std::vector<float>& s = synth.Clip(name, 1.3f)->samples;
    float largestStep = 0;
    // The largest jump between neighbours inside the clip is the measure for the jump from its
    // last sample back to its first.
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    // Half as much again is allowed, and the small constant leaves room when the clip's own steps
    // are tiny.
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep * 1.5f + 1e-4f);
  }
}

}  // namespace
