/*
 * Moves the label to its target's projected screen point in canvas units, after the frame's
 * updates; with a part missing it stays put.
 */
#include "core/hud/WorldLabel.h"

#include "platform/engine/Ui.h"

void WorldLabel::LateUpdate() {
  engine::Transform* followed = target.get();
  engine::Camera* camera = view.get();
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!followed || !camera || !rect) return;
  const engine::Vector3 at = camera->WorldToScreenPoint(followed->position());
  rect->anchoredPosition = engine::Canvas::ScreenToCanvas({at.x, at.y});
}
