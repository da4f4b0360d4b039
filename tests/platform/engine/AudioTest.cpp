/*
 * Checks audio sources by their clocks and records rather than by sound: what is playing, at which
 * position, and which one-shots are still running. Tests register clip lengths, load a scene
 * holding one source, then move the engine's time on with RunFor and read the source again. The
 * listener's volume and pause and the clip lengths are reached through static calls, and the last
 * test shows that they still belong to one engine's run.
 */
#include "platform/engine/Audio.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::AudioClips;
using engine::AudioListener;
using engine::AudioSource;
using engine::Scene;

class AudioTest : public testsupport::EngineFixture {
 protected:
  // A source on its own object, set up inside the scene build so playOnAwake sees its fields.
  AudioSource& LoadSource(const std::string& clip, bool playOnAwake, std::function<void(AudioSource&)> setup = {}) {
    AudioSource* source = nullptr;
    LoadScene([&](Scene& scene) {
      source = &scene.CreateObject("Speaker").AddComponent<AudioSource>();
      // The fields must be set before the build ends, because playOnAwake is acted on when the
      // finished scene wakes its components.
      source->clip = clip;
      source->playOnAwake = playOnAwake;
      if (setup) setup(*source);
    });
    // The builder has run by the time LoadScene returns, so the pointer is set. Each call loads
    // another scene, so use a source only until the next call.
    return *source;
  }
};

TEST_F(AudioTest, OneShotIsRecordedBesideTheClipAndFadesAfterItsLength) {
  AudioClips::Register("siren", 0.5f);
  AudioSource& source = LoadSource("engine_idle", false);
  source.PlayOneShot("siren", 0.8f);
  source.PlayOneShot("unknown_clip");

  ASSERT_EQ(source.oneShots().size(), 2u);
  EXPECT_EQ(source.oneShots()[0].clip, "siren");
  EXPECT_FLOAT_EQ(source.oneShots()[0].volumeScale, 0.8f);
  // One-shots do not make the source count as playing; that answers for its own clip alone.
  EXPECT_FALSE(source.isPlaying());

  // At 0.6 s the siren, 0.5 s long, has run out. The next 0.5 s brings the total to 1.1 s, past
  // the default length of the unknown clip.
  engine->RunFor(0.6);
  ASSERT_EQ(source.oneShots().size(), 1u);  // the unknown clip lasts the default second
  EXPECT_EQ(source.oneShots()[0].clip, "unknown_clip");
  engine->RunFor(0.5);
  EXPECT_TRUE(source.oneShots().empty());
  // The count is a running total, so it stays at 2 after both one-shots have left the list.
  EXPECT_EQ(source.oneShotCount(), 2);
}

TEST_F(AudioTest, PlaybackClockFollowsScaledTimeUnlessTheSourceIgnoresThePause) {
  struct Case {
    const char* name;
    float timeScale;
    bool ignoreListenerPause;
    bool loop;
    bool listenerPaused;
    float pitch;
    float timeAfter09;  // real seconds
    bool playingAfter09;
    bool playingAfter11;
  };
  // The clip is one second long. At half speed 1.1 real seconds move it by 0.55, so it still
  // plays; at double pitch 0.9 seconds would take it to 1.8, so it has ended and its time is back
  // at 0. A paused clip stands at 0 yet still reads as playing.
  const std::vector<Case> cases = {
      {"normal speed", 1, false, false, false, 1, 0.9f, true, false},
      {"half speed", 0.5f, false, false, false, 1, 0.45f, true, true},
      {"game paused", 0, false, false, false, 1, 0, true, true},
      {"game paused, source ignores it", 0, true, false, false, 1, 0.9f, true, false},
      {"listener paused", 1, false, false, true, 1, 0, true, true},
      {"listener paused, source ignores it", 1, true, false, true, 1, 0.9f, true, false},
      {"looping", 1, false, true, false, 1, 0.9f, true, true},
      {"double pitch", 1, false, false, false, 2, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioClips::Register("horn", 1.f);
    AudioSource& source = LoadSource("horn", true, [&](AudioSource& s) {
      s.ignoreListenerPause = c.ignoreListenerPause;
      s.loop = c.loop;
      s.pitch = c.pitch;
    });
    // Both settings are assigned for every row, since the engine and the listener outlive a single
    // pass of the loop.
    engine->time().timeScale = c.timeScale;
    AudioListener::SetPause(c.listenerPaused);
    ASSERT_TRUE(source.isPlaying());

    engine->RunFor(0.9);
    EXPECT_NEAR(source.time(), c.timeAfter09, 1e-3f);
    EXPECT_EQ(source.isPlaying(), c.playingAfter09);
    engine->RunFor(0.2);
    EXPECT_EQ(source.isPlaying(), c.playingAfter11);
  }
}

TEST_F(AudioTest, PlayOnAwakeStartsOnTheFirstEnableOnly) {
  AudioSource& quiet = LoadSource("radio", false);
  EXPECT_FALSE(quiet.isPlaying());

  AudioSource& source = LoadSource("radio", true);
  EXPECT_TRUE(source.isPlaying());
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.gameObject().SetActive(true);
  // Deactivating stopped the clip, and enabling the source a second time does not start it again.
  EXPECT_FALSE(source.isPlaying());

  AudioSource& silent = LoadSource("", true);  // nothing to play
  EXPECT_FALSE(silent.isPlaying());
}

TEST_F(AudioTest, ScriptsDriveTheSourceByNameAndPauseHoldsThePosition) {
  AudioSource& source = LoadSource("engine_loop", false, [](AudioSource& s) { s.loop = true; });
  EXPECT_TRUE(source.CallMethod("Play"));
  engine->RunFor(0.3);
  EXPECT_TRUE(source.CallMethod("Pause"));
  const float heldAt = source.time();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  engine->RunFor(0.5);
  // Compared exactly, not nearly: a paused clock must not move at all.
  EXPECT_EQ(source.time(), heldAt);
  source.CallMethod("UnPause");
  EXPECT_TRUE(source.isPlaying());
  source.CallMethod("Stop");
  EXPECT_FALSE(source.isPlaying());
  // Stop rewinds to the start, where Pause kept the position.
  EXPECT_EQ(source.time(), 0.f);

  source.CallMethod("PlayOneShot", engine::Value{std::string("door")});
  EXPECT_EQ(source.oneShotCount(), 1);

  source.SetEnabled(false);
  source.Play();  // a disabled source stays silent
  source.PlayOneShot("door");
  EXPECT_FALSE(source.isPlaying());
  // The disabled source dropped the one-shot without counting it, so only the earlier door remains
  // in the total.
  EXPECT_EQ(source.oneShotCount(), 1);
}

// A paused clip holds its place while a one-shot over it still runs out, and once the one-shot
// is gone the paused source resumes from the place it held.
TEST_F(AudioTest, OneShotOverAPausedClipRunsOutWhileTheClipHolds) {
  AudioClips::Register("engine_loop", 2.f);
  AudioClips::Register("door", 0.4f);
  AudioSource& source = LoadSource("engine_loop", true, [](AudioSource& s) { s.loop = true; });
  engine->RunFor(0.3);
  source.Pause();
  const float heldAt = source.time();
  source.PlayOneShot("door");
  engine->RunFor(0.3);
  EXPECT_EQ(source.oneShots().size(), 1u);
  // Together with the 0.3 s before, this makes 0.5 s, past the door's 0.4 s.
  engine->RunFor(0.2);
  EXPECT_TRUE(source.oneShots().empty());
  engine->RunFor(1.0);
  EXPECT_EQ(source.time(), heldAt);
  source.UnPause();
  engine->RunFor(0.5);
  // The position goes from about 0.3 to 0.8, well short of the 2 s length, so the loop does not
  // wrap and a plain sum holds.
  EXPECT_NEAR(source.time(), heldAt + 0.5f, 1e-3f);
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndBelongsToOneRun) {
  AudioListener::SetVolume(1.5f);
  EXPECT_EQ(AudioListener::volume(), 1.f);
  AudioListener::SetVolume(-2);
  EXPECT_EQ(AudioListener::volume(), 0.f);
  AudioClips::Register("bell", 3);
  engine::LogCapture log;
  // A negative length is refused with a warning that names the clip, and the name stays
  // unregistered.
  AudioClips::Register("broken", -1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "broken"));
  EXPECT_FALSE(AudioClips::IsRegistered("broken"));
  {
    testsupport::TempFolder otherFolder;
    engine::Engine other(engine::EngineOptions{otherFolder.path()});
    // While the second engine lives, the static calls answer for it: full volume, no pause and no
    // bell, whose length falls back to the default.
    EXPECT_EQ(AudioListener::volume(), 1.f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(AudioClips::Length("bell"), AudioClips::kDefaultLength);
  }
  // Once the second engine is gone, the first one's volume and clip lengths are in force again,
  // unchanged.
  EXPECT_EQ(AudioListener::volume(), 0.f);
  EXPECT_EQ(AudioClips::Length("bell"), 3.f);
}

}  // namespace
