#include "core/hud/WorldLabel.h"

#include <algorithm>

#include "platform/engine/Ui.h"

void WorldLabel::LateUpdate() {
  engine::Transform* followed = target.get();
  engine::Camera* camera = view.get();
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!followed || !camera || !rect) return;
  const engine::Vector3 at = camera->WorldToScreenPoint(followed->position());
  const float scale = std::max(0.01f, std::min(static_cast<float>(engine::Screen::width()) / 1280.f,
                                               static_cast<float>(engine::Screen::height()) / 720.f));
  rect->anchoredPosition = {at.x / scale, at.y / scale};
}
