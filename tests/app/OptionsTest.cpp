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
  EXPECT_EQ(Options{}.scene, "Boot");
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
  const std::string missing = (run.folder.path() / "missing.txt").string();
  const std::string badScript = run.WriteFile("bad.txt", "0 quit\n\n# fine so far\n2 jump high\n").string();
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"--scene"}, "--scene: missing value"},
      {{"--seed", "--headless"}, "--seed: missing value"},
      {{"--seconds", "soon"}, "--seconds: not a number"},
      {{"--seconds", "inf"}, "--seconds: not a number"},
      {{"--seconds", "-1"}, "--seconds: must not be negative"},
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
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Args args = {"--headless", "--data", run.data.string(), "--dump", run.dump.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const apptest::Outcome outcome = run(args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(run.data));
    EXPECT_FALSE(std::filesystem::exists(run.dump));
  }
}

TEST(OptionsTest, HelpPrintsUsageAndRunsNothing) {
  apptest::Run run;
  const apptest::Outcome outcome = run({"--help", "--data", run.data.string(), "--dump", run.dump.string()});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find("usage: korvin"), std::string::npos);
  EXPECT_NE(outcome.out.find("--script FILE"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(run.data));
  EXPECT_FALSE(std::filesystem::exists(run.dump));
}

}  // namespace
