#pragma once

// The preference keys the whole game shares, each written here once. A subsystem's own keys
// (a dealer's counters, a screen's unlocks, the settings sliders) live beside that subsystem.
namespace saved_keys {

inline constexpr const char* kCoins = "coins";
inline constexpr const char* kTotalMissionDone = "TotalMissionDone";
inline constexpr const char* kRecentJob = "RecentJob";
inline constexpr const char* kIntroMission = "IntroMission";
inline constexpr const char* kVeskIntro = "VeskIntro";
inline constexpr const char* kSpawnPoint = "SpawnPoint";
inline constexpr const char* kVolume = "volume";
inline constexpr const char* kTrafficDensity = "TrafficDenisty";
inline constexpr const char* kGameOpenCounter = "gameOpenCounter";
// The bus job's route to drive next, 0 to 2; the only job progress that is kept.
inline constexpr const char* kBusRoute = "BusRoute";
// The player's look sensitivity on both axes, and its value before the player sets one.
inline constexpr const char* kCameraSensitivity = "CameraSens";
inline constexpr float kDefaultCameraSensitivity = 3.5f;
// The weapon picked on the menu, which the player takes up in the city.
inline constexpr const char* kSelectedWeapon = "SelectedWeapon";
// The character last picked on the menu's carousel.
inline constexpr const char* kLastSelectedCharacter = "LastSelected";
// Marked once the player has left the police station by its exit; until then the station shows
// a hint that points to it.
inline constexpr const char* kPoliceStation = "PoliceStation";

// The sold markers of the two houses whose owner starts the city at his door.
inline constexpr const char* kMafiaHouseSold = "MafiaHouseSold";
inline constexpr const char* kMensionSold = "MensionSold";

// Suffixes joined to an object's or a dealer's name.
inline constexpr const char* kMissionSuffix = "Mission";
inline constexpr const char* kTotalSuffix = "Total";
inline constexpr const char* kSoldSuffix = "Sold";
inline constexpr const char* kUnlockedSuffix = "Unlocked";

}  // namespace saved_keys
