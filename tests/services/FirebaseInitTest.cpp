/*
 * Tests the analytics start-up object: its dependency check, the remote configuration fetch that
 * follows, event logging and the on-screen log. Each test sets the service's behaviour first, then
 * loads a scene holding the component and runs frames or seconds so that the delayed steps can
 * finish. Results are read from the error lines in order, the event file on disk and the counters
 * of the remote configuration. Events sent through MGameManager reach the service only while the
 * start-up object exists, so the order of loading and logging matters.
 */
#include "services/FirebaseInit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/MGameManager.h"
#include "tests/services/ServicesFixture.h"

namespace {

using analytics::Behaviour;
using analytics::DependencyStatus;
using analytics::FetchFailureReason;
using analytics::LastFetchStatus;
using analytics::TaskStatus;
using Strings = std::vector<std::string>;

class FirebaseInitTest : public servicestest::ServicesFixture {
 public:
  // The behaviour has to be set before the scene loads, because the new component starts working
  // against the service at once. The reference comes from the static Instance and is good only as
  // long as that scene's object lives.
  FirebaseInit& StartAnalytics(const Behaviour& behaviour = {}) {
    Analytics().Configure(behaviour);
    LoadScene([](engine::Scene& scene) { scene.CreateObject("FirebaseInit").AddComponent<FirebaseInit>(); });
    EXPECT_TRUE(FirebaseInit::Instance);
    return *FirebaseInit::Instance;
  }
  // Collects error lines in the order they were logged. Tests compare the whole list, so an extra
  // or misplaced error fails as surely as a missing one.
  Strings Errors() const {
    Strings errors;
    for (const engine::LogLine& line : log.lines()) {
      if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
  }
  // Reads the names back from the event file, which shows that an event was really written and not
  // merely accepted.
  Strings WrittenEvents() const {
    Strings names;
    for (const auto& line : servicestest::ReadJsonLines(engine->Service<analytics::AnalyticsSdk>().eventFilePath())) {
      names.push_back(line["event"].get<std::string>());
    }
    return names;
  }
};

TEST_F(FirebaseInitTest, AnEventBeforeTheStartUpObjectExistsIsDropped) {
  MGameManager::Instance().LogEvent("MainMenuStart");
  FirebaseInit& analytics = StartAnalytics();
  MGameManager::Instance().LogEvent("GameplayStart");
  analytics.LogEvent("level", "number", 4);
  EXPECT_EQ(WrittenEvents(), (Strings{"GameplayStart", "level"}));
  // The dropped event takes no place in the list, so "GameplayStart" is at index 0 and "level" at
  // 1. The plain int 4 is stored as a 64-bit integer.
  EXPECT_EQ(Analytics().events()[1].parameters, (std::vector<analytics::Parameter>{{"number", std::int64_t{4}}}));
  EXPECT_EQ(analytics.loggedEvents(), (Strings{"GameplayStart", "level"}));
}

TEST_F(FirebaseInitTest, WithItsDependenciesTheStartUpSwitchesCollectionOnAndFetchesTheConfiguration) {
  Behaviour behaviour;
  behaviour.fetchSeconds = 0.5;
  FirebaseInit& analytics = StartAnalytics(behaviour);
  // Collection is switched off by hand so that finding it on two frames later can only be the work
  // of the start-up.
  Analytics().SetAnalyticsCollectionEnabled(false);
  EXPECT_FALSE(analytics.app());
  engine->RunFrame();  // the check ends; its continuation runs on the worker
  engine->RunFrame();  // what it started meets the frame
  EXPECT_TRUE(Analytics().analyticsCollectionEnabled());
  EXPECT_EQ(analytics.app(), analytics::App{});
  EXPECT_TRUE(Errors().empty());
  engine->RunFor(0.5);
  // The success message is logged at error level as well, which is why it turns up in this list.
  EXPECT_EQ(Errors(), (Strings{"Fetch completed successfully!"}));
  // Activation is a step of its own after the fetch: the fetch has reported its end, yet nothing
  // is activated until more time has passed.
  EXPECT_EQ(Analytics().remoteConfig().activationCount(), 0);
  engine->RunFor(1);
  EXPECT_EQ(Analytics().remoteConfig().activationCount(), 1);  // fetch and activate once more
  EXPECT_EQ(Analytics().remoteConfig().fetchCount(), 1);
}

TEST_F(FirebaseInitTest, UnavailableDependenciesLogOneErrorAndTheGameRunsOn) {
  for (DependencyStatus status : {DependencyStatus::Missing, DependencyStatus::UpdateRequired}) {
    SCOPED_TRACE(std::string(analytics::DependencyStatusName(status)));
    // The event file is in the data folder, and each case expects to find only its own event
    // there, so the folder must be empty.
    StartNextCase(/*emptyFolder=*/true);
    Behaviour behaviour;
    behaviour.dependencyStatus = status;
    FirebaseInit& analytics = StartAnalytics(behaviour);
    engine->RunFor(3);
    EXPECT_EQ(Errors(),
              (Strings{"Could not resolve all analytics dependencies: " +
                       std::string(analytics::DependencyStatusName(status))}));
    EXPECT_FALSE(analytics.app());
    EXPECT_EQ(Analytics().remoteConfig().fetchCount(), 0);
    MGameManager::Instance().LogEvent("GameplayStart");  // still goes to the service
    EXPECT_EQ(WrittenEvents(), (Strings{"GameplayStart"}));
    // Three seconds at 30 frames each: the failed check held up no frame.
    EXPECT_EQ(engine->time().frameCount, 90u);
  }
}

TEST_F(FirebaseInitTest, TheFetchOutcomeIsLoggedAsTheTableSays) {
  struct Case {
    TaskStatus outcome;
    LastFetchStatus status;
    FetchFailureReason reason;
    Strings logged;  // "until" stands for the throttle line
    int activations;
  };
  // The first logged line follows the task's outcome, the second the fetch status and its reason.
  // Success and a failure marked Invalid add no second line, and only a completed task with status
  // Success activates anything.
  const Case cases[] = {
      {TaskStatus::Completed, LastFetchStatus::Success, FetchFailureReason::None, {"Fetch completed successfully!"}, 1},
      {TaskStatus::Canceled, LastFetchStatus::Failure, FetchFailureReason::Throttled, {"Fetch canceled.", "until"}, 0},
      {TaskStatus::Faulted,
       LastFetchStatus::Failure,
       FetchFailureReason::Error,
       {"Fetch encountered an error.", "Fetch failed for unknown reason"},
       0},
      {TaskStatus::Completed,
       LastFetchStatus::Pending,
       FetchFailureReason::None,
       {"Fetch completed successfully!", "Latest Fetch call still pending."},
       0},
      {TaskStatus::Completed, LastFetchStatus::Failure, FetchFailureReason::Invalid, {"Fetch completed successfully!"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged.back());
    StartNextCase();
    Behaviour behaviour;
    behaviour.fetchOutcome = c.outcome;
    behaviour.lastFetchStatus = c.status;
    behaviour.failureReason = c.reason;
    StartAnalytics(behaviour);
    engine->RunFor(2);
    // The table row is constant, and the end of the throttling is known only after the run, so the
    // placeholder is replaced in a copy.
    Strings expected = c.logged;
    for (std::string& line : expected) {
      if (line == "until") {
        line = "Fetch throttled until " + std::to_string(Analytics().remoteConfig().Info().throttledEndTime);
      }
    }
    EXPECT_EQ(Errors(), expected);
    EXPECT_EQ(Analytics().remoteConfig().activationCount(), c.activations);
  }
}

TEST_F(FirebaseInitTest, TheOnScreenLogKeepsItsNewestLines) {
  FirebaseInit& analytics = StartAnalytics();
  const std::string line(1000, 'x');
  for (int i = 0; i < 20; ++i) analytics.DebugLog(std::to_string(i % 10) + line);
  EXPECT_LE(analytics.logText.size(), FirebaseInit::kMaxLogSize);
  EXPECT_EQ(analytics.logText.size(), 16u * 1002u);  // sixteen whole lines fit
  EXPECT_EQ(analytics.logText.substr(0, 1), "4");
  EXPECT_EQ(analytics.logText.back(), '\n');
  EXPECT_EQ(analytics.scrollViewVector.y, 2147483648.f);
  EXPECT_EQ(Lines("9" + line), 2u);
  // A single line longer than the whole log leaves nothing behind.
  analytics.DebugLog(std::string(FirebaseInit::kMaxLogSize + 5, 'y'));
  // The sixteen older lines go as well, because trimming starts at the oldest text and the new
  // line alone is over the limit.
  EXPECT_EQ(analytics.logText, "");
}

}  // namespace
