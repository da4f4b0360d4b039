/*
 * Ties the camera rigidly to the car's position and eases only the heading, which yaw_ carries
 * from frame to frame.
 */
#include "platform/carphysics/CarCamera.h"

#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace carphysics {

void CarCamera::SetTarget(CarController* car) {
  target_ = car;
  if (!car) return;
  if (autoFocus) {
    distance = defaultDistance;
    height = defaultHeight;
    yOffset = defaultYOffset;
  }
  // Taking the car's heading outright keeps the last target's yaw from causing a swing.
  yaw_ = car->transform().eulerAngles().y;
  Place(yaw_);
}

void CarCamera::LateUpdate() {
  const CarController* car = target_.get();
  if (!car) return;
  const float carYaw = car->transform().eulerAngles().y;
  // Halfway from 350 to 10 degrees is 360, which Repeat wraps to 0.
  yaw_ = engine::mathf::Repeat(
      engine::mathf::LerpAngle(yaw_, carYaw, rotationDamping * engine().time().deltaTime), 360);
  Place(yaw_);
}

void CarCamera::Place(float yaw) {
  const CarController* car = target_.get();
  if (!car) return;
  const engine::Vector3 pivot = car->transform().position();
  // Built from yaw alone, so the car's pitch and roll don't move the camera.
  const engine::Vector3 behind = engine::Quaternion::Euler(0, yaw, 0) * engine::Vector3::back();
  transform().SetPosition(pivot + behind * distance + engine::Vector3::up() * height);
  transform().LookAt(pivot + engine::Vector3::up() * yOffset);
}

}  // namespace carphysics
