/*
 * Exercises the hub controller of a loaded city through the calls that missions, vehicles and
 * effects make on it. Each test sets the hub's public fields or the shared game manager, calls a
 * hook, and then checks which objects are shown, where they are and what was stored. Results that
 * take time, such as fades, fly-overs and scene changes, are read after running frames of 1/30 s.
 * Several tests repeat a call after its target has been destroyed, since the hub holds its objects
 * by handles that may go empty at any time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/MTimer.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/PathGuider.h"
#include "core/hud/ScreenIndicator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/spline/Spline.h"
#include "tests/support/CityFixture.h"

// What the hub keeps of components built above core, as those components would derive.
class PathMission : public FlyOverMission {
  KORVIN_COMPONENT(PathMission, FlyOverMission)

  engine::Handle<spline::SplinePath> path;
  // Null once the path has been destroyed, a case the hub has to cope with when it starts a
  // fly-over.
  spline::SplinePath* CameraPath() const override { return path.get(); }
};

// Notes the distance asked for instead of spawning anything, so a test can tell how often the hub
// called it and with what.
class CountingDropper : public PropDropper {
  KORVIN_COMPONENT(CountingDropper, PropDropper)

  std::vector<float> drops;
  void SpawnPropInFront(float distance) override { drops.push_back(distance); }
};

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

class HubHooksTest : public testsupport::CityFixture {
 protected:
  HubHooksTest() : hub(LoadCity()) {}

  // Looks at the object's own switch and not at its parents', and an empty handle counts as not
  // shown.
  static bool Shown(const engine::Handle<GameObject>& object) { return object && object->activeSelf(); }
  // Turned by 90 degrees so that a rotation copied from the marker can be told from one left at
  // its default.
  Transform& Marker(const std::string& name, const Vector3& position) {
    GameObject& object = engine->activeScene()->CreateObject(name);
    object.transform().SetPositionAndRotation(position, engine::Quaternion::Euler(0, 90, 0));
    return object.transform();
  }
  int CountNamed(const std::string& name) const {
    int count = 0;
    // The list may still hold destroyed objects, which must not count.
    for (GameObject* object : engine->AllObjects()) count += object->IsAlive() && object->name() == name;
    return count;
  }

  KorvinController& hub;
};

// ---- Mission hooks ------------------------------------------------------------------------

TEST_F(HubHooksTest, MissionCompleteCountsTheWinUnderTheRunningDealersKey) {
  struct Case {
    std::string dealer;
    int wins;
    std::string key;
  };
  const std::vector<Case> cases{
      {"CheckPointDealer", 1, "CheckPointDealerMission"},
      {"MCarStollenDealer", 2, "MCarStollenDealerMission"},
      {"", 1, "Mission"},  // the intro, or a win after the extra time: no dealer is set
  };
  for (const Case& c : cases) {
    // The total is shared by all dealers, so without this the wins of earlier cases would add up
    // in it.
    engine->prefs().DeleteAll();
    for (int i = 0; i < c.wins; ++i) {
      // Set again for each win because MissionComplete clears it; otherwise the second win would
      // land under the bare "Mission" key.
      hub.currentActiveMisson = c.dealer;
      hub.MissionComplete();
    }
    EXPECT_EQ(engine->prefs().GetInt(c.key, -1), c.wins) << c.key;
    EXPECT_EQ(engine->prefs().GetInt("TotalMissionDone", -1), c.wins) << c.key;
    EXPECT_EQ(hub.currentActiveMisson, "");
  }
}

TEST_F(HubHooksTest, MissionCompleteEndsTheMissionStateAndItsIndicators) {
  MGameManager::Instance().isInMission = true;
  MGameManager::Instance().MissionType = "MOfficersDealer";
  // Hidden first, so that finding it shown below proves the call did it.
  hub.canvasDialog->SetActive(false);
  hub.InitScreenIndicator(&Marker("Goal", {10, 0, 10}));
  // A copy of the handle, so the indicator's end can still be checked after the hub has let go of
  // its own.
  engine::Handle<GameObject> indicator = hub.tempIndicator;
  ASSERT_TRUE(indicator);

  hub.MissionComplete();
  EXPECT_TRUE(Shown(hub.canvasDialog));
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  EXPECT_EQ(MGameManager::Instance().MissionType, "");
  // No frame has run since: a handle reads empty as soon as its object is marked for destruction.
  EXPECT_FALSE(indicator);
  EXPECT_TRUE(hub.indicatorHolder.empty());
}

TEST_F(HubHooksTest, SetTimeStartsAndShowsTheCountdownAndTheEndsHideIt) {
  ASSERT_TRUE(hub.timer);
  GameObject& countdown = hub.timer->gameObject();
  hub.SetTime(3, 0);
  EXPECT_TRUE(countdown.activeSelf());
  EXPECT_TRUE(hub.timer->isTimeStart);
  engine->RunFrame();
  // One frame off 3:00 leaves 179.97 s, and the display drops the fraction instead of rounding it
  // up to 03:00.
  EXPECT_EQ(hub.timer->mission_time_text->text, "02:59");

  hub.ShowOutOfTimeDialog();
  EXPECT_FALSE(countdown.activeSelf());
  hub.SetTime(1, 30);
  hub.MissionComplete();
  EXPECT_FALSE(countdown.activeSelf());
}

TEST_F(HubHooksTest, TheEnterWarningIsForTheIntroMissionOnly) {
  ASSERT_TRUE(MessageDialog::Instance);
  MessageDialog& toast = *MessageDialog::Instance;
  MGameManager::Instance().MissionType = "DockDealer";
  hub.UpdateWarning();
  EXPECT_FALSE(Shown(toast.bg));
  MGameManager::Instance().MissionType = "IntroMission";
  hub.UpdateWarning();
  EXPECT_TRUE(Shown(toast.bg));
  EXPECT_EQ(toast.message->text, "Get Back To Objective Vehicle");
  // The toast closes itself later through this pending call; without it the warning would stay on
  // screen.
  EXPECT_TRUE(toast.IsInvoking("CloseDialog"));
}

TEST_F(HubHooksTest, HooksWhoseSingletonOrSlotIsMissingDoNothing) {
  // Takes away the toast and the timer that the calls below would use. The frame after it
  // completes the destruction.
  engine->Destroy(MessageDialog::Instance->gameObject());
  engine->Destroy(hub.timer->gameObject());
  engine->RunFrame();
  MGameManager::Instance().MissionType = "IntroMission";
  hub.UpdateWarning();
  hub.SetTime(1, 30);
  hub.ShowInterstital();  // no ad manager in a city started on its own
  hub.SpawnProp();
  hub.ActiveTrafficSpawner();
  hub.ActivatePathAssist(nullptr);
  hub.MissionComplete();
  engine->RunFrame();
  // The win is still counted although the countdown that MissionComplete normally hides is gone.
  EXPECT_EQ(engine->prefs().GetInt("TotalMissionDone"), 1);
}

TEST_F(HubHooksTest, FailureAndOutOfTimeClearTheDealerAndOpenTheirDialogs) {
  // The canvas is hidden before each of the two endings, so each has to open it by itself.
  hub.dialogCanvas->SetActive(false);
  hub.currentActiveMisson = "CheckPointDealer";
  hub.MissionFailed();
  EXPECT_EQ(hub.currentActiveMisson, "");
  EXPECT_TRUE(Shown(hub.dialogCanvas));
  EXPECT_EQ(engine->prefs().GetInt("CheckPointDealerMission", -1), -1);  // a loss counts nothing

  hub.dialogCanvas->SetActive(false);
  hub.currentActiveMisson = "ZeroDealer";
  hub.ShowOutOfTimeDialog();
  EXPECT_EQ(hub.currentActiveMisson, "");
  EXPECT_TRUE(Shown(hub.dialogCanvas));
}

TEST_F(HubHooksTest, ThePermissionPromptShowsTheJobAndLeavesItsButtonsToTheJob) {
  // The prompt must add no listener of its own: the job attaches what its buttons do, and an extra
  // one would run beside it.
  const int startListeners = hub.jobStartButton->onClick.runtimeListenerCount();
  hub.OpenPermissionDialog("Bus Driver", "Pick and Drop Passengers on Bus Stops");
  EXPECT_TRUE(Shown(hub.jobPermissionDialog));
  EXPECT_EQ(hub.jobTitle->text, "Bus Driver");
  EXPECT_EQ(hub.jobinfo->text, "Pick and Drop Passengers on Bus Stops");
  EXPECT_EQ(hub.jobStartButton->onClick.runtimeListenerCount(), startListeners);
}

TEST_F(HubHooksTest, ThePoliceStationTripLetsTheGameRunAgainAndLoadsTheStation) {
  MGameManager::Instance().volume = 0.4f;
  MGameManager::Instance().isInMission = true;
  // Stands for a paused, muted game. Leaving by the button has to undo both, or the station would
  // load frozen and silent; the volume returns to the player's own 0.4 and not to full.
  engine->time().timeScale = 0;
  engine::AudioListener::SetVolume(0);
  ASSERT_TRUE(hub.enterPoliceStationButton);
  hub.enterPoliceStationButton->SetActive(true);  // the station door shows it
  hub.enterPoliceStationButton->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(engine->time().timeScale, 1.f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  // The new scene becomes the active one during the next frame, not within the button press.
  engine->RunFrame();
  EXPECT_EQ(engine->activeSceneName(), "PoliceStation");
}

TEST_F(HubHooksTest, TheMenuAndTheStationAreThereToGoTo) {
  for (const std::string name : {"MainMenu", "PoliceStation"}) {
    ASSERT_NE(engine->LoadSceneNow(name), nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr) << name;
    // The scene's name in a corner is for developers: a debug build shows it, a release none.
    GameObject* label = engine->Find("SceneName");
#ifdef NDEBUG
    EXPECT_EQ(label, nullptr) << name;
#else
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, name);
#endif
  }
}

// ---- The fade -----------------------------------------------------------------------------

TEST_F(HubHooksTest, TheFadeIsOpaqueAtTwoClearAtFourAndHiddenAtFourPointOne) {
  engine::Image& image = *hub.blendImage;
  // Without arguments the fade takes 2 s to cover the screen and 2 s to clear it, so one second in
  // it stands at about half.
  hub.MissionBlendAnimation();
  EXPECT_TRUE(image.gameObject().activeSelf());
  engine->RunFor(1);
  EXPECT_GT(image.alpha(), 0.4f);
  EXPECT_LT(image.alpha(), 0.6f);
  engine->RunFor(1);
  EXPECT_FLOAT_EQ(image.alpha(), 1);
  engine->RunFor(1);
  EXPECT_NEAR(image.alpha(), 0.5f, 0.1f);
  engine->RunFor(1);
  EXPECT_FLOAT_EQ(image.alpha(), 0);
  // Already clear but still active: hiding is a separate step at 4.1 s, which the frames below
  // fall on either side of.
  EXPECT_TRUE(image.gameObject().activeSelf());
  engine->RunFrames(2);  // 4.067 s
  EXPECT_TRUE(image.gameObject().activeSelf());
  engine->RunFrames(2);  // 4.133 s
  EXPECT_FALSE(image.gameObject().activeSelf());
}

TEST_F(HubHooksTest, TheComplaintFadeIsHiddenAtFourPointOneWhileStillOpaque) {
  engine::Image& image = *hub.blendImage;
  // Opaque after 0.1 s, so four frames (0.133 s) are enough. The hiding time does not move with
  // the arguments, and the image is switched off before it has started to clear.
  hub.MissionBlendAnimation(0.1f, 5);
  engine->RunFrames(4);
  EXPECT_FLOAT_EQ(image.alpha(), 1);
  engine->RunFrames(118);  // 4.067 s
  EXPECT_TRUE(image.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(image.alpha(), 1);
  engine->RunFrames(2);  // 4.133 s
  EXPECT_FALSE(image.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(image.alpha(), 1);
}

// ---- Cop bar, busting ---------------------------------------------------------------------

TEST_F(HubHooksTest, TheCopBarMovesInThirtyTwoBitFloats) {
  const Color blue{0, 110.f / 255.f, 1, 0.8f};
  const Color red{1, 0, 0, 1};
  hub.UpdateCopBar(0.15f);
  EXPECT_EQ(hub.goodCop, 1.f + 0.15f);
  // The two values are not clamped and may leave the range 0 to 1; only the fill of the bar is
  // limited.
  EXPECT_EQ(hub.badCop, 0.f - 0.15f);
  EXPECT_EQ(hub.copBar->color, blue);
  EXPECT_EQ(hub.copBar->fillAmount(), 1);  // 1.15 fills the bar
  EXPECT_EQ(hub.copMeter->sprite, hub.goodCopMeter);

  hub.goodCop = 1;
  hub.badCop = 0;
  // On paper the values meet at 0.5 on the twentieth death and cross on the twenty-first, 0.475
  // against 0.525. At the meeting point float rounding decides which is larger, so a change of
  // type or of the order of the sums could turn the bar red one death early.
  for (int death = 1; death <= 21; ++death) {
    hub.UpdateCopBar(-0.025f);
    if (death == 7) {
      EXPECT_NEAR(hub.goodCop, 0.825f, 1e-6f);
      EXPECT_NEAR(hub.badCop, 0.175f, 1e-6f);
    }
    const bool bad = death == 21;
    EXPECT_EQ(hub.copBar->color, bad ? red : blue) << death;
    EXPECT_EQ(hub.copMeter->sprite, bad ? hub.badCopMeter : hub.goodCopMeter) << death;
    // The bar shows whichever side is ahead, so its fill jumps from the good value to the bad one
    // as the colour changes.
    EXPECT_EQ(hub.copBar->fillAmount(), bad ? hub.badCop : hub.goodCop) << death;
  }
}

TEST_F(HubHooksTest, BustingShowsTheBustedScreenButNeverHidesIt) {
  hub.Busting(true);
  EXPECT_TRUE(hub.isBusting);
  EXPECT_TRUE(Shown(hub.bustedObj));
  hub.Busting(false);
  EXPECT_FALSE(hub.isBusting);
  // The screen stays up after busting ends; code that wants it gone has to hide it itself.
  EXPECT_TRUE(Shown(hub.bustedObj));
  hub.StartTimer();
  hub.StartTimer();
  // Each StartTimer call adds one here, even when the one before it has just been made.
  EXPECT_EQ(hub.normalPeopleKilled, 2);
}

// ---- Cameras ------------------------------------------------------------------------------

TEST_F(HubHooksTest, TheCameraRuleTakesTheFirstModeThatIsSet) {
  struct Case {
    bool car, boat, bike, flying, plane;
    // A pointer to the member, so the table can name a camera without having a hub at hand; it is
    // resolved against the hub in the loop.
    engine::Handle<engine::Camera> KorvinController::*camera;
  };
  // Modes overlap on purpose to fix their order: car or boat first, then bike, flying and plane,
  // with the player's camera when none is set. The third case, for example, has bike, flying and
  // plane set and must give the bike.
  const std::vector<Case> cases{
      {false, false, false, false, false, &KorvinController::Camera_Player},
      {true, false, true, false, false, &KorvinController::Camera_Car},
      {false, true, false, true, false, &KorvinController::Camera_Car},
      {false, false, true, true, true, &KorvinController::Camera_Bike},
      {false, false, false, true, true, &KorvinController::drone_Camera},
      {false, false, false, false, true, &KorvinController::plane_Camera},
  };
  for (const Case& c : cases) {
    hub.isPlayerInCar = c.car;
    hub.isPlayerInBoat = c.boat;
    hub.isPlayerOnBike = c.bike;
    hub.isPlayerFlying = c.flying;
    hub.isPlayerFlyingInPlane = c.plane;
    ASSERT_TRUE(hub.*c.camera);
    EXPECT_EQ(hub.GetCurrentActiveCamera(), (hub.*c.camera).get());
  }
}

TEST_F(HubHooksTest, ACutSceneSwitchesTheOnFootCameraAlsoInAPlane) {
  // A plane does not count as a vehicle for the cut scene: the player is moved and the on-foot
  // camera switched as if on foot, while the camera rule still answers with the plane's.
  hub.isPlayerFlyingInPlane = true;
  Transform& start = Marker("IntroStart", {30, 0, 5});
  hub.DisableOrEnablePlayer(false, &start);
  EXPECT_EQ(hub.GetCurrentActiveCamera(), hub.plane_Camera.get());
  EXPECT_FALSE(Shown(hub.playerCamera));
  EXPECT_FALSE(Shown(hub.playerControls));
  EXPECT_TRUE(Shown(hub.dialogPanel));
  EXPECT_EQ(hub.player->position(), start.position());
  EXPECT_TRUE(engine::Approximately(hub.player->rotation(), start.rotation()));

  hub.DisableOrEnablePlayer(true);
  EXPECT_TRUE(Shown(hub.playerCamera));
  EXPECT_TRUE(Shown(hub.playerControls));
  EXPECT_FALSE(Shown(hub.dialogPanel));
}

TEST_F(HubHooksTest, InAVehicleTheCutSceneLeavesThePlayerAndTheOnFootCameraAlone) {
  Transform& start = Marker("IntroStart", {30, 0, 5});
  const Vector3 standing = hub.player->position();
  // The plane is missing from this list because a cut scene treats it like being on foot.
  for (bool KorvinController::*mode : {&KorvinController::isPlayerInCar, &KorvinController::isPlayerInBoat,
                                       &KorvinController::isPlayerOnBike, &KorvinController::isPlayerFlying}) {
    hub.*mode = true;
    hub.DisableOrEnablePlayer(false, &start);
    EXPECT_TRUE(Shown(hub.playerCamera));
    EXPECT_FALSE(Shown(hub.playerControls));
    EXPECT_EQ(hub.player->position(), standing);
    hub.DisableOrEnablePlayer(true, nullptr);
    // Cleared before the next mode, or the first one set would keep deciding and the others would
    // go untested.
    hub.*mode = false;
  }
}

TEST_F(HubHooksTest, CameraChangesReachOnlyTheirListeners) {
  hub.CurrentActiveCamera();  // nobody listens: nothing happens
  int heard = 0;
  KorvinController::onCameraChanged.Add("test", [&heard] { ++heard; });
  hub.CurrentActiveCamera();
  // The event is static and the listener counts in a local variable, so it must be removed before
  // the test ends.
  KorvinController::onCameraChanged.Remove("test");
  hub.CurrentActiveCamera();
  EXPECT_EQ(heard, 1);
}

TEST_F(HubHooksTest, TheFlyOverTakesTheCameraRoundTheCity) {
  hub.DeActivatePlayer();
  EXPECT_TRUE(Shown(hub.objectCamera));
  EXPECT_FALSE(Shown(hub.playerCamera));
  auto* mover = hub.objectCamera->GetComponent<spline::SplineMover>();
  ASSERT_NE(mover, nullptr);
  // Read after the fly-over has begun, so the distance measured is travel along the path and not
  // the jump to its start.
  const Vector3 from = hub.objectCamera->transform().position();
  engine->RunFor(1);
  EXPECT_TRUE(mover->isMoving());
  EXPECT_GT(Vector3::Distance(hub.objectCamera->transform().position(), from), 10.f);
}

TEST_F(HubHooksTest, TheMissionsPathAndTheVehiclesPropDropperAreReachedThroughTheirBases) {
  GameObject& route = engine->activeScene()->CreateObject("MissionRoute");
  auto& path = route.AddComponent<spline::SplinePath>();
  path.waypoints = {Marker("RouteStart", {0, 20, 0}), Marker("RouteEnd", {0, 20, 100})};
  auto& mission = route.AddComponent<PathMission>();
  mission.path = path;
  // The hub knows only the base class and gets the path through the virtual CameraPath, so core
  // need not know the mission's real type.
  hub.currentMissionnew = mission;
  hub.DeActivatePlayer_New();
  auto* mover = hub.objectCamera->GetComponent<spline::SplineMover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->path.get(), &path);

  hub.SpawnProp();  // no vehicle entered yet: nothing to drop
  auto& dropper = route.AddComponent<CountingDropper>();
  hub.PropSpawner = dropper;
  hub.SpawnProp();
  EXPECT_EQ(dropper.drops, (std::vector<float>{30}));
  // The mission, its path and the dropper all sit on this object, so the hub loses the three at
  // once and its handles go empty.
  engine->Destroy(route);
  engine->RunFor(0.1);
  hub.SpawnProp();
  hub.DeActivatePlayer_New();  // with the mission and its path gone the fly-over still starts
  EXPECT_TRUE(Shown(hub.objectCamera));
}

// ---- Screen indicators --------------------------------------------------------------------

TEST_F(HubHooksTest, AnIndicatorDestroyedThisFrameIsReplacedByAFreshOne) {
  Transform& first = Marker("FirstStop", {20, 0, 0});
  Transform& second = Marker("SecondStop", {-20, 0, 0});
  hub.UpdateScreenIndicator(&first);
  // Kept apart from the hub's handle, which moves on to the new indicator below.
  engine::Handle<GameObject> old = hub.tempIndicator;
  ASSERT_TRUE(old);
  EXPECT_TRUE(old->transform().IsChildOf(hub.playerControls->transform()));
  EXPECT_EQ(hub.indicatorHolder.size(), 1u);

  hub.DestroyIndicators();
  // The old object is marked for destruction but no frame has run. Aiming it again would leave the
  // player without an indicator once the frame ends, so a new one has to be made.
  hub.UpdateScreenIndicator(&second);  // same frame
  EXPECT_FALSE(old);
  ASSERT_TRUE(hub.tempIndicator);
  EXPECT_TRUE(hub.tempIndicator->activeSelf());
  EXPECT_EQ(hub.indicatorHolder.size(), 1u);

  auto* indicator = hub.tempIndicator->GetComponent<ScreenIndicator>();
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->target.get(), &second);

  hub.isPlayerOnBike = true;
  hub.UpdateScreenIndicator(&first);  // the live one is re-aimed, not replaced
  EXPECT_EQ(hub.indicatorHolder.size(), 1u);
  EXPECT_EQ(indicator->target.get(), &first);
  // Aiming again also takes over the camera of the current mode, here the bike's, which was not in
  // use when the indicator was made.
  EXPECT_EQ(indicator->cam.get(), hub.Camera_Bike.get());
}

TEST_F(HubHooksTest, ANewIndicatorTakesTheModesCameraTheTargetAndTheSpriteWhenOneIsGiven) {
  Transform& enemy = Marker("Enemy", {0, 0, 30});
  hub.InitScreenIndicator(&enemy, hub.enemyIndicator);
  auto* indicator = hub.tempIndicator->GetComponent<ScreenIndicator>();
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->cam.get(), hub.Camera_Player.get());
  EXPECT_EQ(indicator->target.get(), &enemy);
  EXPECT_EQ(indicator->IndicatorImage->sprite, hub.enemyIndicator);

  // This form takes the camera it is given and ignores the current mode.
  hub.InitScreenIndicator(hub.plane_Camera.get(), &enemy);  // no sprite: the template's stays
  indicator = hub.tempIndicator->GetComponent<ScreenIndicator>();
  EXPECT_EQ(indicator->cam.get(), hub.plane_Camera.get());
  EXPECT_NE(indicator->IndicatorImage->sprite, hub.enemyIndicator);
  EXPECT_FALSE(indicator->IndicatorImage->sprite.empty());
  // InitScreenIndicator adds one with each call, whereas UpdateScreenIndicator keeps using the
  // live one.
  EXPECT_EQ(hub.indicatorHolder.size(), 2u);
}

TEST_F(HubHooksTest, DestroyIndicatorsSkipsThoseAlreadyGone) {
  hub.InitScreenIndicator(&Marker("A", {5, 0, 5}));
  hub.InitScreenIndicator(&Marker("B", {-5, 0, 5}));
  ASSERT_EQ(hub.indicatorHolder.size(), 2u);
  // Destroyed without telling the hub, so its list still holds a handle that is now empty.
  engine->Destroy(*hub.indicatorHolder[0]);
  engine->RunFrame();
  hub.DestroyIndicators();
  engine->RunFrame();
  EXPECT_TRUE(hub.indicatorHolder.empty());
  EXPECT_FALSE(hub.tempIndicator);
}

TEST_F(HubHooksTest, PathAssistCarriesItsLineWithThePlayerAndStartsAgainAfterBeingPutAway) {
  Transform& target = Marker("Far", {0, 0, 40});
  // The second round shows that putting the line away, which detaches it from the player, does not
  // keep it from being used again.
  for (int round = 0; round < 2; ++round) {
    hub.ActivatePathAssist(&target);
    ASSERT_TRUE(Shown(hub.guidePath));
    EXPECT_EQ(hub.guidePath->transform().parent(), hub.player.get());
    EXPECT_EQ(hub.guidePath->transform().position(), hub.player->position());
    // The line is not expected at once: time has to pass before the route is drawn.
    engine->RunFor(0.6);
    auto* line = hub.guidePath->GetComponent<engine::LineRenderer>();
    EXPECT_TRUE(line->enabled()) << round;
    EXPECT_GE(line->positionCount(), 2) << round;

    hub.DeActivatePathAssist();
    EXPECT_FALSE(Shown(hub.guidePath));
    EXPECT_EQ(hub.guidePath->transform().parent(), nullptr);
    // Emptied so that the points found in the second round must have been drawn in that round.
    line->SetPositionCount(0);
  }
}

// ---- Wrecks and pools ---------------------------------------------------------------------

TEST_F(HubHooksTest, AWreckComesFromItsHolderFirstAndIsMadeNewOnlyWhenItIsEmpty) {
  struct Case {
    // Wraps a member function, so the hub is passed as the first argument when it is called.
    std::function<void(KorvinController&, Transform*)> place;
    engine::Handle<Transform> KorvinController::*holder;
    std::string clone;
  };
  const std::vector<Case> cases{
      {&KorvinController::InitDestructiveCar, &KorvinController::destructiveCarHolder, "DestructiveCar(Clone)"},
      {&KorvinController::InitDestructiveBike, &KorvinController::destructiveBikeHolder, "DestructiveBike(Clone)"},
      {&KorvinController::InitDestructiveHeli, &KorvinController::destructiveHeliHolder, "DestructiveHeli(Clone)"},
  };
  Transform& blast = Marker("Blast", {12, 0, 34});
  for (const Case& c : cases) {
    Transform& holder = *(hub.*c.holder);
    c.place(hub, &blast);
    // The holder is still empty, so this call too has to make a new wreck, which gives two in all.
    c.place(hub, &blast);
    EXPECT_EQ(CountNamed(c.clone), 2) << c.clone;  // nothing came back yet
    EXPECT_EQ(holder.childCount(), 0);

    // The wrecks return themselves; the first child is the next one out, and once shown it leaves
    // the holder itself as it blows apart.
    GameObject* back = engine->Find(c.clone);
    // Puts a wreck back by hand, inactive and under the holder, the state in which the hub looks
    // for one to use again.
    back->transform().SetParent(&holder);
    back->SetActive(false);
    c.place(hub, &blast);
    // Still two and not three: the returned wreck was used before a new one was made.
    EXPECT_EQ(CountNamed(c.clone), 2) << c.clone;
    EXPECT_TRUE(back->activeSelf());
    EXPECT_EQ(back->transform().parent(), nullptr);
    EXPECT_EQ(holder.childCount(), 0);
    EXPECT_EQ(back->transform().position(), blast.position());
    EXPECT_TRUE(engine::Approximately(back->transform().rotation(), blast.rotation()));
  }
  hub.InitDestructiveCar(nullptr);  // nowhere to put it: nothing happens
  EXPECT_EQ(CountNamed("DestructiveCar(Clone)"), 2);
}

TEST_F(HubHooksTest, PooledRocketEffectsLeaveTheirPoolAndTheHitSounds) {
  const engine::Quaternion turned = engine::Quaternion::Euler(0, 45, 0);
  hub.InitRedRocketMuzzlePrefab({1, 2, 3}, turned);
  GameObject* muzzle = engine->Find("RedRocketMuzzle(Clone)");
  ASSERT_NE(muzzle, nullptr);
  EXPECT_TRUE(engine::Approximately(muzzle->transform().rotation(), turned));
  // Back in the pool by hand, so the next call should pick up this same object and not build
  // another.
  muzzle->transform().SetParent(hub.muzzlePrefabObjectPool.get());
  muzzle->SetActive(false);
  hub.InitRedRocketMuzzlePrefab({4, 5, 6}, turned);
  // Out of its pool while in use; left inside, it could be handed out a second time while still
  // showing.
  EXPECT_EQ(muzzle->transform().parent(), nullptr);
  EXPECT_TRUE(muzzle->activeSelf());
  EXPECT_EQ(muzzle->transform().position(), (Vector3{4, 5, 6}));

  hub.InitRedRocketHitPrefab({7, 8, 9}, turned);
  EXPECT_NE(engine->Find("RedRocketHit(Clone)"), nullptr);
  // The hit plays through the hub's own audio source, so the sound does not depend on how long the
  // effect object lives.
  EXPECT_TRUE(hub.hitFXAudioSource->isPlaying());
}

TEST_F(HubHooksTest, PoolsTakeAVehicleOnlyWhenBothEndsAreThere) {
  Transform& car = Marker("PooledCar", {0, 0, 0});
  Transform& pool = Marker("Pool", {100, 0, 0});
  // With either end missing the call leaves the car under the parent it had, both here, where it
  // has none, and in the luxury pool below.
  hub.AddInPool(&car, nullptr);
  EXPECT_EQ(car.parent(), nullptr);
  hub.AddInPool(&car, &pool);
  EXPECT_EQ(car.parent(), &pool);
  hub.AddInLuxuryPool(nullptr, &pool);
  hub.AddInLuxuryPool(&car, nullptr);
  EXPECT_EQ(car.parent(), &pool);
}

}  // namespace

namespace {

// Covers flight, where the hub works with the hover camera instead of the on-foot one.
class HubHoverCameraTest : public testsupport::CityFixture {
 protected:
  HubHoverCameraTest() : hub(LoadCity()) {}
  KorvinController& hub;
};

TEST_F(HubHoverCameraTest, InTheAirACutSceneSwitchesTheHoverCameraAndARocketHitFacesAlongIt) {
  ASSERT_TRUE(hub.heliCamera);
  GameObject& camera = hub.heliCamera->gameObject();
  // Made active first, so that the cut scene has something to switch off.
  camera.SetActive(true);
  hub.isPlayerFlying = true;
  hub.DisableOrEnablePlayer(false);
  EXPECT_FALSE(camera.activeSelf());
  hub.DisableOrEnablePlayer(true);
  EXPECT_TRUE(camera.activeSelf());

  // The hit takes the camera's forward read as Euler angles, whatever the rocket's own turn.
  camera.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  hub.InitRedRocketHitPrefab({7, 8, 9}, engine::Quaternion::Euler(0, 45, 0));
  GameObject* hit = engine->Find("RedRocketHit(Clone)");
  ASSERT_NE(hit, nullptr);
  // A yaw of 90 degrees turns forward from z to x, about (1, 0, 0). Read as Euler angles that is
  // one degree about x, far from the 45 degree turn passed in, so the two sources cannot be
  // confused.
  EXPECT_TRUE(engine::Approximately(hit->transform().rotation(), engine::Quaternion::Euler(camera.transform().forward())));
}

}  // namespace
