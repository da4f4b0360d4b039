#pragma once

#include "platform/engine/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace scenes::mainplay {

// The oil tanker's scene content, one fresh copy per run of the mission.
inline constexpr const char* kOilTankerTemplate = "OilTankerScene";
// Where the content's pieces stand in the truck's frame (x to its right, z ahead).
inline constexpr engine::Vector3 kOilTruckConnectPoint{-2.6f, 0, 0.1f};  // by the driver's door
inline constexpr engine::Vector3 kOilTruckParkingPoint{0, 0, 12};       // ahead of the truck

// The oil truck, its trailer parked 3 m behind it with the attach point at its front, the
// point by the truck's door, the truck parking point ahead and the end cut-scene, on `root`.
void BuildOilTankerContent(engine::GameObject& root);
void RegisterOilTankerTemplate(engine::Engine& game);

}  // namespace scenes::mainplay
