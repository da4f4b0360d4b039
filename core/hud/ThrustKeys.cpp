#include "core/hud/ThrustKeys.h"

#include "core/hub/PlayerHold.h"
#include "platform/engine/Engine.h"

void ThrustKeys::Update() {
  engine::Slider* moved = slider.get();
  // Under a cut-scene his keys slide nothing: the plane flies on at the thrust it had.
  if (!moved || hub::PlayerInputHeld()) return;
  const float push = engine().input().GetAxis(axis);
  if (push == 0) return;
  moved->SetValue(moved->value() + push * rate * engine().time().deltaTime);
}
