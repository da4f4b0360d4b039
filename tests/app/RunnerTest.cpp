/*
 * Plays whole runs of the program and judges them by what they leave: exit status, standard output
 * and error, and the JSON dump written at the end. A test makes an apptest::Run with its own
 * folder, writes a script there if it needs one, starts the run and reads run.dump back. Scene
 * plays the small AppTest scene headless, while calling run itself leaves the whole command line
 * to the test. The expected frame counts rest on a simulated clock of 30 frames a second, where an
 * entry at 0.5 s belongs to frame 15.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Runner.h"
#include "platform/engine/Log.h"
#include "platform/window/Display.h"
#include "tests/app/AppRun.h"
#include "tests/support/Emulator.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

using apptest::ReadFile;
using apptest::ReadJson;
using nlohmann::json;
using testsupport::ScopedEnvironment;

// The scene notes in its prefs the frame in which each input arrived, and the dump lists the
// prefs, so one comparison covers the key, the call with its argument and the axis.
TEST(RunnerTest, ScriptInputsReachTheSceneInTheFrameTheirTimeFallsIn) {
  apptest::Run run;
  const auto script = run.WriteFile("s.txt",
                                    "# timing\n"
                                    "0 key Space down\n"
                                    "0.5 call Probe Mark int 7\n"
                                    "1 axis Horizontal 1\n"
                                    "1.5 quit\n");
  const apptest::Outcome outcome = run.Scene({"--script", script.string()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const json dump = ReadJson(run.dump);
  // A frame is 1/30 s: time 0 comes before frame 1, 0.5 falls in frame 15 and 1 in frame 30.
  EXPECT_EQ(dump["prefs"], json({{"keyFrame", 1}, {"markFrame", 15}, {"markValue", 7}, {"axisFrame", 30}}));
  // Quitting at 1.5 still runs the frame it falls in.
  EXPECT_EQ(dump["frameCount"], 45);
  // 45 frames of 1/30 s. The comparison is exact, so the dump must not show rounding errors summed
  // up over the frames.
  EXPECT_EQ(dump["realtime"], 1.5);
}

TEST(RunnerTest, DumpListsScenesClocksObjectsLabelsAndPrefs) {
  apptest::Run run;
  const apptest::Outcome outcome = run.Scene({"--frames", "3"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The raw text is kept beside the parsed dump for the check on negative zero at the end.
  const std::string text = ReadFile(run.dump);
  const json dump = json::parse(text);

  EXPECT_EQ(dump["activeScene"], "AppTest");
  EXPECT_EQ(dump["loadedScenes"], json::array({"AppTest"}));
  EXPECT_EQ(dump["frameCount"], 3);
  EXPECT_EQ(dump["time"], 0.1);
  EXPECT_EQ(dump["realtime"], 0.1);
  EXPECT_EQ(dump["labels"], json({{"Canvas/Label", "hello"}}));
  // With nothing stored the prefs are an empty object, not null and not left out.
  EXPECT_EQ(dump["prefs"], json::object());

  std::vector<std::string> paths;
  for (const json& object : dump["objects"])
    paths.push_back(object["scene"].get<std::string>() + ":" + object["path"].get<std::string>());
  // Fixes the order as well as the set: a parent comes before its children, inactive objects are
  // listed too, and the persistent ones follow the scene's. The indices used below (1, 2, 4 and 5)
  // count along this list, so an object added to the scene may shift them.
  EXPECT_EQ(paths,
            (std::vector<std::string>{"AppTest:Probe", "AppTest:Canvas", "AppTest:Canvas/Label", "AppTest:Canvas/Ok",
                                      "AppTest:Hidden", "AppTest:Hidden/Child", "DontDestroyOnLoad:Keeper"}));
  const json& canvas = dump["objects"][1];
  EXPECT_EQ(canvas["components"], json::array({"Transform", "Canvas"}));
  EXPECT_EQ(dump["objects"][2]["components"], json::array({"Transform", "Text"}));
  const json& hidden = dump["objects"][4];
  // Compares the whole entry, so a field added to or dropped from the dump's objects fails here.
  EXPECT_EQ(hidden, json({{"scene", "AppTest"},
                          {"path", "Hidden"},
                          {"activeSelf", false},
                          {"activeInHierarchy", false},
                          {"position", {1.2346, 0.0, 2.0}},
                          {"components", {"Transform"}}}));
  // The child is switched on itself but sits under an inactive parent, which is the case where the
  // two flags differ.
  const json& child = dump["objects"][5];
  EXPECT_EQ(child["activeSelf"], true);
  EXPECT_EQ(child["activeInHierarchy"], false);
  EXPECT_EQ(child["position"], json::array({1.2346, 0.0, 2.0}));
  // Has to search the text: once parsed, -0.0 equals 0.0 and the difference is lost. The search
  // also matches a number such as -0.05, so the scene must not hold one.
  EXPECT_EQ(text.find("-0.0"), std::string::npos);
  // The dump is written under a temporary name first, and that file must be gone after a good run.
  EXPECT_FALSE(std::filesystem::exists(run.dump.string() + ".tmp"));
}

// Entries that cannot be carried out are warnings: the run keeps status 0 and goes on. Two presses
// at the same time both count, so clicks is 2.
TEST(RunnerTest, PressesButtonsCallsMethodsAndWarnsAboutMissingObjects) {
  apptest::Run run;
  const auto script = run.WriteFile("s.txt",
                                    "0 press Canvas/Ok\n"
                                    "0 press Canvas/Ok\n"
                                    "0.1 call Probe Rename string hi there\n"
                                    "0.2 press Nowhere/Button\n"
                                    "0.2 call Probe Vanish\n"
                                    "0.2 press Canvas/Label\n"
                                    "0.3 call Keeper Nothing\n");
  // The program says so itself, even where the scene has switched the engine's log off.
  const engine::ScopedLogEnabled logOff(false);
  const apptest::Outcome outcome = run.Scene({"--script", script.string()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const json dump = ReadJson(run.dump);
  EXPECT_EQ(dump["prefs"]["clicks"], 2);
  EXPECT_EQ(dump["labels"]["Canvas/Label"], "hi there");
  const std::string where = "korvin: " + script.string() + ":";
  EXPECT_EQ(outcome.err, where + "4: no object at \"Nowhere/Button\"\n" +  //
                             where + "5: nothing on \"Probe\" has a method Vanish\n" +
                             where + "6: \"Canvas/Label\" has no button to press\n" +
                             // The persistent set is searched too.
                             where + "7: nothing on \"Keeper\" has a method Nothing\n");
  // The run went on to the last entry.
  EXPECT_EQ(dump["frameCount"], 9);
}

// One way to set how long a run lasts. A script of nullopt means that no --script is passed at
// all, which gives the default length, while a script without other limits sets the length itself.
struct LengthCase {
  std::string name;
  std::vector<std::string> args;
  std::optional<std::string> script;
  int frames;
};

// Whichever end comes first wins: the limit, the script's last entry or quit, or the game
// quitting. The counts are seconds times 30, rounded up to whole frames: 0.01 s is 0.3 of a frame
// and gives 1. QuitGame called at 0.2 s falls in frame 6, which is still finished, so 6 are
// counted and the quit at 5 s is not reached.
TEST(RunnerTest, RunsForTheAskedLength) {
  const LengthCase cases[] = {
      {"ten seconds without a script", {}, std::nullopt, 300},
      {"seconds", {"--seconds", "2"}, std::nullopt, 60},
      {"part of a frame rounds up", {"--seconds", "0.01"}, std::nullopt, 1},
      {"frames", {"--frames", "7"}, std::nullopt, 7},
      {"no frames", {"--frames", "0"}, std::nullopt, 0},
      {"a script runs until its last entry", {}, "0.5 key W down\n", 15},
      {"the limit cuts a script short", {"--frames", "10"}, "1 quit\n", 10},
      {"the script quits first", {"--seconds", "5"}, "1 quit\n", 30},
      {"the game quits", {}, "0.2 call Probe QuitGame\n5 quit\n", 6},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Run for each case, so a dump left by the one before cannot pass for this one's.
    apptest::Run run;
    std::vector<std::string> args = c.args;
    if (c.script) {
      args.push_back("--script");
      args.push_back(run.WriteFile("s.txt", *c.script).string());
    }
    const apptest::Outcome outcome = run.Scene(args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Holds for the run of no frames too: it still writes a dump, with a count of 0.
    EXPECT_EQ(ReadJson(run.dump)["frameCount"], c.frames);
  }
}

// Entries with the same time are carried out in the order of their lines. The dump at 1 therefore
// sees one click, and the press on the line after it shows up only in the dump at the end.
TEST(RunnerTest, ScriptDumpsTheStateAtItsTime) {
  apptest::Run run;
  const auto middle = run.folder.path() / "middle.json";
  const auto script =
      run.WriteFile("s.txt", "0 press Canvas/Ok\n1 dump " + middle.string() + "\n1 press Canvas/Ok\n2 quit\n");
  ASSERT_EQ(run.Scene({"--script", script.string()}).status, 0);
  const json atOne = ReadJson(middle);
  EXPECT_EQ(atOne["frameCount"], 29);  // before the frame that 1 falls in
  EXPECT_EQ(atOne["prefs"]["clicks"], 1);
  const json atEnd = ReadJson(run.dump);
  EXPECT_EQ(atEnd["frameCount"], 60);
  EXPECT_EQ(atEnd["prefs"]["clicks"], 2);
}

// Each run has a folder of its own, so a path that found its way into the dump would make the
// texts differ. Comparing text and not parsed JSON also holds the order of the keys and the form
// of the numbers to be the same.
TEST(RunnerTest, SameSeedAndScriptWriteIdenticalDumps) {
  const std::string script = "0 press Canvas/Ok\n0.4 axis Horizontal 0.5\n1 call Probe Rename string go\n2 quit\n";
  auto dumpOf = [&](const std::string& seed) {
    apptest::Run run;
    const auto file = run.WriteFile("s.txt", script);
    EXPECT_EQ(run.Scene({"--seed", seed, "--script", file.string()}).status, 0);
    return ReadFile(run.dump);
  };
  const std::string first = dumpOf("42");
  // Two empty dumps would be equal as well, so this has to hold before the comparison means
  // anything.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(dumpOf("42"), first);
  // A different seed must show in the dump; otherwise the equality above would hold even if the
  // seed were ignored.
  EXPECT_NE(dumpOf("43"), first);
}

TEST(RunnerTest, KeepsPreferencesInTheDataFolder) {
  apptest::Run run;
  const auto script = run.WriteFile("s.txt", "0 press Canvas/Ok\n");
  ASSERT_EQ(run.Scene({"--script", script.string()}).status, 0);
  // Looks in the store's own file and not in the dump, whose prefs could come from memory without
  // having been saved.
  EXPECT_NE(ReadFile(run.data / "prefs.json").find("clicks"), std::string::npos);
}

// A dump whose folder is there when the run starts but cannot take the file when it comes (here
// its temporary file's name is taken by a folder).
TEST(RunnerTest, AFailedDumpEndsWithStatusOne) {
  apptest::Run run;
  const auto blocked = run.folder.path() / "state.json";
  std::filesystem::create_directories(blocked.string() + ".tmp");
  // Starts the run directly because Scene sends the dump to run.dump, and this one has to go to
  // the blocked name. The folder around it exists, so the checks before the run pass and the
  // failure comes only at the end, with status 1 and not 2.
  const apptest::Outcome final = run(
      {"--headless", "--scene", "AppTest", "--frames", "1", "--data", run.data.string(), "--dump", blocked.string()});
  EXPECT_EQ(final.status, 1);
  EXPECT_NE(final.err.find("--dump: cannot create"), std::string::npos) << final.err;

  // The same failure in the middle of a run: the message now names the script and its line in
  // place of the option.
  const auto script = run.WriteFile("s.txt", "0.5 dump " + blocked.string() + "\n");
  const apptest::Outcome scripted = run.Scene({"--script", script.string()});
  EXPECT_EQ(scripted.status, 1);
  EXPECT_NE(scripted.err.find(script.string() + ":1: dump: cannot create"), std::string::npos) << scripted.err;
  // A scripted dump that fails ends the run without the final dump, though nothing stood in the
  // way of that one. The first run did not write here either.
  EXPECT_FALSE(std::filesystem::exists(run.dump));
}

// Lists files and folders at every depth, relative to the given folder. A directory iterator
// promises no order, so the names are sorted to let two listings be compared with ==. A folder
// that does not exist makes the iterator throw.
std::vector<std::string> FilesUnder(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    files.push_back(std::filesystem::relative(entry.path(), folder).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// An option or a script that cannot be used stops the program before it runs: status 2, a line
// that names what is wrong, and nothing written (no data folder, no dump).
TEST(RunnerTest, BadOptionsAndScriptsStopBeforeAnythingIsWritten) {
  // An empty script means that the case passes no --script of its own accord; the missing script
  // is named in args instead. The error is what standard error must begin with, so an entry
  // without "korvin:" in front expects the message to start without it.
  const struct {
    std::string name;
    std::vector<std::string> args;  // DATA, DUMP, SCRIPT, PLAIN and RUN stand for the run's paths
    std::string script;
    std::string error;
  } cases[] = {
      {"the data folder is a plain file", {"--data", "PLAIN"}, "", "korvin: --data: \"PLAIN\" is not a folder"},
      {"the data folder lies under a plain file", {"--data", "PLAIN/data"}, "",
       "korvin: --data: cannot make \"PLAIN/data\": \"PLAIN\" is not a folder"},
      {"the dump's folder does not exist", {"--dump", "RUN/no-such-folder/state.json"}, "",
       "korvin: --dump: there is no folder \"RUN/no-such-folder\""},
      {"the dump is a folder", {"--dump", "RUN"}, "", "korvin: --dump: \"RUN\" is a folder"},
      {"the dump's folder is a plain file", {"--dump", "PLAIN/state.json"}, "",
       "korvin: --dump: \"PLAIN\" is not a folder"},
      {"a script dumps into a folder that does not exist", {}, "1 dump RUN/no-such-folder/at-one.json\n",
       "korvin: SCRIPT:1: dump: there is no folder \"RUN/no-such-folder\""},
      {"a script names an unknown key", {}, "0 key W down\n1 key LeftCtrl down\n", "SCRIPT:2: unknown key \"LeftCtrl\""},
      {"a script names an unknown axis", {}, "1 axis Nonsense 1\n", "SCRIPT:1: unknown axis \"Nonsense\""},
      {"a script line cannot be read", {}, "soon quit\n", "SCRIPT:1: bad time \"soon\""},
      {"the script is missing", {"--script", "RUN/no-such-script.txt"}, "", "--script: cannot read \"RUN/no-such-script.txt\""},
      {"an unknown option", {"--bogus"}, "", "korvin: unknown option \"--bogus\""},
      {"an unknown scene", {"--scene", "Nowhere"}, "", "korvin: --scene: there is no scene named \"Nowhere\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    apptest::Run run;
    const auto plain = run.WriteFile("plain.txt", "not a folder");
    const auto script = run.folder.path() / "s.txt";
    // Puts the run's real paths in place of the capital words. It takes a copy, so the table keeps
    // its placeholders.
    auto fill = [&](std::string text) {
      const std::pair<std::string, std::string> names[] = {{"PLAIN", plain.string()},  {"SCRIPT", script.string()},
                                                           {"DATA", run.data.string()}, {"DUMP", run.dump.string()},
                                                           {"RUN", run.folder.path().string()}};
      // Each name is looked for in the whole text, paths already put in included, so the run's
      // paths must not contain these words. The words do not contain one another, so their order
      // is free. The search goes on behind the inserted path, which keeps a path that contains its
      // own name from being replaced without end.
      for (const auto& [name, path] : names) {
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + path.size())) {
          text.replace(at, name.size(), path);
        }
      }
      return text;
    };
    // A command line that would run as it stands, so that the case's change alone is what stops
    // it.
    std::vector<std::string> args = {"--headless", "--scene", "AppTest", "--frames", "3", "--data", "DATA", "--dump", "DUMP"};
    if (!c.script.empty()) args.insert(args.end(), {"--script", "SCRIPT"});
    // An option given again replaces the default one above.
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      // Replaces and does not append, because an option given twice is an error itself and would
      // hide the one under test. For {"--data", "PLAIN"} the word is found among the defaults,
      // "PLAIN" overwrites "DATA" behind it, and i steps over the value.
      const auto given = std::find(args.begin(), args.end(), c.args[i]);
      if (given != args.end() && given + 1 != args.end() && i + 1 < c.args.size()) {
        *(given + 1) = c.args[++i];
      } else {
        // Reached by options without a default, such as --bogus or --script, whose value then
        // comes here in the next round.
        args.push_back(c.args[i]);
      }
    }
    for (std::string& arg : args) arg = fill(arg);
    run.WriteFile("s.txt", fill(c.script));
    // Must be taken after both files are written, as they would otherwise count as made by the
    // run. s.txt is there for each case, empty where the case has no script.
    const std::vector<std::string> before = FilesUnder(run.folder.path());
    const apptest::Outcome outcome = run(args);
    EXPECT_EQ(outcome.status, 2);
    // rfind with position 0 can match only at the very start, so this asks whether the error
    // begins with the text.
    EXPECT_EQ(outcome.err.rfind(fill(c.error), 0), 0u) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(FilesUnder(run.folder.path()), before);
  }
}

// A save that fails is told on standard error whether or not the engine's log is on, once for as
// long as the reason holds, and the run ends with status 1: progress was not kept.
TEST(RunnerTest, AFailedSaveIsToldAndEndsWithStatusOne) {
  // The folder that blocks the save carries this process's id in its name, which works because the
  // run takes place inside the test's own process and not in a new one.
  apptest::Run run;
  // The store writes a temporary file beside prefs.json first; a folder in its place stops it.
  std::filesystem::create_directories(run.data / ("prefs.json.tmp." + std::to_string(::getpid())));
  // Two presses half a second apart change the prefs twice, so there is something new to save
  // after the first failure.
  const auto script = run.WriteFile("s.txt", "0 press Canvas/Ok\n0.5 press Canvas/Ok\n");
  const engine::ScopedLogEnabled logOff(false);
  const apptest::Outcome outcome = run.Scene({"--script", script.string()});
  EXPECT_EQ(outcome.status, 1);
  const std::string told = "korvin: Could not save preferences to '" + (run.data / "prefs.json").string() + "'";
  EXPECT_EQ(outcome.err.rfind(told, 0), 0u) << outcome.err;
  // The search starts at 1 to pass over the message found at 0; a second one anywhere behind it
  // means it was told twice.
  EXPECT_EQ(outcome.err.find(told, 1), std::string::npos) << outcome.err;
  // The second click is counted, so the failed save did not stop the run, and the dump shows the
  // prefs as the game holds them, not as they were saved.
  EXPECT_EQ(ReadJson(run.dump)["prefs"]["clicks"], 2);
}

// Where no display can be reached a run goes on headless and says so, and a screenshot cannot be
// had; --headless needs none and says nothing.
TEST(RunnerTest, RunsHeadlessWithoutADisplay) {
  // Two ways to have no display: DISPLAY not set at all, and DISPLAY naming one that is not there.
  // They differ in the reason that is printed.
  const std::optional<std::string> displays[] = {std::nullopt, ":4242"};
  for (const std::optional<std::string>& display : displays) {
    SCOPED_TRACE(display.value_or("no DISPLAY"));
    const ScopedEnvironment x11("DISPLAY", display);
    // Wayland and a chosen SDL driver are cleared as well; either could otherwise decide the
    // outcome on the machine that runs the test.
    const ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
    const ScopedEnvironment driver("SDL_VIDEODRIVER", std::nullopt);
    apptest::Run run;
    const apptest::Outcome asked = run.Scene({"--frames", "2"});
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_EQ(asked.out, "");
    EXPECT_EQ(ReadJson(run.dump)["frameCount"], 2);

    // The same run as Scene makes but without --headless, so the program has to find out about the
    // display by itself.
    const std::vector<std::string> common = {"--scene", "AppTest", "--data", run.data.string(), "--dump",
                                             run.dump.string()};
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--frames", "3"});
    const apptest::Outcome unasked = run(args);
    EXPECT_EQ(unasked.status, 0) << unasked.err;
    // A display that is named but not there is told as such.
    const std::string why = display ? "cannot reach the display DISPLAY=\"" + *display + "\"" : "no display";
    // Going on headless is a notice, not an error: it goes to standard output and the status stays
    // 0.
    EXPECT_EQ(unasked.out, "korvin: " + why + ", running headless\n");
    EXPECT_EQ(ReadJson(run.dump)["frameCount"], 3);

    // The run before left a dump here, and the last check needs its absence to mean that the
    // refused run wrote none.
    std::filesystem::remove(run.dump);
    const auto shot = run.folder.path() / "shot.png";
    args = common;
    args.insert(args.end(), {"--frames", "3", "--screenshot", shot.string()});
    const apptest::Outcome screenshot = run(args);
    // The line itself is good, so the status is 1 and not the 2 of a bad option, and no frame is
    // run.
    EXPECT_EQ(screenshot.status, 1);
    EXPECT_NE(screenshot.err.find("korvin: --screenshot: needs a window: " + why), std::string::npos)
        << screenshot.err;
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_FALSE(std::filesystem::exists(run.dump));
  }
}

// Reads four bytes, the most significant first, as PNG stores its numbers. The cast matters where
// char is signed: in 00 00 02 D0 the last byte would turn negative and set all the upper bits,
// while as unsigned it gives 2 * 256 + 208 = 720. at() throws past the end of the text.
std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

// A window run with a length keeps the simulated clock, so it makes the frames a headless run
// makes, and writes the screenshot while it goes on.
TEST(RunnerTest, WritesAScreenshotOfTheWindowAndRunsOn) {
  if (!window::DisplayAvailable()) GTEST_SKIP() << "no display to open a window on (scripts/test runs this under Xvfb)";
  apptest::Run run;
  const auto shot = run.folder.path() / "menu.png";
  const apptest::Outcome outcome = run({"--scene", "MainMenu", "--screenshot", shot.string(), "--at", "1",
                                        "--seconds", "2", "--data", run.data.string(), "--dump", run.dump.string()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  const json dump = ReadJson(run.dump);
  // 2 s at 30 frames: the screenshot at 1 s neither ends the run nor costs it a frame.
  EXPECT_EQ(dump["frameCount"], 60);
  EXPECT_EQ(dump["realtime"], 2.0);

  const std::string png = ReadFile(shot);
  // The least that the checks below read: 8 bytes of signature, 4 of chunk length, 4 of type, then
  // 4 each of width and height. A shorter file has to stop here, as the reads would throw.
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndianAt(png, 16), 1280u);
  EXPECT_EQ(BigEndianAt(png, 20), 720u);
}

// A screenshot that is not taken after all ends the run with status 1, the dump still written.
// Each case is a program of its own, as every run of the game is: one window to a process.
struct UntakenScreenshot {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  std::string name;
  std::filesystem::path shot;  // relative to the run's folder
  // "QUIT_EARLY" stands for the path of the script that quits at 0.5 s, which is known only once
  // the run has its folder.
  std::vector<std::string> extra;
  std::string message;
  int frames;  // the run still goes to its end
};

// Carries no state; it exists so that each case becomes a separate test that can be started alone.
class RunnerScreenshotTest : public testing::TestWithParam<UntakenScreenshot> {};

TEST_P(RunnerScreenshotTest, AScreenshotThatCannotBeTakenEndsWithStatusOne) {
  if (!window::DisplayAvailable()) GTEST_SKIP() << "no display to open a window on (scripts/test runs this under Xvfb)";
  const UntakenScreenshot& c = GetParam();
  apptest::Run run;
  const auto quitEarly = run.WriteFile("quit.txt", "0.5 quit\n");
  const auto shot = run.folder.path() / c.shot;
  // No --headless, as that would be refused before the run, and no length, which each case sets in
  // extra.
  std::vector<std::string> args = {"--scene",     "AppTest", "--data",       run.data.string(), "--dump",
                                   run.dump.string(), "--screenshot", shot.string()};
  for (const std::string& extra : c.extra) args.push_back(extra == "QUIT_EARLY" ? quitEarly.string() : extra);
  const apptest::Outcome outcome = run(args);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("korvin: --screenshot: " + c.message), std::string::npos) << outcome.err;
  EXPECT_FALSE(std::filesystem::exists(shot));
  // Stops before the dump is read, and shows what the run said if there is none.
  ASSERT_TRUE(std::filesystem::exists(run.dump)) << outcome.err;
  EXPECT_EQ(ReadJson(run.dump)["frameCount"], c.frames);
}

// A quit at 0.5 s ends the first run after 15 frames, before its --at. The missing folder is
// noticed only when the file is written, unlike a dump's, which is refused at the start. In the
// last case that happens at time 0, and the run still makes its 3 frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerScreenshotTest,
    testing::Values(UntakenScreenshot{"TheScriptEndsTheRunFirst", "late.png", {"--at", "1", "--script", "QUIT_EARLY"},
                                      "the run ended at 0.5 s, before --at 1", 15},
                    UntakenScreenshot{"TheFolderIsMissing", "no-such-folder/shot.png", {"--frames", "2"},
                                      "cannot write ", 2},
                    UntakenScreenshot{"TheFolderIsMissingAtTheTime", "no-such-folder/shot.png",
                                      {"--frames", "3", "--at", "0"}, "cannot write ", 3}),
    [](const testing::TestParamInfo<UntakenScreenshot>& info) { return info.param.name; });

// Calls RunKorvin itself with no --scene, since Scene would name one and hide the default.
TEST(RunnerTest, StartsInTheBootSceneByDefault) {
  apptest::Run run;
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<std::string> args = {"--headless", "--frames",       "1", "--data", run.data.string(),
                                         "--dump",     run.dump.string()};
  ASSERT_EQ(app::RunKorvin(args, out, err), 0) << err.str();
  EXPECT_EQ(ReadJson(run.dump)["activeScene"], "Boot");
}

// The built program itself, as a player or a tool would start it.
TEST(RunnerTest, TheProgramRunsAndRefusesBadOptions) {
  const std::filesystem::path program = std::filesystem::path(KORVIN_BINARY_DIR) / "korvin";
  // The program is a build target apart from this test, so its absence skips the test and does not
  // fail it.
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "not built: " << program;
  apptest::Run run;
  const struct {
    // Pasted into a shell command, which is why the paths stand in single quotes: spaces in them
    // are fine, a single quote is not.
    std::string args;
    int status;
    bool dumped;
  } cases[] = {
      {"--headless --frames 2 --data '" + run.data.string() + "' --dump '" + run.dump.string() + "'", 0, true},
      {"--headless --frames 2 --bogus --data '" + run.data.string() + "' --dump '" + run.dump.string() + "'", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // Both cases use the same paths. Without this the dump of the first would still be there when
    // the second, which must not write one, is checked.
    std::filesystem::remove_all(run.data);
    std::filesystem::remove(run.dump);
    const std::string command =
        testsupport::EmulatorPrefix() + "'" + program.string() + "' " + c.args + " >/dev/null 2>&1";
    // system returns a wait status and not the exit code, so it is taken apart with the macros
    // below; WEXITSTATUS means something only if WIFEXITED holds.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    EXPECT_EQ(std::filesystem::exists(run.dump), c.dumped);
  }
}

}  // namespace
