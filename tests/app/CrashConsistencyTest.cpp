#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/DataFolderLock.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"
#include "tests/app/AppRun.h"
#include "tests/support/Emulator.h"
#include "tests/support/TempFolder.h"

// The built program, killed outright at random moments while it saves: whatever moment the kill
// falls on, the file left behind is whole and holds the last state or a newer one.
namespace {

namespace fs = std::filesystem;

const fs::path kProgram = fs::path(KORVIN_BINARY_DIR) / "korvin";

// A started program: its process, and a descriptor that becomes readable when it ends.
class Child {
 public:
  Child(const std::vector<std::string>& args, const fs::path& errFile) {
    // Made before the fork: the child only calls what is safe between fork and exec.
    // A cross build's program runs inside the emulator's process, which the kill ends with it.
    std::vector<std::string> words = testsupport::EmulatorCommand();
    words.push_back(kProgram.string());
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int nothing = ::open("/dev/null", O_RDWR);
      ::dup2(nothing, STDIN_FILENO);
      ::dup2(nothing, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ended_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  }
  ~Child() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    if (ended_ >= 0) ::close(ended_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0 && ended_ >= 0; }

  int endedFd() const { return ended_; }

  // Waits up to `limit` for the program to end by itself; true when it did.
  bool EndsWithin(std::chrono::milliseconds limit) const {
    pollfd watch{ended_, POLLIN, 0};
    return ::poll(&watch, 1, static_cast<int>(limit.count())) == 1;
  }
  int Wait() {
    if (!status_) {
      int raw = 0;
      while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
      }
      status_ = raw;
    }
    return *status_;
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    Wait();
  }

 private:
  pid_t pid_ = -1;
  int ended_ = -1;
  std::optional<int> status_;
};

// Every frame pays one coin, and every payout saves: the program is nearly always saving.
fs::path WritePayoutScript(const fs::path& folder, int seconds) {
  const fs::path script = folder / "payouts.script";
  std::ofstream out(script);
  for (int frame = 0; frame < seconds * 30; ++frame) {
    char line[64];
    std::snprintf(line, sizeof line, "%.4f call Hub UpdateScore int 1\n", frame / 30.0);
    out << line;
  }
  return script;
}

std::vector<std::string> GameArgs(const fs::path& data, const fs::path& script, int seconds) {
  return {"--headless", "--scene", "MainPlay", "--data", data.string(), "--script", script.string(),
          "--seconds", std::to_string(seconds)};
}

int CoinsOnDisk(const fs::path& data) {
  const engine::LogCapture quiet;
  engine::PreferenceStore store(data / "prefs.json");
  EXPECT_EQ(store.refusal(), "");
  EXPECT_EQ(store.keptCorruptFile(), fs::path()) << "a kill left a damaged file";
  return store.GetInt("coins", -1);
}

// Tells when a new prefs.json is renamed into the folder: a save of the running game is done.
class SaveWatch {
 public:
  explicit SaveWatch(const fs::path& folder) : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
  }
  ~SaveWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  SaveWatch(const SaveWatch&) = delete;
  SaveWatch& operator=(const SaveWatch&) = delete;

  bool valid() const { return fd_ >= 0; }
  void Forget() {
    alignas(inotify_event) char buffer[4096];
    while (::read(fd_, buffer, sizeof buffer) > 0) {
    }
  }
  // Waits (bounded) for the first save, or for the game to end first; true on a save.
  bool SawSave(const Child& game, std::chrono::milliseconds limit) const {
    pollfd watch[2] = {{fd_, POLLIN, 0}, {game.endedFd(), POLLIN, 0}};
    return ::poll(watch, 2, static_cast<int>(limit.count())) > 0 && (watch[0].revents & POLLIN) != 0;
  }

 private:
  int fd_;
};

TEST(CrashConsistencyTest, AKillDuringSavesLeavesTheLastStateOrANewerOne) {
  if (!fs::exists(kProgram)) GTEST_SKIP() << "not built: " << kProgram;
  testsupport::TempFolder folder;
  const fs::path data = folder.path() / "data";
  fs::create_directories(data);
  const fs::path errors = folder.path() / "err.txt";
  // Long enough in game time that no run ends by itself before its kill, however fast the city
  // plays headless (a few hundred times real time).
  constexpr int kGameSeconds = 600;
  const fs::path script = WritePayoutScript(folder.path(), kGameSeconds);
  SaveWatch saves(data);
  ASSERT_TRUE(saves.valid());
  // Trials end at whichever comes first, so the test stays about half a minute however slow
  // the build (a sanitizer's) starts the program.
  constexpr int kMaxTrials = 40;
  const auto budget = std::chrono::seconds(30);
  const auto start = std::chrono::steady_clock::now();
  std::mt19937 random(36);
  // After the game's first save, where each save takes some milliseconds: the kill falls on any
  // step of a later one.
  std::uniform_int_distribution<int> killAfterMs(0, 400);

  int coins = 0;
  int trials = 0;
  for (; trials < kMaxTrials && std::chrono::steady_clock::now() - start < budget; ++trials) {
    SCOPED_TRACE("trial " + std::to_string(trials));
    saves.Forget();
    Child game(GameArgs(data, script, kGameSeconds), errors);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(saves.SawSave(game, std::chrono::seconds(120))) << apptest::ReadFile(errors);
    if (game.EndsWithin(std::chrono::milliseconds(killAfterMs(random)))) {
      FAIL() << "the game ended before its kill, status " << game.Wait() << ": " << apptest::ReadFile(errors);
    }
    game.Kill();
    const int now = CoinsOnDisk(data);
    EXPECT_GE(now, coins) << "an older state came back";
    coins = now;
  }
  EXPECT_GT(coins, 0) << "no kill fell after a payout was saved";

  // A run that ends normally clears what the killed saves left and keeps every coin.
  Child last(GameArgs(data, script, 1), errors);
  ASSERT_TRUE(last.EndsWithin(std::chrono::seconds(120)));
  EXPECT_EQ(WEXITSTATUS(last.Wait()), 0) << apptest::ReadFile(errors);
  EXPECT_GE(CoinsOnDisk(data), coins + 30);
  for (const auto& entry : fs::directory_iterator(data)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.json.tmp")) << entry.path();
  }
  std::cout << "[ trials  ] " << trials << " kills, " << coins << " coins saved before the last\n";
}

TEST(CrashConsistencyTest, ASecondGameOnTheFolderIsRefused) {
  if (!fs::exists(kProgram)) GTEST_SKIP() << "not built: " << kProgram;
  testsupport::TempFolder folder;
  const fs::path data = folder.path() / "data";
  const fs::path script = WritePayoutScript(folder.path(), 20);
  Child first(GameArgs(data, script, 20), folder.path() / "first.txt");
  ASSERT_TRUE(first.started());
  // The first game holds the lock from its start; wait (bounded) until it has it.
  bool held = false;
  for (int look = 0; look < 600 && !held; ++look) {
    const int fd = ::open((data / engine::DataFolderLock::kFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
      ::close(fd);
    }
    if (!held) {
      ASSERT_FALSE(first.EndsWithin(std::chrono::milliseconds(50)));
    }
  }
  ASSERT_TRUE(held);

  const fs::path secondErr = folder.path() / "second.txt";
  Child second(GameArgs(data, script, 20), secondErr);
  ASSERT_TRUE(second.EndsWithin(std::chrono::seconds(60)));
  const int status = second.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(apptest::ReadFile(secondErr).find("another game is running on the data folder"), std::string::npos)
      << apptest::ReadFile(secondErr);
  first.Kill();
  if (fs::exists(data / "prefs.json")) CoinsOnDisk(data);
}

}  // namespace
