/*
 * Builds the water once in Awake: layer rules first, then a thin solid box on this object and a
 * trigger box on a child. Both boxes take size and depth at that moment, so later changes to them
 * reach only Contains, which tests the point in the object's own frame.
 */
#include "platform/carphysics/WaterSurface.h"

#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace carphysics {

namespace {
constexpr float kSurfaceThickness = 0.2f;
constexpr int kLayerCount = 32;
}  // namespace

void WaterSurface::Awake() {
  for (int layer = 0; layer < kLayerCount; ++layer) {
    const bool boat = layer == kFloatingLayer || layer == kBoatWheelLayer;
    // The last argument is true for pairs that ignore each other. Water against boat wheels is set
    // by both calls, and both leave it colliding, so their order does not matter.
    physics::Physics::IgnoreLayerCollision(kWaterLayer, layer, !boat);
    physics::Physics::IgnoreLayerCollision(kBoatWheelLayer, layer, layer != kWaterLayer);
  }
  gameObject().SetLayer(kWaterLayer);
  gameObject().SetTag(kWaterTag);
  auto& surface = gameObject().AddComponent<physics::BoxCollider>();
  // Lowering the centre by half the thickness puts the top face on the water line: the box spans
  // -0.2 to 0.
  surface.SetCenter({0, -kSurfaceThickness / 2, 0});
  surface.SetSize({size.x, kSurfaceThickness, size.y});

  engine::GameObject& volume = gameObject().scene().CreateObject("WaterVolume", &transform());
  volume.SetLayer(kWaterLayer);
  volume.SetTag(kWaterTag);
  auto& trigger = volume.AddComponent<physics::BoxCollider>();
  trigger.SetIsTrigger(true);
  trigger.SetCenter({0, -depth / 2, 0});
  trigger.SetSize({size.x, depth, size.y});
}

bool WaterSurface::Contains(const engine::Vector3& point) const {
  const engine::Vector3 local = transform().InverseTransformPoint(point);
  return local.y <= 0 && local.y >= -depth && std::abs(local.x) <= size.x / 2 &&
         std::abs(local.z) <= size.y / 2;
}

}  // namespace carphysics
