/*
 * Plays the sounds of the city's sound manager and checks which source each operation uses, which
 * clip it takes and whether it interrupts, overlays or is skipped. Random choices are scripted
 * through a replaced random source, so expected clips can be named by index. An operation either
 * sets the source's clip and plays it, or fires a one-shot that leaves the clip alone, and the
 * tests tell the two apart by the clip, the playing state and the one-shot count. Several
 * operations share a source or are held back by another one, so the order of calls inside a test
 * matters.
 */
#include "core/hub/MAudioManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Random.h"
#include "tests/support/CityFixture.h"

namespace {

using Source = engine::Handle<engine::AudioSource>;

class MAudioManagerTest : public testsupport::CityFixture {
 protected:
  MAudioManagerTest() {
    LoadCityWith({"SoundsAndDialogs"});  // the sound manager is all it needs
    engine->RunFrame();
    sounds = MAudioManager::Instance.get();
  }

  // Scripts the raw numbers behind the random picks: raw r picks element r % length.
  void ScriptPicks(std::vector<std::uint64_t> raws) {
    // The scripted source is kept in a member so that it outlives this call; as a local it would
    // be gone before the first pick.
    picks = std::make_unique<engine::ScopedRandomSource>(std::make_unique<engine::SequenceRandomSource>(std::move(raws)));
  }
  static std::string LastOneShot(const Source& source) {
    // An empty string stands for a source that has fired no one-shot, so the comparison fails
    // normally instead of reading the back of an empty list.
    return source->oneShots().empty() ? "" : source->oneShots().back().clip;
  }

  MAudioManager* sounds = nullptr;
  std::unique_ptr<engine::ScopedRandomSource> picks;
};

TEST_F(MAudioManagerTest, EachOperationPlaysItsClipOnItsSourceTheWayItShould) {
  ASSERT_NE(sounds, nullptr);
  enum class Way { SetAndPlay, OneShot };
  // Pointers to members let one loop run all operations, whichever source they use. The clip is
  // copied from the manager's own lists, so renaming a sound does not break the table.
  struct Case {
    const char* name;
    void (MAudioManager::*play)();
    Source MAudioManager::*source;
    std::string clip;
    Way way;
  };
  MAudioManager& m = *sounds;
  // Every random pick below takes the second clip of its list.
  const Case cases[] = {
      {"horn", &MAudioManager::PlayCarHorn, &MAudioManager::hornAudioSource, m.hornClips.at(1), Way::SetAndPlay},
      {"men die", &MAudioManager::PlayMenDieAudio, &MAudioManager::dieAudioSource, m.menDieClips.at(1), Way::SetAndPlay},
      {"women die", &MAudioManager::PlayWomenDieAudio, &MAudioManager::dieAudioSource, m.womenDieClips.at(1), Way::SetAndPlay},
      {"men hurt", &MAudioManager::PlayMenHurtAudio, &MAudioManager::dieAudioSource, m.menHurtClips.at(1), Way::SetAndPlay},
      {"women hurt", &MAudioManager::PlayWomenHurtAudio, &MAudioManager::dieAudioSource, m.womeHurtClips.at(1), Way::SetAndPlay},
      {"barrier", &MAudioManager::PlayBarrierOpenAudio, &MAudioManager::dieAudioSource, m.barrierOpenClip, Way::OneShot},
      {"explosion", &MAudioManager::PlayCarExplosionClip, &MAudioManager::audioSource, m.explosionClips.at(1), Way::SetAndPlay},
      {"dialog", &MAudioManager::DialogOpenAudio, &MAudioManager::audioSource, m.dialogClip, Way::SetAndPlay},
      {"reward", &MAudioManager::RewardAudio, &MAudioManager::audioSource, m.rewardClip, Way::SetAndPlay},
      {"speed reward", &MAudioManager::PlaySpeedReward, &MAudioManager::audioSource, m.speedRewardClip, Way::SetAndPlay},
      {"door open", &MAudioManager::OpenCarDoorClip, &MAudioManager::audioSource, m.doorCarOpenClips.at(1), Way::SetAndPlay},
      {"door close", &MAudioManager::CloseCarDoorClip, &MAudioManager::audioSource, m.doorCarCloseClips.at(1), Way::SetAndPlay},
      {"cheat", &MAudioManager::CheatClipPlay, &MAudioManager::audioSource, m.cheatClip, Way::SetAndPlay},
      {"exit friction", &MAudioManager::PlayExitCarFrictionClip, &MAudioManager::extraAudioSource, m.exitCarFrictionClip, Way::SetAndPlay},
      {"collect", &MAudioManager::PlayObjectCollectedAudio, &MAudioManager::extraAudioSource, m.objectCollectClip, Way::OneShot},
      {"mission complete", &MAudioManager::PlayMissionCompleteAudio, &MAudioManager::extraAudioSource, m.missionCompleteClip, Way::OneShot},
      {"crash", &MAudioManager::PlayerCrashAudio, &MAudioManager::carCrashSource, m.crashClips.at(1), Way::SetAndPlay},
      {"wasted", &MAudioManager::PlayerWasted, &MAudioManager::dieAudioSource, m.wastedClip, Way::OneShot},
      {"pistol", &MAudioManager::ShootPistol, &MAudioManager::pistolAudioSource, m.pistolShootClip, Way::OneShot},
      {"pistol reload", &MAudioManager::ReloadPistol, &MAudioManager::pistolAudioSource, m.pistolReloadClip, Way::OneShot},
      {"rifle", &MAudioManager::ShootRifle, &MAudioManager::rifleAudioSource, m.rifleShootClip, Way::OneShot},
  };
  // Raw 1 gives 1 % length, which is element 1 for any list of two or more clips.
  ScriptPicks({1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.clip.empty());
    // Each starts from silence: the skip rules have their own test.
    for (const Source* quiet : {&m.audioSource, &m.dieAudioSource, &m.extraAudioSource, &m.hornAudioSource,
                                &m.carCrashSource, &m.pistolAudioSource, &m.rifleAudioSource}) {
      (*quiet)->Stop();
      (*quiet)->SetClip("Before");
    }
    engine::AudioSource& source = *(m.*c.source);
    // Sources are shared between cases and Stop is not relied on to clear the count, so the check
    // is on the difference, not on the total.
    const int oneShotsBefore = source.oneShotCount();
    (m.*c.play)();
    if (c.way == Way::SetAndPlay) {
      EXPECT_EQ(source.clip, c.clip);
      EXPECT_TRUE(source.isPlaying());
      EXPECT_EQ(source.oneShotCount(), oneShotsBefore);
    } else {
      // A one-shot must not touch the source's own clip or start it playing, so the marker set
      // above is still there.
      EXPECT_EQ(source.clip, "Before");
      EXPECT_FALSE(source.isPlaying());
      EXPECT_EQ(source.oneShotCount(), oneShotsBefore + 1);
      EXPECT_EQ(LastOneShot(m.*c.source), c.clip);
    }
  }
}

TEST_F(MAudioManagerTest, RandomPicksTakeTheDrawnElementOfTheirList) {
  // With three clips the raw numbers 0, 2, 1 and 5 pick elements 0, 2, 1 and 5 % 3 = 2.
  ScriptPicks({0, 2, 1, 5});
  std::vector<std::string> played;
  for (int i = 0; i < 4; ++i) {
    sounds->PlayCarExplosionClip();
    played.push_back(sounds->audioSource->clip);
  }
  const auto& clips = sounds->explosionClips;
  // The length is pinned because the expected order depends on it: with four clips raw 5 would
  // pick element 1.
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_EQ(played, (std::vector<std::string>{clips[0], clips[2], clips[1], clips[2]}));
}

TEST_F(MAudioManagerTest, TwoDeathsRestartTheVoiceAndAHurtCryDuringOneIsDropped) {
  // The two deaths draw 0 and 2, so their clips differ and a second death that failed to replace
  // the first would show. The cry at the end takes the second clip of its list.
  ScriptPicks({0, 2, 1});
  sounds->PlayMenDieAudio();
  engine->RunFrame();
  sounds->PlayMenDieAudio();  // same frame of play as far as the listener can tell
  EXPECT_EQ(sounds->dieAudioSource->clip, sounds->menDieClips[2]);
  // A frame has passed since the first death, so a time of zero means that the voice started over.
  EXPECT_EQ(sounds->dieAudioSource->time(), 0.f);
  sounds->PlayMenHurtAudio();
  sounds->PlayWomenHurtAudio();
  EXPECT_EQ(sounds->dieAudioSource->clip, sounds->menDieClips[2]);

  // The wait comes from the clip's own length, with a little extra to get past its end. Once the
  // source is silent a hurt cry is accepted again.
  engine->RunFor(engine::AudioClips::Length(sounds->menDieClips[2]) + 0.1);
  ASSERT_FALSE(sounds->dieAudioSource->isPlaying());
  sounds->PlayWomenHurtAudio();
  EXPECT_EQ(sounds->dieAudioSource->clip, sounds->womeHurtClips[1]);
}

TEST_F(MAudioManagerTest, BusySourcesSkipTheirEffects) {
  struct Case {
    const char* name;
    // The source that blocks an effect need not be the one the effect plays on: a door or reward
    // sound on the general source holds back the pistol, which has its own.
    std::function<void()> occupy;  // makes the guarding source play
    void (MAudioManager::*play)();
    Source MAudioManager::*quiet;   // stays as it was
  };
  MAudioManager& m = *sounds;
  const Case cases[] = {
      {"horn over a horn", [&] { m.PlayCarHorn(); }, &MAudioManager::PlayCarHorn, &MAudioManager::hornAudioSource},
      {"crash over a crash", [&] { m.PlayerCrashAudio(); }, &MAudioManager::PlayerCrashAudio, &MAudioManager::carCrashSource},
      {"pistol over a door", [&] { m.OpenCarDoorClip(); }, &MAudioManager::ShootPistol, &MAudioManager::pistolAudioSource},
      {"reload over a reward", [&] { m.RewardAudio(); }, &MAudioManager::ReloadPistol, &MAudioManager::pistolAudioSource},
  };
  ScriptPicks({0, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.occupy();
    engine::AudioSource& quiet = *(m.*c.quiet);
    const std::string clip = quiet.clip;
    // The play position is compared as well, because restarting the same clip would leave its name
    // unchanged.
    const float at = quiet.time();
    const int oneShots = quiet.oneShotCount();
    (m.*c.play)();
    EXPECT_EQ(quiet.clip, clip);
    EXPECT_EQ(quiet.time(), at);
    EXPECT_EQ(quiet.oneShotCount(), oneShots);
    engine->RunFor(5);  // everything has ended
  }
  m.ShootPistol();  // the general source is quiet again
  EXPECT_EQ(LastOneShot(m.pistolAudioSource), m.pistolShootClip);
}

TEST_F(MAudioManagerTest, EmptyListsAndMissingSourcesPlayNothing) {
  // A voice is already running, so an empty list must leave it alone, not stop it or clear its
  // clip.
  sounds->dieAudioSource->SetClip("Cry");
  sounds->dieAudioSource->Play();
  sounds->menDieClips.clear();
  sounds->hornClips.clear();
  ScriptPicks({0});
  sounds->PlayMenDieAudio();
  sounds->PlayCarHorn();
  EXPECT_EQ(sounds->dieAudioSource->clip, "Cry");
  EXPECT_TRUE(sounds->dieAudioSource->isPlaying());
  EXPECT_FALSE(sounds->hornAudioSource->isPlaying());

  // The objects behind two sources are destroyed while the manager still holds handles to them.
  // The two calls that follow have nothing to play or stop and just have to return.
  engine->Destroy(sounds->carCrashSource->gameObject());
  engine->Destroy(sounds->radioAudioSource->gameObject());
  sounds->PlayerCrashAudio();
  sounds->StopRadio();
  engine->RunFrame();
  EXPECT_FALSE(sounds->carCrashSource);
}

TEST_F(MAudioManagerTest, TheWastedStingGoesOverTheVoiceAndTheRadioStops) {
  ScriptPicks({0});
  sounds->PlayMenDieAudio();
  sounds->PlayerWasted();
  EXPECT_TRUE(sounds->dieAudioSource->isPlaying());
  // The sting is a one-shot, so the dying voice keeps both its clip and its playback on the same
  // source.
  EXPECT_EQ(sounds->dieAudioSource->clip, sounds->menDieClips[0]);
  EXPECT_EQ(LastOneShot(sounds->dieAudioSource), sounds->wastedClip);

  sounds->radioAudioSource->Play();
  ASSERT_TRUE(sounds->radioAudioSource->isPlaying());
  sounds->StopRadio();
  EXPECT_FALSE(sounds->radioAudioSource->isPlaying());
}

TEST_F(MAudioManagerTest, AfterTheStingVoicesAreHeardThroughAMutedListenerForGood) {
  engine::AudioListener::SetVolume(0);  // a pausing dialog mutes the game
  // The sting makes the voice source ignore the listener's volume, and that is not undone
  // afterwards. The later death cry is heard at the source's own volume, while the crash source is
  // still muted by the listener.
  sounds->PlayerWasted();
  ScriptPicks({0});
  sounds->PlayMenDieAudio();
  EXPECT_FLOAT_EQ(sounds->dieAudioSource->audibleVolume(), sounds->dieAudioSource->volume());
  EXPECT_FLOAT_EQ(sounds->carCrashSource->audibleVolume(), 0.f);
}

TEST_F(MAudioManagerTest, TheLastManagerCreatedIsTheInstanceAndKnowsItsScene) {
  EXPECT_EQ(sounds->activeScene, "MainPlay");
  // Creating a second manager moves the static handle over to it, without the first being
  // destroyed.
  auto& second = engine->activeScene()->CreateObject("SecondSounds").AddComponent<MAudioManager>();
  EXPECT_EQ(MAudioManager::Instance.get(), &second);
  // Both managers belong to the scene being left, so the handle must come out empty and not point
  // at a destroyed object.
  engine->LoadSceneNow("MainMenu");
  EXPECT_FALSE(MAudioManager::Instance);
}

}  // namespace
