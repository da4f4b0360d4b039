#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace carphysics {

// A stretch of water that carries boats. Its object's height is the water line: a thin solid
// surface there meets only a boat's hull and wheels, so the wheels roll on it as a car's roll on
// a road, and a volume below it, tagged "Water", is what the hull layer's triggers feel (the
// boat's splash). To everything else the water is not there: people, cars and queries of other
// layers pass through it. A boat's wheels meet nothing but water, so a boat run aground rests on
// its hull and drives no further.
class WaterSurface : public engine::Component {
  KORVIN_COMPONENT(WaterSurface, engine::Component)

  static constexpr const char* kWaterTag = "Water";
  static constexpr int kWaterLayer = 4;
  // Boats' hulls and splash detectors, which meet the water and everything else.
  static constexpr int kFloatingLayer = 23;
  // Boats' wheels, which meet the water only.
  static constexpr int kBoatWheelLayer = 24;

  // The water's extent along the object's x and z axes, and how deep its volume reaches.
  engine::Vector2 size{40, 40};
  float depth = 3;

  void Awake() override;

  // Whether a point is inside the water's volume (at or below the water line).
  bool Contains(const engine::Vector3& point) const;
};

}  // namespace carphysics
