#include <gtest/gtest.h>

#include "core/hub/KorvinController.h"
#include "platform/character/CameraController.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/CityFixture.h"
#include "vehicles/MPlayerCarSpawner.h"

namespace {

using engine::Vector3;

// The city's ground ends 200 m from its centre on every side; nobody may walk or drive off it.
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
};

const Edge kEdges[] = {
    {"east", {192, 0.1f, 20}, 90, {1, 0, 0}},
    {"west", {-192, 0.1f, 20}, -90, {-1, 0, 0}},
    {"north", {20, 0.1f, 192}, 0, {0, 0, 1}},
    {"south", {20, 0.1f, -192}, 180, {0, 0, -1}},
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
    EXPECT_GT(Outward(body.position(), edge), 197.f) << "he did not get to the edge";
    EXPECT_LT(Outward(body.position(), edge), 200.f);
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
    EXPECT_LT(Outward(car->transform().position(), edge), 200.f);
    EXPECT_GT(car->transform().position().y, -1.f);
  }
}

}  // namespace
