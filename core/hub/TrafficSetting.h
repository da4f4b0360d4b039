#pragma once

#include <cstdint>

// How many traffic cars the city keeps around the player: written by the settings panel, read
// by the city's spawner. The default lives here and nowhere else.
class TrafficSetting {
 public:
  static constexpr std::int32_t kDefault = 17;

  static bool IsStored();
  // The stored amount, or the default when none is stored.
  static std::int32_t Read();
  static void Write(std::int32_t amount);
};
