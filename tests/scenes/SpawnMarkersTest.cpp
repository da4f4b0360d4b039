#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/hub/Layers.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/traffic/RoadGraph.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/TrafficSpawner.h"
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

// Nor does a vehicle wait on the traffic's road: every traffic car that came by would run into
// it or brake for the player taking it, and the ones behind would stand there.
TEST_F(SpawnMarkersTest, EveryVehicleSpotStandsOffTheTrafficsRoads) {
  LoadCity();
  engine->RunFrame();
  auto* spawner = engine->FindObjectOfType<traffic::TrafficSpawner>();
  const traffic::RoadNetwork* network = spawner ? spawner->network.get() : nullptr;
  ASSERT_TRUE(network && network->ready());
  const traffic::RoadGraph& graph = *network->graph();
  constexpr float kLaneToKerb = 3;  // from a lane's line to the road's edge
  for (const MarkerKind& kind : kMarkerKinds) {
    SCOPED_TRACE(kind.name);
    for (engine::GameObject* marker : engine->AllObjects()) {
      if (marker->layer() != kind.layer || !marker->activeInHierarchy()) continue;
      const Vector3 at = marker->transform().position();
      int inLane = -1;
      for (int id = 0; id < graph.pathCount() && inLane < 0; ++id) {
        const traffic::Path& path = graph.path(id);
        if ((path.kinds & traffic::kinds::Car) == 0) continue;
        for (float along = 0; along <= path.length(); along += 0.5f) {
          const Vector3 point = graph.PointAt(id, along);
          if (std::abs(point.x - at.x) < kind.halfSize.x + kLaneToKerb &&
              std::abs(point.z - at.z) < kind.halfSize.z + kLaneToKerb) {
            inLane = id;
            break;
          }
        }
      }
      EXPECT_EQ(inLane, -1) << engine::PathOf(*marker) << " at (" << at.x << ", " << at.z << ") stands on the road of lane "
                           << inLane;
    }
  }
}

}  // namespace
