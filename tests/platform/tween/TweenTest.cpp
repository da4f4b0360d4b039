/*
 * Pins down how a tween steps, ends, loops, waits and dies, by running engine frames and recording
 * what each step callback receives. At 30 frames a second a value can be worked out from the frame
 * number, so the tests compare exact step counts and values. ToInt and ToFloat start a tween on an
 * owner, an object or a component, and return a handle through which it is set up, paused or
 * killed. Frame counts run on through a whole test, so tests that loop over cases take the current
 * count as their start.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/EngineFixture.h"

namespace tween {
namespace {

using engine::GameObject;
using engine::Scene;

// An empty component, there to give tweens an owner that is a component and can be destroyed apart
// from its object.
class Marker : public engine::Component {
  KORVIN_COMPONENT(Marker, engine::Component)
};

// Loads a scene of two objects, A with a Marker and B without, so that tweens on an object, on its
// component and on an unrelated object can be told apart.
class TweenTest : public testsupport::EngineFixture {
 protected:
  TweenTest() {
    LoadScene([](Scene& scene) {
      scene.CreateObject("A").AddComponent<Marker>();
      scene.CreateObject("B");
    });
    a = engine->Find("A");
    b = engine->Find("B");
  }

  // Runs frames until the given total count since the test began.
  void RunTo(int frame) {
    while (static_cast<int>(engine->time().frameCount) < frame) engine->RunFrame();
  }
  // The callback holds a reference to the vector, so the vector has to outlive every step of the
  // tween it is given to.
  std::function<void(int)> Record(std::vector<int>& into) {
    return [&into](int value) { into.push_back(value); };
  }

  GameObject* a = nullptr;
  GameObject* b = nullptr;
};

TEST_F(TweenTest, CountsLinearlyEveryFrameAndEndsExactlyOnTheEndValue) {
  std::vector<int> values;
  int completed = 0;
  // Starting a tween does not step it: the first value comes with the first frame, and the vector
  // is still empty below.
  TweenHandle count = ToInt(*a, 0, 1000, 100, Record(values)).OnComplete([&] { ++completed; });
  EXPECT_TRUE(count.IsActive());
  EXPECT_TRUE(count.IsPlaying());
  EXPECT_TRUE(values.empty());

  RunTo(2999);
  EXPECT_TRUE(count.IsActive());
  EXPECT_EQ(completed, 0);
  RunTo(3000);
  EXPECT_FALSE(count.IsActive());
  EXPECT_EQ(completed, 1);
  // A hundred frames past the end; a step or a completion too many would show in the counts below.
  RunTo(3100);

  // One step per frame; 1/30 s of 100 s is a third of a count.
  ASSERT_EQ(values.size(), 3000u);
  int mismatches = 0;
  for (int frame = 1; frame <= 3000; ++frame) {
    // Index 0 holds frame 1. Frame 1 gives 0.33, rounded to 0; frame 2 gives 0.67, rounded to 1;
    // frame 1500 gives 500. A third never lands on a half, so the rounding has no ties.
    if (values[frame - 1] != std::lround(frame / 3.0)) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[1], 1);
  EXPECT_EQ(values[29], 10);
  EXPECT_EQ(values[1499], 500);
  EXPECT_EQ(values.back(), 1000);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillStopsWhereItStandsOrCompletes) {
  struct Case {
    bool complete;
    int lastValue;
    int completions;
  };
  // Stopping leaves the 5 reached at half a second; completing adds one step with the end value
  // 100 and one on-complete call.
  for (const Case& c : {Case{false, 5, 0}, Case{true, 100, 1}}) {
    SCOPED_TRACE(c.complete ? "complete" : "stop");
    std::vector<int> values;
    int completed = 0;
    const int start = static_cast<int>(engine->time().frameCount);
    TweenHandle handle = ToInt(*a, 0, 100, 10, Record(values)).OnComplete([&] { ++completed; });
    RunTo(start + 15);  // half a second of ten
    ASSERT_EQ(values.back(), 5);
    handle.Kill(c.complete);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(values.back(), c.lastValue);
    // Taken after the kill, so the extra step of a completing kill is already in it. The 400
    // frames then pass the tween's natural end at frame 300.
    const std::size_t steps = values.size();
    RunTo(start + 400);
    EXPECT_EQ(values.size(), steps);
    EXPECT_EQ(completed, c.completions);
    handle.Kill(true);  // a second kill changes nothing
    EXPECT_EQ(values.size(), steps);
    EXPECT_EQ(completed, c.completions);
  }
}

TEST_F(TweenTest, ASecondTweenRunsAloneAfterTheFirstWasKilled) {
  std::vector<int> first, second;
  TweenHandle one = ToInt(*a, 0, 300, 10, Record(first));
  RunTo(30);
  ASSERT_EQ(first.back(), 30);
  one.Kill();
  // Starts from the value the killed tween left, 30, and counts down by one a frame, so the
  // fifteenth step gives 15. The first vector staying at 30 entries shows that the two never
  // overlap.
  TweenHandle two = ToInt(*a, first.back(), 0, 1, Record(second));
  RunTo(60);
  EXPECT_EQ(first.size(), 30u);
  EXPECT_FALSE(one.IsActive());
  EXPECT_FALSE(two.IsActive());
  ASSERT_EQ(second.size(), 30u);
  EXPECT_EQ(second[14], 15);
  EXPECT_EQ(second.back(), 0);
}

TEST_F(TweenTest, ADestroyedOwnerGetsNoFurtherCallback) {
  struct Case {
    const char* name;
    std::function<void()> destroy;
  };
  // The lambdas read the member a when they are called, so they act on the object found again at
  // the end of the previous pass.
  const Case cases[] = {
      {"component", [this] { engine->Destroy(*a->GetComponent<Marker>()); }},
      {"object", [this] { engine->Destroy(*a); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(a, nullptr);
    Marker* marker = a->GetComponent<Marker>();
    // The component case destroys the Marker but leaves the object, so the object case needs a new
    // one.
    if (!marker) marker = &a->AddComponent<Marker>();
    std::vector<int> onObject, onMarker;
    int completed = 0;
    const int start = static_cast<int>(engine->time().frameCount);
    TweenHandle objectTween = ToInt(*a, 0, 10, 1, Record(onObject)).OnComplete([&] { ++completed; });
    TweenHandle markerTween = ToInt(*marker, 0, 10, 1, Record(onMarker)).OnComplete([&] { ++completed; });
    RunTo(start + 5);
    c.destroy();
    // The handle reports the end at once, before another frame has run.
    EXPECT_FALSE(markerTween.IsActive());
    markerTween.Kill(true);  // the owner is gone: nothing runs
    RunTo(start + 60);
    EXPECT_EQ(onMarker.size(), 5u);
    const bool objectGone = std::string(c.name) == "object";
    // With only the Marker gone, the object's tween takes all 30 steps of its second and
    // completes; with the object gone, both stop at 5 and neither completes.
    EXPECT_EQ(onObject.size(), objectGone ? 5u : 30u);
    EXPECT_EQ(completed, objectGone ? 0 : 1);
    // Ended tweens must also leave the system's own count, not just read as inactive through their
    // handles.
    EXPECT_EQ(engine->Service<TweenSystem>().activeCount(), 0u);
    // After the object case this is null; that case is last, since the assertion at the top of the
    // loop needs the object.
    a = engine->Find("A");
  }
}

TEST_F(TweenTest, DestroyingTheOwnerInsideItsStepEndsTheTween) {
  std::vector<int> values;
  bool completed = false;
  ToInt(*a, 0, 10, 1, [&](int value) {
    values.push_back(value);
    // The value grows by a third a frame and first rounds to 3 on frame 8 (2.67), so eight values
    // are recorded, the last one before the owner is destroyed.
    if (value >= 3) engine->Destroy(*a);
  }).OnComplete([&] { completed = true; });
  RunTo(60);
  EXPECT_EQ(values, (std::vector<int>{0, 1, 1, 1, 2, 2, 2, 3}));
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, TimeScaleZeroFreezesAndOneResumes) {
  std::vector<int> values;
  TweenHandle handle = ToInt(*a, 0, 30, 1, Record(values));
  RunTo(10);
  ASSERT_EQ(values.back(), 10);
  // Frames go on being counted while game time stands still: 90 frames pass here without a step,
  // not even a repeated value.
  engine->time().timeScale = 0;
  RunTo(100);
  EXPECT_EQ(values.size(), 10u);
  EXPECT_TRUE(handle.IsActive());
  engine->time().timeScale = 1;
  // Five frames on from 10, so 15: the frozen stretch is not made up for.
  RunTo(105);
  EXPECT_EQ(values.back(), 15);
  RunTo(120);
  EXPECT_EQ(values.back(), 30);
  EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayGoesOn) {
  std::vector<int> values;
  TweenHandle handle = ToInt(*a, 0, 30, 1, Record(values));
  RunTo(10);
  handle.Pause();
  EXPECT_TRUE(handle.IsActive());
  EXPECT_FALSE(handle.IsPlaying());
  RunTo(50);
  EXPECT_EQ(values.size(), 10u);
  handle.Play();
  // The 40 paused frames do not count; the 20 after Play bring the tween from 10 to 30.
  RunTo(70);
  EXPECT_EQ(values.back(), 30);
  EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, DelayWaitsBeforeTheFirstStep) {
  std::vector<int> values;
  TweenHandle handle = ToInt(*a, 0, 100, 1, Record(values)).SetDelay(1);
  RunTo(29);
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(handle.IsActive());
  // The frame on which the delay runs out already steps, with the start value. Without a delay the
  // first step is one frame into the run.
  RunTo(30);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], 0);
  handle.SetDelay(5);  // too late: it has started
  RunTo(45);
  EXPECT_EQ(values.back(), 50);
  RunTo(59);
  EXPECT_TRUE(handle.IsActive());
  RunTo(60);
  EXPECT_EQ(values.back(), 100);
  EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, LoopsRestartOrRunBackAndForth) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::pair<int, int>> frameValues;  // value right after a frame
    int lastFrame;
    int endValue;
  };
  // One cycle is 30 frames. A frame on the border belongs to the next cycle, so Restart shows 0 at
  // frame 30, not 10. Yoyo ends on the start value after an even number of loops and on the end
  // value after an odd one.
  const Case cases[] = {
      {"restart twice", 2, LoopType::Restart, {{15, 5}, {30, 0}, {45, 5}}, 60, 10},
      {"yoyo twice", 2, LoopType::Yoyo, {{15, 5}, {30, 10}, {45, 5}}, 60, 0},
      {"yoyo three times", 3, LoopType::Yoyo, {{45, 5}, {60, 0}, {75, 5}}, 90, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int start = static_cast<int>(engine->time().frameCount);
    int value = -1;
    int completed = 0;
    TweenHandle handle =
        ToInt(*a, 0, 10, 1, [&](int v) { value = v; }).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    for (const auto& [frame, expected] : c.frameValues) {
      RunTo(start + frame);
      EXPECT_EQ(value, expected) << "frame " << frame;
    }
    // One frame short of the last the tween must still be alive, which fixes its length to the
    // frame.
    RunTo(start + c.lastFrame - 1);
    EXPECT_TRUE(handle.IsActive());
    RunTo(start + c.lastFrame);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(value, c.endValue);
    RunTo(start + c.lastFrame + 30);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, AnInfiniteYoyoRunsUntilKilled) {
  std::vector<int> values;
  bool completed = false;
  TweenHandle handle =
      ToInt(*a, 0, 10, 1, Record(values)).SetLoops(kInfinite, LoopType::Yoyo).OnComplete([&] { completed = true; });
  RunTo(600);
  EXPECT_TRUE(handle.IsActive());
  EXPECT_EQ(values.size(), 600u);
  // Index 584 is frame 585. Nineteen cycles are over and the next runs from 10 down to 0, half
  // done: 5.
  EXPECT_EQ(values[584], 5);  // 19.5 s: the twentieth cycle runs backwards
  EXPECT_EQ(values[599], 0);
  int highs = 0;
  for (int v : values) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 10);
    highs += v == 10;
  }
  // Twenty seconds hold ten peaks, at each odd second, and each must reach 10.
  EXPECT_GE(highs, 10);
  handle.Kill();
  RunTo(700);
  EXPECT_EQ(values.size(), 600u);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillAllEndsOnlyTheTargetsTweens) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "stop");
    const int start = static_cast<int>(engine->time().frameCount);
    float onA1 = -1, onA2 = -1, onB = -1;
    int completedA = 0;
    TweenHandle a1 = ToFloat(*a, 0, 1, 2, [&](float v) { onA1 = v; }).OnComplete([&] { ++completedA; });
    TweenHandle a2 = ToFloat(*a, 5, 7, 2, [&](float v) { onA2 = v; }).OnComplete([&] { ++completedA; });
    TweenHandle onMarker = ToFloat(*a->GetComponent<Marker>(), 0, 1, 2, [](float) {});
    TweenHandle bTween = ToFloat(*b, 0, 1, 2, [&](float v) { onB = v; });
    RunTo(start + 30);
    // Only the two tweens started on the object itself count; the one on its Marker does not, nor
    // does the one on B.
    EXPECT_EQ(KillAll(*a, complete), 2);
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FALSE(a2.IsActive());
    EXPECT_TRUE(onMarker.IsActive());  // a component is a target of its own
    EXPECT_TRUE(bTween.IsActive());
    EXPECT_EQ(completedA, complete ? 2 : 0);
    if (complete) {
      EXPECT_EQ(onA1, 1.f);
      EXPECT_EQ(onA2, 7.f);
    } else {
      // One second of two is half way: 0.5 between 0 and 1, and 6 between 5 and 7.
      EXPECT_NEAR(onA1, 0.5f, 1e-4f);
      EXPECT_NEAR(onA2, 6.f, 1e-3f);
    }
    RunTo(start + 60);
    EXPECT_EQ(onB, 1.f);
    // Tweens already killed are not counted again.
    EXPECT_EQ(KillAll(*a), 0);
    KillAll(*a->GetComponent<Marker>());
  }
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
  std::vector<int> chained, victims, finisherSteps;
  TweenHandle chainedHandle;
  // Started from an on-complete: its first step is in the next update.
  ToInt(*a, 0, 1, 0.1f, [](int) {}).OnComplete([&] { chainedHandle = ToInt(*a, 0, 30, 1, Record(chained)); });
  ToInt(*b, 0, 100, 10, Record(victims));
  int killedFromCallback = -1;
  ToInt(*a, 0, 100, 10, [&](int value) {
    // The value rounds to 2 on several frames in a row; the check for a negative count keeps the
    // first result from being overwritten by a later 0.
    if (value == 2 && killedFromCallback < 0) killedFromCallback = KillAll(*b);
  });
  TweenHandle finisher;
  // The callback holds the handle by reference, so the handle is declared first and the callback
  // sees the value assigned to it here.
  finisher = ToInt(*a->GetComponent<Marker>(), 0, 100, 10, [&](int value) {
    if (value == 1) finisher.Kill(true);  // steps once more, with the end value, from inside this step
    finisherSteps.push_back(value);
  });
  RunTo(3);
  EXPECT_TRUE(chained.empty());
  EXPECT_TRUE(chainedHandle.IsActive());
  RunTo(4);
  EXPECT_EQ(chained, (std::vector<int>{1}));
  RunTo(30);
  EXPECT_EQ(killedFromCallback, 1);
  // Both tweens reach 2 on frame 5. The victim was started earlier and has already stepped in that
  // frame, so its own 2 is recorded before it is killed.
  EXPECT_EQ(victims, (std::vector<int>{0, 1, 1, 1, 2}));
  EXPECT_FALSE(finisher.IsActive());
  // The kill on value 1 calls the callback again with 100, which is recorded first; only then does
  // the outer call go on and record its 1.
  EXPECT_EQ(finisherSteps, (std::vector<int>{0, 100, 1}));
}

TEST_F(TweenTest, EasesStartAndEndExactly) {
  const Ease eases[] = {Ease::Linear,   Ease::InQuad, Ease::OutQuad,   Ease::InOutQuad,
                        Ease::InCubic,  Ease::OutCubic, Ease::InOutCubic, Ease::InSine,
                        Ease::OutSine, Ease::InOutSine, Ease::OutBack};
  for (Ease ease : eases) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_EQ(Evaluate(ease, 0), 0.f);
    EXPECT_EQ(Evaluate(ease, 1), 1.f);
    std::vector<float> values;
    const int start = static_cast<int>(engine->time().frameCount);
    ToFloat(*a, 0.1f, 0.7f, 1, [&](float v) { values.push_back(v); }).SetEase(ease);
    RunTo(start + 40);
    ASSERT_EQ(values.size(), 30u);
    EXPECT_GE(values.front(), 0.1f);
    EXPECT_LT(values.front(), 0.2f);
    // Compared exactly: neither 0.1 nor 0.7 has an exact float form, so an end value left to
    // interpolation could be off by a rounding.
    EXPECT_EQ(values.back(), 0.7f);
  }
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  // The two halves mirror each other: 2 * 0.25 * 0.25 is 0.125, and at 0.75 the same amount is
  // missing from 1.
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.75f), 0.875f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);  // overshoots before it settles
}

TEST_F(TweenTest, AZeroDurationTweenJumpsToTheEndOnTheFirstUpdate) {
  std::vector<int> values;
  TweenHandle handle = ToInt(*a, 0, 5, 0, Record(values));
  EXPECT_TRUE(values.empty());
  engine->RunFrame();
  // A single step with the end value; the start value 0 is never reported.
  EXPECT_EQ(values, (std::vector<int>{5}));
  EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, HandlesAreSafeWithoutATweenOrAnEngine) {
  TweenHandle none;
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.IsPlaying());
  // On an empty handle each call does nothing, and the setters still return a handle, so a chain
  // of them can be written without a check.
  none.Kill(true);
  none.SetEase(Ease::OutBack).SetLoops(3).SetDelay(1).OnComplete([] {});

  int steps = 0;
  TweenHandle running = ToInt(*a, 0, 10, 100, [&](int) { ++steps; });
  RunTo(3);
  // The tween is still running when the engine goes. The handle outlives it and reads as ended,
  // and even a completing kill runs no further step: the count stays at the three frames run.
  engine.reset();
  EXPECT_FALSE(running.IsActive());
  running.Kill(true);
  running.Pause().Play();
  EXPECT_EQ(steps, 3);
}

}  // namespace
}  // namespace tween
