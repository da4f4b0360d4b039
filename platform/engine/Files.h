#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// The text of an errno value, as a log line gives it.
std::string ErrnoText(int error);

// An open file descriptor, closed on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes and reports, since a failed close can mean lost data.
  bool Close();

 private:
  int fd_;
};

enum class ReadOutcome { Read, Missing, TooBig, Unreadable };

// Reads a regular file of at most `limit` bytes into `contents`; `failure` says why a file was
// Unreadable. Anything else at the path is never opened for long: a FIFO or a device is refused
// before a read could block on it or run without end.
ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limit, std::string& contents,
                          std::string& failure);

}  // namespace engine
