#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

// One fixed step of a town: 100 cars circling on wheels among 500 static boxes, and 200 ray casts
// a step. Once through the physics layer, once with the same bodies in Bullet alone (its own
// raycast vehicle for the wheels), so the layer's cost shows as the ratio of the two.
namespace {

constexpr int kCarsPerSide = 10;  // 100 cars, one in each 30 m cell
constexpr float kCell = 30.f;
constexpr int kRays = 200;
constexpr float kStep = 0.02f;
constexpr float kDrag = 0.3f;
constexpr float kMotorTorque = 200.f;
constexpr float kSteerDegrees = 15.f;
constexpr float kWheelRadius = 0.35f;
constexpr float kCarMass = 1200.f;

struct Corner {
  float x, y, z;
};
constexpr Corner kWheelCorners[4] = {{-0.8f, 0.2f, 1.4f}, {0.8f, 0.2f, 1.4f}, {-0.8f, 0.2f, -1.4f}, {0.8f, 0.2f, -1.4f}};
// Five boxes a cell, on its edges, out of the cars' way.
constexpr Corner kBoxSpots[5] = {{-14, 1, -14}, {14, 1, -14}, {-14, 1, 14}, {14, 1, 14}, {0, 1, -14.5f}};

float CellCentre(int index) { return (static_cast<float>(index) - (kCarsPerSide - 1) / 2.f) * kCell; }

// The same rain of rays for both: straight down from 20 m over the whole town.
std::vector<Corner> RayOrigins() {
  std::vector<Corner> origins;
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  const float half = kCarsPerSide * kCell / 2;
  for (int i = 0; i < kRays; ++i) origins.push_back({(next() * 2 - 1) * half, 20, (next() * 2 - 1) * half});
  return origins;
}

std::filesystem::path BenchFolder() {
  auto folder = std::filesystem::temp_directory_path() / ("korvin-bench-physics-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

// Casts the rain every fixed step, as game code would.
class RayRain final : public engine::Component {
  KORVIN_COMPONENT(RayRain, engine::Component)
  void FixedUpdate() override {
    for (const Corner& origin : origins) {
      physics::RaycastHit hit;
      if (physics::Physics::Raycast({origin.x, origin.y, origin.z}, engine::Vector3::down(), hit, 40.f)) ++hits;
    }
  }
  std::vector<Corner> origins = RayOrigins();
  long long hits = 0;
};

void BuildTown(engine::Scene& scene) {
  engine::GameObject& ground = scene.CreateObject("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<physics::BoxCollider>().SetSize({400, 1, 400});
  for (int i = 0; i < kCarsPerSide; ++i) {
    for (int j = 0; j < kCarsPerSide; ++j) {
      const float cx = CellCentre(i);
      const float cz = CellCentre(j);
      for (const Corner& spot : kBoxSpots) {
        engine::GameObject& box = scene.CreateObject("Box");
        box.transform().SetPosition({cx + spot.x, spot.y, cz + spot.z});
        box.AddComponent<physics::BoxCollider>().SetSize({1, 2, 1});
      }
      engine::GameObject& car = scene.CreateObject("Car");
      car.transform().SetPosition({cx, 0.2f, cz});
      auto& body = car.AddComponent<physics::Rigidbody>();
      body.SetMass(kCarMass);
      body.SetDrag(kDrag);
      auto& chassis = car.AddComponent<physics::BoxCollider>();
      chassis.SetSize({1.8f, 0.5f, 4});
      chassis.SetCenter({0, 0.35f, 0});
      for (const Corner& corner : kWheelCorners) {
        engine::GameObject& wheelObject = scene.CreateObject("Wheel", &car.transform());
        wheelObject.transform().SetLocalPosition({corner.x, corner.y, corner.z});
        auto& wheel = wheelObject.AddComponent<physics::WheelCollider>();
        wheel.SetRadius(kWheelRadius);
        if (corner.z < 0) wheel.SetMotorTorque(kMotorTorque);
        if (corner.z > 0) wheel.SetSteerAngle(kSteerDegrees);
      }
    }
  }
  scene.CreateObject("Rain").AddComponent<RayRain>();
}

void PhysicsLayerStep(benchmark::State& state) {
  const std::filesystem::path folder = BenchFolder();
  {
    engine::Engine engine(engine::EngineOptions{folder});
    engine.RegisterScene("Town", BuildTown);
    engine.LoadSceneNow("Town");
    for (int i = 0; i < 50; ++i) engine.RunFrame(kStep);  // on the move
    for (auto _ : state) engine.RunFrame(kStep);
    float speed = 0;
    float height = 0;
    for (physics::Rigidbody* car : engine.FindObjectsOfType<physics::Rigidbody>()) {
      speed += car->velocity().magnitude();
      height += car->transform().position().y;
    }
    state.counters["carSpeed"] = speed / (kCarsPerSide * kCarsPerSide);
    state.counters["carHeight"] = height / (kCarsPerSide * kCarsPerSide);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(PhysicsLayerStep)->Unit(benchmark::kMicrosecond);

// ---- The same in Bullet alone -------------------------------------------------------------

struct BareTown {
  BareTown() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);  // as the layer sets it: static boxes never move here
    groundShape = std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200));
    boxShape = std::make_unique<btBoxShape>(btVector3(0.5f, 1, 0.5f));
    chassisBox = std::make_unique<btBoxShape>(btVector3(0.9f, 0.25f, 2));
    chassisShape = std::make_unique<btCompoundShape>();
    chassisShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.35f, 0)), chassisBox.get());
    AddStatic(*groundShape, btVector3(0, -0.5f, 0));
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    btVector3 inertia;
    chassisShape->calculateLocalInertia(kCarMass, inertia);
    for (int i = 0; i < kCarsPerSide; ++i) {
      for (int j = 0; j < kCarsPerSide; ++j) {
        const float cx = CellCentre(i);
        const float cz = CellCentre(j);
        for (const Corner& spot : kBoxSpots) AddStatic(*boxShape, btVector3(cx + spot.x, spot.y, cz + spot.z));
        btRigidBody::btRigidBodyConstructionInfo info(kCarMass, nullptr, chassisShape.get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(cx, 0.2f, cz));
        auto body = std::make_unique<btRigidBody>(info);
        body->setDamping(1.f - std::exp(-kDrag), 1.f - std::exp(-0.05f));
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        for (const Corner& corner : kWheelCorners) {
          btWheelInfo& wheel = vehicle->addWheel(btVector3(corner.x, corner.y, corner.z), btVector3(0, -1, 0),
                                                 btVector3(-1, 0, 0), 0.25f, kWheelRadius, tuning, corner.z > 0);
          wheel.m_suspensionStiffness = 26000.f / (kCarMass / 4);
          wheel.m_wheelsDampingCompression = 2.f;
          wheel.m_wheelsDampingRelaxation = 2.f;
          wheel.m_frictionSlip = 1.f;
        }
        for (int w = 0; w < 4; ++w) {
          if (kWheelCorners[w].z < 0) vehicle->applyEngineForce(kMotorTorque / kWheelRadius, w);
          if (kWheelCorners[w].z > 0) vehicle->setSteeringValue(kSteerDegrees * SIMD_RADS_PER_DEG, w);
        }
        world.addAction(vehicle.get());
        bodies.push_back(std::move(body));
        vehicles.push_back(std::move(vehicle));
      }
    }
  }
  ~BareTown() {
    for (auto& vehicle : vehicles) world.removeAction(vehicle.get());
    for (auto& body : bodies) world.removeRigidBody(body.get());
    for (auto& object : statics) world.removeRigidBody(object.get());
  }

  // Static rigid bodies: Bullet's vehicle rays only stand on rigid bodies.
  void AddStatic(btCollisionShape& shape, const btVector3& at) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
    info.m_startWorldTransform.setOrigin(at);
    auto object = std::make_unique<btRigidBody>(info);
    world.addRigidBody(object.get());
    statics.push_back(std::move(object));
  }

  void Step() {
    world.stepSimulation(kStep, 0, kStep);
    for (const Corner& origin : origins) {
      const btVector3 from(origin.x, origin.y, origin.z);
      const btVector3 to = from - btVector3(0, 40, 0);
      btCollisionWorld::ClosestRayResultCallback hit(from, to);
      world.rayTest(from, to, hit);
      if (hit.hasHit()) ++hits;
    }
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btBoxShape> groundShape;
  std::unique_ptr<btBoxShape> boxShape;
  std::unique_ptr<btBoxShape> chassisBox;
  std::unique_ptr<btCompoundShape> chassisShape;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::vector<std::unique_ptr<btRigidBody>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  std::vector<Corner> origins = RayOrigins();
  long long hits = 0;
};

void BareBulletStep(benchmark::State& state) {
  BareTown town;
  for (int i = 0; i < 50; ++i) town.Step();
  for (auto _ : state) town.Step();
  float speed = 0;
  float height = 0;
  for (const auto& body : town.bodies) {
    speed += body->getLinearVelocity().length();
    height += body->getWorldTransform().getOrigin().y();
  }
  state.counters["carSpeed"] = speed / static_cast<float>(town.bodies.size());
  state.counters["carHeight"] = height / static_cast<float>(town.bodies.size());
}
BENCHMARK(BareBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace
