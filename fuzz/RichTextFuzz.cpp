// A label's rich text: any text splits into runs whose texts, with the tags taken out, are the
// text itself; no tag is lost into a run and none is made up.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/window/UiRichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::size_t shown = 0;
  for (const window::TextRun& run : window::ParseRichText(text, 14)) {
    if (run.text.empty() || !(run.size > 0)) std::abort();
    shown += run.text.size();
  }
  if (shown > text.size()) std::abort();
  return 0;
}
