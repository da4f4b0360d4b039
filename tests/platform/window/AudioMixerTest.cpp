/*
 * Checks what window::Mixer makes of the engine's audio sources, and how window::AudioMixer feeds
 * that to a sound device. Mixer::Mix returns interleaved stereo samples without any device, so
 * most tests start sources, ask for a stretch of sound and measure it with the helpers below. A
 * Mixer remembers where each sound has got to: the tests keep one across calls to hear a sound run
 * on, and make a new one to hear it joined at the source's current time. The engine's clock moves
 * only when frames are run, so mixing by itself does not advance the game.
 */
#include "platform/window/AudioMixer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

using engine::AudioClips;
using engine::AudioListener;
using engine::AudioSource;
using engine::Scene;
using window::Mixer;

// Frames per second of the mixes: 0.5 s is 24000 frames, or 48000 samples with both sides.
constexpr int kRate = 48000;

// Rounds instead of cutting off, since times such as 0.1 are not exact in binary and a product
// just under 4800 would lose a frame.
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Samples alternate left and right, so an even index is channel 0 and an odd one channel 1; -1
// takes both. An empty mix has a peak of 0.
float Peak(const std::vector<float>& mix, int channel = -1) {
  float peak = 0;
  for (std::size_t i = 0; i < mix.size(); ++i) {
    if (channel >= 0 && static_cast<int>(i % 2) != channel) continue;
    peak = std::max(peak, std::fabs(mix[i]));
  }
  return peak;
}

// Seconds until the last frame anything is heard; 0 for silence.
double HeardUntil(const std::vector<float>& mix) {
  // Counts one above the index, so the unsigned counter can stop at 0 without wrapping round.
  for (std::size_t i = mix.size(); i > 0; --i) {
    // Two samples make a frame: with the last sound at sample 47999, the frame is 23999, and one
    // more gives 24000 frames or 0.5 s.
    if (std::fabs(mix[i - 1]) > 1e-5f) return static_cast<double>((i - 1) / 2 + 1) / kRate;
  }
  return 0;
}

// Both sides of a mix that holds one flat source at full volume: its clip from `first` on.
std::vector<float> ClipFrom(const std::vector<float>& clip, int first, int frames) {
  std::vector<float> both;
  for (int i = 0; i < frames; ++i) {
    // Clips have one channel, so `first` counts clip samples, not mix samples. at() throws if the
    // clip is shorter than the stretch asked for.
    const float value = clip.at(static_cast<std::size_t>(first + i));
    both.insert(both.end(), {value, value});
  }
  return both;
}

// The largest difference between two mixes of one length.
float Difference(const std::vector<float>& a, const std::vector<float>& b) {
  // Mixes of unequal length count as far apart, so a short one cannot pass for a match.
  if (a.size() != b.size()) return 1e9f;
  float most = 0;
  for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::fabs(a[i] - b[i]));
  return most;
}

class AudioMixerTest : public testsupport::EngineFixture {
 protected:
  // A scene with one source per setup, each on its own object; the sources are found by name.
  void Load(const std::vector<std::function<void(AudioSource&)>>& setups) {
    // The setups are copied into the lambda, which therefore does not depend on the caller's
    // temporary list.
    LoadScene([setups](Scene& scene) {
      scene.CreateObject("Camera").AddComponent<AudioListener>();
      for (std::size_t i = 0; i < setups.size(); ++i) {
        auto& source = scene.CreateObject("Speaker" + std::to_string(i)).AddComponent<AudioSource>();
        // Off before the setup runs, so a test decides itself when a sound starts.
        source.playOnAwake = false;
        setups[i](source);
      }
    });
  }
  // Looks the object up by name on each call, so after another Load it gives the source of the new
  // scene.
  AudioSource& Speaker(int index = 0) {
    engine::GameObject* object = engine->Find("Speaker" + std::to_string(index));
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<AudioSource>();
  }

  // Kept for the whole test, so one call to Mix goes on where the last one ended.
  Mixer mixer{kRate};
};

TEST_F(AudioMixerTest, APlayingSourceIsHeardAStoppedOneFallsSilentAtOnceAndARestartStartsAtTheTop) {
  Load({[](AudioSource& s) {
    s.SetClip("TrafficLoop");
    s.SetLoop(true);
  }});
  AudioSource& source = Speaker();
  // This is also the mixer's first mix, so the Play below counts as started since and is heard
  // from its first sample.
  EXPECT_EQ(Peak(mixer.Mix(*engine, Frames(0.1))), 0.f) << "nothing plays yet";

  source.Play();
  // Kept as the reference: later starts from the top must give these very samples.
  const std::vector<float> start = mixer.Mix(*engine, Frames(0.1));
  EXPECT_GT(Peak(start), 0.05f);
  engine->RunFrames(3);
  EXPECT_NE(mixer.Mix(*engine, Frames(0.1)), start) << "it runs on between frames";

  source.Stop();
  // No frame runs between Stop and this mix, so the mixer has to look at the source's state
  // itself.
  EXPECT_EQ(Peak(mixer.Mix(*engine, Frames(0.1))), 0.f);

  // Started again from the top, and again while it plays, though a frame ran on since.
  source.Play();
  EXPECT_EQ(mixer.Mix(*engine, Frames(0.1)), start);
  source.Play();
  // The frame moves the source's own time on, yet the mixer must begin at the clip's first sample.
  engine->RunFrame();
  EXPECT_EQ(mixer.Mix(*engine, Frames(0.1)), start);

  source.Pause();
  EXPECT_EQ(Peak(mixer.Mix(*engine, Frames(0.05))), 0.f);
  source.UnPause();
  EXPECT_GT(Peak(mixer.Mix(*engine, Frames(0.05))), 0.05f);

  // The reference `source` is not used after this, as the object goes with the next frame.
  engine->Destroy(source.gameObject());
  engine->RunFrame();
  EXPECT_EQ(Peak(mixer.Mix(*engine, Frames(0.1))), 0.f);
}

TEST_F(AudioMixerTest, ThePersistentSetPlaysOnAcrossASceneLoadAndTheOldScenesSourcesFallSilent) {
  Load({[](AudioSource& s) {
          s.SetClip("MenuTrack1");
          s.SetLoop(true);
        },
        [](AudioSource& s) {
          s.SetClip("TrafficLoop");
          s.SetLoop(true);
        }});
  Speaker(0).Play();
  Speaker(1).Play();
  // Has to come before the load, which removes the other source with its scene.
  engine->MakePersistent(Speaker(0).gameObject());
  (void)mixer.Mix(*engine, Frames(0.2));

  engine->RegisterScene("Other", [](Scene& scene) { scene.CreateObject("Nothing"); });
  engine->LoadScene("Other");
  engine->RunFrame();
  ASSERT_EQ(engine->Find("Speaker1"), nullptr);
  ASSERT_NE(engine->Find("Speaker0"), nullptr);
  // The music alone, on from where it was: its clip's samples, the same on both sides.
  const std::vector<float>& music = mixer.synth().Clip("MenuTrack1", AudioClips::kDefaultLength)->samples;  // as long as the engine plays it
  // The first mix used up 0.2 s, so this one must begin at sample 9600. The frame run in between
  // does not shift it, and at full volume, with no other source left, the samples match exactly.
  EXPECT_EQ(mixer.Mix(*engine, Frames(0.2)), ClipFrom(music, Frames(0.2), Frames(0.2)));
}

TEST_F(AudioMixerTest, SoundFromBeforeTheFirstMixJoinsMidwayOneStartedSinceIsHeardFromTheTop) {
  Load({[](AudioSource& s) {
    s.SetClip("MenuTrack1");
    s.SetLoop(true);
  }});
  Speaker().Play();
  engine->RunFrames(6);
  // Where the engine says the source is, in clip samples. The mixer has not mixed yet, so it has
  // only this time to go by.
  const int into = Frames(Speaker().time());
  ASSERT_GT(into, 0);
  const std::vector<float>& music = mixer.synth().Clip("MenuTrack1", AudioClips::kDefaultLength)->samples;  // as long as the engine plays it
  // Compared with a tolerance, since the source's time need not fall on a whole sample.
  EXPECT_LT(Difference(mixer.Mix(*engine, Frames(0.1)), ClipFrom(music, into, Frames(0.1))), 1e-3f);

  Speaker().Stop();
  auto& late = engine->activeScene()->CreateObject("Late").AddComponent<AudioSource>();
  late.SetClip("Reward");
  late.Play();
  // Two frames pass before the mix, yet the sound began after the mixer's first mix, so it is
  // heard from sample 0 and not from where the engine has got to.
  engine->RunFrames(2);
  const std::vector<float>& reward = mixer.synth().Clip("Reward")->samples;
  EXPECT_EQ(mixer.Mix(*engine, Frames(0.1)), ClipFrom(reward, 0, Frames(0.1)));
}

TEST_F(AudioMixerTest, TheListenerVolumeAndPauseReachOnlySourcesThatDoNotIgnoreThem) {
  // Each row sets all five switches, so nothing is carried over from the row before.
  struct Case {
    const char* name;
    float listenerVolume;
    bool listenerPaused;
    bool ignoreVolume;
    bool ignorePause;
    bool mute;
    float heard;  // of what the source gives with the listener at full volume
  };
  const std::vector<Case> cases = {
      {"full", 1, false, false, false, false, 1},
      {"listener at half", 0.5f, false, false, false, false, 0.5f},
      {"listener at half, source ignores it", 0.5f, false, true, false, false, 1},
      {"listener silent", 0, false, false, false, false, 0},
      {"listener silent, source ignores it", 0, false, true, false, false, 1},
      {"muted, listener ignored", 1, false, true, false, true, 0},
      {"listener paused", 1, true, false, false, false, 0},
      {"listener paused, source ignores the pause", 0.5f, true, false, true, false, 0.5f},
  };
  Load({[](AudioSource& s) {
    s.SetClip("Whistle");
    s.SetLoop(true);
    s.SetVolume(0.8f);
  }});
  AudioSource& source = Speaker();
  source.Play();
  // No frame runs in this test after Play, so each new Mixer joins the sound at the same place.
  // The mixes then differ only by the settings, and the source's own volume of 0.8 cancels out of
  // the ratio below.
  const float full = Peak(Mixer(kRate).Mix(*engine, Frames(0.2)));
  ASSERT_GT(full, 0.1f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioListener::SetVolume(c.listenerVolume);
    AudioListener::SetPause(c.listenerPaused);
    source.ignoreListenerVolume = c.ignoreVolume;
    source.ignoreListenerPause = c.ignorePause;
    source.SetMute(c.mute);
    // With the listener at half the peak is half of `full`, so the ratio is 0.5 whatever the
    // clip's own loudness.
    EXPECT_NEAR(Peak(Mixer(kRate).Mix(*engine, Frames(0.2))) / full, c.heard, 1e-4);
  }
}

TEST_F(AudioMixerTest, AHeldGameIsSilentEvenForSourcesThatIgnoreThePauseAndSoundsAgainAfter) {
  Load({[](AudioSource& s) {
    s.SetClip("Whistle");
    s.SetLoop(true);
    s.ignoreListenerPause = true;
    s.ignoreListenerVolume = true;
  }});
  Speaker().Play();
  // One mixer through the whole test, so the sound has to come back in a mixer that went silent
  // and not just in a new one.
  Mixer held(kRate);
  ASSERT_GT(Peak(held.Mix(*engine, Frames(0.1))), 0.1f);
  engine->SetTimeHeld(true);
  // The source ignores both listener settings, so only the hold itself can silence it.
  EXPECT_EQ(Peak(held.Mix(*engine, Frames(0.2))), 0);
  engine->SetTimeHeld(false);
  EXPECT_GT(Peak(held.Mix(*engine, Frames(0.1))), 0.1f);
}

TEST_F(AudioMixerTest, OneShotsEndWithTheirClipLoopsGoOnAndPitchChangesTheTime) {
  // The clip lasts 0.5 s: at double pitch, forwards or backwards, it ends after 0.25 s, while a
  // loop is heard to the end of the 1.2 s mix.
  struct Case {
    const char* name;
    bool loop;
    float pitch;
    bool asOneShot;
    double heardUntil;  // seconds of a 1.2 s mix
  };
  const std::vector<Case> cases = {
      {"once", false, 1, false, 0.5},
      {"once at double pitch", false, 2, false, 0.25},
      {"once backwards at double pitch", false, -2, false, 0.25},
      {"looping", true, 1, false, 1.2},
      {"looping at double pitch", true, 2, false, 1.2},
      {"a one-shot over the source", false, 1, true, 0.5},
      {"a one-shot at double pitch, on a looping source", true, 2, true, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({[&](AudioSource& s) {
      // Registered before the clip is set and played, so the engine counts with half a second
      // instead of its default length.
      AudioClips::Register("Horn", 0.5f);
      s.SetClip(c.asOneShot ? "" : "Horn");
      s.SetLoop(c.loop);
      s.pitch = c.pitch;
    }});
    AudioSource& source = Speaker();
    if (c.asOneShot) {
      // The source itself is not started here, so a looping source still gives a sound that ends:
      // its loop setting does not reach the one-shot, but its pitch does.
      source.PlayOneShot("Horn");
    } else {
      source.Play();
    }
    // No frame has run since the sound started, so a new mixer joins it at its beginning.
    Mixer fresh(kRate);
    EXPECT_NEAR(HeardUntil(fresh.Mix(*engine, Frames(1.2))), c.heardUntil, 0.005);
  }
}

// A clip the game never registered sounds as long as the engine plays it (its default second),
// whatever its kind would last by itself: music is not cut short mid-note by the engine, and a
// loop comes round with the engine's clock.
TEST_F(AudioMixerTest, AnUnregisteredClipSoundsForTheEnginesDefaultLength) {
  Load({[](AudioSource& s) { s.SetClip("MenuMusic"); }});
  ASSERT_FALSE(AudioClips::IsRegistered("MenuMusic"));
  Speaker().Play();
  // Two seconds are mixed, longer than the default length, so that an end that comes too late
  // would show.
  const double heard = HeardUntil(mixer.Mix(*engine, Frames(2)));
  EXPECT_LE(heard, AudioClips::kDefaultLength + 0.005);
  // The clip's last tenth of a second may already be too quiet to count as heard.
  EXPECT_GT(heard, AudioClips::kDefaultLength - 0.1);
}

TEST_F(AudioMixerTest, TheGameRunningPastASoundsEndSilencesIt) {
  Load({[](AudioSource& s) {
    AudioClips::Register("Horn", 0.5f);
    s.SetClip("Horn");
  }});
  Speaker().Play();
  Speaker().PlayOneShot("Explosion1");
  EXPECT_GT(Peak(mixer.Mix(*engine, Frames(0.1))), 0.05f);
  // The mixer has given out only 0.1 s of both sounds; that the engine counts them as over must be
  // enough to drop the rest.
  engine->RunFor(1.1);  // the horn's half second and the explosion's default second
  EXPECT_FALSE(Speaker().isPlaying());
  EXPECT_TRUE(Speaker().oneShots().empty());
  EXPECT_EQ(Peak(mixer.Mix(*engine, Frames(0.5))), 0.f);
}

TEST_F(AudioMixerTest, LoudSourcesTogetherStayWithinFullScale) {
  auto loud = [](const char* clip) {
    return [clip](AudioSource& s) {
      s.SetClip(clip);
      s.SetLoop(true);
      s.SetVolume(1);
    };
  };
  Load({loud("Explosion1"), loud("Crash2"), loud("TrafficLoop"), loud("police_siren")});
  // Each of the four sources also plays a one-shot, which makes eight sounds at once.
  for (int i = 0; i < 4; ++i) {
    Speaker(i).Play();
    Speaker(i).PlayOneShot("RocketHit");
  }
  const std::vector<float> mix = mixer.Mix(*engine, Frames(1));
  // Both bounds matter: the sum may not pass 1, but turning everything far down to get there would
  // fail the next check.
  EXPECT_LE(Peak(mix), 1.f);
  EXPECT_GT(Peak(mix), 0.8f) << "loud all the same";
}

TEST_F(AudioMixerTest, APositionedSourceIsHeardFromItsSideAndFainterFarAway) {
  Load({[](AudioSource& s) {
          s.SetClip("Whistle");
          s.SetLoop(true);
        },
        [](AudioSource& s) {
          s.SetClip("Whistle");
          s.SetLoop(true);
          s.SetSpatialBlend(1);
          s.transform().SetPosition({10, 0, 0});  // to the right of a listener looking along +z
        }});
  Speaker(0).Play();
  // The whistle without a position is the measure for the placed one. Both are mixed at the start
  // of the clip, so their peaks can be compared.
  const std::vector<float> flat = Mixer(kRate).Mix(*engine, Frames(0.2));
  Speaker(0).Stop();
  Speaker(1).Play();
  const std::vector<float> placed = Mixer(kRate).Mix(*engine, Frames(0.2));
  EXPECT_EQ(Peak(placed, 0), 0.f) << "nothing on the left";
  // Loudness falls as kNearDistance over the distance, and the source stands 10 units away.
  EXPECT_NEAR(Peak(placed, 1) / Peak(flat, 1), Mixer::kNearDistance / 10, 1e-3);
}

TEST_F(AudioMixerTest, TheDeviceIsFedFromTheFrameLoopWithAShortQueue) {
  // The dummy driver plays into nothing, so this runs on machines without sound too.
  std::string error;
  // Declared outside the block, so the device stays open after the environment variable is put
  // back.
  std::unique_ptr<window::AudioMixer> device;
  {
    const testsupport::ScopedEnvironment dummy("SDL_AUDIODRIVER", "dummy");
    device = window::AudioMixer::Open(&error);
  }
  if (!device) GTEST_SKIP() << "SDL has no sound device even with the dummy driver: " << error;

  Load({[](AudioSource& s) {
    s.SetClip("TrafficLoop");
    s.SetLoop(true);
  }});
  Speaker().Play();
  const float frame = 1.f / 30;
  // The queue's target in frames, cut to a whole number. At 48000 frames a second the allowed 0.06
  // to 0.1 s would be 2880 to 4800 frames.
  const auto target = static_cast<std::uint32_t>(window::AudioMixer::TargetSeconds(frame) * device->sampleRate());
  EXPECT_GE(window::AudioMixer::TargetSeconds(frame), 0.06);
  EXPECT_LE(window::AudioMixer::TargetSeconds(frame), 0.1);
  device->Update(*engine, frame);
  EXPECT_EQ(device->framesSent(), target) << "an empty queue is filled up at once";
  for (int i = 0; i < 5; ++i) {
    engine->RunFrame();
    device->Update(*engine, frame);
    // How much the device has played by now depends on real time, so only the upper bound can be
    // checked.
    EXPECT_LE(device->queuedFrames(), target) << "never more than the target waits";
  }
  // A frame time that is not a number must not make the queue longer than the usual target.
  device->Update(*engine, NAN);
  EXPECT_LE(device->queuedFrames(), target);
}

}  // namespace
