// The command line: the input is its arguments, split at NUL bytes. Any of them parse to options
// the run can use, or to an error.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (const char c : fuzz::Text(data, size)) {
    if (c == '\0') {
      args.emplace_back();
    } else {
      args.back() += c;
    }
  }
  const app::OptionsResult result = app::ParseOptions(args);
  if (result.options.has_value() == !result.error.empty()) std::abort();
  if (!result.options) return 0;
  const app::Options& options = *result.options;
  for (const bool windowed : {false, true}) {
    // The frame count of any accepted length is whole and in range.
    if (const auto frames = app::FrameLimit(options, windowed)) {
      if (*frames < 0 || *frames > app::kMaxRunFrames) std::abort();
    }
  }
  if (options.seconds && !(std::isfinite(*options.seconds) && *options.seconds >= 0)) std::abort();
  return 0;
}
