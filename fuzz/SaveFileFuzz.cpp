// A save file of the customiser's folder (SavedModularCharacters/BoyPlayer.json): any bytes give
// no record or one that is written back as the same record.
#include <cstdlib>
#include <string>

#include "customiser/SlotReference.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::optional<Vantor::SlotReference> record = Vantor::SlotReference::FromJson(fuzz::Text(data, size), error);
  if (!record) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::string again;
  const std::optional<Vantor::SlotReference> back = Vantor::SlotReference::FromJson(record->ToJson(), again);
  if (!back || !(*back == *record)) std::abort();
  return 0;
}
