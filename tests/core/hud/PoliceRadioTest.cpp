/*
 * Tests the police radio: a call that the idle city opens by itself, its 13 seconds, and the job
 * drawn when it is accepted. The panel, the game manager's call flag and idle count, the sound and
 * the accept button's scale change together, so ExpectClosed checks them as one state. Timing is
 * measured in game time, which a pause holds still. Where a particular draw matters, a scripted
 * random source takes the place of the real one and counts the draws.
 */
#include "core/hud/PoliceRadio.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "jobs/MDealers.h"
#include "platform/engine/Random.h"
#include "tests/jobs/JobsFixture.h"

namespace {

class PoliceRadioTest : public testsupport::JobsFixture {
 protected:
  PoliceRadioTest() {
    LoadJobsCity();
    radio = hub->korvinPolice_Radio->GetComponent<PoliceRadio>();
  }

  engine::GameObject& Panel() const { return radio->gameObject(); }
  engine::Transform& Accept() const { return radio->acceptButton->transform(); }
  double Now() const { return engine->time().time; }
  // Frames until the panel is shown or hidden, for at most the given game time.
  void RunUntilShown(bool shown, double atMost) {
    // The limit is counted in game time, which stands still at time scale 0, so calling this
    // during a pause could loop without end.
    const double from = Now();
    while (Panel().activeSelf() != shown && Now() - from < atMost) engine->RunFrame();
  }
  void ExpectClosed() const {
    const MGameManager& game = MGameManager::Instance();
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_FALSE(game.isInCall);
    EXPECT_EQ(game.radioTimer, 0);
    EXPECT_FALSE(radio->audioSource->isPlaying());
    // The closed state includes the button's scale, as a call can end in the middle of a pulse; x
    // and y must be back at 1.
    EXPECT_EQ(Accept().localScale(), (engine::Vector3{1, 1, 0}));
  }

  PoliceRadio* radio = nullptr;
};

TEST_F(PoliceRadioTest, TheCityTicksTwentiethIdlePassOpensACallThatClosesUnansweredAfterThirteenSeconds) {
  MGameManager& game = MGameManager::Instance();
  game.radioTimer = 0;
  while (game.radioTimer < 19 && Now() < 120) engine->RunFrame();
  ASSERT_EQ(game.radioTimer, 19);
  EXPECT_FALSE(Panel().activeSelf());
  RunUntilShown(true, 5);
  ASSERT_TRUE(Panel().activeSelf());
  const double shownAt = Now();
  EXPECT_EQ(game.radioTimer, 20);
  EXPECT_TRUE(game.isInCall);

  // A call from the list, heard and read.
  ASSERT_GE(radio->rand, 0);
  ASSERT_LT(static_cast<std::size_t>(radio->rand), radio->wirelessClip.size());
  const Clips& call = radio->wirelessClip[static_cast<std::size_t>(radio->rand)];
  EXPECT_EQ(radio->text->text, call.text);
  EXPECT_EQ(radio->audioSource->clip, call.clip);
  EXPECT_TRUE(radio->audioSource->isPlaying());

  // The accept button pulses between 1 and 1.2 and back, over 0.3 s each way.
  std::vector<float> widths;
  // Eighteen frames of a thirtieth of a second make one full pulse: index 8 is the ninth frame, at
  // 0.3 s, and index 17 the last, at 0.6 s.
  for (int i = 0; i < 18; ++i) {
    engine->RunFrame();
    const engine::Vector3 scale = Accept().localScale();
    EXPECT_FLOAT_EQ(scale.x, scale.y);
    EXPECT_GE(scale.x, 1.f - 1e-4f);
    EXPECT_LE(scale.x, 1.2f + 1e-4f);
    widths.push_back(scale.x);
  }
  EXPECT_NEAR(widths[8], 1.2f, 0.03f);   // 0.3 s in
  EXPECT_NEAR(widths[17], 1.0f, 0.03f);  // 0.6 s in

  // The idle count holds while the call is open; it ends itself at 13 s of game time.
  RunUntilShown(false, 20);
  // The tolerance is a little over one frame of 0.033 s, since the closing can only be seen at a
  // frame's end.
  EXPECT_NEAR(Now() - shownAt, PoliceRadio::kCallSeconds, 0.04);
  EXPECT_EQ(game.radioTimer, 0);
  ExpectClosed();

  // The count starts again from nothing: twenty more passes, of two seconds or more, to the next call.
  const double closedAt = Now();
  RunUntilShown(true, 90);
  EXPECT_TRUE(Panel().activeSelf());
  EXPECT_EQ(game.radioTimer, 20);
  // Twenty passes enclose nineteen full gaps of at least 2 s, hence 38 s; the first pass may come
  // soon after the closing.
  EXPECT_GE(Now() - closedAt, 38);
}

TEST_F(PoliceRadioTest, APauseHoldsTheCallsThirteenSeconds) {
  hub->ActivePoliceRadio();
  engine->RunFor(5);
  engine->time().timeScale = 0;
  for (int i = 0; i < 30 * 60; ++i) engine->RunFrame();  // a minute of paused play
  EXPECT_TRUE(Panel().activeSelf());
  EXPECT_TRUE(MGameManager::Instance().isInCall);
  engine->time().timeScale = 1;
  // Played time is now 12.8 s, just short of the limit; 0.4 s more brings it to 13.2 s.
  engine->RunFor(7.8);
  EXPECT_TRUE(Panel().activeSelf());
  engine->RunFor(0.4);
  ExpectClosed();
}

TEST_F(PoliceRadioTest, ACallClosedEarlyStopsItsCountdownSoTheNextCallKeepsItsThirteenSeconds) {
  hub->ActivePoliceRadio();
  engine->RunFor(10);
  Panel().SetActive(false);
  // Hiding the panel by hand must leave the same state as a call that ran out.
  ExpectClosed();
  hub->ActivePoliceRadio();
  // The first call had 3 s left, so a countdown still running would have closed this one already.
  // At 13.3 s its own countdown ends it.
  engine->RunFor(5);  // the first call's countdown would have ended by now
  EXPECT_TRUE(Panel().activeSelf());
  engine->RunFor(8.3);
  ExpectClosed();
}

TEST_F(PoliceRadioTest, APanelWithoutCallsStillOpensAndCloses) {
  radio->wirelessClip.clear();
  hub->ActivePoliceRadio();
  EXPECT_TRUE(MGameManager::Instance().isInCall);
  EXPECT_FALSE(radio->audioSource->isPlaying());
  engine->RunFor(13.3);
  ExpectClosed();
}

TEST_F(PoliceRadioTest, AcceptingSendsThePlayerToAJobAndLeavesTheCallOpen) {
  engine::SequenceRandomSource* rolls = nullptr;
  // The first number draws the call and the second the job. Job 4 differs from the recent job 1,
  // so no further draw is needed and the count stays at two.
  auto source = std::make_unique<engine::SequenceRandomSource>(std::vector<std::uint64_t>{0, 4});
  rolls = source.get();
  engine::ScopedRandomSource scripted(std::move(source));
  hub->ActivePoliceRadio();  // draws the call: 0
  engine->prefs().SetInt("RecentJob", 1);
  radio->acceptButton->gameObject().GetComponent<engine::Button>()->Press();
  EXPECT_EQ(rolls->drawCount(), 2u);
  EXPECT_EQ(engine->prefs().GetInt("RecentJob", -1), 4);
  EXPECT_TRUE(MGameManager::Instance().isGoingToJob);
  EXPECT_TRUE(Dealer(4).gameObject().activeSelf());
  EXPECT_FALSE(Dealer(0).gameObject().activeSelf());
  EXPECT_TRUE(Panel().activeSelf());
}

TEST_F(PoliceRadioTest, TheJobDrawnAvoidsTheLastOneForTenDrawsAtMost) {
  struct Case {
    const char* name;
    int dealers;
    std::optional<int> recent;
    std::vector<std::uint64_t> rolls;
    int expected;
    std::size_t draws;
    bool stored;
  };
  // Reading the third row: job 1 was the last, so the rolls 1 and 1 are refused and 0 is taken,
  // three draws in all. In the fourth row the source keeps giving 1, and after ten draws the
  // repeat is accepted.
  const std::vector<Case> cases{
      {"no registry dealers: job 0", 0, std::nullopt, {3}, 0, 0, false},
      {"one dealer: job 0, nothing stored", 1, 0, {3}, 0, 0, false},
      {"two dealers, the last was 1", 2, 1, {1, 1, 0}, 0, 3, true},
      {"ten draws of the last job in a row keep it", 2, 1, {1}, 1, 10, true},
      {"none offered yet", 6, std::nullopt, {4}, 4, 1, true},
      {"six dealers, the last was 3", 6, 3, {3, 3, 3, 2}, 2, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PreferenceStore& prefs = engine->prefs();
    prefs.DeleteKey("RecentJob");
    if (c.recent) prefs.SetInt("RecentJob", *c.recent);
    // Saving here clears the pending changes, so the check at the end shows whether the draw saved
    // what it stored.
    prefs.Save();
    registry->dealers.resize(static_cast<std::size_t>(c.dealers));
    auto source = std::make_unique<engine::SequenceRandomSource>(c.rolls);
    // Moving the pointer leaves the object where it is, so this reference holds until the scripted
    // source goes at the end of the round.
    engine::SequenceRandomSource& rolls = *source;
    engine::ScopedRandomSource scripted(std::move(source));

    EXPECT_EQ(radio->GetRandomDealerIndex(), c.expected);
    EXPECT_EQ(rolls.drawCount(), c.draws);
    // Where nothing is stored, the earlier value must be untouched, or still missing and read as
    // -1.
    EXPECT_EQ(prefs.GetInt("RecentJob", -1), c.stored ? c.expected : c.recent.value_or(-1));
    EXPECT_FALSE(prefs.HasUnsavedChanges());
  }
}

TEST_F(PoliceRadioTest, ASeededSourceGivesTheSameJobsAndNeverTheSameTwiceInARow) {
  auto Offers = [&] {
    // The remembered job affects the draws as much as the seed does, so both are reset for the two
    // runs to match.
    engine->prefs().DeleteKey("RecentJob");
    engine::Random::Seed(20240611);
    std::vector<int> offered;
    for (int i = 0; i < 12; ++i) offered.push_back(radio->GetRandomDealerIndex());
    return offered;
  };
  const std::vector<int> first = Offers();
  EXPECT_EQ(Offers(), first);
  // The limit of ten draws would allow a repeat, but the fixed seed makes the outcome the same on
  // each run.
  for (std::size_t i = 1; i < first.size(); ++i) EXPECT_NE(first[i], first[i - 1]);
  for (int job : first) {
    EXPECT_GE(job, 0);
    EXPECT_LT(job, kJobs);
  }
}

}  // namespace
