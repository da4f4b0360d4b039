/*
 * Each late update turns the turret to the camera's heading, then moves the road wheels and the
 * track's texture from one drive wheel. The turret needs just the hub's camera, so it still turns
 * when the drive wheel is missing.
 */
#include "vehicles/TankWheels.h"

#include "core/hub/KorvinController.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/engine/Engine.h"
#include "platform/physics/WheelCollider.h"

namespace {
constexpr int kTrackMaterial = 1;
}  // namespace

void TankWheels::LateUpdate() {
  KorvinController* hub = KorvinController::manager.get();
  engine::GameObject* turret = gun.get();
  carphysics::CarCamera* camera = hub ? hub->rccCarCamera.get() : nullptr;
  // Only the camera's heading is taken. World pitch and roll are set to zero, so looking up or
  // down does not tilt the turret.
  if (turret && camera) turret->transform().SetEulerAngles({0, camera->transform().eulerAngles().y, 0});

  carphysics::CarWheel* drive = wheelCollider.get();
  physics::WheelCollider* collider = drive ? drive->wheelCollider() : nullptr;
  if (!collider) return;
  const float dt = engine().time().deltaTime;
  const engine::Quaternion turn = collider->transform().rotation();
  for (const auto& handle : tankWheels) {
    engine::Transform* wheel = handle.get();
    if (!wheel) continue;
    wheelRotation += collider->rpm() * 0.5f * dt;
    wheel->SetRotation(turn * engine::Quaternion::Euler(wheelRotation, 0, turn.z));
  }
  engine::Renderer* renderer = track.get();
  if (!renderer) return;
  // A track without its second material has nothing to scroll.
  const std::shared_ptr<engine::Material> belt =
      renderer->materialCount() > kTrackMaterial ? renderer->material(kTrackMaterial) : nullptr;
  if (!belt) return;
  // The offset comes from the wheel's total rotation, not from a sum kept here: a rotation of 500
  // with a multiplier of 2 gives 1.
  const float scroll = drive->wheelRotation() / 1000 * trackScrollSpeedMultiplier;
  belt->SetTextureOffset("_MainTex", xRotation ? engine::Vector2{scroll, 0} : engine::Vector2{0, scroll});
}
