#pragma once

#include <array>
#include <string>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class Light;
class ParticleSystem;
class Scene;
class Transform;
}  // namespace engine

namespace carphysics {
class CarWheel;
}

namespace physics {
class BoxCollider;
}

class CarCameraConfig;
class CarDriveSource;

namespace scenes::kit {

// A car's four wheel colliders under "Wheels", at the corners of a 1.6 m by 2.8 m wheelbase and
// the given axle height: the front ones steer, the rear ones drive and take the handbrake.
// In order: front left, front right, rear left, rear right.
std::array<carphysics::CarWheel*, 4> CarWheels(engine::Scene& scene, engine::Transform& car, float axleHeight);

// Where the body of every car of the city stands on its root, and its size.
inline constexpr engine::Vector3 kBodyCentre{0, 0.85f, 0};
inline constexpr engine::Vector3 kBodySize{1.9f, 1.1f, 4.2f};

// How the car camera frames a vehicle while the player drives it: this far behind it and this high,
// looking at a point yOffset above its root.
struct Framing {
  float distance;
  float height;
  float yOffset;
};
// The framing of the city's cars.
inline constexpr Framing kCarFraming{6.5f, 2.2f, 0.6f};

// The vehicle's framing, switched off until the player drives it.
CarCameraConfig& AddFraming(engine::GameObject& root, const Framing& framing);

// A collider on the root that fills the body.
physics::BoxCollider& ChassisBox(engine::GameObject& root);

// A headlight's lamp colour.
inline constexpr engine::Color kLampColour{1, 0.97f, 0.85f, 1};

// A headlight's beam under its lamps' holder, `forward` ahead of them and tipped down onto the
// road ahead.
engine::Light& HeadBeam(engine::Transform& lights, float forward, float intensity, float range, float spotAngle);

// A boost's flame at `position` on the vehicle, blowing out behind it; it waits until a boost
// plays it.
engine::ParticleSystem& NosFlame(engine::Scene& scene, std::string name, const engine::Vector3& position,
                                 engine::Transform& vehicle);

// The car's headlights under "HeadLight": two glowing lamps and a beam, hidden until night.
void BuildHeadLight(engine::GameObject& root);

// The body every car of the city shares: a chassis, four wheels of the car physics (steered at
// the front, driven and handbraked at the rear), its headlights, its nitro flame, the seat and
// two start locations by its doors.
void BuildCarBody(engine::GameObject& root, const engine::Color& colour);

// The car's drive source, seated at the body's driver location.
CarDriveSource& AddCarSource(engine::GameObject& root, bool traffic);

}  // namespace scenes::kit
