#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"
#include "vehicles/JetPackDriveSource.h"
#include "vehicles/PA_DroneCamera.h"
#include "vehicles/PA_DroneController.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kStep = 0.02f;  // one physics step a frame

struct Build {
  bool jetPack = false;
  bool motorOn = true;
};

// A hovering body of mass 1 with the model's children the flight model looks for, over a ground
// far below (or, for the jet-pack, near).
class HoverFlightTest : public testsupport::EngineFixture {
 protected:
  PA_DroneController& Make(const Build& build, const Vector3& at = {0, 20, 0}) {
    LoadScene([](engine::Scene& scene) {
      GameObject& ground = scene.CreateObject("Ground");
      ground.transform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<physics::BoxCollider>().SetSize({400, 1, 400});
    });
    engine->RegisterTemplate("Hover", [build](GameObject& root) {
      engine::Scene& scene = root.scene();
      root.AddComponent<physics::Rigidbody>().SetMass(1);
      root.AddComponent<physics::BoxCollider>().SetSize({1, 1, 1});
      GameObject& model = scene.CreateObject("Model", &root.transform());
      model.AddComponent<engine::AudioSource>();
      scene.CreateObject("Frame", &model.transform());
      scene.CreateObject("Body", &model.transform());
      GameObject& rotor = scene.CreateObject("Rotor", &model.transform());
      if (build.jetPack) {
        auto& source = root.AddComponent<JetPackDriveSource>();
        source.isJetPack = true;
        source.ignoreMask = physics::LayerBit(0);
      }
      auto& flight = root.AddComponent<PA_DroneController>();
      flight.motorOn = build.motorOn;
      flight.propellers.emplace_back(rotor.transform());
    });
    GameObject* made = engine->Instantiate("Hover", at, Quaternion::identity());
    EXPECT_NE(made, nullptr);
    hover = made;
    flight = made->GetComponent<PA_DroneController>();
    body = made->GetComponent<physics::Rigidbody>();
    // A jet-pack is flown through its source, which switches the flight off when made.
    flight->SetEnabled(true);
    Frames(1);
    return *flight;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame(kStep);
  }
  void Axis(const char* axis, float value) { engine->input().SetAxis(axis, value); }
  float LocalForward() const { return hover->transform().InverseTransformDirection(body->velocity()).z; }

  GameObject* hover = nullptr;
  PA_DroneController* flight = nullptr;
  physics::Rigidbody* body = nullptr;
};

// Each row pushes or releases one stick and reads the blend rate of one frame: the share of the
// way from the last frame's value to the stick's target.
TEST_F(HoverFlightTest, SticksBlendTheVelocitiesAtTheirRates) {
  struct Row {
    const char* name;
    const char* axis;
    float warmUp;  // held for a second first, to move
    float value;
    float target;  // the stick's target speed
    float rate;
    float PA_DroneController::*blended;
  };
  const Row rows[] = {
      {"forward pushed", "Vertical", 0, 1, 7, 0.15f, &PA_DroneController::driveForce},
      {"backward pushed", "Vertical", 0, -1, -5, 0.15f, &PA_DroneController::driveForce},
      {"forward released", "Vertical", 1, 0, 0, 0.04f, &PA_DroneController::driveForce},
      {"right pushed", "Horizontal", 0, 1, 5, 0.15f, &PA_DroneController::strafeForce},
      {"left released", "Horizontal", -1, 0, 0, 0.04f, &PA_DroneController::strafeForce},
      {"lift pushed", "Mouse Y", 0, 1, 5, 0.1f, &PA_DroneController::liftForce},
      {"lift released", "Mouse Y", 1, 0, 0, 0.06f, &PA_DroneController::liftForce},
      {"lower pushed", "Mouse Y", 0, -1, -5, 0.1f, &PA_DroneController::liftForce},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Make({});
    Axis(row.axis, row.warmUp);
    Frames(50);
    for (int frame = 0; frame < 5; ++frame) {
      Axis(row.axis, row.value);
      const float before = flight->*row.blended;
      Frames(1);
      const float after = flight->*row.blended;
      ASSERT_NE(before, row.target);
      EXPECT_NEAR((after - before) / (row.target - before), row.rate, 1e-3f) << "frame " << frame;
    }
    Axis(row.axis, 0);
  }
}

TEST_F(HoverFlightTest, FlightFollowsTheSticksAndTurnsOnTheYawStick) {
  Make({});
  const Vector3 start = hover->transform().position();
  Axis("Vertical", 1);
  Axis("Mouse Y", 1);
  Frames(100);
  EXPECT_NEAR(LocalForward(), 7, 0.1f);
  EXPECT_NEAR(body->velocity().y, 5, 0.1f);
  EXPECT_GT(hover->transform().position().z, start.z + 5);
  EXPECT_GT(hover->transform().position().y, start.y + 5);
  Axis("Vertical", 0);
  Axis("Mouse Y", 0);
  Axis("Mouse X", 1);
  Frames(10);
  EXPECT_NEAR(body->angularVelocity().y, 2, 1e-4f);  // the turn sensitivity a unit of stick
  Axis("Mouse X", 0);
  Frames(1);
  EXPECT_NEAR(body->angularVelocity().y, 0, 1e-4f);
}

TEST_F(HoverFlightTest, TheUprightTorqueRightsEvenASlightLeanAndLeavesAnUprightBodyAlone) {
  Make({});
  Frames(20);
  EXPECT_EQ(body->angularVelocity(), Vector3::zero());
  EXPECT_EQ(hover->transform().up(), Vector3::up());

  // At 2 degrees the lean alone would give a torque of under a hundredth: the floor rights it.
  hover->transform().SetRotation(Quaternion::Euler(0, 0, 2));
  body->SetRotation(Quaternion::Euler(0, 0, 2));
  Frames(200);
  EXPECT_LT(Vector3::Angle(hover->transform().up(), Vector3::up()), 0.5f);
}

TEST_F(HoverFlightTest, WithTheMotorOffOnlyTheRotorRunsDown) {
  // Switched off after it was enabled: gravity stayed off, so it hangs where it was.
  Make({});
  EXPECT_FALSE(body->useGravity());
  EXPECT_EQ(flight->calPropSpeed, 50);
  flight->ToggleMotor();
  const Vector3 at = hover->transform().position();
  float speed = flight->calPropSpeed;
  for (int frame = 0; frame < 4; ++frame) {
    Axis("Vertical", 1);  // read, but moves nothing
    Frames(1);
    EXPECT_FLOAT_EQ(flight->calPropSpeed, speed / 2);
    speed = flight->calPropSpeed;
  }
  Frames(30);
  EXPECT_EQ(hover->transform().position(), at);
  EXPECT_LT(flight->flyingSound->volume(), 0.01f);
  EXPECT_GT(flight->driveInput, 0);

  // Off when it was enabled: gravity is on and it falls.
  Make({.motorOn = false});
  EXPECT_TRUE(body->useGravity());
  const float height = hover->transform().position().y;
  Frames(30);
  EXPECT_LT(hover->transform().position().y, height - 1);

  // An upward lift stick starts the motor again.
  Axis("Mouse Y", 1);
  Frames(1);
  EXPECT_TRUE(flight->motorOn);
}

TEST_F(HoverFlightTest, AJetPackCannotBeDrivenDownBelowItsFloorButRisesFromIt) {
  Make({.jetPack = true}, {0, 1.2f, 0});
  EXPECT_NEAR(flight->groundDistance, 1.2f, 0.05f);
  Axis("Mouse Y", -1);
  Frames(20);
  EXPECT_EQ(flight->liftForce, 0);
  EXPECT_GT(hover->transform().position().y, 1.1f);
  Axis("Mouse Y", 1);
  Frames(20);
  EXPECT_GT(flight->liftForce, 0);
  EXPECT_GT(hover->transform().position().y, 1.5f);

  // A helicopter has no floor: its ground distance is never measured.
  Make({}, {0, 1.2f, 0});
  EXPECT_EQ(flight->groundDistance, std::numeric_limits<float>::infinity());
  Axis("Mouse Y", -1);
  Frames(5);
  EXPECT_LT(flight->liftForce, 0);
}

TEST_F(HoverFlightTest, ANonFiniteStickReadsAsReleased) {
  Make({});
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    for (const char* axis : {"Vertical", "Horizontal", "Mouse X", "Mouse Y"}) Axis(axis, bad);
    Frames(5);
    flight->LiftInput(bad);
    flight->TurnInput(-bad);
    Frames(1);
  }
  for (float value : {flight->driveForce, flight->strafeForce, flight->liftForce, flight->turnForce}) {
    EXPECT_TRUE(std::isfinite(value));
  }
  for (const char* axis : {"Vertical", "Horizontal", "Mouse X", "Mouse Y"}) Axis(axis, 0);
  Axis("Mouse Y", 1);
  Frames(60);
  EXPECT_NEAR(body->velocity().y, 5, 0.1f);
  EXPECT_TRUE(std::isfinite(hover->transform().position().y));
}

TEST_F(HoverFlightTest, TheCameraFollowsBehindAtItsDistanceHeightAndPitch) {
  Make({});
  hover->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  body->SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject& object = engine->activeScene()->CreateObject("HeliCamera");
  object.SetActive(false);
  auto& camera = object.AddComponent<PA_DroneCamera>();
  camera.autoTarget = false;
  camera.autoPosition = false;
  camera.target = flight;
  camera.distance = 10;
  camera.height = 4;
  camera.angle = 20;
  object.transform().SetPosition({50, 50, 50});
  object.SetActive(true);
  EXPECT_EQ(object.transform().position(), Vector3::zero());  // reset on enable
  Frames(150);
  const Vector3 expected = hover->transform().position() - Vector3{10, 0, 0} + Vector3{0, 4, 0};
  EXPECT_LT(Vector3::Distance(object.transform().position(), expected), 0.1f);
  EXPECT_NEAR(object.transform().eulerAngles().x, 20, 0.5f);
  EXPECT_NEAR(object.transform().eulerAngles().y, 90, 0.5f);

  // With the automatic search on, enabling finds the one flying and measures the offsets.
  object.SetActive(false);
  camera.autoTarget = true;
  camera.autoPosition = true;
  camera.target.Reset();
  object.transform().SetPositionAndRotation(hover->transform().position() + Vector3{3, 2, -6}, Quaternion::Euler(15, 0, 0));
  object.SetActive(true);
  EXPECT_EQ(camera.target.get(), flight);
  EXPECT_NEAR(camera.distance, 6, 1e-3f);
  EXPECT_NEAR(camera.height, 2, 1e-3f);
  EXPECT_NEAR(camera.angle, 15, 1e-3f);
}

}  // namespace
