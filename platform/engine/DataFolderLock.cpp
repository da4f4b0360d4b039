/*
 * Takes and holds an exclusive kernel lock on a file inside the data folder. Acquire makes the
 * folder, opens the file and tries the lock once without waiting, handing back either a lock
 * object or an error text. The object owns the open descriptor, and its lifetime is the lock's.
 */
#include "platform/engine/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace engine {

namespace {
std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }
std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }
}  // namespace

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder) {
  Result result;
  std::error_code folderError;
  std::filesystem::create_directories(folder, folderError);
  if (folderError) {
    result.error = "cannot make " + Quoted(folder) + ": " + folderError.message();
    return result;
  }
  const std::filesystem::path file = folder / kFileName;
  // Never through a link: the lock must be on a file of this folder.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    result.error = "cannot open the lock file " + Quoted(file) + ": " + ErrnoText(errno);
    return result;
  }
  // Owns the descriptor from here on, so the failure return below closes it too.
  DataFolderLock lock(fd);
  int status = 0;
  do {
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK; only a call interrupted by a signal
    // is repeated.
    status = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (status != 0 && errno == EINTR);
  if (status != 0) {
    result.heldByAnother = errno == EWOULDBLOCK;
    result.error = result.heldByAnother ? "another game is running on the data folder " + Quoted(folder)
                                        : "cannot lock " + Quoted(file) + ": " + ErrnoText(errno);
    return result;
  }
  // The move leaves -1 in the local object, so its destructor does not close the descriptor and
  // drop the lock just taken.
  result.lock.emplace(std::move(lock));
  return result;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far is given up before the other one is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
