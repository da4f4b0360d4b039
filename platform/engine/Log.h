#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error": the tag printed in front of each line.
std::string_view LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;

  bool operator==(const LogLine&) const = default;
};

// The process-wide log. Lines go to stderr as "[level] text" unless a LogCapture is alive, in
// which case the innermost capture collects them. While disabled nothing is written or captured
// (the city scene switches it off to keep frame times steady). The sink is guarded by a mutex so
// worker threads may log too.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static void SetEnabled(bool enabled);
  static bool IsEnabled();
};

// Collects log lines instead of printing them for as long as it lives. Captures nest: only the
// most recently created live capture receives lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // A copy, so another thread logging meanwhile cannot invalidate what the caller holds.
  std::vector<LogLine> lines() const;
  // Whether any captured line's text contains the fragment.
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  std::size_t Count(LogLevel level) const;
  void Clear();

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

// Sets the log's enabled flag and puts the previous value back when it goes out of scope.
class ScopedLogEnabled {
 public:
  explicit ScopedLogEnabled(bool enabled);
  ~ScopedLogEnabled();
  ScopedLogEnabled(const ScopedLogEnabled&) = delete;
  ScopedLogEnabled& operator=(const ScopedLogEnabled&) = delete;

 private:
  bool previous_;
};

}  // namespace engine
