#include "platform/engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace engine {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileDescriptor::Close() {
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0;
}

ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limit, std::string& contents,
                          std::string& failure) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      return ReadOutcome::Missing;
    }
    failure = ErrnoText(errno);
    return ReadOutcome::Unreadable;
  }
  auto notRegular = [&](const struct stat& found) {
    failure = S_ISDIR(found.st_mode) ? "it is a folder" : "it is not a regular file";
    return ReadOutcome::Unreadable;
  };
  if (!S_ISREG(status.st_mode)) {
    return notRegular(status);
  }
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.valid()) {
    if (errno == ENOENT) {
      return ReadOutcome::Missing;
    }
    failure = "cannot open it: " + ErrnoText(errno);
    return ReadOutcome::Unreadable;
  }
  // It may have been swapped since the first look.
  if (::fstat(file.get(), &status) != 0) {
    failure = ErrnoText(errno);
    return ReadOutcome::Unreadable;
  }
  if (!S_ISREG(status.st_mode)) {
    return notRegular(status);
  }
  if (static_cast<std::uintmax_t>(status.st_size) > limit) {
    return ReadOutcome::TooBig;
  }
  char buffer[16 * 1024];
  for (;;) {
    ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      failure = "cannot read it: " + ErrnoText(errno);
      return ReadOutcome::Unreadable;
    }
    if (count == 0) {
      return ReadOutcome::Read;
    }
    // A file growing while it is read is held to the same limit.
    if (contents.size() + static_cast<std::size_t>(count) > limit) {
      return ReadOutcome::TooBig;
    }
    contents.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace engine
