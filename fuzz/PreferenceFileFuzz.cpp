// The preference file as a player's disk may hold it: whatever it is, loading never crashes, what
// was kept saves and reads back the same, and a damaged file is kept beside.
#include <cmath>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const engine::LogCapture quiet;
  const fs::path folder = fuzz::ScratchFolder() / "prefs";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "prefs.json";
  fuzz::WriteFile(file, fuzz::Text(data, size));

  engine::PreferenceStore store(file);
  if (!store.refusal().empty()) std::abort();  // a regular, readable file is never refused
  nlohmann::json loaded = store.ToJson();
  loaded.erase("fuzz.touched");
  store.SetInt("fuzz.touched", 1);
  // Only what would pass the size limit on the next start may be written.
  if (!store.Save()) return 0;

  engine::PreferenceStore reread(file);
  if (!reread.keptCorruptFile().empty()) std::abort();  // what the store writes it reads clean
  nlohmann::json again = reread.ToJson();
  again.erase("fuzz.touched");
  // Equal as text, so a NaN kept as "nan" compares equal to itself.
  if (again.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) !=
      loaded.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) {
    std::abort();
  }
  return 0;
}
