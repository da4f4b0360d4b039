#pragma once

// The physics layers of the game's objects, each number given to one kind of object, so that a
// mask, an ignored pair or a layer test meant for one kind never takes in another. The engine
// keeps 0 to 4 (2 is skipped by rays, 4 is water) and the boats' 23 and 24.
namespace layers {

inline constexpr int kTraffic = 10;         // traffic vehicles, and AI-driven cars near the player
inline constexpr int kPlayerVehicle = 11;   // the vehicle the player drives
inline constexpr int kCarMarker = 12;       // the spots the player's cars are spawned on
inline constexpr int kHeliMarker = 13;      // the helicopters' spots
inline constexpr int kBoatMarker = 14;      // the boats' spots
inline constexpr int kPlaneMarker = 15;     // the planes' stands
inline constexpr int kChasingPolice = 16;   // police cars on a chase
inline constexpr int kJetPackMarker = 17;   // the jet-packs' spots
inline constexpr int kPallet = 18;          // the forklift's pallets
inline constexpr int kFarAiCar = 19;        // AI-driven cars 50 m or more from the player
inline constexpr int kPoliceSpawn = 21;     // the spots police cars are sent from
inline constexpr int kGangster = 22;        // gangsters, whose eyes look past one another
inline constexpr int kFork = 25;            // the forklift's fork, which pallets pass through
inline constexpr int kDummy = 26;           // the powers' practice dummies
inline constexpr int kBrakeZone = 27;       // the zones ahead of traffic cars that hold them for the player
inline constexpr int kMinimap = 30;         // what only the minimap's camera draws

}  // namespace layers
