#pragma once

#include <array>

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace carphysics {
class CarWheel;
}

namespace scenes::kit {

// A car's four wheel colliders under "Wheels", at the corners of a 1.6 m by 2.8 m wheelbase and
// the given axle height: the front ones steer, the rear ones drive and take the handbrake.
// In order: front left, front right, rear left, rear right.
std::array<carphysics::CarWheel*, 4> CarWheels(engine::Scene& scene, engine::Transform& car, float axleHeight);

}  // namespace scenes::kit
