// A script file: any text parses to entries or to one error naming its line.
#include <cstdlib>

#include "app/Script.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const app::ScriptResult result = app::ParseScript(fuzz::Text(data, size), "fuzz.script");
  if (result.script.has_value() == !result.error.empty()) std::abort();
  if (result.script) {
    double last = 0;
    for (const app::ScriptEntry& entry : result.script->entries) {
      if (!(entry.time >= last) || entry.line < 1) std::abort();  // in order, finite, on a line
      last = entry.time;
    }
  } else if (!result.error.starts_with("fuzz.script:")) {
    std::abort();
  }
  return 0;
}
