/*
 * Plays one scripted physics scene twice from scratch and requires both recordings to match in
 * every bit. PlayWorld builds a fresh engine, loads the scene, then after each frame moves the
 * hook, casts a ray and appends the results to one flat float array. The test compares the two
 * arrays, then reads poses out of the first by index to show that the scene really moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A busy little world: a turning car, a leaning tower of crates, a jointed pair under a moving hook and
// a stream of ray casts. Returns every pose after each frame, as raw floats.
std::vector<float> PlayWorld(int frames) {
  // Declared before the engine, so it is destroyed after it and the folder outlasts its user.
  testsupport::TempFolder folder;
  engine::EngineOptions options{folder.path()};
  options.frameStep = 1.f / 30.f;  // one or two fixed steps a frame, as in a real run
  engine::Engine engine(options);
  // Filled when the scene builder runs: car at 0, crates at 1 to 6, hook at 7, load at 8. The
  // index arithmetic in the test depends on this order.
  std::vector<engine::Transform*> watched;
  engine.RegisterScene("World", [&](engine::Scene& scene) {
    auto object = [&](const char* name, const Vector3& at, engine::Transform* parent = nullptr) -> GameObject& {
      GameObject& made = scene.CreateObject(name, parent);
      made.transform().SetPosition(at);
      return made;
    };
    object("Ground", {0, -0.5f, 0}).AddComponent<physics::BoxCollider>().SetSize({200, 1, 200});
    GameObject& car = object("Car", {0, 0.4f, 0});
    auto& body = car.AddComponent<physics::Rigidbody>();
    body.SetMass(1000);
    auto& chassis = car.AddComponent<physics::BoxCollider>();
    chassis.SetSize({1.8f, 0.5f, 4});
    chassis.SetCenter({0, 0.35f, 0});
    for (const Vector3& corner : {Vector3{-0.8f, 0.2f, 1.4f}, Vector3{0.8f, 0.2f, 1.4f}, Vector3{-0.8f, 0.2f, -1.4f},
                                  Vector3{0.8f, 0.2f, -1.4f}}) {
      auto& wheel = object("Wheel", Vector3{0, 0.4f, 0} + corner, &car.transform()).AddComponent<physics::WheelCollider>();
      wheel.SetMotorTorque(corner.z < 0 ? 350.f : 0.f);
      if (corner.z > 0) wheel.SetSteerAngle(12);
    }
    watched.push_back(&car.transform());
    for (int i = 0; i < 6; ++i) {
      // Each crate is shifted 0.3 along x from the one below, so the top one (i = 5) starts at x =
      // 7.5, y = 5.55.
      GameObject& crate = object("Crate", {6.f + i * 0.3f, 0.5f + i * 1.01f, 9});
      crate.AddComponent<physics::BoxCollider>();
      crate.AddComponent<physics::Rigidbody>().SetMass(40);
      watched.push_back(&crate.transform());
    }
    GameObject& hook = object("Hook", {-5, 6, 0});
    hook.AddComponent<physics::SphereCollider>();
    auto& anchor = hook.AddComponent<physics::Rigidbody>();
    anchor.SetIsKinematic(true);
    GameObject& load = object("Load", {-4, 5, 0});
    load.AddComponent<physics::CapsuleCollider>().SetDirection(0);
    load.AddComponent<physics::Rigidbody>().SetAngularVelocity({0.3f, 1.f, 0.2f});
    load.AddComponent<physics::FixedJoint>().SetConnectedBody(&anchor);
    watched.push_back(&hook.transform());
    watched.push_back(&load.transform());
  });
  engine.LoadSceneNow("World");
  std::vector<float> poses;
  for (int frame = 0; frame < frames; ++frame) {
    engine.RunFrame();
    GameObject* hook = engine.Find("Hook");
    hook->transform().SetPosition(hook->transform().position() + Vector3{0.01f, 0, 0});
    physics::RaycastHit hit;
    // A miss is stored as -1 so that a frame adds the same number of floats either way.
    poses.push_back(physics::Physics::Raycast({frame * 0.1f, 10, 5}, Vector3::down(), hit) ? hit.distance : -1.f);
    for (const engine::Transform* t : watched) {
      const Vector3 p = t->position();
      const engine::Quaternion q = t->rotation();
      poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
  }
  return poses;
}

TEST(PhysicsDeterminism, TheSameInputsGiveTheSamePosesBitForBit) {
  const std::vector<float> first = PlayWorld(240);
  const std::vector<float> second = PlayWorld(240);
  ASSERT_EQ(first.size(), second.size());
  // Stricter than comparing floats, since 0 and -0 differ here. The size check above keeps memcmp
  // inside both arrays.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // And something happened: the car drove off and the tower came down.
  const std::size_t perFrame = 1 + 9 * 7;
  // One ray distance plus 9 transforms of 7 floats gives 64 a frame.
  ASSERT_EQ(first.size(), 240 * perFrame);
  const float* start = &first[1];
  // The + 1 skips the last frame's ray distance, so end[0] is the car's x, as start[0] is.
  const float* end = &first[first.size() - perFrame + 1];
  EXPECT_GT(std::hypot(end[0] - start[0], end[2] - start[2]), 5.f);
  // 6 * 7 skips the car and the five lower crates, and + 1 picks y.
  const float topCrateY = end[6 * 7 + 1];
  EXPECT_LT(topCrateY, 4.f);
}

}  // namespace
