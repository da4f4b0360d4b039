// ads-sdk.json from the data folder: any bytes give settings within their ranges.
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "platform/ads/MediationSettings.h"
#include "platform/engine/Log.h"

// Writes the input to a scratch file, loads it as settings and aborts when fillRate leaves 0 to 1
// or loadSeconds or revenue is negative. The negated comparisons make NaN abort too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::LogCapture quiet;
  const std::filesystem::path file = fuzz::ScratchFolder() / ads::MediationSettings::kFileName;
  fuzz::WriteFile(file, fuzz::Text(data, size));
  const ads::MediationSettings settings = ads::LoadMediationSettings(file);
  if (!(settings.fillRate >= 0 && settings.fillRate <= 1)) std::abort();
  if (!(settings.loadSeconds >= 0) || !(settings.revenue >= 0)) std::abort();
  return 0;
}
