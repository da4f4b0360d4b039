/*
 * Drives the menu's character carousel through its buttons and checks what is shown, what is
 * stored and where the camera stands. Each character has a stored count of ads still to watch; at
 * 0 the select button is offered, above 0 the watch-ad button with the count. Tests load the menu,
 * go to the character screen, which seeds the counts, and then step, watch ads or select. Stored
 * values outlast a reload of the menu, so calling LoadMenu() twice stands for a later visit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menu/CharacterSelection.h"
#include "core/hub/MGameManager.h"
#include "core/menu/MenuController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/vcam/VirtualCamera.h"
#include "tests/core/menu/MenuFixture.h"

namespace {

using Strings = std::vector<std::string>;

class CharacterSelectionTest : public testsupport::MenuFixture {
 protected:
  // The active scene is searched on each call, so the result is still right after another
  // LoadMenu(), where a reference kept from before would belong to the earlier scene.
  CharacterSelection& Carousel() { return On<CharacterSelection>("Canvas/CharacterPanel"); }
  MenuController& Menu() { return On<MenuController>("MenuManager"); }
  // The characters whose holders are shown.
  Strings ShownCharacters() {
    Strings shown;
    for (const auto& holder : Carousel().charactesHolder) {
      if (holder->activeSelf()) shown.push_back(holder->name());
    }
    return shown;
  }
  bool SelectShown() { return Shown("Canvas/CharacterPanel/SelectButton"); }
  bool WatchShown() { return Shown("Canvas/CharacterPanel/WatchAdButton"); }
  std::string Remaining() { return On<engine::Text>("Canvas/CharacterPanel/RemainingAds").text; }
  void Next() { Press("Canvas/CharacterPanel/NextButton"); }
};

TEST_F(CharacterSelectionTest, TheFirstVisitSeedsEachCharactersCounterAndLaterVisitsKeepThem) {
  LoadMenu();
  EXPECT_FALSE(engine->prefs().HasKey("GirlPlayer"));  // the carousel seeds when it is first shown
  GoTo("character");
  // The default of -1 tells a counter stored as 0, as BoyPlayer's is, from one that was never
  // stored.
  for (const auto& [name, ads] : std::vector<std::pair<std::string, int>>{{"BoyPlayer", 0}, {"GirlPlayer", 3}, {"SwatPlayer", 3}}) {
    EXPECT_EQ(engine->prefs().GetInt(name, -1), ads) << name;
    EXPECT_EQ(engine->prefs().GetInt(name + "Total", -1), ads) << name;
  }
  // Stands for two of the three ads watched. The second visit must keep this 1 and not seed 3
  // again, while the Total entry still holds the full number.
  engine->prefs().SetInt("GirlPlayer", 1);
  LoadMenu();
  GoTo("character");
  EXPECT_EQ(engine->prefs().GetInt("GirlPlayer"), 1);
  EXPECT_EQ(engine->prefs().GetInt("GirlPlayerTotal"), 3);
}

TEST_F(CharacterSelectionTest, EachWatchedAdLowersTheCountUntilTheSelectButtonReplacesTheAdButton) {
  // The ad manager goes into the persistent scene, so it outlives the menu load that follows. Its
  // reward comes after 1 s, within the 1.5 s that WatchAd() runs.
  StartAds();
  LoadMenu();
  GoTo("character");
  EXPECT_TRUE(SelectShown());
  EXPECT_FALSE(WatchShown());
  Next();
  ASSERT_EQ(ShownCharacters(), Strings{"Holder_GirlPlayer"});
  EXPECT_FALSE(SelectShown());
  EXPECT_TRUE(WatchShown());
  EXPECT_EQ(Remaining(), "REMAINING ADS : 3");
  for (const char* left : {"REMAINING ADS : 2", "REMAINING ADS : 1"}) {
    WatchAd("Canvas/CharacterPanel/WatchAdButton");
    EXPECT_EQ(Remaining(), left);
    EXPECT_TRUE(WatchShown());
    EXPECT_EQ(Menu().buttonAudioSource->clip, "Reward");
  }
  // The third ad takes the count from 1 to 0, and that alone swaps the buttons; the character
  // needs no further step or reload.
  WatchAd("Canvas/CharacterPanel/WatchAdButton");
  EXPECT_EQ(engine->prefs().GetInt("GirlPlayer"), 0);
  EXPECT_TRUE(SelectShown());
  EXPECT_FALSE(WatchShown());
  // The next character still needs its own three.
  Next();
  EXPECT_EQ(Remaining(), "REMAINING ADS : 3");
  EXPECT_TRUE(WatchShown());
}

TEST_F(CharacterSelectionTest, AnAdClosedBeforeItsRewardLeavesTheCountAsItWas) {
  // The ad closes after 0.5 s, before the reward due at 1 s, so the 1.5 s run by WatchAd() covers
  // the whole of it.
  StartAds(ads::RewardedShow::CloseEarly);
  LoadMenu();
  GoTo("character");
  Next();
  WatchAd("Canvas/CharacterPanel/WatchAdButton");
  EXPECT_EQ(engine->prefs().GetInt("GirlPlayer"), 3);
  EXPECT_EQ(Remaining(), "REMAINING ADS : 3");
}

TEST_F(CharacterSelectionTest, SteppingWrapsBothWaysAndOnlyForwardPlaysTheChangeSound) {
  LoadMenu();
  GoTo("character");
  engine::AudioSource& source = *Menu().buttonAudioSource;
  struct Step {
    bool forward;
    const char* shown;
  };
  const std::vector<Step> steps{
      {true, "Holder_GirlPlayer"}, {true, "Holder_SwatPlayer"}, {true, "Holder_BoyPlayer"},  // wraps to the first
      {false, "Holder_SwatPlayer"},                                                          // wraps to the last
      {false, "Holder_GirlPlayer"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shown);
    // Clearing the clip and stopping the source makes each step answer for its own sound;
    // otherwise a backward step would still show the clip of the forward one before it.
    source.SetClip("");
    source.Stop();
    Press(step.forward ? "Canvas/CharacterPanel/NextButton" : "Canvas/CharacterPanel/PreviousButton");
    EXPECT_EQ(ShownCharacters(), Strings{step.shown});
    EXPECT_EQ(source.isPlaying(), step.forward);
    EXPECT_EQ(source.clip, step.forward ? "CharacterChange" : "");
  }
}

// The count of ads belongs to the locked character it was shown for: stepping on to a free one
// leaves no count of another's under its select button.
TEST_F(CharacterSelectionTest, AFreeCharacterShowsNoCountOfAdsLeftFromTheLockedOneBeforeIt) {
  LoadMenu();
  // Stored after the menu loads but before the carousel is first shown, so this also relies on the
  // seeding leaving an existing 0 alone.
  engine->prefs().SetInt("SwatPlayer", 0);  // unlocked on an earlier visit
  GoTo("character");
  struct Step {
    const char* shown;
    bool locked;
    const char* remaining;
  };
  const std::vector<Step> steps{
      {"Holder_GirlPlayer", true, "REMAINING ADS : 3"},
      {"Holder_SwatPlayer", false, ""},  // unlocked by its ads
      {"Holder_BoyPlayer", false, ""},   // free from the start
      {"Holder_GirlPlayer", true, "REMAINING ADS : 3"},
  };
  // The carousel opens on BoyPlayer, so four steps forward go once round and on to GirlPlayer
  // again, covering locked to free, free to free and free to locked.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shown);
    Next();
    ASSERT_EQ(ShownCharacters(), Strings{step.shown});
    EXPECT_EQ(WatchShown(), step.locked);
    EXPECT_EQ(SelectShown(), !step.locked);
    EXPECT_EQ(Remaining(), step.remaining);
  }
}

TEST_F(CharacterSelectionTest, TheSharedButtonsListenForTheShownCharacterOnly) {
  LoadMenu();
  GoTo("character");
  engine::Button& select = On<engine::Button>("Canvas/CharacterPanel/SelectButton");
  engine::Button& watch = On<engine::Button>("Canvas/CharacterPanel/WatchAdButton");
  // Every character uses the same two buttons, so a step that added its listeners without removing
  // the previous character's would raise these counts. A leftover one would let a single press act
  // for two characters.
  for (int step = 0; step < 4; ++step) {
    EXPECT_EQ(select.onClick.runtimeListenerCount(), 1);
    EXPECT_EQ(watch.onClick.runtimeListenerCount(), 2);  // the log line and the character's ad
    Next();
  }
  engine::LogCapture log;
  // The fourth step has left GirlPlayer, a locked character, on show. Invoke() runs the listeners
  // directly, without the check on input that Press() makes.
  watch.onClick.Invoke();
  EXPECT_TRUE(log.Contains("WatchAdButton"));
  // Without the ad manager of a real start there is nothing to show.
  EXPECT_TRUE(log.Contains("Watch Ad Button clicked. Showing ad..."));
}

TEST_F(CharacterSelectionTest, SelectingStoresTheIndexAndTheTemplateAndTheNextVisitStartsThere) {
  LoadMenu();
  GoTo("character");
  // Stepping back from index 0 wraps to index 2. The count is changed while that character is
  // already on show, so the test steps away and back to have the buttons chosen again from the
  // stored 0.
  Press("Canvas/CharacterPanel/PreviousButton");  // the last one, free for this test
  engine->prefs().SetInt("SwatPlayer", 0);
  Next();
  Press("Canvas/CharacterPanel/PreviousButton");
  ASSERT_TRUE(SelectShown());
  PressAndBlend("Canvas/CharacterPanel/SelectButton");
  EXPECT_EQ(engine->prefs().GetInt("LastSelected", -1), 2);
  EXPECT_EQ(MGameManager::Instance().playerName, "SwatPlayer");
  EXPECT_EQ(ShownPanels(), Strings{"Canvas/WeaponPanel"});
  // The weapon screen's shot: the character's own camera is off and the lens is wider.
  EXPECT_FALSE(Shown("Characters/Holder_SwatPlayer/CM_SwatPlayer"));
  EXPECT_FLOAT_EQ(On<engine::Camera>("MainCamera").fieldOfView, 60.f);
  EXPECT_EQ(At("MainCamera").transform().position(), At("CameraPoses/WeaponCameraPos").transform().position());

  LoadMenu();
  // The stored index is already in place after the load, before the character screen is opened.
  EXPECT_EQ(Carousel().count, 2);
  GoTo("character");
  EXPECT_EQ(ShownCharacters(), Strings{"Holder_SwatPlayer"});
}

TEST_F(CharacterSelectionTest, AStoredIndexOutsideTheCarouselStartsAtTheFirstCharacter) {
  // With three characters the valid indexes are 0 to 2: 3 is just past the end, -1 just before the
  // start, and 2147483647 is the largest int, where adding one would overflow.
  for (int stored : {3, -1, 2147483647}) {
    SCOPED_TRACE(stored);
    engine->prefs().SetInt("LastSelected", stored);
    LoadMenu();
    EXPECT_EQ(Carousel().count, 0);
    GoTo("character");
    EXPECT_EQ(ShownCharacters(), Strings{"Holder_BoyPlayer"});
    // Writing the field directly bypasses the check made on loading, so NextScreen() needs its
    // own: it must fall back to index 0, and store that, before using the count to pick a
    // character.
    Carousel().count = stored;  // a scene value the same
    Carousel().NextScreen();
    EXPECT_EQ(MGameManager::Instance().playerName, "BoyPlayer");
    EXPECT_EQ(engine->prefs().GetInt("LastSelected"), 0);
    Blend();
  }
}

TEST_F(CharacterSelectionTest, TheShownCharactersCameraIsLiveAndDrifts) {
  LoadMenu();
  GoTo("character");
  vcam::VirtualCamera& shot = On<vcam::VirtualCamera>("Characters/Holder_BoyPlayer/CM_BoyPlayer");
  EXPECT_TRUE(shot.IsLive());
  const engine::Vector3 before = At("MainCamera").transform().position();
  engine->RunFor(2);
  const engine::Vector3 after = At("MainCamera").transform().position();
  EXPECT_NE(before, after);
  // Equality with the shot's own position shows that the live virtual camera is what moves the
  // main camera; the next line keeps that drift within 0.41 of the pivot.
  EXPECT_EQ(after, shot.ShotPosition());
  EXPECT_LE(engine::Vector3::Distance(after, At("CameraPoses/CameraPivot").transform().position()), 0.41f);
  Next();
  EXPECT_TRUE(On<vcam::VirtualCamera>("Characters/Holder_GirlPlayer/CM_GirlPlayer").IsLive());
}

TEST_F(CharacterSelectionTest, WithoutTheMenuControllerARewardChangesNothing) {
  LoadMenu();
  GoTo("character");
  auto& unlocker = On<ItemUnlockerOnRewarded>("Characters/Holder_BoyPlayer/BoyPlayer");
  // With the controller gone, a reward must leave the count at 0 and not take it to -1, and
  // SelectPlayer() must still record the character's name.
  engine->Destroy(Menu());
  unlocker.OnRewardedDone();
  EXPECT_EQ(engine->prefs().GetInt("BoyPlayer"), 0);
  unlocker.SelectPlayer();
  EXPECT_EQ(MGameManager::Instance().playerName, "BoyPlayer");
}

}  // namespace

namespace {

// Thirty seconds on the character screen: the camera stays on its drift round the pivot and the
// character stays in front of it; BACK puts the menu's camera back as it was, the shots let go.
TEST_F(CharacterSelectionTest, TheCameraStaysOnTheCharacterAndBackRestoresTheMenusCamera) {
  LoadMenu();
  engine::Transform& camera = At("MainCamera").transform();
  // Position, rotation and lens are copied before the character screen takes the camera over,
  // since camera itself is a reference that follows every later change.
  const engine::Vector3 menuPosition = camera.position();
  const engine::Quaternion menuRotation = camera.rotation();
  const float menuLens = At("MainCamera").GetComponent<engine::Camera>()->fieldOfView;
  GoTo("character");
  const engine::Vector3 pivot = At("CameraPoses/CameraPivot").transform().position();
  for (int second = 0; second < 30; ++second) {
    engine->RunFor(1);
    ASSERT_LE(engine::Vector3::Distance(camera.position(), pivot), 0.41f) << "after " << second + 1 << " s";
    // Aims 1.5 above the character's origin. A dot product over 0.95 keeps that point within about
    // 18 degrees of the camera's forward direction.
    const engine::Vector3 head = At("Characters/Holder_BoyPlayer/BoyPlayer").transform().position() + engine::Vector3{0, 1.5f, 0};
    const engine::Vector3 towards = (head - camera.position()).normalized();
    ASSERT_GT(engine::Vector3::Dot(camera.forward(), towards), 0.95f) << "after " << second + 1 << " s";
  }
  PressAndBlend("Canvas/CharacterPanel/BackButton");
  EXPECT_TRUE(Shown("Canvas/MainMenuPanel"));
  // Three more seconds give a shot that had not let go time to move the camera, which the exact
  // comparison of position and lens would then catch.
  engine->RunFor(3);
  EXPECT_EQ(camera.position(), menuPosition);
  EXPECT_TRUE(engine::Approximately(camera.rotation(), menuRotation, 1e-5f));
  EXPECT_EQ(At("MainCamera").GetComponent<engine::Camera>()->fieldOfView, menuLens);
  EXPECT_EQ(ShownCharacters(), Strings{});
}

}  // namespace
