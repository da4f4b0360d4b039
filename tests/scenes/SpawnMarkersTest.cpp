#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/Layers.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "tests/support/CityFixture.h"

namespace {

using engine::Vector3;

// The spots the city's vehicle spawners put a car, a helicopter, a boat or a jet-pack on stand
// clear of every building: a vehicle made inside one is thrown out of it, or stays stuck in it.
class SpawnMarkersTest : public testsupport::CityFixture {};

struct MarkerKind {
  const char* name;
  int layer;
  Vector3 halfSize;  // the vehicle's body round the spot, as it stands on it
};

const MarkerKind kMarkerKinds[] = {
    {"car", layers::kCarMarker, {1, 0.6f, 2.2f}},
    {"helicopter", layers::kHeliMarker, {1.2f, 1, 2.3f}},
    {"boat", layers::kBoatMarker, {1.5f, 0.6f, 3}},
    {"jet-pack", layers::kJetPackMarker, {0.5f, 0.9f, 0.5f}},
};

TEST_F(SpawnMarkersTest, EveryVehicleSpotStandsClearOfTheBuildings) {
  LoadCity();
  engine->RunFrame();
  for (const MarkerKind& kind : kMarkerKinds) {
    SCOPED_TRACE(kind.name);
    int markers = 0;
    for (engine::GameObject* marker : engine->AllObjects()) {
      if (marker->layer() != kind.layer || !marker->activeInHierarchy()) continue;
      ++markers;
      const engine::Transform& at = marker->transform();
      // Lifted off the ground by a hand, so the ground it stands on does not count.
      const Vector3 centre = at.position() + Vector3{0, kind.halfSize.y + 0.2f, 0};
      std::vector<std::string> blockers;
      for (physics::Collider* collider : physics::Physics::OverlapBox(centre, kind.halfSize, at.rotation(),
                                                                      physics::kAllLayers,
                                                                      physics::QueryTriggerInteraction::Ignore)) {
        // What stands still: a vehicle parked on its spot moves away when it is taken.
        if (collider->attachedRigidbody()) continue;
        blockers.push_back(engine::PathOf(collider->gameObject()));
      }
      std::string listed;
      for (const std::string& blocker : blockers) listed += " " + blocker;
      EXPECT_TRUE(blockers.empty()) << engine::PathOf(*marker) << " at (" << at.position().x << ", "
                                    << at.position().z << ") stands in" << listed;
    }
    EXPECT_GT(markers, 0);
  }
}

}  // namespace
