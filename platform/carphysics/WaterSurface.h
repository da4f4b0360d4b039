#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace carphysics {

// A stretch of water that carries boats. Its object's height is the water line: a thin solid
// surface there meets only the colliders on the floating layer, so a boat's wheels roll on it as
// a car's roll on a road and its hull rests on it, and a volume below it, tagged "Water", is what
// the floating layer's triggers feel (the boat's splash). To everything else the water is not
// there: people, cars and queries of other layers pass through it.
class WaterSurface : public engine::Component {
  KORVIN_COMPONENT(WaterSurface, engine::Component)

  static constexpr const char* kWaterTag = "Water";
  static constexpr int kWaterLayer = 4;
  // Boats' hulls, wheels and splash detectors.
  static constexpr int kFloatingLayer = 23;

  // The water's extent along the object's x and z axes, and how deep its volume reaches.
  engine::Vector2 size{40, 40};
  float depth = 3;

  void Awake() override;

  // Whether a point is inside the water's volume (at or below the water line).
  bool Contains(const engine::Vector3& point) const;
};

}  // namespace carphysics
