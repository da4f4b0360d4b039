/*
 * Turns the text of a timed input script into a list of commands, or into one message naming the
 * line that stopped it. LoadScript reads a whole file and hands it to ParseScript, which cuts it
 * into lines, takes the time and the command word off each and leaves the remainder to
 * ParseCommand. The word helpers return views into the caller's text, and strings are copied only
 * when a command or a message is built. The first bad line ends the parse, so a caller gets a full
 * script or none.
 */
#include "app/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/ParseNumber.h"
#include "platform/window/InputMapper.h"

namespace app {

namespace {

// No '\n' here, since ParseScript has already split at it; '\r' is what lets files with CRLF line
// ends parse.
constexpr std::string_view kSpace = " \t\r\f\v";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Splits off the first word; `rest` keeps the remainder, trimmed.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  // With a single word find_first_of gives npos; clamped to the size, the substr below yields an
  // empty rest instead of throwing.
  const std::size_t end = std::min(rest.find_first_of(kSpace), rest.size());
  std::string_view word = rest.substr(0, end);
  rest = Trim(rest.substr(end));
  return word;
}

// Splits off the last word, for commands whose name may hold spaces ("Mouse X").
std::string_view LastWord(std::string_view& rest) {
  // "Mouse X 0.5" gives "0.5" and leaves "Mouse X". A lone word is returned with `rest` empty,
  // which the callers report as a missing argument.
  rest = Trim(rest);
  const std::size_t space = rest.find_last_of(kSpace);
  if (space == std::string_view::npos) {
    std::string_view word = rest;
    rest = {};
    return word;
  }
  std::string_view word = rest.substr(space + 1);
  rest = Trim(rest.substr(0, space));
  return word;
}

// Infinity and NaN count as bad numbers. `out` may already be overwritten when this returns false.
bool ParseFloat(std::string_view text, float& out) { return ParseWhole(text, out) && std::isfinite(out); }

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

struct LineError {
  std::string reason;
};

using LineResult = std::variant<Command, LineError>;

// Returns nullopt on success, with the value in `argument`; a call without an argument leaves it
// untouched.
std::optional<LineError> ParseArgument(std::string_view rest, engine::Value& argument) {
  if (rest.empty()) return std::nullopt;  // a call without an argument
  std::string_view type = NextWord(rest);
  if (type == "string") {
    if (rest.empty()) return LineError{"missing argument: the string"};
    // Takes all that is left, so "string big red car" gives "big red car", inner spaces included.
    argument = std::string(rest);
    return std::nullopt;
  }
  // Checked before the value is read, so a mistyped type is reported as such. From here on,
  // whatever is neither int nor float is bool.
  if (type != "int" && type != "float" && type != "bool") {
    return LineError{"unknown argument type " + Quote(type) + " (int, float, string or bool)"};
  }
  std::string_view word = NextWord(rest);
  if (word.empty()) return LineError{"missing argument: the " + std::string(type)};
  if (!rest.empty()) return LineError{"unexpected " + Quote(rest)};
  if (type == "int") {
    int value = 0;
    if (!ParseWhole(word, value)) return LineError{"bad number " + Quote(word)};
    argument = value;
  } else if (type == "float") {
    float value = 0;
    if (!ParseFloat(word, value)) return LineError{"bad number " + Quote(word)};
    argument = value;
  } else if (word == "true" || word == "false") {
    argument = word == "true";
  } else {
    return LineError{"expected true or false, not " + Quote(word)};
  }
  return std::nullopt;
}

// `rest` must come in trimmed, as NextWord leaves it: the empty() tests would miss an argument
// made of spaces.
LineResult ParseCommand(std::string_view name, std::string_view rest) {
  if (name == "press") {
    if (rest.empty()) return LineError{"missing argument: the object path"};
    return command::Press{std::string(rest)};
  }
  if (name == "axis") {
    // The value is taken from the end because axis names may hold a space. For "axis Horizontal"
    // the name itself becomes the value and `rest` is empty, hence the check before parsing.
    std::string_view value = LastWord(rest);
    if (rest.empty()) return LineError{"missing argument: axis needs a name and a value"};
    float number = 0;
    if (!ParseFloat(value, number)) return LineError{"bad number " + Quote(value)};
    if (!window::IsInputAxisName(rest)) {
      return LineError{"unknown axis " + Quote(rest) + " (Horizontal, Vertical, Mouse X or Mouse Y)"};
    }
    return command::Axis{std::string(rest), number};
  }
  if (name == "key") {
    std::string_view state = LastWord(rest);
    if (rest.empty()) return LineError{"missing argument: key needs a name and down or up"};
    if (state != "down" && state != "up") return LineError{"expected down or up, not " + Quote(state)};
    if (!window::IsInputKeyName(rest)) {
      return LineError{"unknown key " + Quote(rest) +
                       " (a key as the window names it, such as W, Space or Left Ctrl, or Fire1, Fire2, Action,"
                       " Crouch, Handbrake or Boost)"};
    }
    return command::Key{std::string(rest), state == "down"};
  }
  if (name == "call") {
    // Path and method are single words here, so unlike in "press" the path cannot hold spaces;
    // what follows them is the typed argument.
    std::string_view path = NextWord(rest);
    std::string_view method = NextWord(rest);
    if (method.empty()) return LineError{"missing argument: call needs an object path and a method"};
    command::Call call{std::string(path), std::string(method), {}};
    if (std::optional<LineError> error = ParseArgument(rest, call.argument)) return *error;
    return call;
  }
  if (name == "dump") {
    if (rest.empty()) return LineError{"missing argument: the dump file"};
    return command::Dump{std::filesystem::path(std::string(rest))};
  }
  if (name == "quit") {
    if (!rest.empty()) return LineError{"unexpected " + Quote(rest)};
    return command::Quit{};
  }
  // Reached by a line that holds only a time, such as "1.5".
  if (name.empty()) return LineError{"missing command"};
  return LineError{"unknown command " + Quote(name)};
}

}  // namespace

// True wherever the quit stands in the script, not just at its end.
bool Script::quits() const {
  for (const ScriptEntry& entry : entries) {
    if (std::holds_alternative<command::Quit>(entry.command)) return true;
  }
  return false;
}

// `fileName` is used only in messages. Text with no commands gives an empty script, not an error.
// Equal times are allowed and keep their order in the text.
ScriptResult ParseScript(std::string_view text, std::string_view fileName) {
  Script script;
  int lineNumber = 0;
  double lastTime = 0;
  std::string lastTimeWord = "0";
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = Trim(text.substr(0, end));
    // The last line may lack a '\n': for "ab", end is 2 and end + 1 would be 3, past what
    // remove_prefix may take.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Counted before the skip below, so blank and '#' lines keep the reported numbers in step with
    // the file.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;

    auto fail = [&](const std::string& reason) {
      return ScriptResult{std::nullopt, std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + reason};
    };
    std::string_view rest = line;
    std::string_view timeWord = NextWord(rest);
    double time = 0;
    // NaN needs the explicit test: it compares false with everything and would slip past both this
    // range check and the order check below.
    if (!ParseWhole(timeWord, time) || !std::isfinite(time) || time < 0) {
      return fail("bad time " + Quote(timeWord) + " (seconds from 0 up)");
    }
    if (time < lastTime) {
      return fail("time goes backwards: " + std::string(timeWord) + " after " + lastTimeWord);
    }
    std::string_view name = NextWord(rest);
    LineResult parsed = ParseCommand(name, rest);
    if (const auto* error = std::get_if<LineError>(&parsed)) return fail(error->reason);
    lastTime = time;
    // Keeps the time as it was written, for the message: 3 followed by 1.5 reports "1.5 after 3".
    lastTimeWord = std::string(timeWord);
    script.entries.push_back(ScriptEntry{time, lineNumber, std::get<Command>(std::move(parsed))});
  }
  return ScriptResult{std::move(script), {}};
}

ScriptResult LoadScript(const std::filesystem::path& file) {
  auto unreadable = [&](const std::string& why) {
    return ScriptResult{std::nullopt, "--script: cannot read " + Quote(file.string()) + ": " + why};
  };
  std::error_code ec;
  // Opening a folder can succeed on some platforms and fail only on reading, so it is ruled out
  // first. The error_code overload doesn't throw; a missing file goes on to the open below, which
  // gives the reason.
  if (std::filesystem::is_directory(file, ec)) return unreadable("it is a folder");
  std::ifstream in(file, std::ios::binary);
  if (!in) return unreadable(std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return unreadable("read error");
  // The temporary string lives until ParseScript returns, and the script holds its own copies, so
  // no view outlives the text.
  return ParseScript(text.str(), file.string());
}

}  // namespace app
