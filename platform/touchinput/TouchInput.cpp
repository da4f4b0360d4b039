/*
 * Reads two named axes from the engine's input and multiplies each by its own sensitivity factor.
 */
#include "platform/touchinput/TouchInput.h"

#include "platform/engine/Engine.h"

namespace touchinput {

engine::Vector2 TouchInput::Look() const {
  const engine::Input& input = engine().input();
  return engine::Vector2::Scale({input.GetAxis(lookAxisX), input.GetAxis(lookAxisY)}, lookSensitivity);
}

}  // namespace touchinput
