#include "app/Options.h"

#include <cmath>
#include <set>
#include <string_view>
#include <system_error>

#include "app/ParseNumber.h"

namespace app {

namespace {

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

OptionsResult ParseOptions(std::span<const std::string> args) {
  Options options;
  std::set<std::string, std::less<>> seen;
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
      options.help = true;
      continue;
    }
    const bool takesValue = name == "--scene" || name == "--seconds" || name == "--frames" || name == "--data" ||
                            name == "--seed" || name == "--script" || name == "--dump";
    if (!takesValue) return fail("unknown option " + Quote(name));
    // A following option is a forgotten value, not a value that happens to start with "--".
    if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return fail(name + ": missing value");
    const std::string& value = args[++i];
    if (value.empty()) return fail(name + ": empty value");

    if (name == "--scene") {
      options.scene = value;
    } else if (name == "--seconds") {
      double seconds = 0;
      if (!ParseWhole(value, seconds) || !std::isfinite(seconds)) return fail(name + ": not a number: " + Quote(value));
      if (seconds < 0) return fail(name + ": must not be negative: " + Quote(value));
      options.seconds = seconds;
    } else if (name == "--frames") {
      std::int64_t frames = 0;
      if (!ParseWhole(value, frames)) return fail(name + ": not a whole number: " + Quote(value));
      if (frames < 0) return fail(name + ": must not be negative: " + Quote(value));
      options.frames = frames;
    } else if (name == "--data") {
      options.dataFolder = value;
    } else if (name == "--seed") {
      if (!ParseWhole(value, options.seed)) return fail(name + ": not a whole number from 0 up: " + Quote(value));
    } else if (name == "--script") {
      options.script = value;
    } else {
      options.dump = value;
    }
  }
  if (options.seconds && options.frames) return fail("--seconds and --frames: give only one");
  return OptionsResult{std::move(options), {}};
}

std::string UsageText() {
  return "usage: korvin [options]\n"
         "  --scene NAME     scene to start in (default Boot)\n"
         "  --headless       run on the simulated clock, 1/30 s per frame\n"
         "  --seconds S      run for S seconds of real time\n"
         "  --frames N       run for N frames\n"
         "                   (default: until the script quits or runs out, else 10 seconds)\n"
         "  --data DIR       persistent data folder\n"
         "  --seed N         random seed (default 0)\n"
         "  --script FILE    timed inputs, one per line: <seconds> <command> <arguments>\n"
         "                     press <path> | axis <name> <value> | key <name> down|up\n"
         "                     call <path> <Method> [int N | float F | string S | bool true|false]\n"
         "                     dump <file> | quit\n"
         "  --dump FILE      write the final state as JSON when the run ends\n"
         "  --help           show this text\n";
}

}  // namespace app
