/*
 * Runs the dialogs for death, lost time, pause, low health and ads, and checks what they do to the
 * time scale, the listener's volume and the player. A test usually loads the city, brings about a
 * death or another trigger, lets frames pass, then presses a button by its scene path. The time
 * scale and volume are shared by the whole engine, so a dialog that stops the city has to give
 * them back. Several tests depend on waits measured against the death dialog's delay of 2.5 s and
 * the short closing after a revive.
 */
#include "core/hud/PauseDialogs.h"

#include <gtest/gtest.h>

#include "core/hud/ReviveSeat.h"
#include "platform/physics/Rigidbody.h"

#include <functional>
#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/MTimer.h"
#include "core/hud/InventorySystem.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Network.h"
#include "platform/engine/Ui.h"
#include "services/MaxAdManager.h"
#include "tests/support/CityFixture.h"
#include "tests/support/RewardingAds.h"

// The dialogs that stop the city, driven through real frames of a slim city with its ads ready.
namespace {

using engine::GameObject;
using engine::Vector3;

// A boat's drive source as far as the revive knows it.
class TestBoatSeat : public engine::Component, public ReviveSeat {
  KORVIN_COMPONENT(TestBoatSeat, engine::Component)
  int seated = 0;
  // Counting the calls, instead of setting a flag, lets a test tell one seating from two.
  void SetFakePlayer() override { ++seated; }
};

// Loading is left to Load rather than the constructor, because one test needs a city with more
// parts, and a fatal ASSERT cannot be used in a constructor.
class PauseDialogsTest : public testsupport::CityFixture {
 protected:
  static constexpr float kStep = 1.f / 30;

  void Load() {
    testsupport::AddRewardingAds(*engine);
    hub = &LoadCityWith({"PauseDialogs"});
    Seconds(0.2f);
    // The volume 0.7 differs from both the muted 0 and the full 1, so a test can tell that the
    // chosen volume came back and not some default.
    MGameManager::Instance().volume = 0.7f;
    engine::AudioListener::SetVolume(0.7f);
    ASSERT_NE(hub->player.get(), nullptr);
    hero = &hub->player->gameObject();
    spawn = hero->transform().position();
  }
  // The ad event and the listener's volume are static and outlive the fixture, so they are put
  // back here or the next test would inherit them.
  ~PauseDialogsTest() override {
    MaxAdManager::OnRewardedAdCompletedEvent.Clear();
    engine::AudioListener::SetVolume(1);
  }
  // Frames of real time, whatever the time scale.
  void Seconds(float seconds) {
    // Adding a half rounds to the nearest frame: 0.2 s is 6 frames, where plain truncation could
    // give 5 if the division came out slightly low.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }
  // The lookup runs in the active scene on each call, so after a reload it finds the new city's
  // object. A reference kept from before the reload must not be used.
  GameObject& At(const std::string& path) {
    GameObject* found = engine->activeScene()->FindByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  void Press(const std::string& path) { At(path).GetComponent<engine::Button>()->Press(); }
  // Presses an ad button and runs until the ad granted its reward or 10 s of real time passed.
  void WatchAd(const std::string& path, const std::function<bool()>& granted) {
    Press(path);
    // The condition is tested before each frame, so the run stops as soon as the reward is
    // granted. Callers rely on this to see the death dialog still open while it closes.
    for (int frame = 0; frame < 300 && !granted(); ++frame) engine->RunFrame(kStep);
    ASSERT_TRUE(granted());
  }
  character::Health& PlayerHealth() { return *hero->GetComponent<character::Health>(); }
  float Scale() { return engine->time().timeScale; }

  KorvinController* hub = nullptr;
  GameObject* hero = nullptr;
  Vector3 spawn;
};

TEST_F(PauseDialogsTest, ThePlayerShotDeadSeesTheDeathDialogOnceAndARewardedAdRevivesHim) {
  Load();
  GameObject& dialog = At("DialogCanvas/DeadDialog");
  // Dying 12 m from the spawn point makes the later distance check mean something: under 1 m can
  // then only come from a respawn.
  hero->GetComponent<character::CharacterLocomotion>()->SetPosition(spawn + Vector3{12, 0, 0});
  Seconds(0.1f);
  PlayerHealth().Damage(1000);
  hub->isPlayerAlive = false;
  // Asked again for the same death.
  engine->FindObjectOfType<DeadDialogAlternate>()->ActiveDeadDialog();
  // The two waits bracket the delay: still closed after 2.3 s, open after 2.6 s.
  Seconds(2.3f);
  EXPECT_FALSE(dialog.activeSelf());
  Seconds(0.3f);
  ASSERT_TRUE(dialog.activeSelf());
  EXPECT_EQ(Scale(), 0);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  // The second ask opens nothing more once the dialog is closed.
  dialog.SetActive(false);
  Seconds(3);
  EXPECT_FALSE(dialog.activeSelf());
  // Opened again by hand, since the ad button pressed next belongs to this dialog.
  dialog.SetActive(true);

  WatchAd("DialogCanvas/DeadDialog/WatchAdButton", [&] { return hub->isPlayerAlive; });
  EXPECT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
  EXPECT_TRUE(PlayerHealth().alive());
  EXPECT_FLOAT_EQ(PlayerHealth().HealthValue(), 100);
  EXPECT_LT(Vector3::Distance(hero->transform().position(), spawn), 1.f);
  // The reward gives back time, sound and health at once, while the dialog itself stays up a
  // little longer and is gone 0.6 s later.
  EXPECT_TRUE(dialog.activeSelf());
  Seconds(0.6f);
  EXPECT_FALSE(dialog.activeSelf());
}

// Shot dead again while the dialog is still closing after the revive: the new death gets its
// dialog, whether it comes after the closing (the city's own delay) or before it ends.
class DeathWhileClosingTest : public PauseDialogsTest, public ::testing::WithParamInterface<float> {};

TEST_P(DeathWhileClosingTest, ADeathWhileTheDialogClosesAfterARevivalOpensItAgain) {
  const float delay = GetParam();
  Load();
  GameObject& dialog = At("DialogCanvas/DeadDialog");
  // The delay is changed before the first death, so both deaths of this test wait equally long.
  engine->FindObjectOfType<DeadDialogAlternate>()->delay = delay;
  PlayerHealth().Damage(1000);
  hub->isPlayerAlive = false;
  Seconds(delay + 0.2f);
  ASSERT_TRUE(dialog.activeSelf());
  WatchAd("DialogCanvas/DeadDialog/WatchAdButton", [&] { return hub->isPlayerAlive; });
  ASSERT_TRUE(dialog.activeSelf());  // closing
  PlayerHealth().Damage(1000);
  hub->isPlayerAlive = false;
  // The wait covers the new delay and the closing of the old dialog as well: 0.9 s for a delay of
  // 0.2 s, 3.2 s for 2.5 s.
  Seconds(delay + 0.7f);
  EXPECT_TRUE(dialog.activeSelf());
  EXPECT_EQ(Scale(), 0);
  // One more second shows that a closing left over from the revive does not hide the newly opened
  // dialog.
  Seconds(1);
  EXPECT_TRUE(dialog.activeSelf());
}
// With 2.5 s the old closing has ended before the new death's dialog is due; with 0.2 s the dialog
// is due while the closing still runs.
INSTANTIATE_TEST_SUITE_P(Delays, DeathWhileClosingTest, ::testing::Values(2.5f, 0.2f));

TEST_F(PauseDialogsTest, GivingUpFailsTheMissionRestartReloadsTheCityAndHomeGoesToTheMenu) {
  struct Case {
    const char* dialog;
    const char* button;
    const char* scene;
  };
  const Case cases[] = {
      {"DialogCanvas/DeadDialog", "RestartButton", "MainPlay"},
      {"DialogCanvas/DeadDialog", "HomeButton", "MainMenu"},
      {"DialogCanvas/OutOfTimeDialog", "RestartButton", "MainPlay"},
      {"DialogCanvas/OutOfTimeDialog", "HomeButton", "MainMenu"},
      {"DialogCanvas/PauseDialog", "RestartButton", "MainPlay"},
      {"DialogCanvas/PauseDialog", "HomeButton", "MainMenu"},
  };
  Load();
  int failed = 0;
  engine::Handle<KorvinController> first(hub);
  MDeadDialog::OnMissionFailed.Add("count", [&failed] { ++failed; });
  At("DialogCanvas/DeadDialog").SetActive(true);
  EXPECT_EQ(Scale(), 0);
  Press("DialogCanvas/DeadDialog/GiveUpButton");
  EXPECT_EQ(failed, 1);
  // Time and volume are back as soon as the button is pressed, with no frame in between; the
  // dialog then needs up to 0.6 s to go.
  EXPECT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
  Seconds(0.6f);
  EXPECT_FALSE(At("DialogCanvas/DeadDialog").activeSelf());
  // The handler holds a reference to a local counter and the event is static, so it must be
  // removed before the test returns.
  MDeadDialog::OnMissionFailed.Remove("count");

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + "/" + c.button);
    // A fresh city for each case. From here on the fixture's hub and hero belong to a city that is
    // gone, so the loop reaches objects through At and the current manager instead.
    engine->LoadSceneNow("MainPlay");
    Seconds(0.1f);
    // A handle turns false once its object is destroyed, which is how a reload is told from a city
    // that merely kept its scene name.
    engine::Handle<KorvinController> before(KorvinController::manager.get());
    At(c.dialog).SetActive(true);
    EXPECT_EQ(Scale(), 0);
    Press(std::string(c.dialog) + "/" + c.button);
    EXPECT_EQ(Scale(), 1);
    // Going to the menu may take up to 600 frames, or 20 s. On a restart the name matches already,
    // so this loop ends at once and the half second after it gives the reload its time.
    for (int frame = 0; frame < 600 && engine->activeScene()->name() != c.scene; ++frame) engine->RunFrame(kStep);
    Seconds(0.5f);
    EXPECT_EQ(engine->activeScene()->name(), c.scene);
    EXPECT_FALSE(before);  // the old city is gone, a reload too
  }
}

TEST_F(PauseDialogsTest, GivingUpAfterADeathStandsThePlayerUpAndTheNextDeathOpensTheDialogAgain) {
  Load();
  GameObject& dialog = At("DialogCanvas/DeadDialog");
  auto* feet = hero->GetComponent<character::CharacterLocomotion>();
  // The second round shows that giving up clears the state of the first death; otherwise the next
  // one would open no dialog.
  for (int death = 1; death <= 2; ++death) {
    SCOPED_TRACE(death);
    feet->SetPosition(spawn + Vector3{12, 0, 0});
    Seconds(0.1f);
    PlayerHealth().Damage(1000);
    hub->isPlayerAlive = false;
    Seconds(2.6f);
    ASSERT_TRUE(dialog.activeSelf());
    Press("DialogCanvas/DeadDialog/GiveUpButton");
    EXPECT_EQ(Scale(), 1);
    EXPECT_TRUE(PlayerHealth().alive());
    EXPECT_FLOAT_EQ(PlayerHealth().HealthValue(), 100);
    EXPECT_TRUE(hub->isPlayerAlive);
    // Health alone would not prove he can play on: his movement component must be enabled again
    // too.
    EXPECT_TRUE(feet->enabled());
    EXPECT_LT(Vector3::Distance(hero->transform().position(), spawn), 1.f);
    Seconds(0.6f);
    EXPECT_FALSE(dialog.activeSelf());
  }
}

TEST_F(PauseDialogsTest, ADeathInACarRevivesAsOnFoot) {
  Load();
  // Just the flag is set and no car exists, so the revive must work without finding one.
  hub->isPlayerInCar = true;
  PlayerHealth().Damage(1000);
  hub->isPlayerAlive = false;
  Seconds(2.6f);
  ASSERT_TRUE(At("DialogCanvas/DeadDialog").activeSelf());
  WatchAd("DialogCanvas/DeadDialog/WatchAdButton", [&] { return hub->isPlayerAlive; });
  EXPECT_FLOAT_EQ(PlayerHealth().HealthValue(), 100);
  EXPECT_LT(Vector3::Distance(hero->transform().position(), spawn), 1.f);
}

TEST_F(PauseDialogsTest, AReviveInABoatOrTheAirWithoutAVehicleFallsBackToOnFoot) {
  Load();
  // Flying by the flag, but with no vehicle above him in the scene, so there is nothing to go on
  // in.
  hub->isPlayerFlying = true;
  At("DialogCanvas/DeadDialog").SetActive(true);
  PlayerHealth().Damage(1000);
  hub->isPlayerAlive = false;
  // Calling the reward handler directly leaves the ad out and tests the revive alone.
  At("DialogCanvas/DeadDialog").GetComponent<MDeadDialog>()->OnRewardedAdCompleted();
  EXPECT_TRUE(hub->isPlayerAlive);
  EXPECT_TRUE(PlayerHealth().alive());
}

TEST_F(PauseDialogsTest, AReviveInABoatOrTheAirGoesOnInTheVehicleWhereItWas) {
  struct Case {
    bool inBoat;
    int seated;
  };
  // A boat's seat is asked once to take the player in; in the air the same component is present
  // but must not be asked.
  const Case cases[] = {{true, 1}, {false, 0}};
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inBoat ? "boat" : "air");
    GameObject& ride = engine->activeScene()->CreateObject("Ride");
    const Vector3 where = spawn + Vector3{30, 5, 0};
    ride.transform().SetPosition(where);
    auto& body = ride.AddComponent<physics::Rigidbody>();
    // The ride starts frozen and is later made inactive, so the checks below show that the revive
    // both wakes it and hands it back to physics.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& seat = ride.AddComponent<TestBoatSeat>();
    hero->transform().SetParent(&ride.transform(), false);
    hub->isPlayerInBoat = c.inBoat;
    hub->isPlayerFlying = !c.inBoat;
    PlayerHealth().Damage(1000);
    hub->isPlayerAlive = false;
    ride.SetActive(false);
    At("DialogCanvas/DeadDialog").SetActive(true);
    At("DialogCanvas/DeadDialog").GetComponent<MDeadDialog>()->OnRewardedAdCompleted();
    EXPECT_EQ(seat.seated, c.seated);
    EXPECT_TRUE(ride.activeSelf());
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(hub->isPlayerAlive);
    EXPECT_TRUE(PlayerHealth().alive());
    EXPECT_EQ(hero->transform().parent(), &ride.transform());  // no respawn
    EXPECT_GT(Vector3::Distance(hero->transform().position(), spawn), 20.f);
    // Freeing the player and letting the dialog close for 0.6 s give the second case a clean start
    // with its own ride.
    hero->transform().SetParent(nullptr);
    Seconds(0.6f);
  }
}

TEST_F(PauseDialogsTest, OutOfTimeWithAGrantedAdGivesThreeMinutesAndTheMissionGoesOn) {
  Load();
  // Zero minutes and two seconds, so the time has run out by the 2.5 s waited next.
  hub->SetTime(0, 2);
  Seconds(2.5f);
  GameObject& dialog = At("DialogCanvas/OutOfTimeDialog");
  ASSERT_TRUE(dialog.activeSelf());
  EXPECT_EQ(Scale(), 0);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  MTimer* timer = engine->FindObjectOfType<MTimer>(true);
  ASSERT_NE(timer, nullptr);
  // Nobody died here, so the sign of the reward is the dialog closing, not the player coming
  // alive.
  WatchAd("DialogCanvas/OutOfTimeDialog/WatchAdButton", [&] { return !At("DialogCanvas/OutOfTimeDialog").activeSelf(); });
  EXPECT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
  EXPECT_TRUE(timer->isTimeStart);
  // The total is compared, so the timer may split the three minutes between its fields as it
  // likes.
  EXPECT_EQ(timer->minutes * 60 + timer->seconds, 180);
  Seconds(2);
  EXPECT_TRUE(timer->isTimeStart);
  // A changed text proves the countdown runs again, beyond the flag saying so.
  EXPECT_NE(timer->mission_time_text->text, "03:00");
}

TEST_F(PauseDialogsTest, PauseThenResumeGivesBackTheChosenVolumeAndEscapeOpensIt) {
  Load();
  GameObject& dialog = At("DialogCanvas/PauseDialog");
  Press("HUD/PauseButton");
  ASSERT_TRUE(dialog.activeSelf());
  EXPECT_EQ(Scale(), 0);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  Press("DialogCanvas/PauseDialog/ResumeButton");
  EXPECT_FALSE(dialog.activeSelf());
  EXPECT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);

  // The key is held for one frame and then released, as a short tap would be.
  engine->input().SetKey("Escape", true);
  engine->RunFrame(kStep);
  engine->input().SetKey("Escape", false);
  engine->RunFrame(kStep);
  EXPECT_TRUE(dialog.activeSelf());
  EXPECT_TRUE(At("DialogCanvas/PauseDialog").activeInHierarchy());
  EXPECT_EQ(Scale(), 0);
}

// Between a death and its dialog the city still runs; a pause asked for then is not opened, so the
// death dialog is not left under it and hidden with the dialogs' canvas when the pause resumes.
TEST_F(PauseDialogsTest, NoPauseOpensBetweenADeathAndItsDialog) {
  Load();
  GameObject& pause = At("DialogCanvas/PauseDialog");
  GameObject& death = At("DialogCanvas/DeadDialog");
  // Unlike the other deaths, hub->isPlayerAlive is left alone here, so the pause must be refused
  // on the health alone. The ad wait below watches the health for the same reason.
  PlayerHealth().Damage(1000);
  Seconds(0.5f);
  Press("HUD/PauseButton");
  engine->input().SetKey("Escape", true);
  engine->RunFrame(kStep);
  engine->input().SetKey("Escape", false);
  EXPECT_FALSE(pause.activeSelf());
  EXPECT_EQ(Scale(), 1);
  // With the half second and the one frame before it this makes about 2.7 s, just past the delay
  // of 2.5 s.
  Seconds(2.2f);
  ASSERT_TRUE(death.activeInHierarchy());
  EXPECT_EQ(Scale(), 0);
  Press("HUD/PauseButton");
  EXPECT_FALSE(pause.activeSelf());

  WatchAd("DialogCanvas/DeadDialog/WatchAdButton", [&] { return PlayerHealth().alive(); });
  Seconds(0.6f);
  EXPECT_FALSE(death.activeSelf());
  Press("HUD/PauseButton");  // alive again: the pause opens as ever
  EXPECT_TRUE(pause.activeInHierarchy());
}

// A resumed pause hides the dialogs' canvas; a dialog opened on it later shows it again instead
// of opening unseen.
TEST_F(PauseDialogsTest, ADialogOpenedAfterAResumedPauseIsSeen) {
  struct Case {
    const char* name;
    std::function<void()> open;
    const char* dialog;
  };
  // Load is not used, since the cases need parts it does not bring. That leaves hero unset and the
  // ads unprepared, so a case must not rely on either.
  hub = &LoadCityWith({"HubHooks", "PauseDialogs", "SettingsAndRewards", "WeaponLock"});
  Seconds(0.2f);
  const Case cases[] = {
      {"the job prompt", [this] { hub->OpenPermissionDialog("Crane Driver", "Lift the containers"); },
       "DialogCanvas/JobPermissionDialog"},
      {"the settings", [this] { Press("HUD/SettingsButton"); }, "DialogCanvas/SettingsDialog/SettingsPanel"},
      {"a locked weapon", [] { InventorySystem::Instance->ActiveLockPanel(true, "Shotgun", 3); },
       "DialogCanvas/LockedPanel"},
      {"the coins offer of a weapon too dear",
       [this] {
         // No coins against a price of 1000: the purchase cannot be paid, which is what leads to
         // the coins offer.
         engine->prefs().SetInt("coins", 0);
         engine->prefs().SetInt("ShotgunPrice", 1000);
         InventorySystem::Instance->ActiveLockPanel(false, "Shotgun", 3);
         InventorySystem::Instance->BuyWeapon();
       },
       "DialogCanvas/RewardPanel"},
      {"the busted screen", [this] { hub->Busting(true); }, "DialogCanvas/BustedScreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press("HUD/PauseButton");
    Press("DialogCanvas/PauseDialog/ResumeButton");
    Seconds(0.1f);
    // The hidden canvas is the precondition of each case; were it still shown, the check after
    // opening would prove nothing.
    ASSERT_FALSE(At("DialogCanvas").activeSelf());
    c.open();
    Seconds(0.1f);
    // A dialog can be active itself and still be unseen under a hidden canvas, so the whole chain
    // of parents is asked.
    EXPECT_TRUE(At(c.dialog).activeInHierarchy());
    At(c.dialog).SetActive(false);
  }
}

TEST_F(PauseDialogsTest, LowHealthOffersARefillOnceUntilAnAdIsWatched) {
  Load();
  GameObject& offer = At("HUD/RefillHealthDialog");
  auto* fill = At("HUD/HealthBar/Fill").GetComponent<engine::Image>();
  PlayerHealth().Damage(50);
  engine->RunFrame(kStep);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
  EXPECT_FALSE(offer.activeSelf());
  // From 50 down to 15: the offer opens within the damage call itself, without a frame being run.
  PlayerHealth().Damage(35);
  ASSERT_TRUE(offer.activeSelf());
  EXPECT_EQ(Scale(), 0);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);  // the listener keeps its volume
  Press("HUD/RefillHealthDialog/NoButton");
  EXPECT_FALSE(offer.activeSelf());
  EXPECT_EQ(Scale(), 1);
  PlayerHealth().Heal(80);
  // Health goes 15, 95, then 5. That is lower than before, yet the refusal still holds.
  PlayerHealth().Damage(90);
  EXPECT_FALSE(offer.activeSelf());  // never again after "no"

  auto* bar = At("HUD/HealthBar").GetComponent<HealthBarMonitor>();
  // Raising the flag again undoes the "no". Health then goes from 5 to 95 and down to 10, which
  // opens the offer.
  bar->showHealthFillDialog = true;
  PlayerHealth().Heal(90);
  PlayerHealth().Damage(85);
  ASSERT_TRUE(offer.activeSelf());
  WatchAd("HUD/RefillHealthDialog/WatchAdButton", [&] { return !At("HUD/RefillHealthDialog").activeSelf(); });
  EXPECT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(PlayerHealth().HealthValue(), 100);
  EXPECT_TRUE(bar->showHealthFillDialog);
  PlayerHealth().Damage(85);
  EXPECT_TRUE(offer.activeSelf());  // it may open again after the ad
  Press("HUD/RefillHealthDialog/NoButton");

  // The killing hit opens the death dialog, not the offer under it.
  bar->showHealthFillDialog = true;
  // The flag has just been raised, so it is the death and not an earlier refusal that keeps the
  // offer shut.
  PlayerHealth().Damage(1000);
  EXPECT_FALSE(offer.activeSelf());
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
}

TEST_F(PauseDialogsTest, ABarWhoseLimitsMeetIsFull) {
  Load();
  auto& attributes = *hero->GetComponent<character::AttributeManager>();
  character::Attribute* health = attributes.GetAttribute("Health");
  ASSERT_NE(health, nullptr);
  // Equal limits leave a range of zero, so the filled share cannot be had by dividing; the bar
  // must show full instead of an undefined value.
  health->maxValue = health->minValue = 40;
  health->SetValue(40);
  auto* bar = At("HUD/HealthBar").GetComponent<HealthBarMonitor>();
  bar->OnValueChanged(40);
  EXPECT_FLOAT_EQ(At("HUD/HealthBar/Fill").GetComponent<engine::Image>()->fillAmount(), 1);
}

TEST_F(PauseDialogsTest, TheAdCountdownShowsFiveToOneThenClosesAtFullSpeed) {
  Load();
  engine->time().timeScale = 0.5f;
  GameObject& panel = At("HUD/AdDialog");
  auto* text = At("HUD/AdDialog/AdText").GetComponent<engine::Text>();
  panel.SetActive(true);
  Seconds(1.f);  // half way into the first second
  // The looks fall at 0.5, 1.5 and so on to 4.5 s of game time, in the middle of each number, so a
  // frame more or less does not matter. The last wait ends at 5.5 s, after the closing.
  for (int shown = 5; shown >= 1; --shown) {
    EXPECT_EQ(text->text, "AD SHOWING IN <color=red>" + std::to_string(shown) + "</color>");
    EXPECT_TRUE(panel.activeSelf());
    Seconds(2.f);  // one second of game time at half speed
  }
  EXPECT_FALSE(panel.activeSelf());
  // The scale was 0.5 before the panel opened, so it is set to full speed and not put back to what
  // it was.
  EXPECT_EQ(Scale(), 1);
}

TEST_F(PauseDialogsTest, TheAdsLoadingPanelShowsAfterTheCountdownOnlyWithANetwork) {
  Load();
  GameObject& panel = At("HUD/AdDialog");
  GameObject& loading = engine->activeScene()->CreateObject("AdsLoading");
  panel.GetComponent<MAdDialog>()->adsloading = loading;
  for (const bool reachable : {false, true}) {
    SCOPED_TRACE(reachable ? "online" : "offline");
    // The override decides the answer, so the result does not depend on the network of the machine
    // running the test.
    engine->Service<engine::NetworkReachability>().SetOverride(reachable);
    loading.SetActive(false);
    panel.SetActive(true);
    Seconds(5.5f);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(loading.activeSelf(), reachable);
  }
}

}  // namespace
