#pragma once

#include <cstdint>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// The siren button of the player's own police car: each press switches the siren and the
// button's highlight, starting with off after the car was entered.
class siranfun : public engine::Component {
  KORVIN_COMPONENT(siranfun, engine::Component)
  static void Describe(engine::ClassBuilder<siranfun>& c);

  engine::Handle<engine::GameObject> siran;
  engine::Handle<engine::GameObject> selecter;
  std::int32_t num = 0;

  void OnEnable() override;
  void off();
};
