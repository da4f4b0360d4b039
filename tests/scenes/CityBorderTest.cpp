#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/hub/KorvinController.h"
#include "platform/character/CameraController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/RoadGraph.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/support/CityFixture.h"
#include "vehicles/MPlayerCarSpawner.h"

namespace {

using engine::Vector3;

// The city's ground ends 200 m from its centre, 212 m to the east; nobody may walk or drive off it.
class CityBorderTest : public testsupport::CityFixture {
 protected:
  CityBorderTest() {
    engine->prefs().SetInt("TrafficDenisty", 0);
    hub = &LoadCityWith({"Vehicles"});  // the ground, its border walls and the test car
    for (MPlayerCarSpawner* spawner : engine->FindObjectsOfType<MPlayerCarSpawner>()) spawner->gameObject().SetActive(false);
  }

  KorvinController* hub = nullptr;
};

struct Edge {
  const char* name;
  Vector3 start;  // a few metres inside the edge
  float heading;  // the view's yaw towards the edge, in degrees
  Vector3 outward;
  float edge;  // how far out the ground ends
};

const Edge kEdges[] = {
    {"east", {204, 0.1f, 20}, 90, {1, 0, 0}, 212},
    {"west", {-192, 0.1f, 20}, -90, {-1, 0, 0}, 200},
    {"north", {20, 0.1f, 192}, 0, {0, 0, 1}, 200},
    {"south", {20, 0.1f, -192}, 180, {0, 0, -1}, 200},
};

float Outward(const Vector3& position, const Edge& edge) { return Vector3::Dot(position, edge.outward); }

TEST_F(CityBorderTest, ThePlayerWalkingAtTheEdgeStaysOnTheGround) {
  ASSERT_TRUE(hub->player);
  engine::Transform& body = *hub->player;
  auto* follow = hub->playerCamera->GetComponent<character::CameraController>();
  ASSERT_NE(follow, nullptr);
  for (const Edge& edge : kEdges) {
    SCOPED_TRACE(edge.name);
    body.SetPosition(edge.start);
    body.SetEulerAngles({0, edge.heading, 0});
    follow->SetAngles(edge.heading, 0);
    engine->RunFrame();
    engine->input().SetAxis("Vertical", 1);
    engine->RunFrames(150);  // five seconds pushing at the edge
    engine->input().SetAxis("Vertical", 0);
    EXPECT_GT(Outward(body.position(), edge), edge.edge - 3) << "he did not get to the edge";
    EXPECT_LT(Outward(body.position(), edge), edge.edge);
    EXPECT_GT(body.position().y, -0.5f);
  }
}

TEST_F(CityBorderTest, ACarThrownAtTheEdgeStaysOnTheGround) {
  engine::GameObject* car = engine->activeScene()->FindByPath("TestCar");
  ASSERT_NE(car, nullptr);
  auto* body = car->GetComponent<physics::Rigidbody>();
  ASSERT_NE(body, nullptr);
  for (const Edge& edge : kEdges) {
    SCOPED_TRACE(edge.name);
    car->transform().SetPosition(edge.start + Vector3{0, 0.5f, 0} - edge.outward * 20);
    car->transform().SetEulerAngles({0, edge.heading, 0});
    body->SetAngularVelocity({});
    body->SetVelocity(edge.outward * 40 + Vector3{0, 4, 0});  // 144 km/h, off the ground
    engine->RunFrames(90);
    EXPECT_LT(Outward(car->transform().position(), edge), edge.edge);
    EXPECT_GT(car->transform().position().y, -1.f);
  }
}

// Whatever the traffic's grid drives or walks on stands on the city's ground, inside its border:
// a car put on a lane in a border wall is thrown out of it, and a walker on a pavement past the
// edge falls for ever and never comes back to the street.
class CityEdgeTrafficTest : public testsupport::CityFixture {
 protected:
  CityEdgeTrafficTest() {
    engine->prefs().SetInt("TrafficDenisty", 0);
    LoadCityWith({"Traffic", "Police"});
    engine->RunFrame();
  }

  // What a ray straight down at a point meets: the city's ground, and a border wall.
  struct Below {
    bool ground = false;
    bool border = false;
  };
  static Below Under(const Vector3& point) {
    Below below;
    const engine::Ray down{{point.x, 100, point.z}, {0, -1, 0}};
    for (const physics::RaycastHit& hit : physics::Physics::RaycastAll(down, 200, physics::kAllLayers)) {
      const physics::Collider* collider = hit.collider.get();
      if (!collider) continue;
      const std::string& name = collider->gameObject().name();
      below.ground = below.ground || name == "CityGround";
      below.border = below.border || name.starts_with("Border");
    }
    return below;
  }
};

TEST_F(CityEdgeTrafficTest, EveryLaneAndPavementOfTheTrafficGridRunsOnTheGroundInsideTheBorder) {
  auto* spawner = engine->FindObjectOfType<traffic::TrafficSpawner>();
  ASSERT_NE(spawner, nullptr);
  const traffic::RoadNetwork* network = spawner->network.get();
  ASSERT_TRUE(network && network->ready());
  const traffic::RoadGraph& graph = *network->graph();
  ASSERT_GT(graph.pathCount(), 0);
  // A car's or a walker's width to either side of the path's line, every few metres along it.
  constexpr float kSide = 1;
  constexpr float kStep = 4;
  int probed = 0;
  int faults = 0;
  for (int id = 0; id < graph.pathCount(); ++id) {
    const traffic::Path& path = graph.path(id);
    for (float along = 0;; along = std::min(along + kStep, path.length())) {
      const Vector3 point = graph.PointAt(id, along);
      for (const Vector3& offset : {Vector3{kSide, 0, kSide}, Vector3{kSide, 0, -kSide}, Vector3{-kSide, 0, kSide},
                                    Vector3{-kSide, 0, -kSide}}) {
        const Below below = Under(point + offset);
        ++probed;
        if (below.ground && !below.border) continue;
        if (++faults <= 10) {
          ADD_FAILURE() << "path " << id << " at (" << point.x << ", " << point.z << ")"
                        << (below.border ? " runs through a border wall" : " runs off the ground");
        }
      }
      if (along >= path.length()) break;
    }
  }
  EXPECT_GT(probed, 1000);
  EXPECT_EQ(faults, 0) << "of " << probed << " points probed";
}

// A police car made at a spot past the border would fall for ever and still count in the chase.
TEST_F(CityEdgeTrafficTest, EveryPoliceSpawnSpotStandsOnTheGroundInsideTheBorder) {
  engine::GameObject* spots = engine->Find("PoliceSpawnSpots");
  ASSERT_NE(spots, nullptr);
  ASSERT_GT(spots->transform().childCount(), 20);
  for (int i = 0; i < spots->transform().childCount(); ++i) {
    const engine::Transform& spot = *spots->transform().GetChild(i);
    SCOPED_TRACE(spot.gameObject().name());
    const Below below = Under(spot.position());
    EXPECT_TRUE(below.ground && !below.border) << "at (" << spot.position().x << ", " << spot.position().z << ")";
  }
}

}  // namespace
