#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// One game per data folder: an exclusive lock on "<folder>/korvin.lock", held for as long as
// this object lives. Two games on one folder would publish each other's half-written saves. The
// lock is the kernel's (flock), so it goes with the process however it ends, and the lock file
// itself is left in place: removing it would let a third game lock a file the second no longer
// sees.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "korvin.lock";

  struct Result;
  // Makes the folder when it is missing, then takes the lock without waiting.
  static Result Acquire(const std::filesystem::path& folder);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

struct DataFolderLock::Result {
  std::optional<DataFolderLock> lock;  // empty when the folder is taken or cannot be locked
  bool heldByAnother = false;          // another program holds it
  std::string error;                   // why, naming the folder
};

}  // namespace engine
