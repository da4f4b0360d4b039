#include "core/hub/MTimer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "tests/support/CityFixture.h"

namespace {

using engine::Color;

class MTimerTest : public testsupport::CityFixture {
 protected:
  MTimer& Start(int min, int sec) {
    KorvinController& hub = LoadCity();
    // A count that ran out before opened the out-of-time dialog, which pauses the game.
    engine->time().timeScale = 1;
    engine->RunFrame();
    hub.SetTime(min, sec);
    return *hub.timer;
  }
  static std::string Text(const MTimer& timer) { return timer.mission_time_text->text; }

  // Every text the label shows until the count stops, once each, with what was true the frame
  // it first showed.
  struct Shown {
    std::string text;
    bool red;
    bool beeping;
  };
  std::vector<Shown> WatchUntilOutOfTime(MTimer& timer, double maxSeconds) {
    std::vector<Shown> shown;
    const double end = engine->time().time + maxSeconds;
    while (timer.isTimeStart && engine->time().time < end) {
      engine->RunFrame();
      if (shown.empty() || shown.back().text != Text(timer)) {
        shown.push_back({Text(timer), timer.mission_time_text->color == Color::red(), timer.beepAudioSource->isPlaying()});
      }
    }
    return shown;
  }
  static std::string Clock(int minutes, int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
  }
};

TEST_F(MTimerTest, TheFirstFrameOfThreeMinutesShowsTwoFiftyNine) {
  MTimer& timer = Start(3, 0);
  engine->RunFrame();
  EXPECT_EQ(Text(timer), "02:59");
  EXPECT_EQ(timer.minutes, 2);
  EXPECT_TRUE(timer.isTimeStart);
}

TEST_F(MTimerTest, NinetySecondsCountDownSkippingTheWholeMinuteThenRunOutRedAndBeeping) {
  MTimer& timer = Start(1, 30);
  const double started = engine->time().time;
  const std::vector<Shown> shown = WatchUntilOutOfTime(timer, 100);

  std::vector<std::string> expected;
  for (int s = 30; s >= 1; --s) expected.push_back(Clock(1, s));
  for (int s = 59; s >= 1; --s) expected.push_back(Clock(0, s));
  std::vector<std::string> texts;
  for (const Shown& step : shown) texts.push_back(step.text);
  EXPECT_EQ(texts, expected);
  for (const Shown& step : shown) {
    const bool lastTen = step.text <= "00:10";
    EXPECT_EQ(step.red, lastTen) << step.text;
    EXPECT_EQ(step.beeping, lastTen) << step.text;
  }

  EXPECT_FALSE(timer.isTimeStart);
  EXPECT_FALSE(timer.gameObject().activeSelf());  // the hub took over with the out-of-time dialog
  EXPECT_TRUE(KorvinController::manager->dialogCanvas->activeSelf());
  // 01:00 is never shown: 00:59 takes its place, so a minute and a half lasts 89 seconds.
  EXPECT_NEAR(engine->time().time - started, 89, 2.0 / 30);
  EXPECT_FALSE(timer.beepAudioSource->isPlaying());
  EXPECT_EQ(Text(timer), "00:01");  // the last step asks for the dialog instead of writing
}

TEST_F(MTimerTest, ACountOfZeroOrFiveSecondsRunsOutOnTheFrameItReachesZero) {
  struct Case {
    int seconds;
  };
  for (const Case c : {Case{0}, Case{5}}) {
    SCOPED_TRACE(c.seconds);
    MTimer& timer = Start(0, c.seconds);
    const auto wholeAtStart = static_cast<int>(engine->time().time);
    int frames = 0;
    while (timer.isTimeStart && frames < 1000) {
      engine->RunFrame();
      ++frames;
    }
    EXPECT_FALSE(timer.isTimeStart);
    // The frame that reached the count's last whole second, and not one later.
    const double now = engine->time().time;
    EXPECT_EQ(static_cast<int>(now), wholeAtStart + c.seconds);
    if (c.seconds == 0) {
      EXPECT_EQ(frames, 1);
    } else {
      EXPECT_LT(static_cast<int>(now - engine->time().deltaTime), wholeAtStart + c.seconds);
    }
  }
}

TEST_F(MTimerTest, APauseOfAnyLengthHoldsTheCount) {
  MTimer& timer = Start(0, 30);
  engine->RunFor(5);
  const std::string before = Text(timer);
  engine->time().timeScale = 0;
  engine->RunFor(300);
  EXPECT_EQ(Text(timer), before);
  EXPECT_TRUE(timer.isTimeStart);
  engine->time().timeScale = 1;
  engine->RunFor(24.9);
  EXPECT_TRUE(timer.isTimeStart);
  engine->RunFor(0.2);
  EXPECT_FALSE(timer.isTimeStart);
}

// A first step that lands past a whole second used to send the seconds negative, so a count with
// minutes left never ended. Long frames here: the engine lets each take up to ten seconds.
TEST_F(MTimerTest, AFirstStepPastAWholeSecondStillCountsDownToTheEnd) {
  struct Case {
    const char* name;
    int minutes;
    int seconds;
    float firstFrame;  // real seconds of the long first frame
  };
  const Case cases[] = {
      {"a minute, one long frame", 1, 0, 2.5f},
      {"a minute and a second, a very long frame", 1, 1, 9.f},
      {"two minutes, a frame just over a second", 2, 0, 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MTimer& timer = Start(c.minutes, c.seconds);
    engine->time().maximumDeltaTime = 10;
    engine->RunFrame(c.firstFrame);
    EXPECT_EQ(Text(timer).find('-'), std::string::npos) << Text(timer);
    const std::vector<Shown> shown = WatchUntilOutOfTime(timer, c.minutes * 60 + c.seconds + 5);
    for (const Shown& step : shown) EXPECT_EQ(step.text.find('-'), std::string::npos) << step.text;
    EXPECT_FALSE(timer.isTimeStart);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, "00:01");
  }
}

TEST_F(MTimerTest, HidingTheTimerStopsTheBeepAndTheStepAndTheRedStaysForTheNextCount) {
  MTimer& timer = Start(0, 12);
  engine->RunFor(3);
  ASSERT_TRUE(timer.beepAudioSource->isPlaying());
  const std::string shown = Text(timer);
  timer.gameObject().SetActive(false);
  EXPECT_FALSE(timer.beepAudioSource->isPlaying());
  engine->RunFor(20);
  EXPECT_TRUE(timer.isTimeStart);
  EXPECT_EQ(Text(timer), shown);

  timer.gameObject().SetActive(true);
  timer.StartTime(3, 0);
  engine->RunFrame();
  EXPECT_EQ(Text(timer), "02:59");
  EXPECT_EQ(timer.mission_time_text->color, Color::red());
  EXPECT_FALSE(timer.beepAudioSource->isPlaying());
}

}  // namespace
