#include "core/hub/Layers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/carphysics/WaterSurface.h"
#include "platform/physics/PhysicsTypes.h"

namespace {

// Two kinds on one layer meet each other's masks: the gangsters' eyes once looked through the
// far AI cars, and pallets fell through them, because both had taken layer 19.
TEST(LayersTest, EveryKindOfObjectHasALayerOfItsOwn) {
  const std::map<std::string, int> kinds = {
      {"ignore raycast", physics::kIgnoreRaycastLayer},
      {"water", carphysics::WaterSurface::kWaterLayer},
      {"floating", carphysics::WaterSurface::kFloatingLayer},
      {"boat wheel", carphysics::WaterSurface::kBoatWheelLayer},
      {"traffic", layers::kTraffic},
      {"player vehicle", layers::kPlayerVehicle},
      {"car marker", layers::kCarMarker},
      {"heli marker", layers::kHeliMarker},
      {"boat marker", layers::kBoatMarker},
      {"plane marker", layers::kPlaneMarker},
      {"chasing police", layers::kChasingPolice},
      {"jet-pack marker", layers::kJetPackMarker},
      {"pallet", layers::kPallet},
      {"far AI car", layers::kFarAiCar},
      {"police spawn", layers::kPoliceSpawn},
      {"gangster", layers::kGangster},
      {"fork", layers::kFork},
      {"dummy", layers::kDummy},
      {"minimap", layers::kMinimap},
  };
  std::map<int, std::string> owner;
  for (const auto& [kind, layer] : kinds) {
    EXPECT_GT(layer, 0) << kind;
    EXPECT_LT(layer, physics::kLayerCount) << kind;
    const auto [at, fresh] = owner.emplace(layer, kind);
    EXPECT_TRUE(fresh) << kind << " shares layer " << layer << " with " << at->second;
  }
}

}  // namespace
