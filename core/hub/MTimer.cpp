/*
 * Counts a mission's minutes and seconds down on a clock of its own and tells the hub when they
 * run out. StartTime sets the count; each Update then advances the clock and ends the count, rolls
 * over a minute or redraws the label.
 */
#include "core/hub/MTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/hub/KorvinController.h"
#include "platform/engine/Engine.h"

std::int32_t MTimer::Now() const {
  const double whole = std::floor(clock_);
  // The negated test also catches NaN, which must not reach the integer cast.
  if (!(whole < static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(std::max(whole, 0.0));
}

void MTimer::FollowGameTime() {
  const double gameTime = engine().time().time;
  // A long frame takes at most kMaxFrameStep off the count, and a game time that went back takes
  // nothing.
  clock_ += std::clamp(gameTime - lastSeen_, 0.0, kMaxFrameStep);
  lastSeen_ = gameTime;
}

void MTimer::StartTime(int min, int sec) {
  clock_ = lastSeen_ = engine().time().time;
  current_time = Now();
  minutes = min;
  seconds = sec;
  minutes_prefix.clear();
  seconds_prefix.clear();
  isTimeStart = true;
}

void MTimer::Update() {
  if (!isTimeStart) return;
  FollowGameTime();
  const std::int32_t now = Now();
  // In 64 bits: the difference of two clock readings and a start value cannot overflow there.
  std::int64_t secondsLeft = static_cast<std::int64_t>(seconds) + current_time - now;
  if (minutes <= 0 && secondsLeft <= 0) {
    RunOut();
    return;
  }
  // A step that lands past the minute's last second still rolls over, so the count always ends.
  if (secondsLeft <= 0) {
    // From 1:05, five seconds on, secondsLeft is 0: the count restarts here at 0 minutes and 59
    // seconds and shows 00:59.
    seconds = 59;
    current_time = now;
    minutes -= 1;
    secondsLeft = 59;
  }
  ShowTimeLeft(secondsLeft);
}

void MTimer::RunOut() {
  if (engine::AudioSource* beep = beepAudioSource.get()) beep->Stop();
  // Cleared before the hub is told, so a StartTime made during that call stays in force.
  isTimeStart = false;
  if (KorvinController* hub = KorvinController::manager.get()) hub->ShowOutOfTimeDialog();
}

void MTimer::ShowTimeLeft(std::int64_t secondsLeft) {
  seconds_prefix = secondsLeft <= 9 ? "0" : "";
  minutes_prefix = minutes <= 9 ? "0" : "";
  const bool tenSecondsLeft = secondsLeft == 10 && minutes == 0;
  if (engine::Text* label = mission_time_text.get()) {
    label->SetText(minutes_prefix + std::to_string(minutes) + ":" + seconds_prefix + std::to_string(secondsLeft));
    if (tenSecondsLeft) label->color = engine::Color{1, 0, 0, 1};
  }
  if (tenSecondsLeft) {
    if (engine::AudioSource* beep = beepAudioSource.get()) beep->Play();
  }
}

void MTimer::OnDisable() {
  if (engine::AudioSource* beep = beepAudioSource.get()) beep->Stop();
}
