#include "scenes/CarKit.h"

#include "platform/carphysics/CarWheel.h"
#include "platform/physics/WheelCollider.h"
#include "scenes/SceneKit.h"

namespace scenes::kit {

std::array<carphysics::CarWheel*, 4> CarWheels(engine::Scene& scene, engine::Transform& car, float axleHeight) {
  struct Corner {
    const char* name;
    float x;
    float z;
  };
  constexpr std::array<Corner, 4> kCorners{
      {{"FrontLeft", -0.8f, 1.4f}, {"FrontRight", 0.8f, 1.4f}, {"RearLeft", -0.8f, -1.4f}, {"RearRight", 0.8f, -1.4f}}};
  engine::GameObject& wheels = scene.CreateObject("Wheels", &car);
  std::array<carphysics::CarWheel*, 4> made{};
  for (std::size_t i = 0; i < kCorners.size(); ++i) {
    const Corner& corner = kCorners[i];
    const bool front = corner.z > 0;
    engine::GameObject& object = Place(scene, corner.name, {corner.x, axleHeight, corner.z}, &wheels.transform());
    object.AddComponent<physics::WheelCollider>();
    auto& wheel = object.AddComponent<carphysics::CarWheel>();
    wheel.canSteer = front;
    wheel.canPower = !front;
    wheel.canHandbrake = !front;
    made[i] = &wheel;
  }
  return made;
}

}  // namespace scenes::kit
