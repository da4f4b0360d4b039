#pragma once

#include <cstdint>

// How many traffic cars the city keeps around the player: written by the settings panel, read
// by the city's spawner. The default lives here and nowhere else.
class TrafficSetting {
 public:
  static constexpr std::int32_t kDefault = 17;
  // The settings slider's end. A saved file can hold more, and the city would then add cars
  // without end.
  static constexpr std::int32_t kMost = 25;

  static bool IsStored();
  // The stored amount held to 0 to kMost, or the default when none is stored.
  static std::int32_t Read();
  static void Write(std::int32_t amount);
};
