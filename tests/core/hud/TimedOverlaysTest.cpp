/*
 * Checks components that show or hide things after a wait or on being enabled: covers, delayed
 * targets, a short camera shot, a pulsing button and the skipping of a cut-scene. Where enabling
 * starts the work, the object is made inactive, given its component and references, and only then
 * activated. Waits are bracketed by a check shortly before and shortly after they end, several of
 * them with the time scale at 0 to show that they count real time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/hud/TimedOverlays.h"
#include "tests/support/EngineFixture.h"

namespace {

class TimedOverlaysTest : public testsupport::EngineFixture {
 protected:
  TimedOverlaysTest() {
    LoadScene([](engine::Scene&) {});
  }

  // Passing false for active lets a test add the component and fill in its references before the
  // enabling that it wants to observe.
  engine::GameObject& Make(const std::string& name, bool active = true) {
    engine::GameObject& object = engine->activeScene()->CreateObject(name);
    object.SetActive(active);
    return object;
  }
};

TEST_F(TimedOverlaysTest, LoadingCoverSlowsAPausedGameThenRunsItAtFullSpeedAfterThreeRealSeconds) {
  engine->time().timeScale = 0;  // a pausing dialog is up
  engine::GameObject& cover = Make("LoadingCover", false);
  cover.AddComponent<loadingdisable>();
  cover.SetActive(true);
  EXPECT_FLOAT_EQ(engine->time().timeScale, 0.05f);

  // The checks at 2.9 s and 3.1 s bracket the three-second wait. At a scale of 0.05 the game's own
  // clock would have moved only about 0.15 s by then, so the cover has to count real seconds.
  engine->RunFor(2.9);
  EXPECT_FLOAT_EQ(engine->time().timeScale, 0.05f);
  EXPECT_TRUE(cover.activeSelf());
  engine->RunFor(0.2);
  EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
  EXPECT_FALSE(cover.activeSelf());
}

TEST_F(TimedOverlaysTest, EachOverlayActsOnceItsRealTimeWaitIsOverEvenWhilePaused) {
  struct Case {
    std::string name;
    float wait;
    // Adds the component to the overlay, bound to the target; returns whether it hides the overlay
    // itself (else it shows the target).
    std::function<bool(engine::GameObject& overlay, engine::GameObject& target)> add;
  };
  const Case cases[] = {
      {"BgBlack", 1.2f,
       [](engine::GameObject& o, engine::GameObject&) {
         o.AddComponent<BgBlack>().time = 1.2f;
         return true;
       }},
      {"handdisable", 2.5f,
       [](engine::GameObject& o, engine::GameObject&) {
         o.AddComponent<handdisable>();
         return true;
       }},
      {"MyCamEnabler", 2,
       [](engine::GameObject& o, engine::GameObject& t) {
         o.AddComponent<MyCamEnabler>().MyCamobj = t;
         return false;
       }},
      {"particlesonspot", 1.7f,
       [](engine::GameObject& o, engine::GameObject& t) {
         o.AddComponent<particlesonspot>().parti = t;
         return false;
       }},
  };
  engine->time().timeScale = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool hiddenEarly : {false, true}) {
      engine::GameObject& overlay = Make(c.name, false);
      engine::GameObject& target = Make(c.name + "Target", false);
      const bool hidesItself = c.add(overlay, target);
      overlay.SetActive(true);
      // For BgBlack's 1.2 s this stops at 1.1 s, and the 0.2 s below ends at 1.3 s. Hiding the
      // overlay in between has to cancel the pending action.
      engine->RunFor(c.wait - 0.1);
      EXPECT_TRUE(overlay.activeSelf());
      EXPECT_FALSE(target.activeSelf());
      if (hiddenEarly) overlay.SetActive(false);
      engine->RunFor(0.2);
      // Left alone, an overlay that hides itself ends hidden with its target untouched, and the
      // other kind ends with both shown. Hidden early, both objects end hidden for either kind.
      EXPECT_EQ(overlay.activeSelf(), !hidesItself && !hiddenEarly);
      EXPECT_EQ(target.activeSelf(), !hidesItself && !hiddenEarly);
    }
  }
}

TEST_F(TimedOverlaysTest, ShortShotHidesTheCanvasAndBringsItBackTwoSecondsAfterItEnds) {
  engine::GameObject& canvas = Make("Canvas");
  engine::GameObject& shot = Make("DogShot", false);
  shot.AddComponent<dogcammanger>().canv = canvas;
  shot.SetActive(true);
  EXPECT_FALSE(canvas.activeSelf());
  ASSERT_NE(dogcammanger::inst.get(), nullptr);

  // The two seconds count from this call, not from the shot's enabling, so the checks fall at 1.9
  // s and 2.1 s after it.
  dogcammanger::inst->sceenoff();
  engine->RunFor(1.9);
  EXPECT_FALSE(canvas.activeSelf());
  engine->RunFor(0.2);
  EXPECT_TRUE(canvas.activeSelf());
  EXPECT_FALSE(shot.activeSelf());
}

TEST_F(TimedOverlaysTest, ActionButtonPulsesFromTheSecondEnablingAndStaysShownOnlyInAVehicle) {
  engine::GameObject& button = Make("ActionButton", false);
  engine::GameObject& carControls = Make("CarControls", false);
  engine::GameObject& highlight = Make("Highlight", false);
  auto& highlighter = highlight.AddComponent<ActionHighlighter>();
  highlighter.actionButton = button;
  highlighter.carController = carControls;

  highlight.SetActive(true);  // the scene's start: nothing pulses
  EXPECT_FALSE(highlighter.firstTime);
  EXPECT_FALSE(button.activeSelf());
  highlight.SetActive(false);
  EXPECT_FALSE(button.activeSelf());

  for (bool inCar : {false, true}) {
    SCOPED_TRACE(inCar ? "in a car" : "on foot");
    carControls.SetActive(inCar);
    highlight.SetActive(true);
    EXPECT_TRUE(button.activeSelf());
    engine->RunFor(0.15);
    EXPECT_LT(button.transform().localScale().x, 1);
    highlight.SetActive(false);
    EXPECT_EQ(button.transform().localScale(), engine::Vector3::one());
    EXPECT_EQ(button.activeSelf(), inCar);
    // The same 0.15 s that showed a shrunken button above shows here that no pulse is left
    // running, which matters most in the car, where the button stays visible.
    engine->RunFor(0.15);
    EXPECT_EQ(button.transform().localScale(), engine::Vector3::one());
  }
}

TEST_F(TimedOverlaysTest, CutSceneEndsOrIsSkippedBehindTheBlackPanel) {
  engine::GameObject& cutScene = Make("CutScene");
  engine::GameObject& black = Make("BlackPanel", false);
  engine::GameObject& hud = Make("HUD", false);
  engine::GameObject& player = Make("Player", false);
  auto& manager = Make("Cutscenes").AddComponent<CutsceneManager>();
  manager.CutScene = cutScene;
  manager.BlackPanel = black;
  manager.GameDate = {hud, player};

  engine->time().timeScale = 0;
  manager.SkipMethod();
  // The skips start at 0 s and 0.2 s. By 0.6 s the game's objects have replaced the cut-scene
  // while the panel still covers the screen, and by 2.1 s the panel is hidden again.
  engine->RunFor(0.2);
  manager.SkipMethod();  // pressed twice: two skips, the panel still ends hidden
  EXPECT_TRUE(black.activeSelf());
  engine->RunFor(0.4);
  EXPECT_FALSE(cutScene.activeSelf());
  EXPECT_TRUE(hud.activeSelf());
  EXPECT_TRUE(player.activeSelf());
  EXPECT_TRUE(black.activeSelf());
  engine->RunFor(1.5);
  EXPECT_FALSE(black.activeSelf());

  // StartGame() is checked by itself: it has to swap the cut-scene for the game's objects at once,
  // as no time runs before the expectations.
  cutScene.SetActive(true);
  hud.SetActive(false);
  manager.StartGame();
  EXPECT_FALSE(cutScene.activeSelf());
  EXPECT_TRUE(hud.activeSelf());
}

}  // namespace
