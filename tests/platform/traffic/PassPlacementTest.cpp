#include <gtest/gtest.h>

#include "platform/traffic/PassPlacement.h"

namespace {

using traffic::PassPlacement;

struct Settled {
  bool endsOnWorkers;
  int stepsOnWorkers;
};

// Steps that take `onWorkers` seconds while the pass is handed out and `onMain` while it runs on
// the main thread; the step after each change of way takes `mixed`, as it collects a pass the
// other way started.
Settled Steps(int steps, double onWorkers, double onMain, double mixed) {
  PassPlacement placement;
  Settled run{true, 0};
  bool wasOnWorkers = placement.onWorkers();
  for (int i = 0; i < steps; ++i) {
    const bool now = placement.onWorkers();
    run.stepsOnWorkers += now ? 1 : 0;
    placement.Record(now != wasOnWorkers ? mixed : now ? onWorkers : onMain);
    wasOnWorkers = now;
  }
  run.endsOnWorkers = placement.onWorkers();
  return run;
}

TEST(PassPlacementTest, KeepsTheWayWhoseStepsComeRoundSooner) {
  struct Case {
    const char* what;
    double onWorkers, onMain;
    bool endsOnWorkers;
  } cases[] = {
      {"the workers pay", 1.0, 1.5, true},
      {"handing out costs more than the pass", 2.0, 1.0, false},
      {"no clear gain either way: the workers stay", 1.0, 0.97, true},
  };
  constexpr int kSteps = 10 * PassPlacement::kSettledSteps;
  for (const Case& c : cases) {
    const Settled run = Steps(kSteps, c.onWorkers, c.onMain, 100.0);  // a mixed step that would mislead
    EXPECT_EQ(run.endsOnWorkers, c.endsOnWorkers) << c.what;
    // Settled either way, the other is only tried now and then.
    const int tried = 10 * (PassPlacement::kTrialSteps + 1) + 2 * PassPlacement::kTrialSteps + 2;
    if (c.endsOnWorkers) {
      EXPECT_GE(run.stepsOnWorkers, kSteps - tried) << c.what;
    } else {
      EXPECT_LE(run.stepsOnWorkers, tried) << c.what;
    }
  }
}

// A machine that gets busy later: the main thread is found the better way at the next comparison.
TEST(PassPlacementTest, FollowsAMachineThatChanges) {
  PassPlacement placement;
  auto step = [&](double onWorkers, double onMain) { placement.Record(placement.onWorkers() ? onWorkers : onMain); };
  for (int i = 0; i < 3 * PassPlacement::kSettledSteps; ++i) step(1.0, 1.5);
  EXPECT_TRUE(placement.onWorkers());
  for (int i = 0; i < 2 * PassPlacement::kSettledSteps; ++i) step(3.0, 1.5);
  EXPECT_FALSE(placement.onWorkers());
  for (int i = 0; i < 2 * PassPlacement::kSettledSteps; ++i) step(1.0, 1.5);
  EXPECT_TRUE(placement.onWorkers());
}

}  // namespace
