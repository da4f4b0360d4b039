/*
 * Checks an ad service whose answers are scripted by settings: delays, fill rate, failure codes
 * and how a rewarded show ends. A test configures the service, initialises it, loads a unit and
 * then shows it, and each answer arrives as an event while the engine runs a frame. A journal
 * hooked to those events turns them into strings, so a test compares one ordered list. The last
 * part checks the loader of the settings file, which falls back to defaults and says so in a
 * single log line.
 */
#include "platform/ads/MediationSdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WaitingFifo.h"

namespace ads {
namespace {

const std::string kUnit = "00000000000000aa";
const std::string kBanner = "00000000000000bb";

// Notes every event the service delivers, with the frame it came in.
struct Journal {
  // Nothing here removes the handlers, and they hold this journal's address, so it must stay alive
  // and in place for as long as the engine runs frames that may raise events. Events raised before
  // it is built are not noted.
  explicit Journal(MediationSdk& sdk) {
    sdk.initializedEvent.Add("j", [this, &sdk](const SdkConfiguration&) { Note(sdk, "initialized"); });
    sdk.rewarded.loaded.Add("j", [this, &sdk](const std::string&, const AdInfo&) { Note(sdk, "loaded"); });
    sdk.rewarded.loadFailed.Add("j", [this, &sdk](const std::string&, const ErrorInfo& error) {
      Note(sdk, "loadFailed " + std::string(ErrorCodeName(error.code)));
    });
    sdk.rewarded.displayed.Add("j", [this, &sdk](const std::string&, const AdInfo&) { Note(sdk, "displayed"); });
    sdk.rewarded.displayFailed.Add("j", [this, &sdk](const std::string&, const ErrorInfo& error, const AdInfo&) {
      Note(sdk, "displayFailed " + std::string(ErrorCodeName(error.code)));
    });
    sdk.rewarded.revenuePaid.Add("j", [this, &sdk](const std::string&, const AdInfo& info) {
      Note(sdk, "revenuePaid " + info.adFormat);
    });
    sdk.rewarded.rewardReceived.Add("j", [this, &sdk](const std::string&, const Reward& reward, const AdInfo&) {
      Note(sdk, "reward " + reward.label + " " + std::to_string(reward.amount));
    });
    sdk.rewarded.hidden.Add("j", [this, &sdk](const std::string&, const AdInfo&) { Note(sdk, "hidden"); });
    sdk.rewarded.clicked.Add("j", [this, &sdk](const std::string&, const AdInfo&) { Note(sdk, "clicked"); });
    sdk.banner.loaded.Add("j", [this, &sdk](const std::string&, const AdInfo&) { Note(sdk, "banner loaded"); });
    sdk.banner.revenuePaid.Add("j", [this, &sdk](const std::string&, const AdInfo& info) {
      Note(sdk, "banner revenuePaid " + info.adFormat);
    });
  }
  void Note(const MediationSdk&, std::string what) {
    entries.push_back(std::move(what));
    frames.push_back(engine::Engine::current().time().frameCount);
  }
  // An entry and its frame share an index until a test clears the entries alone; after that only
  // the newest frame can be matched with certainty.
  std::vector<std::string> entries;
  std::vector<std::uint64_t> frames;
};

class MediationSdkTest : public testsupport::EngineFixture {
 protected:
  // The service belongs to the engine it is asked from, so a reference taken before the engine is
  // replaced must not be used afterwards.
  MediationSdk& Sdk() { return engine->Service<MediationSdk>(); }

  // An initialised service with the given behaviour, its rewarded unit loaded.
  MediationSdk& Ready(MediationSettings settings) {
    // Overrides the caller's load time, so that the single frame after the load call is enough to
    // deliver it.
    settings.loadSeconds = 0;
    MediationSdk& sdk = Sdk();
    sdk.Configure(settings);
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    // The initialisation has to be answered first, since a load asked for before that fails with
    // NotInitialized.
    engine->RunFrame();
    sdk.LoadRewardedAd(kUnit);
    engine->RunFrame();
    // An ASSERT would not compile here, as it returns without a value and this method returns a
    // reference.
    EXPECT_TRUE(sdk.IsRewardedAdReady(kUnit));
    return sdk;
  }

  engine::ScopedLogEnabled logOn{true};
};

TEST_F(MediationSdkTest, AnswersComeAtTheFramesFixedPointNeverInsideTheCall) {
  MediationSdk& sdk = Sdk();
  MediationSettings settings;
  settings.initSeconds = 0.5;
  settings.loadSeconds = 1;
  sdk.Configure(settings);
  Journal journal(sdk);
  sdk.SetSdkKey("key");
  sdk.InitializeSdk();
  EXPECT_TRUE(journal.entries.empty());
  EXPECT_FALSE(sdk.IsInitialized());
  engine->RunFor(0.5);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"initialized"}));
  // Half a second at 30 frames per second is 15 frames.
  EXPECT_EQ(journal.frames.back(), 15u);
  EXPECT_TRUE(sdk.IsInitialized());

  sdk.LoadRewardedAd(kUnit);
  sdk.LoadRewardedAd(kUnit);  // the load under way answers both
  // The load takes 1 second: after 0.9 it is still under way, and the next 0.2 takes it past the
  // end at 1.1.
  engine->RunFor(0.9);
  EXPECT_FALSE(sdk.IsRewardedAdReady(kUnit));
  engine->RunFor(0.2);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"initialized", "loaded"}));
  EXPECT_TRUE(sdk.IsRewardedAdReady(kUnit));
}

TEST_F(MediationSdkTest, LoadsBeforeInitialisationFail) {
  MediationSdk& sdk = Sdk();
  Journal journal(sdk);
  sdk.LoadRewardedAd(kUnit);
  engine->RunFrame();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"loadFailed NotInitialized"}));
}

TEST_F(MediationSdkTest, FillRateIsSpreadEvenlyAndFailuresTakeTheirCodesInTurn) {
  MediationSettings settings;
  settings.loadSeconds = 0;
  settings.fillRate = 0.5;
  settings.failureCodes = {ErrorCode::NoFill, ErrorCode::NetworkTimeout};
  MediationSdk& sdk = Sdk();
  sdk.Configure(settings);
  sdk.InitializeSdk();
  engine->RunFrame();
  // Hooked up after the initialisation frame, so the entries begin with the first load.
  Journal journal(sdk);
  for (int i = 0; i < 5; ++i) {
    sdk.LoadRewardedAd(kUnit);
    engine->RunFrame();
    if (sdk.IsRewardedAdReady(kUnit)) {
      // The ready ad is used up and closed, so that the next load starts with none waiting and no
      // panel open.
      sdk.ShowRewardedAd(kUnit);
      sdk.PressClose();
      engine->RunFrame();
    }
  }
  std::vector<std::string> loads;
  for (const std::string& entry : journal.entries) {
    // The prefix fits both "loaded" and "loadFailed" and drops what the shows add, such as
    // "displayed" and "hidden".
    if (entry.starts_with("load")) loads.push_back(entry);
  }
  // At a rate of 0.5 every second load is filled, starting with a failure. The three failures take
  // NoFill, NetworkTimeout and then NoFill again, as the list of two codes starts over.
  EXPECT_EQ(loads, (std::vector<std::string>{"loadFailed NoFill", "loaded", "loadFailed NetworkTimeout", "loaded",
                                             "loadFailed NoFill"}));
}

TEST_F(MediationSdkTest, RewardedShowsFollowTheSettingsInRealTimeWhileTheGameIsPaused) {
  struct Case {
    RewardedShow show;
    std::vector<std::string> events;
    double endsAfter;
  };
  const Case cases[] = {
      {RewardedShow::Grant, {"displayed", "revenuePaid Rewarded", "reward coins 1", "hidden"}, 5},
      {RewardedShow::CloseEarly, {"displayed", "revenuePaid Rewarded", "hidden"}, 2},
      {RewardedShow::FailToDisplay, {"displayFailed DisplayFailed"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.show));
    // The old engine is destroyed before the new one is built. Assigning the new one directly
    // would construct it while the old one was still alive on the same folder.
    engine.reset();
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
    MediationSettings settings;
    settings.rewardedShow = c.show;
    MediationSdk& sdk = Ready(settings);
    Journal journal(sdk);
    // Stops game time only once the ad is ready; from here the show can end by real time alone.
    engine->time().timeScale = 0;
    const double shownAt = engine->time().realtimeSinceStartup;
    sdk.ShowRewardedAd(kUnit);
    EXPECT_FALSE(sdk.IsRewardedAdReady(kUnit));  // an ad is shown once
    while (engine->time().realtimeSinceStartup - shownAt < 10 && sdk.panel().shown) engine->RunFrame();
    // One more frame delivers whatever is still waiting when the panel is down. The expected time
    // below therefore has a frame added to it.
    engine->RunFrame();
    EXPECT_EQ(journal.entries, c.events);
    // The margin is one and a half frames: a granted show, due at 5 seconds, may end between about
    // 4.98 and 5.08.
    EXPECT_NEAR(engine->time().realtimeSinceStartup - shownAt, c.endsAfter + 1.0 / 30, 1.5 / 30);
    EXPECT_FALSE(sdk.panel().shown);
  }
}

TEST_F(MediationSdkTest, InTheWindowThePanelCountsDownAndThePlayerCloses) {
  MediationSettings settings;
  settings.rewardSeconds = 3;
  MediationSdk& sdk = Ready(settings);
  // In interactive mode the panel does not close itself after the reward; it stays up until
  // PressClose.
  sdk.SetInteractive(true);
  Journal journal(sdk);
  sdk.ShowRewardedAd(kUnit);
  EXPECT_TRUE(sdk.panel().shown);
  EXPECT_EQ(sdk.panel().countdown, 3);
  engine->RunFor(1.5);
  // The countdown rounds up: 1.5 of the 3 seconds are left and it shows 2.
  EXPECT_EQ(sdk.panel().countdown, 2);
  sdk.ClickAd();
  // This makes 3.5 seconds in all, past the reward at 3. The click came before that, so it stands
  // ahead of the reward in the list.
  engine->RunFor(2);
  EXPECT_TRUE(sdk.panel().rewardGranted);
  EXPECT_EQ(sdk.panel().countdown, 0);
  engine->RunFor(20);
  EXPECT_TRUE(sdk.panel().shown);  // waits for the player
  // The panel goes down within the call, but the hidden event is checked only after the next
  // frame, which delivers it.
  sdk.PressClose();
  EXPECT_FALSE(sdk.panel().shown);
  engine->RunFrame();
  EXPECT_EQ(journal.entries,
            (std::vector<std::string>{"displayed", "revenuePaid Rewarded", "clicked", "reward coins 1", "hidden"}));

  // Closed before the reward: no reward.
  journal.entries.clear();
  sdk.LoadRewardedAd(kUnit);
  engine->RunFrame();
  sdk.ShowRewardedAd(kUnit);
  engine->RunFor(1);
  sdk.PressClose();
  // Runs well past the 3 seconds at which the reward would have been due, so a countdown still
  // going after the close would show up in the entries.
  engine->RunFor(5);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"loaded", "displayed", "revenuePaid Rewarded", "hidden"}));
}

TEST_F(MediationSdkTest, AShowWithoutAReadyAdOrOverAnotherFailsToDisplay) {
  MediationSdk& sdk = Ready({});
  Journal journal(sdk);
  sdk.ShowRewardedAd(kUnit);
  // The first show has used up the ad, so both reasons for a failure hold here; the panel still
  // being up is the one reported.
  sdk.ShowRewardedAd(kUnit);
  engine->RunFrame();
  EXPECT_EQ(journal.entries,
            (std::vector<std::string>{"displayed", "revenuePaid Rewarded", "displayFailed AlreadyShowing"}));
  journal.entries.clear();
  sdk.PressClose();
  // The close has already taken the panel down, so this show fails for want of an ad instead. Both
  // answers come in the same frame, in the order of the calls.
  sdk.ShowRewardedAd(kUnit);
  engine->RunFrame();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"hidden", "displayFailed NotReady"}));
}

TEST_F(MediationSdkTest, BannersAreCreatedHiddenAndPayWhenShown) {
  MediationSdk& sdk = Ready({});
  Journal journal(sdk);
  // Creating the banner also loads it: no load call is made, yet "banner loaded" is expected
  // below.
  sdk.CreateBanner(kBanner, AdViewPosition::TopRight);
  engine->RunFrame();
  EXPECT_TRUE(sdk.IsViewCreated(kBanner));
  EXPECT_FALSE(sdk.IsViewVisible(kBanner));
  EXPECT_EQ(sdk.ViewPosition(kBanner), AdViewPosition::TopRight);
  sdk.ShowBanner(kBanner);
  sdk.ShowBanner(kBanner);  // already up: no second impression
  engine->RunFrame();
  EXPECT_TRUE(sdk.AnyViewVisible());
  sdk.HideBanner(kBanner);
  EXPECT_FALSE(sdk.AnyViewVisible());
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"banner loaded", "banner revenuePaid Banner"}));
  // The visibility query just above came after HideBanner and is not in the list of calls, so
  // queries like it leave no trace there.
  EXPECT_EQ(sdk.calls().back(), "HideBanner");
}

// ---- Settings file ---------------------------------------------------------------------------

class MediationSettingsTest : public ::testing::Test {
 protected:
  // The log capture must be live around the call.
  MediationSettings Read(const std::string& text, const engine::LogCapture&) {
    const std::filesystem::path file = folder.path() / MediationSettings::kFileName;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the loader opens the file.
    std::ofstream(file, std::ios::binary) << text;
    engine::ScopedLogEnabled on(true);
    return LoadMediationSettings(file);
  }
  testsupport::TempFolder folder;
};

TEST_F(MediationSettingsTest, ReadsEveryEntry) {
  engine::LogCapture log;
  const MediationSettings settings = Read(R"({"initSeconds": 1, "loadSeconds": 2.5, "fillRate": 0.25,
      "failureCodes": ["NoNetwork", "InternalError"], "rewardedShow": "closeEarly", "rewardSeconds": 30,
      "closeEarlySeconds": 4, "closeAfterRewardSeconds": 1, "fullScreenSeconds": 6,
      "displayFailureCode": "NotReady", "networkName": "Net", "networkPlacement": "p1", "revenue": 0.5,
      "rewardLabel": "gems", "rewardAmount": 3})",
                                          log);
  // An empty log means that no entry was refused or unknown, which also covers the entries whose
  // values are not compared below.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(settings.loadSeconds, 2.5);
  EXPECT_EQ(settings.fillRate, 0.25);
  EXPECT_EQ(settings.failureCodes, (std::vector<ErrorCode>{ErrorCode::NoNetwork, ErrorCode::InternalError}));
  EXPECT_EQ(settings.rewardedShow, RewardedShow::CloseEarly);
  EXPECT_EQ(settings.displayFailureCode, ErrorCode::NotReady);
  EXPECT_EQ(settings.networkName, "Net");
  EXPECT_EQ(settings.revenue, 0.5);
  EXPECT_EQ(settings.rewardAmount, 3);
}

TEST_F(MediationSettingsTest, BadFilesAndEntriesKeepTheDefaultsWithOneLogLine) {
  struct Case {
    std::string text;
    std::string logged;
  };
  // The third text has four bad entries and one unknown one, all reported in one line. That line
  // names loadSeconds before fillRate, though the file has them the other way round.
  const Case cases[] = {
      {"{not json", "is not a JSON object"},
      {"[1, 2]", "is not a JSON object"},
      {R"({"fillRate": 2, "loadSeconds": -1, "failureCodes": ["Bogus"], "rewardedShow": 3, "extra": 1})",
       "defaults kept for loadSeconds, fillRate, failureCodes, rewardedShow; unknown entries extra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::LogCapture log;
    const MediationSettings settings = Read(c.text, log);
    // Must stop the test on failure, because the next check reads the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find(c.logged), std::string::npos) << log.lines()[0].text;
    EXPECT_EQ(settings.fillRate, 1);
    EXPECT_EQ(settings.loadSeconds, 1);
    EXPECT_EQ(settings.failureCodes, (std::vector<ErrorCode>{ErrorCode::NoFill}));
    EXPECT_EQ(settings.rewardedShow, RewardedShow::Grant);
  }
  engine::LogCapture log;
  engine::ScopedLogEnabled on(true);
  LoadMediationSettings(folder.path() / "absent.json");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("not found"), std::string::npos);
}

// Only a plain file of a settings file's size is read: a FIFO would block the start for good
// and a link to a device would fill the memory.
TEST_F(MediationSettingsTest, AFileThatIsNoPlainSettingsFileIsNotReadAndKeepsTheDefaults) {
  const std::filesystem::path file = folder.path() / MediationSettings::kFileName;
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string logged;
  };
  const Case cases[] = {
      {"a FIFO", [] {}, "is not a regular file"},
      {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", file); }, "is not a regular file"},
      {"a folder", [&] { std::filesystem::create_directory(file); }, "is a folder"},
      {"larger than a settings file",
       [&] {
         // The text is valid JSON with 17 bytes ahead of the padding, so it is over the limit by
         // just those. Had it been read, the fill rate would be 0.5 and not the default 1.
         std::ofstream(file, std::ios::binary)
             << R"({"fillRate": 0.5})" << std::string(MediationSettings::kMaxFileBytes, ' ');
       },
       "is larger than 1024 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left under this name. A link is removed itself, not the device
    // it points to.
    std::filesystem::remove_all(file);
    std::optional<testsupport::WaitingFifo> fifo;
    // The FIFO is made here and not by its case, whose function is empty, because the object has
    // to live until the load has returned.
    if (std::string_view(c.name) == "a FIFO") {
      fifo.emplace(file);
      ASSERT_TRUE(fifo->made());
    }
    c.make();
    engine::LogCapture log;
    engine::ScopedLogEnabled on(true);
    const MediationSettings settings = LoadMediationSettings(file);
    fifo.reset();
    EXPECT_EQ(settings.fillRate, 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find(c.logged), std::string::npos) << log.lines()[0].text;
  }
}

}  // namespace
}  // namespace ads
