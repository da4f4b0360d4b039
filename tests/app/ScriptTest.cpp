/*
 * Checks how script text turns into timed commands, and which message comes back when it can't.
 * The tests hand text to app::ParseScript under the name "s.txt", and the last one reads real
 * files through app::LoadScript. Each result is judged by its script member: when set, the entries
 * are compared by time, line and command; when empty, the error text is what counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Script.h"
#include "tests/app/AppRun.h"

namespace {

using app::Command;
namespace command = app::command;

// One accepted line with the time and command its single entry must carry.
struct GoodLine {
  std::string line;
  double time;
  Command command;
};

TEST(ScriptTest, ReadsEveryCommand) {
  // Names may hold spaces, so the value is the last word: "axis Mouse X 3" gives the name "Mouse
  // X" and the value 3. A string argument loses the spaces around it but keeps those inside, hence
  // "two  words" with both. Tabs and a trailing carriage return don't count, and a call without an
  // argument carries an empty value.
  const GoodLine cases[] = {
      {"0 press Canvas/Ok", 0, command::Press{"Canvas/Ok"}},
      {"0.5 press Menu/Play Button", 0.5, command::Press{"Menu/Play Button"}},
      {"1 axis Horizontal -0.25", 1, command::Axis{"Horizontal", -0.25f}},
      {"1 axis Mouse X 3", 1, command::Axis{"Mouse X", 3}},
      {"2 key Space down", 2, command::Key{"Space", true}},
      {"2 key Left Shift up", 2, command::Key{"Left Shift", false}},
      {"2 key Left Ctrl down", 2, command::Key{"Left Ctrl", true}},
      {"2 key Handbrake down", 2, command::Key{"Handbrake", true}},
      {"3 call Hub Pay", 3, command::Call{"Hub", "Pay", {}}},
      {"3 call Hub Pay int -12", 3, command::Call{"Hub", "Pay", engine::Value{-12}}},
      {"3 call Hub Pay float 2.5", 3, command::Call{"Hub", "Pay", engine::Value{2.5f}}},
      {"3 call Hub Pay bool false", 3, command::Call{"Hub", "Pay", engine::Value{false}}},
      {"3 call HUD/Label SetText string  two  words ", 3,
       command::Call{"HUD/Label", "SetText", engine::Value{std::string("two  words")}}},
      {"4 dump out/state at 4.json", 4, command::Dump{"out/state at 4.json"}},
      {"\t5   quit\r", 5, command::Quit{}},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.line);
    app::ScriptResult result = app::ParseScript(c.line, "s.txt");
    // Must be an ASSERT: the lines below dereference the script, which is empty after a failed
    // parse.
    ASSERT_TRUE(result.script) << result.error;
    ASSERT_EQ(result.script->entries.size(), 1u);
    // Exact comparison works because times such as 0.5 have an exact binary form.
    EXPECT_EQ(result.script->entries[0].time, c.time);
    EXPECT_EQ(result.script->entries[0].line, 1);
    EXPECT_EQ(result.script->entries[0].command, c.command);
  }
}

TEST(ScriptTest, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
  app::ScriptResult result = app::ParseScript("# warm-up\n\n   \n0 key W down\n  # go\n1 key W down\n1 quit", "s.txt");
  ASSERT_TRUE(result.script) << result.error;
  ASSERT_EQ(result.script->entries.size(), 3u);
  EXPECT_EQ(result.script->entries[0].line, 4);
  EXPECT_EQ(result.script->entries[1].line, 6);
  EXPECT_EQ(result.script->entries[2].line, 7);
  EXPECT_TRUE(result.script->quits());
  EXPECT_FALSE(app::ParseScript("0 key W down\n", "s.txt").script->quits());
}

struct BadLine {
  std::string text;
  std::string error;  // the whole message
};

TEST(ScriptTest, NamesTheFileAndLineOfAnUnreadableLine) {
  const BadLine cases[] = {
      {"soon quit", "s.txt:1: bad time \"soon\" (seconds from 0 up)"},
      {"-1 quit", "s.txt:1: bad time \"-1\" (seconds from 0 up)"},
      {"nan quit", "s.txt:1: bad time \"nan\" (seconds from 0 up)"},
      {"1", "s.txt:1: missing command"},
      {"# start\n1 jump", "s.txt:2: unknown command \"jump\""},
      {"2 quit\n\n1 quit", "s.txt:3: time goes backwards: 1 after 2"},
      {"1 press", "s.txt:1: missing argument: the object path"},
      {"1 axis Horizontal", "s.txt:1: missing argument: axis needs a name and a value"},
      {"1 axis Horizontal fast", "s.txt:1: bad number \"fast\""},
      {"1 key Space", "s.txt:1: missing argument: key needs a name and down or up"},
      {"1 key Space sideways", "s.txt:1: expected down or up, not \"sideways\""},
      {"1 axis Nonsense 1", "s.txt:1: unknown axis \"Nonsense\" (Horizontal, Vertical, Mouse X or Mouse Y)"},
      {"1 axis mouse x 1", "s.txt:1: unknown axis \"mouse x\" (Horizontal, Vertical, Mouse X or Mouse Y)"},
      {"1 key LeftCtrl down",
       "s.txt:1: unknown key \"LeftCtrl\" (a key as the window names it, such as W, Space or Left Ctrl, or Fire1,"
       " Fire2, Action, Crouch, Handbrake or Boost)"},
      {"1 key left ctrl up",
       "s.txt:1: unknown key \"left ctrl\" (a key as the window names it, such as W, Space or Left Ctrl, or Fire1,"
       " Fire2, Action, Crouch, Handbrake or Boost)"},
      {"1 call Hub", "s.txt:1: missing argument: call needs an object path and a method"},
      {"1 call Hub Pay int", "s.txt:1: missing argument: the int"},
      {"1 call Hub Pay int 1.5", "s.txt:1: bad number \"1.5\""},
      {"1 call Hub Pay int 99999999999", "s.txt:1: bad number \"99999999999\""},
      {"1 call Hub Pay float x", "s.txt:1: bad number \"x\""},
      {"1 call Hub Pay bool yes", "s.txt:1: expected true or false, not \"yes\""},
      {"1 call Hub Pay int 1 2", "s.txt:1: unexpected \"2\""},
      {"1 call Hub Pay string", "s.txt:1: missing argument: the string"},
      {"1 call Hub Pay long 3", "s.txt:1: unknown argument type \"long\" (int, float, string or bool)"},
      {"1 dump", "s.txt:1: missing argument: the dump file"},
      {"1 quit now", "s.txt:1: unexpected \"now\""},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.text);
    app::ScriptResult result = app::ParseScript(c.text, "s.txt");
    // One bad line leaves no script at all, even after a good line.
    EXPECT_FALSE(result.script);
    EXPECT_EQ(result.error, c.error);
  }
}

TEST(ScriptTest, LoadsAFileAndNamesOneItCannotRead) {
  apptest::Run run;
  // Windows line ends: the carriage return must not stick to "down" or "quit".
  const auto file = run.WriteFile("run.txt", "0 key W down\r\n1.5 quit\r\n");
  app::ScriptResult loaded = app::LoadScript(file);
  ASSERT_TRUE(loaded.script) << loaded.error;
  EXPECT_EQ(loaded.script->entries.size(), 2u);
  EXPECT_EQ(loaded.script->entries[1].time, 1.5);

  const auto missing = run.folder.path() / "nope.txt";
  app::ScriptResult unreadable = app::LoadScript(missing);
  EXPECT_FALSE(unreadable.script);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(unreadable.error.rfind("--script: cannot read \"" + missing.string() + "\"", 0), 0u) << unreadable.error;
}

}  // namespace
