/*
 * Sends each line either to stderr or to the newest live capture, with one mutex shared by writers
 * and captures. Write tests the enabled flag without the lock, then takes it to append or print.
 * Captures register their own address when built and remove it when destroyed. Their readers take
 * the same mutex, because any logging thread may be appending to their lines.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  // Atomic so that Write can test it without the mutex. Relaxed order is enough, as the flag
  // publishes no other data.
  std::atomic<bool> enabled{true};
  // Live captures, oldest first; the back one receives lines. Not owning: each capture removes
  // itself in its destructor.
  std::vector<LogCapture*> captures;
};

// Built on first use so logging from other static initialisers is safe.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  if (!state.enabled.load(std::memory_order_relaxed)) {
    return;
  }
  // Held through the append, so the capture cannot finish unregistering while a line is being
  // added to it.
  std::lock_guard lock(state.mutex);
  if (!state.captures.empty()) {
    state.captures.back()->lines_.push_back(LogLine{level, std::string(text)});
    return;
  }
  std::string line;
  // The longest known tag, "[warning] ", takes 10 characters and the newline one more, so 12 spare
  // bytes avoid regrowth.
  line.reserve(text.size() + 12);
  line.append("[").append(LogLevelName(level)).append("] ").append(text).append("\n");
  // One write per line so lines from different threads do not interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void Log::SetEnabled(bool enabled) { State().enabled.store(enabled, std::memory_order_relaxed); }

bool Log::IsEnabled() { return State().enabled.load(std::memory_order_relaxed); }

LogCapture::LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Usually the back one, but a capture may outlive a newer one held elsewhere.
  auto found = std::find(state.captures.rbegin(), state.captures.rend(), this);
  if (found != state.captures.rend()) {
    // The base of a reverse iterator lies one element after it, hence the step: for the back
    // element, next(found).base() is end() - 1.
    state.captures.erase(std::next(found).base());
  }
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(State().mutex);
  return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(State().mutex);
  // An empty fragment is found in every text, so it only asks whether anything was captured.
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(State().mutex);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.level == level && line.text.find(fragment) != std::string::npos;
  });
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(State().mutex);
  return static_cast<std::size_t>(std::count_if(
      lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(State().mutex);
  lines_.clear();
}

// The initialiser reads the old value before the body overwrites it. The flag is shared by all
// threads, and nested scopes must end in reverse order to restore it properly.
ScopedLogEnabled::ScopedLogEnabled(bool enabled) : previous_(Log::IsEnabled()) {
  Log::SetEnabled(enabled);
}

ScopedLogEnabled::~ScopedLogEnabled() { Log::SetEnabled(previous_); }

}  // namespace engine
