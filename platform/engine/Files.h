#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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

// Writes all of `bytes` to an open descriptor, through short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes);

// Puts `bytes` in `file` through `temporary`, a file beside it: written and flushed to the disk
// before it takes the file's place, and the move made lasting, so a crash or a power cut leaves
// the old file or the new one, never half of one. On a failure the temporary is gone, the file is
// as it was, and `failure` says which step failed ("cannot write '<temporary>': ...").
bool WriteFileAtomically(const std::filesystem::path& file, const std::filesystem::path& temporary,
                         std::string_view bytes, std::string& failure);

}  // namespace engine
