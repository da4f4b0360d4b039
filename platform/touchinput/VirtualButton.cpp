/*
 * Turns a pointer press into a held key or a pushed axis. The held_ flag pairs each press that
 * took effect with one release, so a second release, or a disable without a press, changes no
 * input.
 */
#include "platform/touchinput/VirtualButton.h"

#include "platform/engine/Engine.h"

namespace touchinput {

void VirtualButton::OnPointerDown() {
  Selectable::OnPointerDown();
  if (held_ || !AcceptsInput()) return;
  held_ = true;
  engine::Input& input = engine().input();
  if (!key.empty()) input.SetKey(key, true);
  if (!axis.empty()) input.SetAxis(axis, axisValue);
}

void VirtualButton::OnPointerUp() {
  Selectable::OnPointerUp();
  if (!held_) return;
  held_ = false;
  engine::Input& input = engine().input();
  if (!key.empty()) input.SetKey(key, false);
  if (!axis.empty()) input.SetAxis(axis, 0);
}

void VirtualButton::OnDisable() { OnPointerUp(); }

}  // namespace touchinput
