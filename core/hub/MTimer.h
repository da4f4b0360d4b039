#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// The HUD countdown of a story mission. It shows the time left as "mm:ss", turns red and beeps
// in the last ten seconds and at 00:00 asks the hub for the out-of-time dialog. It counts game
// time, so a paused game holds the count.
class MTimer : public engine::Component {
  KORVIN_COMPONENT(MTimer, engine::Component)

  // The most game time one frame may take off the count: a frame longer than this (a hitch, or
  // a start from an ad callback) counts as this long, so the seconds step down one at a time.
  static constexpr double kMaxFrameStep = 1.0;

  engine::Handle<engine::AudioSource> beepAudioSource;
  engine::Handle<engine::Text> mission_time_text;
  bool isTimeStart = false;
  std::int32_t current_time = 0;
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;
  std::string minutes_prefix;
  std::string seconds_prefix;

  // Starts counting down from min:sec. The text colour stays as it was.
  void StartTime(int min, int sec);

  void Update() override;
  void OnDisable() override;

 private:
  // The game time the count runs on, in whole seconds.
  std::int32_t Now() const;
  // Follows the engine's scaled time, at most kMaxFrameStep per frame.
  void FollowGameTime();
  // At 00:00: the beep stops, the count ends and the hub shows its out-of-time dialog.
  void RunOut();
  // Writes "mm:ss"; at 00:10 the text turns red and the beep starts.
  void ShowTimeLeft(std::int64_t secondsLeft);

  double clock_ = 0;     // the count's own game time
  double lastSeen_ = 0;  // the engine's game time when the clock last followed it
};
