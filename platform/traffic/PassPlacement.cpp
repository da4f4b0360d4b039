/*
 * Chooses between two ways of running a pass by comparing median step times. Record fills a ring
 * of settled periods, flips over for a trial when one is due, then keeps the tried way or flips
 * back.
 */
#include "platform/traffic/PassPlacement.h"

#include <algorithm>

namespace traffic {

double PassPlacement::Median(Periods periods) {
  auto middle = periods.begin() + kTrialSteps / 2;
  std::nth_element(periods.begin(), middle, periods.end());
  return *middle;
}

void PassPlacement::Flip() {
  onWorkers_ = !onWorkers_;
  skipNext_ = true;
}

void PassPlacement::Record(double period) {
  if (skipNext_) {
    skipNext_ = false;
    return;
  }
  if (!trying_) {
    settled_[static_cast<std::size_t>(settledCount_ % kTrialSteps)] = period;
    ++settledCount_;
    if (++sinceTrial_ >= nextTrial_ && settledCount_ >= kTrialSteps) {
      trying_ = true;
      triedCount_ = 0;
      Flip();
    }
    return;
  }
  tried_[static_cast<std::size_t>(triedCount_)] = period;
  if (++triedCount_ < kTrialSteps) return;
  trying_ = false;
  sinceTrial_ = 0;
  nextTrial_ = kSettledSteps;
  // With a settled median of 10 ms, 9.4 wins and 9.6 does not.
  if (Median(tried_) < Median(settled_) * kMargin) {
    settled_ = tried_;  // the way tried is the settled one now
    settledCount_ = kTrialSteps;
  } else {
    Flip();
  }
}

}  // namespace traffic
