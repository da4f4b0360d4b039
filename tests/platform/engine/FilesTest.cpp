#include "platform/engine/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

using engine::ReadOutcome;

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool OnlyFileIn(const std::filesystem::path& folder, const std::filesystem::path& file) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.path() == file ? 1 : 100;
  return count == 1;
}

// Nothing but a plain file within the limit is read, and nothing else is opened for long enough
// to block: a FIFO with no writer would hold a plain open for ever.
TEST(FilesTest, OnlyAPlainFileWithinTheLimitIsRead) {
  testsupport::TempFolder folder;
  const std::filesystem::path file = folder.path() / "settings.json";
  struct Case {
    const char* name;
    std::function<void()> make;
    ReadOutcome outcome;
    std::string failure;
  };
  const Case cases[] = {
      {"nothing there", [] {}, ReadOutcome::Missing, ""},
      {"a plain file", [&] { std::ofstream(file) << "0123456789"; }, ReadOutcome::Read, ""},
      {"a file over the limit", [&] { std::ofstream(file) << "0123456789!"; }, ReadOutcome::TooBig, ""},
      {"a folder", [&] { std::filesystem::create_directory(file); }, ReadOutcome::Unreadable, "it is a folder"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, ReadOutcome::Unreadable,
       "it is not a regular file"},
      {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", file); }, ReadOutcome::Unreadable,
       "it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(file);
    c.make();
    std::string contents;
    std::string failure;
    EXPECT_EQ(engine::ReadWholeFile(file, 10, contents, failure), c.outcome);
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(contents, c.outcome == ReadOutcome::Read ? "0123456789" : "");
  }
}

// A write takes the file's place whole or not at all, and leaves no temporary behind either way.
TEST(FilesTest, AWriteReplacesTheFileWholeOrLeavesItAsItWas) {
  testsupport::TempFolder folder;
  const std::filesystem::path file = folder.path() / "save.json";
  const std::filesystem::path temporary = folder.path() / "save.json.part";
  std::string failure;
  ASSERT_TRUE(engine::WriteFileAtomically(file, temporary, "first", failure)) << failure;
  ASSERT_TRUE(engine::WriteFileAtomically(file, temporary, "second", failure)) << failure;
  EXPECT_EQ(Contents(file), "second");
  EXPECT_TRUE(OnlyFileIn(folder.path(), file));

  // A folder in the file's place cannot be replaced by a file.
  const std::filesystem::path taken = folder.path() / "taken";
  std::filesystem::create_directory(taken);
  EXPECT_FALSE(engine::WriteFileAtomically(taken, folder.path() / "taken.part", "lost", failure));
  EXPECT_EQ(failure.rfind("cannot move into place '", 0), 0u) << failure;
  EXPECT_TRUE(std::filesystem::is_directory(taken));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "taken.part"));

  // A temporary that cannot be made.
  EXPECT_FALSE(engine::WriteFileAtomically(file, folder.path() / "missing" / "save.part", "lost", failure));
  EXPECT_EQ(failure.rfind("cannot create '", 0), 0u) << failure;
  EXPECT_EQ(Contents(file), "second");
}

}  // namespace
