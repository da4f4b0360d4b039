#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace app {

// What the command line asked for. Checked whole before anything runs, so a bad option never
// leaves a data folder or a dump behind.
struct Options {
  std::string scene = "Boot";
  bool headless = false;
  std::optional<double> seconds;
  std::optional<std::int64_t> frames;
  std::filesystem::path dataFolder;  // empty: the platform default
  std::uint64_t seed = 0;
  std::filesystem::path script;  // empty: no script
  std::filesystem::path dump;    // empty: no final dump
  bool help = false;

  bool operator==(const Options&) const = default;
};

struct OptionsResult {
  std::optional<Options> options;  // empty when the command line cannot be used
  std::string error;               // names the offending option
};

// The arguments after the program name.
OptionsResult ParseOptions(std::span<const std::string> args);

std::string UsageText();

}  // namespace app
