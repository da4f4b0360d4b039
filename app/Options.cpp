/*
 * Turns the arguments into checked Options and decides how long a run lasts. ParseOptions reads
 * them left to right, stops at the first error, and checks combinations only after the loop, since
 * options may come in any order. For a screenshot it asks FrameLimit for the run's length, the
 * same function the run loop uses, so both agree on where the run ends. FrameLimit in turn uses
 * IsInteractive to tell open-ended play from a timed run.
 */
#include "app/Options.h"

#include <cmath>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/ParseNumber.h"

namespace app {

namespace {

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// --seconds and --at: a finite number from 0 to kMaxRunSeconds, so its frame count always fits.
// The error, or empty with `out` set.
std::string ReadSeconds(const std::string& name, const std::string& value, std::optional<double>& out) {
  double seconds = 0;
  // The number parser accepts "inf" and "nan". NaN would slip through both range checks below,
  // because every comparison with it is false.
  if (!ParseWhole(value, seconds) || !std::isfinite(seconds)) return name + ": not a number: " + Quote(value);
  if (seconds < 0) return name + ": must not be negative: " + Quote(value);
  if (seconds > kMaxRunSeconds) {
    return name + ": out of range (0 to " + std::to_string(static_cast<long long>(kMaxRunSeconds)) + "): " + Quote(value);
  }
  out = seconds;
  return {};
}

}  // namespace

// The first rule that applies wins: a frame count, then seconds, then a script, then play in a
// window, then the default. A script given with a length is therefore cut off at that length. A
// screenshot alone makes the run non-interactive, so it gets the default of 10 s, or 300 frames,
// even in a window.
std::optional<std::int64_t> FrameLimit(const Options& options, bool windowed) {
  if (options.frames) return options.frames;
  auto framesOf = [](double seconds) {
    // A part of a frame counts as a whole one: 0.05 s is 1.5 frames and gives 2. The small
    // subtraction keeps rounding noise just above a whole number from adding a frame; 2 s still
    // gives 60, and 0 gives 0.
    return static_cast<std::int64_t>(std::ceil(seconds * kFramesPerSecond - 1e-9));
  };
  if (options.seconds) return framesOf(*options.seconds);
  if (!options.script.empty()) return std::nullopt;
  if (windowed && IsInteractive(options)) return std::nullopt;
  return framesOf(kDefaultRunSeconds);
}

// Looks at neither the headless flag nor whether a window opened, so callers must combine it with
// that themselves, as FrameLimit does with `windowed`.
bool IsInteractive(const Options& options) {
  return !options.seconds && !options.frames && options.script.empty() && options.screenshot.empty();
}

OptionsResult ParseOptions(std::span<const std::string> args) {
  Options options;
  std::set<std::string, std::less<>> seen;
  // A failure drops the half-filled options, so a caller gets either complete options or an error.
  auto fail = [](std::string message) { return OptionsResult{std::nullopt, std::move(message)}; };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (!name.starts_with("--")) return fail("unexpected argument " + Quote(name));
    if (!seen.insert(name).second) return fail(name + ": given more than once");

    if (name == "--headless") {
      options.headless = true;
      continue;
    }
    if (name == "--help") {
      // Parsing goes on after this, so a bad argument beside --help is still an error.
      options.help = true;
      continue;
    }
    // Keep this list in step with the branches below: the last `else` takes whatever is left as
    // --dump, so a name added only here would set the dump file.
    const bool takesValue = name == "--scene" || name == "--seconds" || name == "--frames" || name == "--data" ||
                            name == "--seed" || name == "--script" || name == "--dump" || name == "--screenshot" ||
                            name == "--at" || name == "--loading-cover";
    if (!takesValue) return fail("unknown option " + Quote(name));
    // A following option is a forgotten value, not a value that happens to start with "--".
    if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return fail(name + ": missing value");
    // Steps past the value so that the loop does not read it as an option. A single dash gets this
    // far, which lets "--frames -5" be answered with "must not be negative".
    const std::string& value = args[++i];
    // An empty path in Options stands for an option that was not given, so an empty value would
    // pass unnoticed.
    if (value.empty()) return fail(name + ": empty value");

    if (name == "--scene") {
      options.scene = value;
    } else if (name == "--seconds") {
      std::string error = ReadSeconds(name, value, options.seconds);
      if (!error.empty()) return fail(std::move(error));
    } else if (name == "--frames") {
      std::int64_t frames = 0;
      if (!ParseWhole(value, frames)) return fail(name + ": not a whole number: " + Quote(value));
      if (frames < 0) return fail(name + ": must not be negative: " + Quote(value));
      if (frames > kMaxRunFrames) {
        return fail(name + ": out of range (0 to " + std::to_string(kMaxRunFrames) + "): " + Quote(value));
      }
      options.frames = frames;
    } else if (name == "--data") {
      options.dataFolder = value;
    } else if (name == "--seed") {
      // The seed is unsigned, and the parser takes no minus sign for such a type: "-1" is refused
      // here and does not wrap around.
      if (!ParseWhole(value, options.seed)) return fail(name + ": not a whole number from 0 up: " + Quote(value));
    } else if (name == "--script") {
      options.script = value;
    } else if (name == "--screenshot") {
      options.screenshot = value;
    } else if (name == "--at") {
      std::string error = ReadSeconds(name, value, options.screenshotAt);
      if (!error.empty()) return fail(std::move(error));
    } else if (name == "--loading-cover") {
      if (value != "on" && value != "off") return fail(name + ": not on or off: " + Quote(value));
      options.loadingCover = value == "on";
    } else {
      options.dump = value;
    }
  }
  if (options.seconds && options.frames) return fail("--seconds and --frames: give only one");
  if (options.screenshotAt && options.screenshot.empty()) return fail("--at: needs --screenshot");
  if (!options.screenshot.empty()) {
    // A run that is known to end first would never take it.
    if (const std::optional<std::int64_t> frames = FrameLimit(options, true)) {
      if (*frames == 0) return fail("--screenshot: the run has no frame to take it from");
      const double length = static_cast<double>(*frames) / kFramesPerSecond;
      // Compared with the length in whole frames, not the seconds asked for: --frames 45 lasts 1.5
      // s, so --at 1.6 fails, while --seconds 1.51 rounds up to 46 frames and --at 1.53 passes.
      if (options.screenshotAt && *options.screenshotAt > length + 1e-6) {
        std::ostringstream end;
        end << length;
        return fail("--at: the run ends first, at " + end.str() + " s");
      }
    }
    if (options.headless) return fail("--screenshot: needs a window, not --headless");
  }
  return OptionsResult{std::move(options), {}};
}

// The defaults and the frame step are written out as text here, so a change to the constants or to
// the defaults in Options must be repeated by hand.
std::string UsageText() {
  return "usage: korvin [options]\n"
         "  --scene NAME     scene to start in (default Boot)\n"
         "  --headless       run without a window, even where a display is\n"
         "  --seconds S      run for S seconds\n"
         "  --frames N       run for N frames\n"
         "                   (default: until the script quits or runs out; in a window until it\n"
         "                   is closed, headless 10 seconds)\n"
         "                   A length, a script or a screenshot runs the simulated clock, 1/30 s a\n"
         "                   frame, as fast as it goes; otherwise the window plays in real time.\n"
         "  --data DIR       persistent data folder\n"
         "  --seed N         random seed (default 0)\n"
         "  --script FILE    timed inputs, one per line: <seconds> <command> <arguments>\n"
         "                     press <path> | axis <name> <value> | key <name> down|up\n"
         "                     call <path> <Method> [int N | float F | string S | bool true|false]\n"
         "                     dump <file> | quit\n"
         "  --dump FILE      write the final state as JSON when the run ends\n"
         "  --screenshot FILE  write a PNG of the window once (needs a window)\n"
         "  --at S           when to take it, in seconds of the run (default: at its end)\n"
         "  --loading-cover on|off\n"
         "                   open the city under its loading cover, 3 s of real time at 5 %\n"
         "                   speed (default: on in play in a window, off on the simulated clock)\n"
         "  --help           show this text\n";
}

}  // namespace app
