/*
 * Checks the object through which a game sets its frame rate, sleep and quit state, opens URLs and
 * picks a folder for saved data. Each test builds a fresh AppServices, so no state passes from one
 * to the next, and reads the effects back through getters, the list of opened URLs or captured log
 * lines. URLs and folders are checked by tables in which each row stands for one rule.
 */
#include "platform/engine/AppServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/support/Emulator.h"
#include "tests/support/ScopedEnvironment.h"

namespace engine {
namespace {

using testsupport::ScopedEnvironment;

TEST(AppServicesTest, StartsWithPlatformDefaults) {
  AppServices services;
  EXPECT_EQ(services.targetFrameRate(), -1);
  EXPECT_EQ(services.sleepTimeout(), SleepTimeout::SystemSetting);
  EXPECT_FALSE(services.launchesUrls());
  EXPECT_FALSE(services.quitRequested());
  EXPECT_TRUE(services.openedUrls().empty());
  EXPECT_EQ(services.persistentDataPath(), AppServices::DefaultDataFolder());
}

TEST(AppServicesTest, SettingsAndQuitAreKept) {
  AppServices services;
  services.SetTargetFrameRate(60);
  services.SetSleepTimeout(SleepTimeout::NeverSleep);
  services.SetPersistentDataPath("/tmp/korvin-save");
  services.Quit();
  EXPECT_EQ(services.targetFrameRate(), 60);
  // NeverSleep goes in by name and must read back as plain -1, which pins the number behind the
  // name.
  EXPECT_EQ(services.sleepTimeout(), -1);
  EXPECT_EQ(services.persistentDataPath(), "/tmp/korvin-save");
  EXPECT_TRUE(services.quitRequested());
}

struct UrlCase {
  std::string url;
  OpenUrlOutcome expected;
};

TEST(AppServicesTest, RecordsEveryUrlAndRefusesOtherSchemes) {
  // The scheme is matched whole and without regard to case: HTTPS passes, while httpsx, xhttp and
  // -https do not. An accepted scheme still needs "//" with something after it, and a space or
  // line break anywhere refuses the URL.
  const std::vector<UrlCase> cases{
      {"https://korvin.example/news", OpenUrlOutcome::RecordedOnly},
      {"http://korvin.example", OpenUrlOutcome::RecordedOnly},
      {"HTTPS://korvin.example", OpenUrlOutcome::RecordedOnly},
      {"market://details?id=city.korvin", OpenUrlOutcome::RecordedOnly},
      {"javascript:alert(1)", OpenUrlOutcome::Refused},
      {"file:///etc/passwd", OpenUrlOutcome::Refused},
      {"ftp://korvin.example", OpenUrlOutcome::Refused},
      {"httpsx://korvin.example", OpenUrlOutcome::Refused},
      {"xhttp://korvin.example", OpenUrlOutcome::Refused},
      {"-https://korvin.example", OpenUrlOutcome::Refused},
      {"https:", OpenUrlOutcome::Refused},
      {"https://", OpenUrlOutcome::Refused},
      {"https:korvin.example", OpenUrlOutcome::Refused},
      {"https://korvin.example/a b", OpenUrlOutcome::Refused},
      {"https://korvin.example/\n--help", OpenUrlOutcome::Refused},
      {"korvin.example", OpenUrlOutcome::Refused},
      {"", OpenUrlOutcome::Refused},
  };
  AppServices services;
  std::vector<std::string> expectedRecord;
  for (const auto& [url, expected] : cases) {
    // A new capture for each row keeps the warning count to that row's call, so a refusal must log
    // exactly one.
    LogCapture capture;
    EXPECT_EQ(services.OpenUrl(url), expected) << url;
    EXPECT_EQ(capture.Count(LogLevel::Warning), expected == OpenUrlOutcome::Refused ? 1u : 0u)
        << url;
    // Refused URLs are expected in the record too, the empty one included, so all 17 rows end up
    // there in call order.
    expectedRecord.push_back(url);
  }
  EXPECT_EQ(services.openedUrls(), expectedRecord);
}

TEST(AppServicesTest, MissingLauncherIsReportedNotThrown) {
  // User-mode emulation starts the child with a plain fork, so a program that cannot be run
  // fails only after the spawn has already reported success.
  if (testsupport::UnderEmulation()) GTEST_SKIP() << "an emulated posix_spawn cannot report a failed exec";
  AppServices services;
  // Launching is off by default, and without this the call would end as RecordedOnly and never try
  // the launcher.
  services.SetLaunchesUrls(true);
  services.SetUrlLauncher("korvin-launcher-that-does-not-exist");
  LogCapture capture;
  EXPECT_EQ(services.OpenUrl("https://korvin.example"), OpenUrlOutcome::LaunchFailed);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "korvin-launcher-that-does-not-exist"));
  // The URL is recorded even though the launch failed.
  EXPECT_EQ(services.openedUrls().size(), 1u);
}

struct DataFolderCase {
  std::optional<std::string> xdgDataHome;  // nullopt: unset
  std::optional<std::string> home;
  const char* expected;
};

TEST(AppServicesTest, DefaultDataFolderFollowsEnvironment) {
  // An absolute XDG_DATA_HOME wins; an empty or relative one counts as unset and HOME is used
  // instead. With HOME unset or empty as well, the folder is relative to the working directory.
  const std::vector<DataFolderCase> cases{
      {"/data/xdg", "/home/officer", "/data/xdg/korvin-city"},
      {std::nullopt, "/home/officer", "/home/officer/.local/share/korvin-city"},
      {"", "/home/officer", "/home/officer/.local/share/korvin-city"},
      {"relative/xdg", "/home/officer", "/home/officer/.local/share/korvin-city"},
      {std::nullopt, std::nullopt, "./korvin-data"},
      {std::nullopt, "", "./korvin-data"},
  };
  for (const auto& [xdgDataHome, home, expected] : cases) {
    ScopedEnvironment xdg("XDG_DATA_HOME", xdgDataHome);
    ScopedEnvironment homeVariable("HOME", home);
    EXPECT_EQ(AppServices::DefaultDataFolder(), std::filesystem::path(expected))
        << xdgDataHome.value_or("(unset)") << " " << home.value_or("(unset)");
  }
}

}  // namespace
}  // namespace engine
