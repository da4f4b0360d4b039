#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "city/CityTrafficSpawner.h"
#include "city/TrafficCarBrake.h"
#include "core/hub/KorvinController.h"
#include "core/hub/Layers.h"
#include "core/hub/MPooler.h"
#include "core/hub/TrafficSetting.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WheelCollider.h"
#include "platform/traffic/CityRoads.h"
#include "platform/traffic/SimpleCar.h"
#include "platform/traffic/TrafficAI.h"
#include "scenes/CarKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/SceneKit.h"
#include "vehicles/CarDriveSource.h"
#include "vehicles/MPlayerCarSpawner.h"
#include "vehicles/TrafficDrivers.h"
#include "vehicles/VehicleSpawners.h"
#include "vehicles/VehicleWrecks.h"

namespace scenes::mainplay {

namespace {

constexpr int kPlayerCarsInPool = 8;

traffic::CityRoadsOptions Roads() {
  traffic::CityRoadsOptions roads;
  roads.name = "TrafficRoads";
  roads.columns = 4;
  roads.rows = 4;
  roads.blockSize = 80;
  // Off the police-station yard, so no car drives through where a new player starts.
  roads.centre = {40, 0, 0};
  roads.sidewalkWidth = 3;  // walked by the pedestrians
  // No road leaves the grid: its edge roads run along the city's border walls, and a road out
  // would end in one, where the cars that turned onto it stood until they were taken away.
  return roads;
}

// A car of the traffic: driven by its AI on the simple physics, with a brake zone in front that
// holds it for a player on foot. Its wheels and car physics wait for somebody to take it.
void BuildTrafficCar(GameObject& root) {
  Scene& scene = root.scene();
  root.SetTag("TrafficCar");
  root.SetLayer(layers::kTraffic);
  physics::BoxCollider& sensor = kit::ChassisBox(root);
  kit::BuildCarBody(root, {0.2f, 0.4f, 0.8f, 1});
  // The body the player drives; the traffic's box stands in for it while the AI drives.
  GameObject& driven = kit::Place(scene, "DrivenBody", kit::kBodyCentre, &root.transform());
  auto& drivenBox = driven.AddComponent<physics::BoxCollider>();
  drivenBox.SetSize(kit::kBodySize);
  drivenBox.SetEnabled(false);
  // Taken from each wheel's object: a wheel finds its own collider only once it has woken, after the build.
  for (carphysics::CarWheel* wheel : root.GetComponentsInChildren<carphysics::CarWheel>(true)) {
    wheel->SetEnabled(false);
    if (auto* collider = wheel->gameObject().GetComponent<physics::WheelCollider>()) collider->SetEnabled(false);
  }
  root.AddComponent<traffic::TrafficAI>();
  auto& simple = root.AddComponent<traffic::SimpleCar>();
  auto& brake = AddBrakeZone(root, 2.5f);
  brake.tsSimpleCar = simple;
  GameObject& zone = brake.gameObject();
  CarDriveSource& source = kit::AddCarSource(root, true);
  source.m_MeshCollider = drivenBox;
  source.m_SensorBoxCollider = sensor;
  source.brakeSensor = zone;
  source.m_IgnoreColliders = {drivenBox};
  // A rocket blows it up: its wreck is left where it stood.
  root.AddComponent<character::AttributeManager>();
  root.AddComponent<character::Health>();
  root.AddComponent<WreckOnDeath>();
}

// A car of the player's pool: parked frozen until driven, handed back to its pool when left.
void BuildPlayerCar(GameObject& root) {
  kit::ChassisBox(root);
  kit::BuildCarBody(root, {0.8f, 0.75f, 0.2f, 1});
  root.AddComponent<MPooler>().poolName = MPooler::PoolName::PlayerCarPool;
  kit::AddCarSource(root, false);
}

// The traffic's drivers: somebody a taken car can let out.
// The scene may throw him out and run him off (his exit animation starts the run); seated, his
// body and legs are off.
void BuildTrafficDriver(GameObject& root) {
  root.SetTag("TDriverMale");
  kit::Shape(root.scene(), "Figure", engine::Shape::Capsule, {0, 0.9f, 0}, {0.5f, 0.9f, 0.5f}, {0.6f, 0.4f, 0.3f, 1},
             &root.transform());
  root.AddComponent<engine::Animator>();
  auto& capsule = root.AddComponent<physics::CapsuleCollider>();
  capsule.SetHeight(1.8f);
  capsule.SetCenter({0, 0.9f, 0});
  capsule.SetEnabled(false);
  auto& agent = root.AddComponent<navigation::NavMeshAgent>();
  agent.SetEnabled(false);
  auto& runner = root.AddComponent<MTrafficDriver>();
  runner.agent = agent;
  runner.SetEnabled(false);
}

// A ground rectangle, centre and half extents on x and z.
struct Lot {
  Vector3 centre;
  float halfX = 0;
  float halfZ = 0;

  bool Overlaps(const Lot& other) const {
    return std::abs(centre.x - other.centre.x) < halfX + other.halfX &&
           std::abs(centre.z - other.centre.z) < halfZ + other.halfZ;
  }
};

// What the traffic's buildings keep clear of: the city's own buildings and, with room to
// stand, every place a player starts.
std::vector<Lot> KeptClear(const CityBuild& city) {
  constexpr float kStandingRoom = 4;
  std::vector<Lot> lots;
  if (GameObject* buildings = city.scene.FindByPath("Buildings")) {
    for (const Transform* building : buildings->transform().children()) {
      const Vector3 size = building->lossyScale();
      lots.push_back({building->position(), size.x / 2, size.z / 2});
    }
  }
  for (const engine::Handle<Transform>& point : city.hub.playerSpawnPoint) {
    if (const Transform* spawn = point.get()) lots.push_back({spawn->position(), kStandingRoom, kStandingRoom});
  }
  return lots;
}

void Markers(Scene& scene, const char* name, int layer, std::initializer_list<Vector3> points) {
  GameObject& group = scene.CreateObject(name);
  int i = 0;
  for (const Vector3& point : points) {
    GameObject& marker = kit::Place(scene, std::string(name) + std::to_string(i++), point, &group.transform());
    marker.SetLayer(layer);
    auto& box = marker.AddComponent<physics::BoxCollider>();
    box.SetSize({3, 2, 5});
    box.SetIsTrigger(true);
  }
}

// Buildings in the outer blocks, clear of the spawn points near the middle, and none on a lot
// the city already built on or where a player starts. A building covers the middle of its block,
// leaving the rest of it to the pavements and the lots beside the roads.
void BuildTrafficBuildings(CityBuild& city, const traffic::CityRoadsOptions& roads) {
  constexpr float kMiddleHalfSize = 100;  // the blocks this near the centre keep no building
  constexpr float kBuildingShare = 0.6f;  // of its block's width and depth
  constexpr float kBuildingHeight = 16;
  Scene& scene = city.scene;
  const std::vector<Lot> keptClear = KeptClear(city);
  GameObject& buildings = scene.CreateObject("TrafficBuildings");
  int b = 0;
  for (const traffic::CityBlock& block : traffic::CityBlocks(roads)) {
    if (std::abs(block.centre.x - roads.centre.x) < kMiddleHalfSize &&
        std::abs(block.centre.z - roads.centre.z) < kMiddleHalfSize) {
      continue;
    }
    const Lot lot{block.centre, block.size.x * kBuildingShare / 2, block.size.z * kBuildingShare / 2};
    const auto taken = [&](const Lot& clear) { return clear.Overlaps(lot); };
    if (std::any_of(keptClear.begin(), keptClear.end(), taken)) continue;
    GameObject& house = kit::Shape(scene, "Block" + std::to_string(b++), engine::Shape::Box,
                                   block.centre + Vector3{0, kBuildingHeight / 2, 0},
                                   {block.size.x * kBuildingShare, kBuildingHeight, block.size.z * kBuildingShare},
                                   {0.55f, 0.55f, 0.6f, 1}, &buildings.transform());
    house.AddComponent<physics::BoxCollider>();
    house.AddComponent<navigation::NavMeshSource>().area = navigation::kNotWalkableArea;
  }
}

// The traffic's spawner on the road network, its cars' holder and the pool of its drivers.
void BuildTrafficSpawner(CityBuild& city, traffic::RoadNetwork& network) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  GameObject& holder = scene.CreateObject("TrafficCars");
  GameObject& spawnerObject = scene.CreateObject("TrafficSpawner");
  auto& spawner = spawnerObject.AddComponent<CityTrafficSpawner>();
  spawner.amount = TrafficSetting::kDefault;
  spawner.network = network;
  spawner.agentHolder = holder.transform();
  spawner.agentTemplates = {{"TrafficCar"}};
  // The spawner stands under the player: nobody is put on the road beside him or onto him, on
  // foot or driving (the block mask alone keeps only his vehicle's place clear).
  spawner.minSpawnRadius = 15;
  spawner.spawnRadius = 150;
  spawner.despawnRadius = 220;
  spawner.spawnBlockMask = physics::LayerBit(layers::kPlayerVehicle);
  hub.trafficSpawner = spawner;

  if (!hub.trafficDriverPool) hub.trafficDriverPool = scene.CreateObject("TrafficDriverPool").transform();
  hub.drivers = {{"TrafficDriver"}};
}

// The player's pooled cars, the vehicles' spawn markers and the spawners that bring each kind to
// the player from its markers.
void BuildVehicleSpawners(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  engine::Engine& engine = scene.engine();
  // The player's cars wait under their pool.
  Transform& pool = *hub.playerCarPool;
  for (int i = 0; i < kPlayerCarsInPool; ++i) {
    GameObject* car = engine.Instantiate("PlayerCar", &pool);
    if (car) car->SetActive(false);
  }

  // Clear of the traffic's buildings, which stand in the outer blocks: the west ones on the lot
  // between a block's building and the road, or on the open ground west of the grid. Each beside
  // a road, off its lanes and pavements, so the traffic never runs into a parked car.
  Markers(scene, "CarSpawnPoints", layers::kCarMarker,
          {{-52, 0, 14}, {52, 0, -30}, {50.5f, 0, 44}, {-10, 0, 94}, {-24, 0, -92}, {84, 0, 40}, {-106, 0, -40}});
  Markers(scene, "HeliSpawnPoints", layers::kHeliMarker, {{30, 0, -90}, {-150, 0, 100}});
  Markers(scene, "BoatSpawnPoints", layers::kBoatMarker, {{180, 0, -180}, {-180, 0, -180}});
  // The west one on the grass beside the road along x = -40, not in its middle.
  Markers(scene, "JetPackSpawnPoints", layers::kJetPackMarker, {{20, 0, -50}, {-52, 0, 40}});

  GameObject& carSpawner = scene.CreateObject("PlayerCarSpawner");
  auto& cars = carSpawner.AddComponent<MPlayerCarSpawner>();
  cars.radius = 60;
  cars.ignoreMask = physics::LayerBit(layers::kCarMarker);

  // The other kinds wait for their drive sources; their spawners already run on their markers.
  GameObject& others = scene.CreateObject("VehicleSpawners");
  auto Spawner = [](PooledVehicleSpawner& spawner, float radius, int layer) {
    spawner.radius = radius;
    spawner.ignoreMask = physics::LayerBit(layer);
  };
  Spawner(others.AddComponent<MHeliSpawner>(), 120, layers::kHeliMarker);
  Spawner(others.AddComponent<MBoatSpawner>(), 150, layers::kBoatMarker);
  Spawner(others.AddComponent<JetPackSpawner>(), 80, layers::kJetPackMarker);
}

}  // namespace

TrafficCarBrake& AddBrakeZone(GameObject& vehicle, float start) {
  // Its floor a hand above the road, so the zone never meets the ground the vehicle drives on:
  // the physics would test that pair every step for nothing. It reaches as far ahead as a held
  // car runs from its top speed, and as wide as the path of a car in a turn bends within its
  // stopping distance: the zone holds the vehicle only for a player on that path.
  constexpr float kZoneLength = 20;
  constexpr float kZoneWidth = 7;
  GameObject& zone = kit::Place(vehicle.scene(), "BrakeSensor", {0, 1.05f, start + kZoneLength / 2}, &vehicle.transform());
  // Its own layer, which meets no other vehicle of the traffic: that long a zone lies over the one
  // ahead most of the time, and the physics would test every such pair each step for nothing.
  zone.SetLayer(layers::kBrakeZone);
  auto& zoneBox = zone.AddComponent<physics::BoxCollider>();
  zoneBox.SetSize({kZoneWidth, 1.9f, kZoneLength});
  zoneBox.SetIsTrigger(true);
  auto& brake = zone.AddComponent<TrafficCarBrake>();
  brake.pathStart = start;
  return brake;
}

void BuildTraffic(CityBuild& city) {
  Scene& scene = city.scene;
  engine::Engine& engine = scene.engine();
  engine.RegisterTemplate("TrafficCar", BuildTrafficCar);
  engine.RegisterTemplate("PlayerCar", BuildPlayerCar);
  // A brake zone answers only the player, on foot or in his vehicle: the traffic's cars, near or
  // far, and the chasing police pass through it untested, as do the other zones.
  for (const int layer : {layers::kTraffic, layers::kFarAiCar, layers::kChasingPolice, layers::kBrakeZone}) {
    physics::Physics::IgnoreLayerCollision(layers::kBrakeZone, layer);
  }
  engine.RegisterTemplate("TrafficDriver", BuildTrafficDriver);

  const traffic::CityRoadsOptions roads = Roads();
  traffic::RoadNetwork& network = traffic::BuildCityRoads(scene, roads);
  BuildTrafficBuildings(city, roads);
  BuildTrafficSpawner(city, network);
  BuildVehicleSpawners(city);
}

}  // namespace scenes::mainplay
