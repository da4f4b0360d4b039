#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/Value.h"

namespace app {

namespace command {
struct Press {
  std::string path;
  bool operator==(const Press&) const = default;
};
struct Axis {
  std::string name;
  float value = 0;
  bool operator==(const Axis&) const = default;
};
struct Key {
  std::string name;
  bool down = false;
  bool operator==(const Key&) const = default;
};
struct Call {
  std::string path;
  std::string method;
  engine::Value argument;
  bool operator==(const Call&) const = default;
};
struct Dump {
  std::filesystem::path file;
  bool operator==(const Dump&) const = default;
};
struct Quit {
  bool operator==(const Quit&) const = default;
};
}  // namespace command

using Command = std::variant<command::Press, command::Axis, command::Key, command::Call, command::Dump, command::Quit>;

struct ScriptEntry {
  double time = 0;  // real seconds since the start
  int line = 0;
  Command command;
};

// Timed inputs for a headless run, in the order they are applied.
struct Script {
  std::vector<ScriptEntry> entries;
  bool quits() const;
};

struct ScriptResult {
  std::optional<Script> script;  // empty when the text cannot be used
  std::string error;             // "FILE:LINE: reason"
};

// One entry a line: "<seconds> <command> <arguments>"; blank lines and '#' lines are skipped.
ScriptResult ParseScript(std::string_view text, std::string_view fileName);
ScriptResult LoadScript(const std::filesystem::path& file);

}  // namespace app
