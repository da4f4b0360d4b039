#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

// A motorbike painted in a random colour when it is made: for each renderer, the material
// slot given beside it in `index`.
class BikeColor : public engine::Component {
  KORVIN_COMPONENT(BikeColor, engine::Component)

  std::vector<engine::Handle<engine::Renderer>> bikeRenderer;
  std::vector<std::int32_t> index;  // one per renderer

  void Awake() override;
};

// A car painted in a random colour when it is made, on each renderer's main material.
class CarColor : public engine::Component {
  KORVIN_COMPONENT(CarColor, engine::Component)

  std::vector<engine::Handle<engine::Renderer>> carRenderer;

  void Awake() override;
};
