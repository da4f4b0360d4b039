/*
 * Checks the command line from both ends. Good lines go straight to app::ParseOptions and the
 * result is compared with a whole Options value. Bad lines and --help go through apptest::Run, so
 * exit status, printed text and files on disk are checked too. The bad lines share one Run, whose
 * data folder and dump must still be absent after each case, so a case that wrote either would
 * fail the ones after it as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "tests/app/AppRun.h"

namespace {

using app::Options;
using Args = std::vector<std::string>;

// Starts from the defaults and applies one change, so an expected value names just the fields its
// options touch. As whole Options are compared, a field that moved without being asked for fails
// the case.
Options With(auto change) {
  Options options;
  change(options);
  return options;
}

struct GoodCase {
  Args args;
  Options expected;
};

TEST(OptionsTest, ReadsEveryOption) {
  // The empty command line below is compared with Options{}, which says nothing of what the
  // defaults are; this pins the default scene by name.
  EXPECT_EQ(Options{}.scene, "Boot");
  // The seed here is 2^64 - 1, the largest that 64 unsigned bits hold; one more is refused in the
  // next test.
  const GoodCase cases[] = {
      {{}, Options{}},
      {{"--scene", "Garage"}, With([](Options& o) { o.scene = "Garage"; })},
      {{"--headless"}, With([](Options& o) { o.headless = true; })},
      {{"--seconds", "2.5"}, With([](Options& o) { o.seconds = 2.5; })},
      {{"--seconds", "0"}, With([](Options& o) { o.seconds = 0.0; })},
      {{"--frames", "90"}, With([](Options& o) { o.frames = 90; })},
      {{"--data", "/tmp/d"}, With([](Options& o) { o.dataFolder = "/tmp/d"; })},
      {{"--seed", "18446744073709551615"}, With([](Options& o) { o.seed = 18446744073709551615ull; })},
      {{"--script", "run.txt"}, With([](Options& o) { o.script = "run.txt"; })},
      {{"--dump", "out.json"}, With([](Options& o) { o.dump = "out.json"; })},
      {{"--help"}, With([](Options& o) { o.help = true; })},
      {{"--screenshot", "shot.png"}, With([](Options& o) { o.screenshot = "shot.png"; })},
      {{"--loading-cover", "on"}, With([](Options& o) { o.loadingCover = true; })},
      {{"--loading-cover", "off"}, With([](Options& o) { o.loadingCover = false; })},
      {{"--screenshot", "shot.png", "--at", "1.5", "--seconds", "2"}, With([](Options& o) {
         o.screenshot = "shot.png";
         o.screenshotAt = 1.5;
         o.seconds = 2.0;
       })},
      {{"--at", "0", "--screenshot", "first.png"}, With([](Options& o) {
         o.screenshot = "first.png";
         // --at stands before --screenshot here, so the order of the two must not matter.
         o.screenshotAt = 0.0;
       })},
      // A script may run for as long as it likes.
      {{"--screenshot", "late.png", "--at", "60", "--script", "s.txt"}, With([](Options& o) {
         o.screenshot = "late.png";
         // 60 s is far past the 10 s that a run without a script lasts, for which --at 11 is
         // refused below.
         o.screenshotAt = 60.0;
         o.script = "s.txt";
       })},
      {{"--headless", "--frames", "3", "--seed", "7", "--scene", "MainPlay"}, With([](Options& o) {
         o.scene = "MainPlay";
         o.headless = true;
         o.frames = 3;
         o.seed = 7;
       })},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    app::OptionsResult result = app::ParseOptions(c.args);
    // Must stop the test on a refused line, as the next check dereferences the optional.
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(*result.options, c.expected);
  }
}

struct BadCase {
  Args args;
  std::string message;  // must be in what the run prints
};

// Each bad command line ends the run with status 2, says which option is wrong, and leaves
// neither the data folder nor a dump behind.
TEST(OptionsTest, RefusesUnusableCommandLinesBeforeTouchingAnything) {
  apptest::Run run;
  const std::string shot = (run.folder.path() / "shot.png").string();
  const std::string missing = (run.folder.path() / "missing.txt").string();
  // Blank lines and comments count as lines: the bad command is on the fourth, hence the ":4:"
  // expected below.
  const std::string badScript = run.WriteFile("bad.txt", "0 quit\n\n# fine so far\n2 jump high\n").string();
  // At 30 frames a second 1000000000 s make 30000000000 frames, so the two upper limits are the
  // same length. In the same way 6 frames end at 0.2 s. A following option is not taken as a value
  // (--seed --headless), while -1 is, and is then refused for its sign.
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"--scene"}, "--scene: missing value"},
      {{"--seed", "--headless"}, "--seed: missing value"},
      {{"--seconds", "soon"}, "--seconds: not a number"},
      {{"--seconds", "inf"}, "--seconds: not a number"},
      {{"--seconds", "-1"}, "--seconds: must not be negative"},
      // Beyond these the frame count would overflow its conversion.
      {{"--seconds", "1e300"}, "--seconds: out of range (0 to 1000000000): \"1e300\""},
      {{"--seconds", "1e400"}, "--seconds: not a number"},
      {{"--frames", "30000000001"}, "--frames: out of range (0 to 30000000000)"},
      {{"--frames", "99999999999999999999"}, "--frames: not a whole number"},
      {{"--frames", "1.5"}, "--frames: not a whole number"},
      {{"--frames", "-3"}, "--frames: must not be negative"},
      {{"--seed", "-1"}, "--seed: not a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed: not a whole number"},
      {{"--seed", "1", "--seed", "2"}, "--seed: given more than once"},
      {{"--seconds", "1", "--frames", "30"}, "--seconds and --frames"},
      {{"--scene", "Nowhere"}, "--scene: there is no scene named \"Nowhere\""},
      {{"--script", missing}, "--script: cannot read \"" + missing + "\""},
      {{"--script", run.folder.path().string()}, "--script: cannot read"},
      {{"--script", badScript}, badScript + ":4: unknown command \"jump\""},
      {{"--at", "1"}, "--at: needs --screenshot"},
      {{"--loading-cover", "yes"}, "--loading-cover: not on or off: \"yes\""},
      {{"--screenshot", shot, "--at", "soon"}, "--at: not a number"},
      {{"--screenshot", shot, "--at", "-0.5"}, "--at: must not be negative"},
      {{"--screenshot", shot, "--at", "1e300"}, "--at: out of range"},
      {{"--screenshot", shot, "--at", "3", "--seconds", "2"}, "--at: the run ends first, at 2 s"},
      {{"--screenshot", shot, "--at", "0.5", "--frames", "6"}, "--at: the run ends first, at 0.2 s"},
      {{"--screenshot", shot, "--at", "11"}, "--at: the run ends first, at 10 s"},
      {{"--screenshot", shot, "--frames", "0"}, "--screenshot: the run has no frame to take it from"},
      {{"--screenshot", shot}, "--screenshot: needs a window, not --headless"},
      {{"--screenshot", shot, "--at", "1"}, "--screenshot: needs a window"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // The case's words are added after these, so a case must not give --data or --dump itself: an
    // option given twice is an error of its own. --headless is what makes the last two cases fail,
    // their screenshot options being fine otherwise.
    Args args = {"--headless", "--data", run.data.string(), "--dump", run.dump.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const apptest::Outcome outcome = run(args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(run.data));
    EXPECT_FALSE(std::filesystem::exists(run.dump));
    EXPECT_FALSE(std::filesystem::exists(shot));
  }
}

TEST(OptionsTest, HelpPrintsUsageAndRunsNothing) {
  apptest::Run run;
  // --data and --dump are given so that the last two checks have something to catch: help must win
  // over a line that could run.
  const apptest::Outcome outcome = run({"--help", "--data", run.data.string(), "--dump", run.dump.string()});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find("usage: korvin"), std::string::npos);
  for (const char* option : {"--script FILE", "--screenshot FILE", "--at S"}) {
    EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
  }
  EXPECT_FALSE(std::filesystem::exists(run.data));
  EXPECT_FALSE(std::filesystem::exists(run.dump));
}

}  // namespace
