/*
 * Forwards named axis and button reads to the engine's input and pairs the axes into move and look
 * vectors.
 */
#include "platform/character/PlayerInput.h"

#include "platform/engine/Engine.h"

namespace character {

void PlayerInput::Describe(engine::ClassBuilder<PlayerInput>& c) {
  // The registered name takes one number and sets both axes, unlike the C++ method of that name,
  // which takes a vector.
  c.Method("SetLookSensitivity", &PlayerInput::SetLookSensitivityBoth);
}

float PlayerInput::GetAxis(std::string_view name) const { return engine().input().GetAxis(name); }
float PlayerInput::GetAxisRaw(std::string_view name) const { return engine().input().GetAxisRaw(name); }
bool PlayerInput::GetButton(std::string_view name) const { return engine().input().GetButton(name); }
bool PlayerInput::GetButtonDown(std::string_view name) const { return engine().input().GetButtonDown(name); }
bool PlayerInput::GetButtonUp(std::string_view name) const { return engine().input().GetButtonUp(name); }

engine::Vector2 PlayerInput::MoveInput() const {
  return {GetAxis(horizontalInputName), GetAxis(verticalInputName)};
}

engine::Vector2 PlayerInput::RawMoveInput() const {
  return {GetAxisRaw(horizontalInputName), GetAxisRaw(verticalInputName)};
}

// Built on the raw axes, so an override of GetAxis alone does not affect looking.
engine::Vector2 PlayerInput::LookInput() const {
  return {GetAxisRaw(lookXInputName) * lookSensitivity.x, GetAxisRaw(lookYInputName) * lookSensitivity.y};
}

}  // namespace character
