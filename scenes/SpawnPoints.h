#pragma once

#include <array>

#include "platform/engine/Math.h"

namespace scenes {

// Where a player starts: a new player at the police station, after the intro in the city
// centre, or at the house he owns. The city places its spawn points here and the menu's map
// shows the same points, in the same order (a saved spawn choice is an index into them). Each
// stands off the traffic's lanes and pavements.
inline const std::array<engine::Vector3, 4> kPlayerSpawnPoints = {{
    {0, 0, -40},   // 0: police station yard
    {0, 0, 12},    // 1: city centre, on the main street north of the cross street
    {60, 0, 45},   // 2: the mafia house
    {-80, 0, 58},  // 3: the mansion
}};

}  // namespace scenes
