#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/CityRoads.h"
#include "platform/traffic/SimpleCar.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

// A car as the traffic drives it: a body whose box clears the ground, the AI and the simple
// physics.
inline void BuildTestCar(engine::GameObject& root) {
  auto& box = root.AddComponent<physics::BoxCollider>();
  box.SetCenter({0, 0.85f, 0});
  box.SetSize({1.9f, 1.1f, 4.2f});
  root.AddComponent<physics::Rigidbody>().SetMass(1200);
  root.AddComponent<traffic::TrafficAI>();
  root.AddComponent<traffic::SimpleCar>();
}

// A car without a body: it moves as the AI's pedals and steering say, on the ground plane. For
// long runs that need the traffic's decisions and not the physics.
class IdealCar final : public engine::Component {
  KORVIN_COMPONENT(IdealCar, engine::Component)

  float speed = 0;
  float steering = 0, brake = 0, throttle = 0;

  void Awake() override {
    auto* ai = gameObject().GetComponent<traffic::TrafficAI>();
    engine::Handle<IdealCar> self(this);
    ai->OnUpdateAI = [self](float s, float b, float t, bool) {
      if (IdealCar* car = self.get()) {
        car->steering = s;
        car->brake = b;
        car->throttle = t;
      }
    };
    ai->UpdateCarSpeed = [self]() { return engine::Vector3{0, 0, self ? self->speed : 0.f}; };
  }
  void OnEnable() override { speed = 0; }
  void FixedUpdate() override {
    const float dt = engine().time().fixedDeltaTime;
    speed += (throttle * 4 - 0.05f * speed) * dt;
    speed = engine::mathf::MoveTowards(speed, 0, brake * 9 * dt);
    speed = std::max(speed, 0.f);
    engine::Transform& t = transform();
    const float yaw = speed * std::tan(steering * 35 * engine::mathf::Deg2Rad) / 2.6f * engine::mathf::Rad2Deg * dt;
    t.SetRotation(engine::Quaternion::AngleAxis(yaw, engine::Vector3::up()) * t.rotation());
    t.SetPosition(t.position() + t.forward() * (speed * dt));
  }
};

inline void BuildIdealCar(engine::GameObject& root) {
  root.AddComponent<traffic::TrafficAI>();
  root.AddComponent<IdealCar>();
}

// A flat test town: ground, a grid of roads and a spawner at its middle that adds test cars.
class TrafficFixture : public EngineFixture {
 protected:
  static constexpr float kStep = 0.02f;

  struct Town {
    traffic::CityRoadsOptions roads;
    int amount = 17;
    int workers = 2;
    float spawnRadius = 1000;
    float despawnRadius = 2000;
    std::string car = "TestCar";
  };

  TrafficFixture() {
    engine->RegisterTemplate("TestCar", BuildTestCar);
    engine->RegisterTemplate("IdealCar", BuildIdealCar);
  }

  // One fixed step per frame.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame(step);
  }
  void Seconds(double seconds) { Steps(static_cast<int>(seconds / step + 0.5)); }
  // Longer steps for long runs.
  void SetStep(float seconds) {
    step = seconds;
    engine->time().fixedDeltaTime = seconds;
  }
  float step = kStep;

  // The builder keeps its own copy of the town: a reload builds the same again.
  traffic::TrafficSpawner& LoadTown(const Town& town) {
    LoadScene([this, town](engine::Scene& scene) {
      engine::GameObject& ground = scene.CreateObject("Ground");
      ground.transform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<physics::BoxCollider>().SetSize({2000, 1, 2000});
      network = &traffic::BuildCityRoads(scene, town.roads);
      engine::GameObject& spawnerObject = scene.CreateObject("TrafficSpawner");
      spawnerObject.transform().SetPosition(town.roads.centre);
      spawner = &spawnerObject.AddComponent<traffic::TrafficSpawner>();
      spawner->amount = town.amount;
      spawner->workerThreads = town.workers;
      spawner->placePassByTiming = false;  // a test of the workers keeps the pass on them
      spawner->spawnRadius = town.spawnRadius;
      spawner->despawnRadius = town.despawnRadius;
      spawner->agentTemplates.push_back({town.car});
    });
    return *spawner;
  }

  // A small grid: 3 x 3 blocks of 60 m.
  static Town SmallTown() {
    Town town;
    town.roads.columns = 3;
    town.roads.rows = 3;
    town.roads.blockSize = 60;
    town.roads.surfaces = false;
    return town;
  }

  std::vector<traffic::TrafficAI*> Agents(traffic::TrafficSpawner& spawner) {
    std::vector<traffic::TrafficAI*> agents;
    for (int i = 0; i < spawner.trafficCars.size(); ++i) {
      if (traffic::TrafficAI* ai = spawner.trafficCars.Get(i)) agents.push_back(ai);
    }
    return agents;
  }

  // The loaded town's; valid until the next load.
  traffic::RoadNetwork* network = nullptr;
  traffic::TrafficSpawner* spawner = nullptr;
};

}  // namespace testsupport
