/*
 * Every tenth frame turns an icon toward the player and sets its height in proportion to the
 * distance, held between minY and maxY; without a player it keeps its last size.
 */
#include "core/CameraDistIcon.h"

#include "core/KorvinController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

void CameraDistIcon::Update() {
  if (engine().time().frameCount % 10 != 0) return;
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* body = hub ? hub->player.get() : nullptr;
  if (!body) return;
  const engine::Vector3 eye = body->position();
  transform().LookAt(eye);
  const float height =
      engine::mathf::Clamp(engine::Vector3::Distance(transform().position(), eye) / kMetresPerUnit, minY, maxY);
  if (engine::Renderer* sprite = sp.get()) sprite->boundsSize = {kWidth, height, sprite->boundsSize.z};
  dist = height;
}
