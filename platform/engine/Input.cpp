#include "platform/engine/Input.h"

namespace engine {

float Input::GetAxis(std::string_view axis) const {
  auto found = axes_.find(axis);
  return found == axes_.end() ? 0.f : found->second;
}

void Input::SetAxis(std::string_view axis, float value) { axes_.insert_or_assign(std::string(axis), value); }

bool Input::GetKey(std::string_view key) const { return held_.contains(key); }
bool Input::GetKeyDown(std::string_view key) const { return pressedThisFrame_.contains(key); }
bool Input::GetKeyUp(std::string_view key) const { return releasedThisFrame_.contains(key); }

void Input::SetKey(std::string_view key, bool held) {
  std::string name(key);
  if (held && !held_.contains(name)) {
    held_.insert(name);
    pressedThisFrame_.insert(std::move(name));
  } else if (!held && held_.contains(name)) {
    held_.erase(name);
    releasedThisFrame_.insert(std::move(name));
  }
}

void Input::EndFrame() {
  pressedThisFrame_.clear();
  releasedThisFrame_.clear();
}

}  // namespace engine
