#include "core/hud/ThrustKeys.h"

#include "platform/engine/Engine.h"

void ThrustKeys::Update() {
  engine::Slider* moved = slider.get();
  if (!moved) return;
  const float push = engine().input().GetAxis(axis);
  if (push == 0) return;
  moved->SetValue(moved->value() + push * rate * engine().time().deltaTime);
}
