/*
 * Turns the icon to the player and sets its height to their distance divided by 6, held between
 * minY and maxY: by default 30 gives 5, 6 gives 3 and 90 gives 10.
 */
#include "core/hud/CameraDistIcon.h"

#include "core/hub/Hub.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

void CameraDistIcon::Update() {
  if (engine().time().frameCount % 10 != 0) return;
  engine::Transform* body = hub::Player();
  if (!body) return;
  const engine::Vector3 eye = body->position();
  transform().LookAt(eye);
  const float height =
      engine::mathf::Clamp(engine::Vector3::Distance(transform().position(), eye) / kMetresPerUnit, minY, maxY);
  if (engine::Renderer* sprite = sp.get()) sprite->boundsSize = {kWidth, height, sprite->boundsSize.z};
  dist = height;
}
