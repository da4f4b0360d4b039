/*
 * Starts the program on damaged, odd or busy data folders and checks that it either refuses to
 * start or plays on with the save kept. The table-driven test makes a fresh folder per case, runs
 * two frames in which a script presses the Ok button, and judges the exit status, standard error,
 * the dump and the files left behind. Two further tests cover a save through a symbolic link and a
 * folder whose lock is already held. The program runs inside the test's own process, through
 * apptest::Run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/DataFolderLock.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"
#include "tests/app/AppRun.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;

// A whole save with 1234 coins. The tests search for part of its exact text and compare its bytes,
// so its spacing matters.
const std::string kSaved = R"({"version": 1, "values": {"coins": {"int": 1234}, "Map": {"string": "harbour"}}})";

// Parent folders are made as needed, and the stream closes at the end of its statement, so the
// file is complete on return.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file in the folder whose bytes are `bytes`.
int CopiesOf(const fs::path& folder, const std::string& bytes) {
  int found = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && ReadFile(entry.path()) == bytes) ++found;
  }
  return found;
}

enum class Expect {
  Refused,  // status 2, the file left as it was
  Started,  // the game runs; the coins are still in prefs.json or the file is kept beside
};

struct HostileCase {
  const char* name;
  // Sets the data folder up; returns false when the case cannot be made here (say, as root).
  std::function<bool(const fs::path& data)> make;
  Expect expect;
  std::string told;  // a fragment of standard error
};

// What the file at `prefs` is, to show that a refused start left it alone.
std::string Fingerprint(const fs::path& prefs) {
  std::error_code ec;
  // Looks at the entry itself and does not follow a link, so a link replaced by a plain file gives
  // another fingerprint.
  const fs::file_status link = fs::symlink_status(prefs, ec);
  std::string print = std::to_string(static_cast<int>(link.type()));
  if (fs::is_symlink(link)) return print + ":" + fs::read_symlink(prefs, ec).string();
  if (fs::is_regular_file(link)) return print + ":" + ReadFile(prefs);
  // A folder or a FIFO is known by its type alone; opening the FIFO would block.
  return print;
}

// Hostile data folders as players' machines have them. None may cost the player's progress, and
// none may hang the start (a FIFO would block a plain read for good).
TEST(HostileDataTest, NoHostileFileLosesTheProgressOrHangs) {
  // The x's alone fill the limit, so with the text around them the file is over it, though still
  // valid JSON with readable coins.
  const std::string big = R"({"version": 1, "values": {"coins": {"int": 1234}, "junk": {"string": ")" +
                          std::string(engine::PreferenceStore::kMaxFileBytes, 'x') + "\"}}}";
  const HostileCase cases[] = {
      {"a folder in its place",
       [](const fs::path& data) { return fs::create_directories(data / "prefs.json" / "inside"); }, Expect::Refused,
       "it is a folder"},
      {"a FIFO in its place",
       [](const fs::path& data) { return ::mkfifo((data / "prefs.json").c_str(), 0644) == 0; }, Expect::Refused,
       "it is not a regular file"},
      {"a link to a device",
       [](const fs::path& data) {
         fs::create_symlink("/dev/zero", data / "prefs.json");
         return true;
       },
       Expect::Refused, "it is not a regular file"},
      {"a link to itself",
       [](const fs::path& data) {
         fs::create_symlink("prefs.json", data / "prefs.json");
         return true;
       },
       Expect::Refused, "cannot be read"},
      {"no permission to read it",
       [](const fs::path& data) {
         Write(data / "prefs.json", kSaved);
         fs::permissions(data / "prefs.json", fs::perms::none);
         return ::access((data / "prefs.json").c_str(), R_OK) != 0;  // root reads it anyway
       },
       Expect::Refused, "Permission denied"},
      {"a link to the save elsewhere",
       [](const fs::path& data) {
         // The link's relative target is resolved from the data folder, where ".." leads to the
         // folder beside it that was just written.
         Write(data.parent_path() / "elsewhere" / "saved.json", kSaved);
         fs::create_symlink("../elsewhere/saved.json", data / "prefs.json");
         return true;
       },
       Expect::Started, ""},
      {"larger than the limit",
       [&](const fs::path& data) {
         Write(data / "prefs.json", big);
         return true;
       },
       Expect::Started, ""},
      {"cut short", [](const fs::path& data) { Write(data / "prefs.json", kSaved.substr(0, 40)); return true; },
       Expect::Started, ""},
      {"one entry unreadable",
       [](const fs::path& data) {
         // Valid JSON in which one entry has text where an int belongs; the coins have to survive
         // it.
         Write(data / "prefs.json",
               R"({"version": 1, "values": {"coins": {"int": 1234}, "bad": {"int": "x"}, "Map": {"string": "harbour"}}})");
         return true;
       },
       Expect::Started, ""},
      {"temporary files of killed saves",
       [](const fs::path& data) {
         Write(data / "prefs.json", kSaved);
         // Neither temporary file may be left after the run, be it cut off in the middle or empty.
         Write(data / "prefs.json.tmp", R"({"version": 1, "val)");
         Write(data / "prefs.json.tmp.999999", "");
         return true;
       },
       Expect::Started, ""},
      {"a full shelf of kept copies",
       [](const fs::path& data) {
         // The broken save needs a place while the names for kept copies are taken: .corrupt,
         // .corrupt.1 and so on up to kMaxKeptCopies - 1. The old copies differ from it in
         // content, so they are not mistaken for it.
         Write(data / "prefs.json", "{");
         for (int i = 0; i < engine::PreferenceStore::kMaxKeptCopies; ++i) {
           Write(data / ("prefs.json.corrupt" + (i == 0 ? std::string() : "." + std::to_string(i))), "old");
         }
         return true;
       },
       Expect::Started, ""},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    apptest::Run run;
    fs::create_directories(run.data);
    if (!c.make(run.data)) {
      std::cout << "[ skipped ] " << c.name << ": cannot be made here\n";
      continue;
    }
    const fs::path prefs = run.data / "prefs.json";
    const std::string before = Fingerprint(prefs);
    std::error_code unreachable;
    // Only a regular file is read here, for /dev/zero would never end and a FIFO would block. The
    // error_code form is used because the link to itself cannot be resolved and would throw.
    const std::string original = fs::is_regular_file(prefs, unreachable) ? ReadFile(prefs) : "";
    const auto script = run.WriteFile("s.txt", "0 press Canvas/Ok\n");
    const engine::LogCapture quiet;  // the program's own words go to its standard error
    const apptest::Outcome outcome = run.Scene({"--script", script.string(), "--frames", "2"});
    std::error_code ignored;  // so the folder can be removed; links and FIFOs need nothing
    if (fs::is_regular_file(fs::symlink_status(prefs, ignored))) fs::permissions(prefs, fs::perms::owner_all, ignored);

    if (c.expect == Expect::Refused) {
      EXPECT_EQ(outcome.status, 2);
      EXPECT_NE(outcome.err.find("korvin: Preferences '" + prefs.string() + "'"), std::string::npos) << outcome.err;
      EXPECT_NE(outcome.err.find(c.told), std::string::npos) << outcome.err;
      EXPECT_EQ(Fingerprint(prefs), before);
      EXPECT_FALSE(fs::exists(run.dump));
      continue;
    }
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const nlohmann::json saved = apptest::ReadJson(run.dump)["prefs"];
    // One click shows that the game ran and the script's press arrived; it also changes the store,
    // so there is something to save.
    EXPECT_EQ(saved["clicks"], 1);
    // The size test sends the oversized save to the other branch: it contains the coins text too,
    // but is expected to be set aside. The save cut at 40 characters ends before the number and
    // goes there as well.
    if (original.find(R"("coins": {"int": 1234})") != std::string::npos && original.size() <= 2048) {
      // Readable progress stays in play, and the next start reads it again.
      EXPECT_EQ(saved["coins"], 1234);
      EXPECT_EQ(engine::PreferenceStore(prefs).GetInt("coins"), 1234);
    } else if (!original.empty()) {
      // What could not be used is kept beside, byte for byte.
      EXPECT_EQ(CopiesOf(run.data, original), 1);
    }
    std::vector<std::string> temporaries;
    for (const auto& entry : fs::directory_iterator(run.data)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("prefs.json.tmp")) temporaries.push_back(name);
    }
    EXPECT_EQ(temporaries, std::vector<std::string>{});
  }
}

TEST(HostileDataTest, TheSaveGoesThroughALinkAndTheLinkStays) {
  apptest::Run run;
  const fs::path target = run.folder.path() / "elsewhere" / "saved.json";
  Write(target, kSaved);
  fs::create_directories(run.data);
  fs::create_symlink(target, run.data / "prefs.json");
  const auto script = run.WriteFile("s.txt", "0 press Canvas/Ok\n");
  ASSERT_EQ(run.Scene({"--script", script.string(), "--frames", "2"}).status, 0);
  // A save that renamed its new file over the link would have replaced it.
  EXPECT_TRUE(fs::is_symlink(run.data / "prefs.json"));
  // Opened by the target's own path, so the values must have been written there.
  engine::PreferenceStore reread(target);
  EXPECT_EQ(reread.GetInt("coins"), 1234);
  EXPECT_EQ(reread.GetInt("clicks"), 1);
}

TEST(HostileDataTest, ASecondGameOnTheFolderIsRefusedBeforeWritingAnything) {
  apptest::Run run;
  Write(run.data / "prefs.json", kSaved);
  // The test holds the lock itself, in the place of a first game.
  engine::DataFolderLock::Result first = engine::DataFolderLock::Acquire(run.data);
  ASSERT_TRUE(first.lock) << first.error;
  const auto script = run.WriteFile("s.txt", "0 press Canvas/Ok\n");
  const apptest::Outcome second = run.Scene({"--script", script.string(), "--frames", "2"});
  EXPECT_EQ(second.status, 2);
  EXPECT_NE(second.err.find("korvin: --data: another game is running on the data folder \"" + run.data.string() + "\""),
            std::string::npos)
      << second.err;
  EXPECT_EQ(ReadFile(run.data / "prefs.json"), kSaved);
  EXPECT_FALSE(fs::exists(run.dump));

  // Giving the lock back lets the same run start, so the lock was what stopped it.
  first.lock.reset();
  EXPECT_EQ(run.Scene({"--script", script.string(), "--frames", "2"}).status, 0);
}

}  // namespace
