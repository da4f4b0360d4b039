#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace character {

// The player's hands on the character: the movement and look axes and the ability buttons, read
// from the engine's input. Every read goes through the virtual calls below, so a game can lock
// or remap them in a subclass. The locomotion on the same object polls it each frame.
class PlayerInput : public engine::Component {
  KORVIN_COMPONENT(PlayerInput, engine::Component)
  static void Describe(engine::ClassBuilder<PlayerInput>& c);

  std::string horizontalInputName = "Horizontal";
  std::string verticalInputName = "Vertical";
  std::string lookXInputName = "Mouse X";
  std::string lookYInputName = "Mouse Y";
  // Multiplies the look axes, per axis.
  engine::Vector2 lookSensitivity{1, 1};

  virtual float GetAxis(std::string_view name) const;
  virtual float GetAxisRaw(std::string_view name) const;
  virtual bool GetButton(std::string_view name) const;
  virtual bool GetButtonDown(std::string_view name) const;
  virtual bool GetButtonUp(std::string_view name) const;

  engine::Vector2 MoveInput() const;
  engine::Vector2 RawMoveInput() const;
  // The look axes times the sensitivity.
  engine::Vector2 LookInput() const;

  void SetLookSensitivity(const engine::Vector2& sensitivity) { lookSensitivity = sensitivity; }

 private:
  void SetLookSensitivityBoth(float value) { lookSensitivity = {value, value}; }
};

}  // namespace character
