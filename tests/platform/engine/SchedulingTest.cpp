/*
 * Steps an engine through frames and checks when delayed calls, messages and coroutines reach a
 * component. Ticker records what happened in counters and a list of steps, which the tests compare
 * after RunFrame, RunFrames or RunFor. Invocations find a method by its registered name, while
 * routines are coroutines started on a component. Both end when their owner is destroyed, but
 * deactivating the object ends its routines and leaves its invocations pending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::Routine;
using engine::Scene;

// Counts calls by name and runs routines on demand.
class Ticker : public Component {
  KORVIN_COMPONENT(Ticker, Component)
  static void Describe(engine::ClassBuilder<Ticker>& c) {
    // Calls by name depend on this registration: a name missing here makes CallMethod return false
    // and Invoke schedule nothing.
    c.Method("Tick", &Ticker::Tick);
    c.Method("Add", &Ticker::Add);
    c.Method("Name", &Ticker::Name);
  }
  void Tick() {
    ++ticks;
    tickTimes.push_back(engine().time().time);
  }
  void Add(int amount) { total += amount; }
  void Name(const std::string& value) { lastName = value; }

  int ticks = 0;
  int total = 0;
  std::string lastName;
  std::vector<double> tickTimes;
  std::vector<std::string> steps;
};

class SchedulingTest : public testsupport::EngineFixture {
 protected:
  // Loads an empty scene only if none is active, so a second call adds its ticker to the same
  // scene and leaves the first one alive.
  Ticker& MakeTicker() {
    if (!engine->activeScene()) LoadScene([](Scene&) {});
    return engine->activeScene()->CreateObject("Ticker").AddComponent<Ticker>();
  }
};

TEST_F(SchedulingTest, InvokeRunsAfterTheDelayAndZeroDelayNeverInsideTheCall) {
  Ticker& ticker = MakeTicker();
  ticker.Invoke("Tick", 0);
  EXPECT_EQ(ticker.ticks, 0);
  EXPECT_TRUE(ticker.IsInvoking("Tick"));
  engine->RunFrame();
  EXPECT_EQ(ticker.ticks, 1);
  EXPECT_FALSE(ticker.IsInvoking());

  // The two checks stand at 0.95 and 1.05 seconds, which leaves a margin on both sides for time
  // that advances in whole frames.
  ticker.Invoke("Tick", 1.f);
  engine->RunFor(0.95);
  EXPECT_EQ(ticker.ticks, 1);
  engine->RunFor(0.1);
  EXPECT_EQ(ticker.ticks, 2);
}

TEST_F(SchedulingTest, RepeatingInvocationCancelAndUnknownName) {
  Ticker& ticker = MakeTicker();
  ticker.InvokeRepeating("Tick", 0.5f, 1.f);
  engine->RunFor(3.6);
  EXPECT_EQ(ticker.ticks, 4);  // at 0.5, 1.5, 2.5, 3.5
  // The next call would have come at 4.5 seconds; the two seconds that follow run past that
  // moment.
  ticker.CancelInvoke("Tick");
  engine->RunFor(2);
  EXPECT_EQ(ticker.ticks, 4);

  engine::LogCapture log;
  ticker.Invoke("NoSuchMethod", 0);
  EXPECT_FALSE(ticker.IsInvoking());
  EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

TEST_F(SchedulingTest, InvocationsSurviveDeactivationAndDisableButDieWithTheirOwner) {
  Ticker& ticker = MakeTicker();
  ticker.Invoke("Tick", 0.5f);
  ticker.SetEnabled(false);
  ticker.gameObject().SetActive(false);
  engine->RunFor(0.6);
  EXPECT_EQ(ticker.ticks, 1);

  Ticker& doomed = MakeTicker();
  doomed.InvokeRepeating("Tick", 0.1f, 0.1f);
  engine->Destroy(doomed.gameObject());
  engine->RunFor(1);  // the invocation must not reach the freed component (ASan would tell)
  // The single call left the list after it ran, and the repeating one left with its owner.
  EXPECT_EQ(engine->invocations().size(), 0u);
}

TEST_F(SchedulingTest, InvocationsStandStillAtTimeScaleZero) {
  Ticker& ticker = MakeTicker();
  ticker.Invoke("Tick", 0.2f);
  // The delay counts in scaled time, so five paused seconds use up none of the 0.2.
  engine->time().timeScale = 0;
  engine->RunFor(5);
  EXPECT_EQ(ticker.ticks, 0);
  engine->time().timeScale = 1;
  engine->RunFor(0.25);
  EXPECT_EQ(ticker.ticks, 1);
}

TEST_F(SchedulingTest, CallsByNameConvertArgumentsAndRefuseMismatches) {
  Ticker& ticker = MakeTicker();
  struct Case {
    engine::Value argument;
    bool accepted;
    int total;
  };
  // The cases share one ticker, so the expected total carries over and their order matters: 5,
  // then 2.9 cut to 2 makes 7, then the refused string leaves 7, and the empty value is accepted
  // but adds nothing.
  const std::vector<Case> cases{{engine::Value{5}, true, 5}, {engine::Value{2.9f}, true, 7},
                                {engine::Value{std::string("x")}, false, 7}, {engine::Value{}, true, 7}};
  engine::LogCapture log;
  for (const Case& c : cases) {
    EXPECT_EQ(ticker.CallMethod("Add", c.argument), c.accepted) << engine::DescribeValue(c.argument);
    EXPECT_EQ(ticker.total, c.total);
  }
  EXPECT_TRUE(ticker.CallMethod("Name", std::string("hub")));
  EXPECT_EQ(ticker.lastName, "hub");
  EXPECT_FALSE(ticker.CallMethod("Missing"));
}

TEST_F(SchedulingTest, MessagesReachEveryComponentUpTheHierarchyWithoutRequiringAReceiver) {
  LoadScene([](Scene&) {});
  Scene& scene = *engine->activeScene();
  GameObject& parent = scene.CreateObject("Parent");
  Ticker& up = parent.AddComponent<Ticker>();
  GameObject& child = scene.CreateObject("Child", &parent.transform());
  Ticker& own = child.AddComponent<Ticker>();
  // The message starts at the child itself and then climbs, so both tickers count one.
  child.SendMessageUpwards("Tick");
  child.SendMessage("NobodyListens");
  EXPECT_EQ(own.ticks, 1);
  EXPECT_EQ(up.ticks, 1);
}

// Returns ten times the frames it waited, so 2 gives 20, which shows the value passing through
// co_await to the caller.
Routine<int> CountTo(Ticker& ticker, int frames) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
  ticker.steps.push_back("counted");
  co_return frames * 10;
}

// A coroutine stores a reference parameter as a reference, not as a copy, so the ticker has to
// outlive the routine.
Routine<> Script(Ticker& ticker) {
  ticker.steps.push_back("begin");
  co_await engine::WaitForSeconds(1.f);
  ticker.steps.push_back("after 1s");
  // The caller resumes in the same frame in which the inner routine returns, so "counted" and
  // "result 20" appear together.
  int result = co_await CountTo(ticker, 2);
  ticker.steps.push_back("result " + std::to_string(result));
  co_await engine::WaitUntil([&ticker] { return ticker.total > 0; });
  ticker.steps.push_back("until");
}

TEST_F(SchedulingTest, RoutineRunsToItsFirstWaitAtOnceThenResumesInOrder) {
  Ticker& ticker = MakeTicker();
  ticker.StartRoutine(Script(ticker));
  EXPECT_EQ(ticker.steps, (std::vector<std::string>{"begin"}));
  engine->RunFrames(29);
  EXPECT_EQ(ticker.steps.back(), "begin");
  engine->RunFrame();  // 30 frames of 1/30 s make the second
  EXPECT_EQ(ticker.steps.back(), "after 1s");
  engine->RunFrames(2);
  EXPECT_EQ(ticker.steps, (std::vector<std::string>{"begin", "after 1s", "counted", "result 20"}));
  // The total is still 0, so the condition stays false and three more frames add no step.
  engine->RunFrames(3);
  EXPECT_EQ(ticker.steps.size(), 4u);
  ticker.total = 1;
  engine->RunFrame();
  EXPECT_EQ(ticker.steps.back(), "until");
  EXPECT_EQ(engine->routines().size(), 0u);
}

// Waits before it counts, so starting it adds no tick and each later frame adds one.
Routine<> Forever(Ticker& ticker) {
  for (;;) {
    co_await engine::NextFrame{};
    ++ticker.ticks;
  }
}

TEST_F(SchedulingTest, RoutineKeepsRunningWhenOnlyTheComponentIsDisabled) {
  Ticker& ticker = MakeTicker();
  ticker.StartRoutine(Forever(ticker));
  ticker.SetEnabled(false);
  engine->RunFrames(3);
  EXPECT_EQ(ticker.ticks, 3);
}

TEST_F(SchedulingTest, RoutineStopsForGoodOnDeactivation) {
  Ticker& ticker = MakeTicker();
  ticker.StartRoutine(Forever(ticker));
  engine->RunFrames(2);
  // No frame runs between the two switches, so the routine has to end at the deactivation itself;
  // activating again does not revive it and the count stays at 2.
  ticker.gameObject().SetActive(false);
  ticker.gameObject().SetActive(true);
  engine->RunFrames(3);
  EXPECT_EQ(ticker.ticks, 2);
}

TEST_F(SchedulingTest, StopAllRoutinesLeavesInvocationsAndDestroyDropsBoth) {
  Ticker& ticker = MakeTicker();
  ticker.StartRoutine(Forever(ticker));
  ticker.Invoke("Tick", 0.1f);
  ticker.StopAllRoutines();
  engine->RunFor(0.2);
  EXPECT_EQ(ticker.ticks, 1);  // the invocation's tick only: the routine is gone

  Ticker& doomed = MakeTicker();
  doomed.StartRoutine(Forever(doomed));
  engine->Destroy(doomed.gameObject());
  engine->RunFrames(2);
  EXPECT_EQ(engine->routines().size(), 0u);
}

Routine<> PausedCountdown(Ticker& ticker) {
  co_await engine::WaitForSecondsRealtime(1.f);
  ticker.steps.push_back("real");
}

Routine<> ScaledCountdown(Ticker& ticker) {
  co_await engine::WaitForSeconds(1.f);
  ticker.steps.push_back("scaled");
}

TEST_F(SchedulingTest, RealTimeWaitsRunWhileTheGameIsPaused) {
  Ticker& ticker = MakeTicker();
  engine->time().timeScale = 0;
  ticker.StartRoutine(PausedCountdown(ticker));
  // Both routines start together and wait one second, so the clock they follow is the only
  // difference between them.
  ticker.StartRoutine(ScaledCountdown(ticker));
  engine->RunFor(1.1);
  EXPECT_EQ(ticker.steps, (std::vector<std::string>{"real"}));
  EXPECT_EQ(engine->time().time, 0.0);
  engine->time().timeScale = 1;
  engine->RunFor(1.1);
  EXPECT_EQ(ticker.steps, (std::vector<std::string>{"real", "scaled"}));
}

Routine<> StopsItself(Ticker& ticker) {
  ticker.steps.push_back("running");
  // The routine is still executing here, so its frame cannot be freed yet. The body runs on to the
  // next co_await and is not resumed after it.
  ticker.StopAllRoutines();
  co_await engine::NextFrame{};
  ticker.steps.push_back("never");
}

TEST_F(SchedulingTest, RoutineThatStopsItselfEndsAtItsNextWait) {
  Ticker& ticker = MakeTicker();
  ticker.StartRoutine(StopsItself(ticker));
  engine->RunFrames(2);
  EXPECT_EQ(ticker.steps, (std::vector<std::string>{"running"}));
}

Routine<> FixedSteps(Ticker& ticker) {
  for (int i = 0; i < 5; ++i) {
    co_await engine::NextFixedStep{};
    ++ticker.ticks;
  }
}

TEST_F(SchedulingTest, FixedStepWaitsFollowTheFixedClock) {
  Ticker& ticker = MakeTicker();
  ticker.StartRoutine(FixedSteps(ticker));
  engine->RunFor(0.1);  // 0.1 s of 0.02 s steps
  EXPECT_EQ(ticker.ticks, 5);
  // The loop ends after five ticks by itself, so the engine's own count is needed to show that no
  // sixth step ran.
  EXPECT_EQ(engine->time().fixedStepCount, 5u);
}

// A pass that keeps what it wrote across a wait and starts itself again at its end, as the game's
// spawners do; Size bytes of its own make frames of different sizes, one past the kept ones.
template <std::size_t Size>
Routine<> Pass(Ticker& ticker, int round) {
  // Read again after the wait, so the array has to live in the coroutine frame, and Size therefore
  // sets how large that frame is.
  std::array<unsigned char, Size> mark;
  mark.fill(static_cast<unsigned char>(round));
  co_await engine::NextFrame{};
  bool kept = true;
  // Compares each byte with the round that wrote it, so memory handed to another routine during
  // the wait shows up as "lost".
  for (unsigned char byte : mark) kept = kept && byte == static_cast<unsigned char>(round);
  ticker.steps.push_back(kept ? "kept" : "lost");
  ++ticker.ticks;
  // The next pass runs to its first wait while this one is still executing, so the two must not
  // share a frame. Rounds 0 to 40 make 41 passes.
  if (round < 40) ticker.StartRoutine(Pass<Size>(ticker, round + 1));
}

TEST_F(SchedulingTest, RoutinesThatRestartThemselvesKeepTheirStateWhateverTheirFrameSize) {
  Ticker& small = MakeTicker();
  Ticker& middle = MakeTicker();
  Ticker& large = MakeTicker();
  small.StartRoutine(Pass<8>(small, 0));
  middle.StartRoutine(Pass<700>(middle, 0));
  large.StartRoutine(Pass<5000>(large, 0));
  // A pass ends one frame after it starts, so 41 frames finish the chain and the rest show that
  // nothing goes on.
  engine->RunFrames(60);
  for (const Ticker* ticker : {&small, &middle, &large}) {
    EXPECT_EQ(ticker->ticks, 41);
    EXPECT_EQ(std::count(ticker->steps.begin(), ticker->steps.end(), "kept"), 41);
  }
  EXPECT_EQ(engine->routines().size(), 0u);
}

}  // namespace
