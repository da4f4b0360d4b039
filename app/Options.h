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
  std::filesystem::path screenshot;  // empty: no screenshot
  std::optional<double> screenshotAt;  // seconds of the run's clock; empty: at the end of the run
  // Whether the city opens under its loading cover; empty: in a person's play only, so runs on the
  // simulated clock keep their timing.
  std::optional<bool> loadingCover;
  bool help = false;

  bool operator==(const Options&) const = default;
};

// A run on the simulated clock steps this many frames a second.
inline constexpr int kFramesPerSecond = 30;
// The longest run a command line may ask for: about 31 years of game, far below where a frame
// count would overflow.
inline constexpr double kMaxRunSeconds = 1e9;
inline constexpr std::int64_t kMaxRunFrames = static_cast<std::int64_t>(kMaxRunSeconds) * kFramesPerSecond;
// How long a run goes when neither a length nor a script says.
inline constexpr double kDefaultRunSeconds = 10;

// The frames a run makes; empty when a script decides (by quitting or running out) or, for
// interactive play in a window, the player does.
std::optional<std::int64_t> FrameLimit(const Options& options, bool windowed);
// Whether the run is played by a person: measured frame times, paced. Any length, script or
// screenshot makes it a run on the simulated clock instead, which gives the same frames every time.
bool IsInteractive(const Options& options);

struct OptionsResult {
  std::optional<Options> options;  // empty when the command line cannot be used
  std::string error;               // names the offending option
};

// The arguments after the program name.
OptionsResult ParseOptions(std::span<const std::string> args);

std::string UsageText();

}  // namespace app
