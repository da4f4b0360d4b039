// services.json from the data folder: any bytes give settings, each entry its default or a value
// of the form it needs.
#include "fuzz/FuzzTarget.h"
#include "platform/engine/Log.h"
#include "services/ServiceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::LogCapture quiet;
  const std::filesystem::path file = fuzz::ScratchFolder() / ServiceSettings::kFileName;
  fuzz::WriteFile(file, fuzz::Text(data, size));
  const ServiceSettings settings(file);
  static_cast<void>(settings);
  return 0;
}
