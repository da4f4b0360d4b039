/*
 * Reads whole files under a size limit and replaces files so that a reader finds the old content
 * or the new. Reading checks the path before opening it and the descriptor after, then copies in
 * chunks. Writing fills a temporary, flushes and closes it, renames it over the target and then
 * syncs the folder; that order is what keeps a half-written file out of the target's place.
 */
#include "platform/engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace engine {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

// Gives up the descriptor before closing it, so the destructor can't close the same number again,
// even when this close fails.
bool FileDescriptor::Close() {
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0;
}

// Bytes are appended and whatever `contents` already holds counts towards the limit, so pass it
// empty. A TooBig or Unreadable result can leave part of the file in it.
ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limit, std::string& contents,
                          std::string& failure) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    // ENOTDIR means a parent in the path is not a folder, so the file can't exist either.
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
  // O_NONBLOCK keeps the open from waiting for a writer if a FIFO took the path after the stat.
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
  // The limit is inclusive: with 100, a file of 100 bytes is read and one of 101 is refused before
  // any read.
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

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    // After a short write only the rest is offered again: 4 of 10 bytes written leaves 6 for the
    // next pass.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& file, const std::filesystem::path& temporary,
                         std::string_view bytes, std::string& failure) {
  const std::string shown = "'" + temporary.string() + "'";
  FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!out.valid()) {
    failure = "cannot create " + shown + ": " + ErrnoText(errno);
    return false;
  }
  // Takes a literal so errno is read before anything else can change it.
  auto failAndRemove = [&](const char* step) {
    // Saved first because unlink may overwrite errno.
    const int error = errno;
    ::unlink(temporary.c_str());
    failure = std::string(step) + " " + shown + ": " + ErrnoText(error);
    return false;
  };
  if (!WriteAll(out.get(), bytes)) {
    return failAndRemove("cannot write");
  }
  if (::fsync(out.get()) != 0) {
    return failAndRemove("cannot flush");
  }
  // Closed by hand before the rename, since the destructor would drop a close error.
  if (!out.Close()) {
    return failAndRemove("cannot close");
  }
  if (std::rename(temporary.c_str(), file.c_str()) != 0) {
    return failAndRemove("cannot move into place");
  }
  // Makes the move itself lasting; the data is already safe, so a failure here is not one.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) {
    ::fsync(directory.get());
  }
  return true;
}

}  // namespace engine
