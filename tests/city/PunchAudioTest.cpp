/*
 * Tests how an event turns into a punch sound. The fixture puts a quiet audio source and the punch
 * component on one fighter, and the tests trigger the hit and read the source's clip and play
 * count. Frames are not run between calls, so a sound stays on until it is stopped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "city/PunchAudio.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "tests/support/EngineFixture.h"

namespace {

class PunchAudioTest : public testsupport::EngineFixture {
 protected:
  PunchAudioTest() {
    LoadScene([this](engine::Scene& scene) {
      engine::GameObject& fighter = scene.CreateObject("Fighter");
      source = &fighter.AddComponent<engine::AudioSource>();
      source->playOnAwake = false;
      punch = &fighter.AddComponent<PunchAudio>();
      punch->audioSource = *source;
    });
  }

  engine::AudioSource* source = nullptr;
  PunchAudio* punch = nullptr;
};

TEST_F(PunchAudioTest, AnEventPlaysADrawnPunchUnlessOneStillSounds) {
  // The scripted source yields 2, which draws index 2 of the three clips, PunchC.
  engine::ScopedRandomSource rolls(std::make_unique<engine::SequenceRandomSource>(std::vector<std::uint64_t>{2}));
  punch->clips = {"PunchA", "PunchB", "PunchC"};
  ASSERT_TRUE(punch->CallMethod("PlayHitAudio"));
  EXPECT_EQ(source->clip, "PunchC");
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->playCount(), 1);
  punch->PlayHitAudio();
  EXPECT_EQ(source->playCount(), 1);
  source->Stop();
  punch->PlayHitAudio();
  EXPECT_EQ(source->playCount(), 2);
}

TEST_F(PunchAudioTest, WithoutClipsOrASourceNothingSounds) {
  punch->PlayHitAudio();
  EXPECT_EQ(source->playCount(), 0);
  punch->clips = {"PunchA"};
  // A clip is now set, so the missing source alone keeps it silent.
  punch->audioSource = {};
  punch->PlayHitAudio();
  EXPECT_EQ(source->playCount(), 0);
}

}  // namespace
