#pragma once

#include <array>

namespace traffic {

// Where the traffic's pass runs: handed to the worker threads or on the main thread at once.
// Handing it out costs the main thread a wake-up and the snapshot and the results moving between
// cores; on some machines (a virtual one, a busy one) that costs more than the pass itself. So
// now and then a few steps are run the other way, and the way whose steps came round sooner is
// kept. Only where the pass runs depends on this: its results are the same either way.
class PassPlacement {
 public:
  // Steps measured each way for one comparison, and steps between comparisons.
  static constexpr int kTrialSteps = 16;
  static constexpr int kSettledSteps = 1024;
  // The other way is kept only when its steps were this much shorter.
  static constexpr double kMargin = 0.95;

  bool onWorkers() const { return onWorkers_; }
  // The main thread's time since the step before, in seconds; decides where the next pass runs.
  void Record(double period);

 private:
  using Periods = std::array<double, kTrialSteps>;
  static double Median(Periods periods);
  void Flip();

  bool onWorkers_ = true;
  bool trying_ = false;   // these steps run the other way, for a comparison
  bool skipNext_ = false;  // the step after a flip still collects a pass started the other way
  int sinceTrial_ = 0;
  int nextTrial_ = 2 * kTrialSteps;  // the first soon, so a busy machine is found out early
  Periods settled_{};  // the latest steps the settled way, round and round
  int settledCount_ = 0;
  Periods tried_{};
  int triedCount_ = 0;
};

}  // namespace traffic
