#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jobs/MDealers.h"
#include "jobs/MissionPickIcon.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/traffic/RoadGraph.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/traffic/TrafficSpawner.h"
#include "scenes/CarKit.h"
#include "tests/support/CityFixture.h"

namespace {

using engine::Vector3;

// The city's ground inside its border walls.
constexpr float kGroundWest = -200;
constexpr float kGroundEast = 212;
constexpr float kGroundSouth = -200;
constexpr float kGroundNorth = 200;

// A ground rectangle: centre and half extents on x and z.
struct Footprint {
  std::string name;
  float x = 0, z = 0, halfX = 0, halfZ = 0;

  bool Overlaps(const Footprint& other, float margin = 0) const {
    return std::abs(x - other.x) < halfX + other.halfX + margin && std::abs(z - other.z) < halfZ + other.halfZ + margin;
  }
  bool Holds(const Vector3& point, float margin = 0) const {
    return std::abs(point.x - x) < halfX + margin && std::abs(point.z - z) < halfZ + margin;
  }
};

Footprint FootprintOf(const engine::Transform& transform) {
  const Vector3 at = transform.position();
  const Vector3 size = transform.lossyScale();
  return {transform.gameObject().name(), at.x, at.z, size.x / 2, size.z / 2};
}

// The city's own buildings and the blocks of the traffic's grid.
std::vector<Footprint> Buildings(engine::Engine& engine) {
  std::vector<Footprint> found;
  for (const char* group : {"Buildings", "TrafficBuildings"}) {
    engine::GameObject* holder = engine.Find(group);
    if (!holder) continue;
    for (const engine::Transform* building : holder->transform().children()) found.push_back(FootprintOf(*building));
  }
  return found;
}

float DistanceToPath(const traffic::Path& path, const Vector3& point) {
  float nearest = 1e9f;
  const Vector3 flat{point.x, 0, point.z};
  for (std::size_t i = 0; i + 1 < path.points.size(); ++i) {
    const Vector3 a{path.points[i].x, 0, path.points[i].z};
    const Vector3 b{path.points[i + 1].x, 0, path.points[i + 1].z};
    const Vector3 run = b - a;
    const float squared = Vector3::Dot(run, run);
    const float t = squared > 0 ? std::clamp(Vector3::Dot(flat - a, run) / squared, 0.f, 1.f) : 0.f;
    nearest = std::min(nearest, Vector3::Distance(flat, a + run * t));
  }
  return nearest;
}

std::shared_ptr<const traffic::RoadGraph> GraphOf(engine::Engine& engine) {
  auto* spawner = engine.FindObjectOfType<traffic::TrafficSpawner>();
  const traffic::RoadNetwork* network = spawner ? spawner->network.get() : nullptr;
  if (!network || !network->ready()) return nullptr;
  return network->graph();
}

// The floor of a box about a transform, as points a quarter metre apart.
void AddGroundOfBox(const engine::Transform& at, const Vector3& centre, const Vector3& size, std::vector<Vector3>& points) {
  constexpr float kStep = 0.25f;
  const Vector3 half = size * 0.5f;
  for (float x = -half.x; x <= half.x + 1e-3f; x += kStep) {
    for (float z = -half.z; z <= half.z + 1e-3f; z += kStep) {
      points.push_back(at.TransformPoint(centre + Vector3{x, -half.y, z}));
    }
  }
}

// The ground under an object's solid boxes, or under its trigger boxes: where it stands, or where
// a player walks or drives into it.
std::vector<Vector3> GroundUnder(const engine::GameObject& object, bool triggers = false) {
  std::vector<Vector3> points;
  for (const auto* box : object.GetComponentsInChildren<physics::BoxCollider>(true)) {
    if (box->isTrigger() == triggers) AddGroundOfBox(box->transform(), box->center(), box->size(), points);
  }
  return points;
}

// The ground under a car standing on a point, facing the way it does.
std::vector<Vector3> GroundUnderCarAt(const engine::Transform& point) {
  std::vector<Vector3> points;
  AddGroundOfBox(point, scenes::kit::kBodyCentre, scenes::kit::kBodySize, points);
  return points;
}

// How near a lane of the cars and a walkers' line come to any of the points.
struct Nearest {
  float lane = 1e9f;
  float walkway = 1e9f;
};
Nearest NearestPaths(const traffic::RoadGraph& graph, const std::vector<Vector3>& points) {
  Nearest nearest;
  for (int id = 0; id < graph.pathCount(); ++id) {
    const traffic::Path& path = graph.path(id);
    float& kept = (path.kinds & traffic::kinds::Car) != 0 ? nearest.lane : nearest.walkway;
    for (const Vector3& point : points) kept = std::min(kept, DistanceToPath(path, point));
  }
  return nearest;
}

// The city's layout as a player meets it, built with only the parts that lay it out.
class CityLayoutTest : public testsupport::CityFixture {};

// The traffic driven for minutes round a player at the station yard: every car keeps to the
// grid's lanes, and none stands at a border wall waiting to be taken away.
TEST_F(CityLayoutTest, TrafficDrivenForMinutesKeepsToTheGridAndNoCarStandsAtAWall) {
  LoadCityWith({"Traffic"});
  auto* spawner = engine->FindObjectOfType<traffic::TrafficSpawner>();
  ASSERT_NE(spawner, nullptr);
  constexpr float kStep = 1.f / 30;
  constexpr int kSeconds = 240;
  // The grid's outer lanes run 3 m outside its edge roads' centre lines, at x = -120 and 200,
  // z = -160 and 160; a car's half length past them is still on the grid.
  constexpr float kGridWest = -126, kGridEast = 206, kGridSouth = -166, kGridNorth = 166;
  constexpr float kNearWall = 8;
  constexpr int kStillSeconds = 20;
  struct Watch {
    Vector3 at;
    int stillFor = 0;
  };
  std::map<const traffic::TrafficAI*, Watch> watched;
  int samples = 0;
  int outside = 0;
  int standing = 0;
  for (int second = 0; second < kSeconds; ++second) {
    for (int frame = 0; frame < 30; ++frame) engine->RunFrame(kStep);
    for (int slot = 0; slot < spawner->agentCount(); ++slot) {
      const traffic::TrafficAI* car = spawner->trafficCars[slot];
      if (!car || car->kind != traffic::kinds::Car || !car->gameObject().activeInHierarchy() || !car->initialised()) {
        continue;
      }
      const Vector3 at = car->transform().position();
      ++samples;
      if ((at.x < kGridWest || at.x > kGridEast || at.z < kGridSouth || at.z > kGridNorth) && ++outside <= 5) {
        ADD_FAILURE() << "at " << second << " s a car drove off the grid to (" << at.x << ", " << at.z << ")";
      }
      Watch& watch = watched[car];
      watch.stillFor = Vector3::Distance(watch.at, at) < 0.5f ? watch.stillFor + 1 : 0;
      watch.at = at;
      const float toWall = std::min({at.x - kGroundWest, kGroundEast - at.x, at.z - kGroundSouth, kGroundNorth - at.z});
      if (toWall < kNearWall && watch.stillFor == kStillSeconds && ++standing <= 5) {
        ADD_FAILURE() << "at " << second << " s a car has stood " << kStillSeconds << " s at a wall, at (" << at.x
                      << ", " << at.z << ")";
      }
    }
  }
  EXPECT_GT(samples, kSeconds * 10) << "the traffic drove";
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(standing, 0);
}

// No lane nor walkway of the traffic leads past the grid towards the border walls, and each
// runs on the ground clear of them.
TEST_F(CityLayoutTest, NoLaneOrWalkwayLeadsOffTheGridTowardsAWall) {
  LoadCityWith({"Traffic"});
  engine->RunFrame();
  const std::shared_ptr<const traffic::RoadGraph> graph = GraphOf(*engine);
  ASSERT_NE(graph, nullptr);
  ASSERT_GT(graph->pathCount(), 100);
  int faults = 0;
  for (int id = 0; id < graph->pathCount(); ++id) {
    for (const Vector3& point : graph->path(id).points) {
      const bool onGrid = point.x >= -130 && point.x <= 210 && point.z >= -170 && point.z <= 170;
      if (!onGrid && ++faults <= 5) ADD_FAILURE() << "path " << id << " runs to (" << point.x << ", " << point.z << ")";
    }
  }
  EXPECT_EQ(faults, 0);
}

// A lamp post stands beside the street it lights: not on a lane nor on the walkers' line of a
// pavement (a car or a walker would run into it at every pass), not inside a building and not
// at the border.
TEST_F(CityLayoutTest, EveryLampPostStandsClearOfTheLanesTheWalkwaysAndTheBuildings) {
  LoadCityWith({"Environment"});
  engine->RunFrame();
  const std::shared_ptr<const traffic::RoadGraph> graph = GraphOf(*engine);
  ASSERT_NE(graph, nullptr);
  engine::GameObject* lamps = engine->Find("StreetLamps");
  ASSERT_NE(lamps, nullptr);
  ASSERT_GT(lamps->transform().childCount(), 8);
  const std::vector<Footprint> buildings = Buildings(*engine);
  ASSERT_FALSE(buildings.empty());
  // From a lane's line: off the asphalt, whose kerb is 3 m past the lane's middle, by the pole's
  // half width. From a walker's line: his shoulder's and the pole's half widths.
  constexpr float kClearOfLane = 3.15f;
  constexpr float kClearOfWalkway = 0.7f;
  for (const engine::Transform* lamp : lamps->transform().children()) {
    const Vector3 foot = lamp->position();
    SCOPED_TRACE(lamp->gameObject().name() + " at (" + std::to_string(foot.x) + ", " + std::to_string(foot.z) + ")");
    for (int id = 0; id < graph->pathCount(); ++id) {
      const traffic::Path& path = graph->path(id);
      const bool cars = (path.kinds & traffic::kinds::Car) != 0;
      const float clear = cars ? kClearOfLane : kClearOfWalkway;
      const float distance = DistanceToPath(path, foot);
      EXPECT_GE(distance, clear) << (cars ? "on the asphalt of a lane" : "on a walkway") << " (path " << id << ")";
    }
    for (const Footprint& building : buildings) {
      EXPECT_FALSE(building.Holds(foot, 0.5f)) << "inside " << building.name;
    }
    EXPECT_TRUE(foot.x > kGroundWest + 5 && foot.x < kGroundEast - 5 && foot.z > kGroundSouth + 5 &&
                foot.z < kGroundNorth - 5)
        << "at the border";
  }
}

// The city's own streets run between buildings, not into them, and end short of the border.
TEST_F(CityLayoutTest, TheCentresStreetsRunIntoNoBuildingNorIntoTheBorder) {
  LoadCityWith({"Traffic"});
  const std::vector<Footprint> buildings = Buildings(*engine);
  ASSERT_FALSE(buildings.empty());
  for (const char* path : {"Roads/MainStreet", "Roads/CrossStreet"}) {
    SCOPED_TRACE(path);
    engine::GameObject* street = engine->activeScene()->FindByPath(path);
    ASSERT_NE(street, nullptr);
    const Footprint asphalt = FootprintOf(street->transform());
    for (const Footprint& building : buildings) {
      // A street may end at a building's front, not run under it.
      EXPECT_FALSE(asphalt.Overlaps(building, -0.1f)) << "runs into " << building.name;
    }
    EXPECT_GT(asphalt.x - asphalt.halfX, kGroundWest + 5);
    EXPECT_LT(asphalt.x + asphalt.halfX, kGroundEast - 5);
    EXPECT_GT(asphalt.z - asphalt.halfZ, kGroundSouth + 5);
    EXPECT_LT(asphalt.z + asphalt.halfZ, kGroundNorth - 5);
  }
}

// Where a player finds a vehicle of his jobs waiting and where he starts: beside the road, off its
// lanes and its pavements, so the traffic drives past it and the walkers walk past it, and each
// job's point on the big map on its own dealer's place or its vehicle, not on a building.
TEST_F(CityLayoutTest, EveryJobVehicleAndSpawnPointStandsOffTheLanesAndPavementsAndEachMapPointOnItsJob) {
  KorvinController& hub = LoadCityWith({"Traffic", "Taxi", "Ambulance", "Crane", "Forklift", "Bus", "Pizza", "Vehicles",
                                        "StoryMissions", "DerbyDealer", "DockMissions", "StuntMissions", "StolenAssets",
                                        "StreetProps", "CityProps", "ZeroMissions"});
  engine->RunFrame();
  const std::shared_ptr<const traffic::RoadGraph> graph = GraphOf(*engine);
  ASSERT_NE(graph, nullptr);
  // A lane's asphalt reaches 3 m either side of its middle; a pavement 1.5 m either side of its
  // middle, and its walkers' two lines run half a metre either side of that: 1.25 m from a line is
  // a quarter metre past the pavement's edge.
  constexpr float kOffTheLane = 3;
  constexpr float kOffThePavement = 1.25f;
  constexpr float kStandingRoom = 0.5f;
  struct Site {
    const char* vehicle;
    int job;
    const char* pad = nullptr;  // where the job's vehicle goes first, when that is part of its site
  };
  const Site sites[] = {
      {"JobTaxi", MDealers::Taxi},
      {"JobPizzaBike", MDealers::Pizza, "PizzaPickPoint"},
      {"JobAmbulance", MDealers::Ambulance},
      {"Forklift", MDealers::Forklift},
      {"JobBus", MDealers::Bus},
  };
  for (const Site& site : sites) {
    SCOPED_TRACE(site.vehicle);
    engine::GameObject* vehicle = engine->Find(site.vehicle);
    ASSERT_NE(vehicle, nullptr);
    const std::vector<Vector3> ground = GroundUnder(*vehicle);
    ASSERT_FALSE(ground.empty());
    const Nearest nearest = NearestPaths(*graph, ground);
    EXPECT_GE(nearest.lane, kOffTheLane) << "on a lane";
    EXPECT_GE(nearest.walkway, kOffThePavement) << "on a pavement";
    // The pad it comes back to on every job, shown or not.
    if (!site.pad) continue;
    const engine::GameObject* pad = engine->activeScene()->FindByPath(site.pad);
    ASSERT_NE(pad, nullptr) << site.pad;
    const std::vector<Vector3> padGround = GroundUnder(*pad, true);
    ASSERT_FALSE(padGround.empty());
    const Nearest nearPad = NearestPaths(*graph, padGround);
    EXPECT_GE(nearPad.lane, kOffTheLane) << site.pad << " on a lane";
    EXPECT_GE(nearPad.walkway, kOffThePavement) << site.pad << " on a pavement";
  }
  for (const engine::Handle<engine::Transform>& point : hub.playerSpawnPoint) {
    ASSERT_NE(point.get(), nullptr);
    const Vector3 at = point->position();
    SCOPED_TRACE(point->gameObject().name() + " at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")");
    const Nearest nearest = NearestPaths(*graph, {at});
    EXPECT_GE(nearest.lane, kOffTheLane + kStandingRoom) << "on a lane";
    EXPECT_GE(nearest.walkway, kOffThePavement + kStandingRoom) << "on a pavement";
  }

  // A job's map point: on its own dealer's place, by its own vehicle or on its pad.
  constexpr float kOnItsSite = 12;
  engine::GameObject* registryObject = engine->Find("JobRegistry");
  ASSERT_NE(registryObject, nullptr);
  const auto* registry = registryObject->GetComponent<MDealers>();
  ASSERT_NE(registry, nullptr);
  const std::vector<Footprint> buildings = Buildings(*engine);
  const auto* map = engine->FindObjectOfType<MissionPickIcon>(true);
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->icons.size(), 6u);
  ASSERT_EQ(map->iconsButton.size(), map->icons.size());
  for (std::size_t i = 0; i < map->icons.size(); ++i) {
    const engine::Transform* icon = map->icons[i].get();
    const engine::Transform* button = map->iconsButton[i].get();
    ASSERT_TRUE(icon && button);
    const std::string name = button->gameObject().name();
    SCOPED_TRACE(name);
    const auto job = static_cast<std::size_t>(std::stoi(name.substr(std::string("JobButton").size())));
    const Vector3 at = icon->position();
    for (const Footprint& building : buildings) EXPECT_FALSE(building.Holds(at)) << "inside " << building.name;
    float nearest = 1e9f;
    if (job < registry->dealers.size() && registry->dealers[job].get()) {
      nearest = Vector3::Distance(registry->dealers[job]->transform().position(), at);
    }
    for (const Site& site : sites) {
      if (static_cast<std::size_t>(site.job) != job) continue;
      for (const char* place : {site.vehicle, site.pad}) {
        const engine::GameObject* object = place ? engine->activeScene()->FindByPath(place) : nullptr;
        if (object) nearest = std::min(nearest, Vector3::Distance(object->transform().position(), at));
      }
    }
    EXPECT_LE(nearest, kOnItsSite) << "away from its dealer, its vehicle and its pad";
  }

  // Every dealer's walk-in box off the lanes and the pavements, so that nobody driving down a
  // road or walking along it walks into a mission, and the traffic does not run through its mark.
  std::vector<const engine::GameObject*> walkIns;
  engine::GameObject* dealers = engine->Find("MissionDealers");
  ASSERT_NE(dealers, nullptr);
  for (const engine::Transform* dealer : dealers->transform().children()) walkIns.push_back(&dealer->gameObject());
  walkIns.push_back(engine->Find("DerbyDealer"));
  for (const engine::GameObject* walkIn : walkIns) {
    ASSERT_NE(walkIn, nullptr);
    SCOPED_TRACE(walkIn->name());
    const std::vector<Vector3> ground = GroundUnder(*walkIn, true);
    if (ground.empty()) continue;  // a dealer with no spot of its own
    const Nearest nearest = NearestPaths(*graph, ground);
    EXPECT_GE(nearest.lane, kOffTheLane) << "its box on a lane";
    EXPECT_GE(nearest.walkway, kOffThePavement) << "its box on a pavement";
  }

  // Every car parked where the player finds it, or put there by a mission, or by the car spawner
  // on one of its marks.
  std::vector<std::pair<std::string, std::vector<Vector3>>> parked;
  for (const char* name : {"StuntCar", "TestCar"}) {
    const engine::GameObject* car = engine->Find(name);
    ASSERT_NE(car, nullptr) << name;
    parked.emplace_back(name, GroundUnder(*car));
  }
  for (const char* group : {"CarSpawnPoints", "StolenAssetsMissions", "CheckPointMissions"}) {
    const engine::GameObject* holder = engine->Find(group);
    ASSERT_NE(holder, nullptr) << group;
    for (const engine::Transform* point : holder->GetComponentsInChildren<engine::Transform>(true)) {
      const std::string& name = point->gameObject().name();
      const bool carPoint = name.rfind("CarSpawn", 0) == 0 || name == "VehicleSpawn";
      if (!carPoint || point == &holder->transform()) continue;
      parked.emplace_back(point->parent()->gameObject().name() + "/" + name, GroundUnderCarAt(*point));
    }
  }
  for (const auto& [name, ground] : parked) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(ground.empty());
    const Nearest nearest = NearestPaths(*graph, ground);
    EXPECT_GE(nearest.lane, kOffTheLane) << "on a lane";
    EXPECT_GE(nearest.walkway, kOffThePavement) << "on a pavement";
  }

  // The street's and the park's loose props: off the asphalt, and with a walker's shoulder's
  // room from the walkers' lines.
  constexpr float kShoulder = 0.35f;
  for (const char* group : {"StreetProps", "Park"}) {
    const engine::GameObject* holder = engine->Find(group);
    ASSERT_NE(holder, nullptr) << group;
    for (const engine::Transform* prop : holder->transform().children()) {
      const std::vector<Vector3> ground = GroundUnder(prop->gameObject());
      if (ground.empty()) continue;
      SCOPED_TRACE(std::string(group) + "/" + prop->gameObject().name());
      const Nearest nearest = NearestPaths(*graph, ground);
      EXPECT_GE(nearest.lane, kOffTheLane) << "on a lane";
      EXPECT_GE(nearest.walkway, kShoulder) << "in the walkers' way";
    }
  }

  // The Zero mission's gun tower, which nothing runs into, off the roads all the same, and where
  // the mission leaves the hero, off the lanes and pavements with room to stand.
  const engine::GameObject* tower = engine->activeScene()->FindByPath("ZeroMissions/GunEmplacement/Tower");
  ASSERT_NE(tower, nullptr);
  std::vector<Vector3> towerGround;
  AddGroundOfBox(tower->transform(), {0, 0, 0}, {1, 1, 1}, towerGround);
  const Nearest nearTower = NearestPaths(*graph, towerGround);
  EXPECT_GE(nearTower.lane, kOffTheLane) << "the gun tower on a lane";
  EXPECT_GE(nearTower.walkway, kOffThePavement) << "the gun tower on a pavement";
  const engine::GameObject* left = engine->activeScene()->FindByPath("ZeroMissions/ZeroMissionOne/PlayerSpawn");
  ASSERT_NE(left, nullptr);
  const Nearest nearLeft = NearestPaths(*graph, {left->transform().position()});
  EXPECT_GE(nearLeft.lane, kOffTheLane + kStandingRoom) << "the hero left on a lane";
  EXPECT_GE(nearLeft.walkway, kOffThePavement + kStandingRoom) << "the hero left on a pavement";

  // Each stolen-assets mission: where it puts the player, with room to stand, and its park point,
  // where he stops the car he brought, off the lanes and the pavements and out of the buildings.
  const engine::GameObject* stolen = engine->Find("StolenAssetsMissions");
  ASSERT_NE(stolen, nullptr);
  for (const engine::Transform* mission : stolen->transform().children()) {
    SCOPED_TRACE(mission->gameObject().name());
    const engine::Transform* spawn = mission->Find("PlayerSpawn");
    const engine::Transform* park = mission->Find("ParkSpawn");
    ASSERT_TRUE(spawn && park);
    const Nearest nearSpawn = NearestPaths(*graph, {spawn->position()});
    EXPECT_GE(nearSpawn.lane, kOffTheLane + kStandingRoom) << "the player put on a lane";
    EXPECT_GE(nearSpawn.walkway, kOffThePavement + kStandingRoom) << "the player put on a pavement";
    const Nearest nearPark = NearestPaths(*graph, GroundUnderCarAt(*park));
    EXPECT_GE(nearPark.lane, kOffTheLane) << "the park point on a lane";
    EXPECT_GE(nearPark.walkway, kOffThePavement) << "the park point on a pavement";
    for (const Footprint& building : buildings) {
      EXPECT_FALSE(building.Holds(park->position())) << "the park point inside " << building.name;
    }
  }
}

}  // namespace
