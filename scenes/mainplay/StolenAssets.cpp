#include <cstddef>
#include <string>
#include <vector>

#include "city/TargetEnemy.h"
#include "city/WaypointGroup.h"
#include "core/hub/KorvinController.h"
#include "jobs/CSMission.h"
#include "jobs/StoryMission.h"
#include "platform/character/Health.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/spline/Spline.h"
#include "scenes/CarKit.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"

namespace scenes::mainplay {

namespace {

constexpr const char* kStolenCar = "StolenCar";
// The city's own bike and boat: the mission marks them stolen as it places them.
constexpr const char* kStolenBike = "PlayerBike";
constexpr const char* kStolenBoat = "Boat";
constexpr const char* kParkPoint = "StolenParkPoint";
constexpr const char* kGuard = "StolenAssetsGuard";
const Color kStolenColour{0.95f, 0.75f, 0.1f, 1};
const Color kMarkerColour{1, 0.6f, 0.1f, 1};
const Color kParkColour{0.15f, 0.55f, 1, 0.7f};
const Color kGuardColour{0.15f, 0.15f, 0.15f, 1};

struct Placed {
  Vector3 at;
  float heading;  // degrees about the vertical
};

// A guard walks back and forth between where he is placed and his turn.
struct Guard {
  Placed at;
  Vector3 turn;
};

// One stolen-assets mission: where the player is put, what was stolen and where, the guards and
// the park point, and the fly-over's points.
struct StolenAssets {
  const char* name;
  Placed player;
  std::vector<std::pair<const char*, Placed>> cars;
  std::vector<Guard> guards;
  Placed parkPoint;
  std::vector<Vector3> flyOver;
  std::vector<std::string> lines;
};

// All on the block east of the dealer and in the south-east bay, off the streets' lanes and the
// other parts' ways. The first car waits 3 m ahead of the player and 2 m to his right, with its
// park point 44 m straight up the block. A bike or boat left more than 50 m away goes back to its
// pool, which loses it: their park points lie closer than that.
const std::vector<StolenAssets>& Missions() {
  static const std::vector<StolenAssets> missions = {
      {"StolenAssets0",
       {{94, 0, 17}, 0},
       {{kStolenCar, {{96, 0, 20}, 0}}},
       {},
       {{96, 0, 64}, 0},
       {{70, 30, 0}, {96, 25, 20}, {110, 20, 64}},
       {"Control: a car was stolen from the market's lot last night.",
        "It stands on the block east of here, waiting for its buyer.", "Take it back to the lot before he comes."}},
      {"StolenAssets1",
       {{76, 0, 13}, 0},
       {{kStolenBike, {{78, 0, 16}, 0}}, {kStolenCar, {{84, 0, 16}, 0}}},
       {{{{72, 0, 26}, 0}, {72, 0, 34}}, {{{90, 0, 26}, 0}, {90, 0, 34}}},
       {{80, 0, 40}, 0},
       {{60, 30, 0}, {80, 25, 20}, {80, 20, 44}},
       {"Control: a gang keeps a stolen bike and a car behind the market.",
        // The lot takes a car only: ridden in on the bike, it waits for one.
        "Two of them stand guard.", "Drive the car to the lot and leave the bike to us."}},
      {"StolenAssets2",
       {{186, 0, -149}, 0},
       {{kStolenBoat, {{186, 0.05f, -188}, 90}}, {kStolenCar, {{188, 0, -146}, 0}}},
       {{{{192, 0, -140}, 0}, {192, 0, -128}}},
       {{172, 0, -146}, 0},  // beside the quay road, north of its pavement
       {{150, 35, -200}, {186, 30, -180}, {172, 20, -146}},
       {"Control: a boat and a car were taken from the bay's moorings.",
        "The thieves watch them from the quay.", "Take one back and bring a car to the quay road above the bay."}},
  };
  return missions;
}

Transform& PlaceAt(Scene& scene, const std::string& name, const Placed& placed, Transform& parent) {
  GameObject& object = kit::Place(scene, name, placed.at, &parent);
  object.transform().SetEulerAngles({0, placed.heading, 0});
  return object.transform();
}

// What makes a vehicle stolen: the mission's rule and its mark on the minimap.
void MarkStolen(GameObject& root) {
  root.AddComponent<StolenCar>();
  auto& icon = root.AddComponent<minimap::MinimapMarker>();
  icon.icon = "StolenCarIcon";
  icon.iconColor = kMarkerColour;
}

void RegisterTemplates(engine::Engine& game) {
  game.RegisterTemplate(kStolenCar, [](GameObject& root) {
    kit::ChassisBox(root);
    kit::BuildCarBody(root, kStolenColour);
    kit::AddCarSource(root, false);
    MarkStolen(root);
  });
  // A guard: a figure in dark clothes on the navigation crowd that can be shot down.
  game.RegisterTemplate(kGuard, [](GameObject& root) {
    kit::Shape(root.scene(), "Body", engine::Shape::Capsule, {0, 0.9f, 0}, {0.5f, 0.9f, 0.5f}, kGuardColour, &root.transform());
    auto& body = root.AddComponent<physics::CapsuleCollider>();
    body.SetCenter({0, 0.9f, 0});
    body.SetRadius(0.35f);
    body.SetHeight(1.8f);
    auto& walker = root.AddComponent<navigation::NavMeshAgent>();
    walker.radius = 0.35f;
    walker.height = 1.8f;
    root.AddComponent<character::AttributeManager>();
    root.AddComponent<character::Health>();
    auto& enemy = root.AddComponent<MTargetEnemeyAI>();
    enemy.agent = walker;
    enemy.anim = root.AddComponent<engine::Animator>();
    enemy.walkSpeed = 1.5f;
  });
  // The park point: a ring on the ground, its trigger wide enough for a car driven in.
  game.RegisterTemplate(kParkPoint, [](GameObject& root) {
    root.SetLayer(physics::kIgnoreRaycastLayer);
    auto& trigger = root.AddComponent<physics::BoxCollider>();
    trigger.SetCenter({0, 1.5f, 0});
    trigger.SetSize({8, 3, 8});
    trigger.SetIsTrigger(true);
    kit::Shape(root.scene(), "Ring", engine::Shape::Cylinder, {0, 0.03f, 0}, {7, 0.03f, 7}, kParkColour, &root.transform());
    root.AddComponent<MParkingPoint>();
  });
}

spline::SplinePath& FlyOverPath(Scene& scene, const std::vector<Vector3>& points, Transform& parent) {
  GameObject& path = scene.CreateObject("CameraPath", &parent);
  auto& spline = path.AddComponent<spline::SplinePath>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    spline.waypoints.emplace_back(kit::Place(scene, "Point" + std::to_string(i), points[i], &path.transform()).transform());
  }
  return spline;
}

}  // namespace

void BuildStolenAssets(CityBuild& city) {
  Scene& scene = city.scene;
  RegisterTemplates(scene.engine());
  // The dealers wake once the whole city is built: this one is found in their group.
  engine::GameObject* group = city.hub.dealer.get();
  engine::Transform* spot = group ? group->transform().Find("MCarStollenDealer") : nullptr;
  MCarStollenDealer* dealer = spot ? spot->gameObject().GetComponent<MCarStollenDealer>() : nullptr;
  GameObject& holder = scene.CreateObject("StolenAssetsMissions");
  for (const StolenAssets& plan : Missions()) {
    GameObject& mission = scene.CreateObject(plan.name, &holder.transform());
    auto& body = mission.AddComponent<CSMission>();
    body.missionStatment = plan.lines;
    body.playerSpawnPosition = PlaceAt(scene, "PlayerSpawn", plan.player, mission.transform());
    body.cameraPath = FlyOverPath(scene, plan.flyOver, mission.transform());
    for (std::size_t i = 0; i < plan.cars.size(); ++i) {
      body.cars.push_back({plan.cars[i].first});
      body.spawnPoint.emplace_back(PlaceAt(scene, "CarSpawn" + std::to_string(i), plan.cars[i].second, mission.transform()));
    }
    body.doHaveGuards = !plan.guards.empty();
    for (std::size_t i = 0; i < plan.guards.size(); ++i) {
      const Guard& guard = plan.guards[i];
      body.guards.push_back({kGuard});
      body.spawnPoints.emplace_back(PlaceAt(scene, "GuardSpawn" + std::to_string(i), guard.at, mission.transform()));
      GameObject& path = scene.CreateObject("GuardPath" + std::to_string(i), &mission.transform());
      kit::Place(scene, "From", guard.at.at, &path.transform());
      kit::Place(scene, "Turn", guard.turn, &path.transform());
      body.guardsPath.emplace_back(path.AddComponent<WaypointGroup>());
    }
    body.parkingPrefab.push_back({kParkPoint});
    body.parkingSpawnPoint.emplace_back(PlaceAt(scene, "ParkSpawn", plan.parkPoint, mission.transform()));
    mission.SetActive(false);
    if (dealer) dealer->missions.emplace_back(mission);
    // The hub's own fly-over of a stolen-assets mission is the first one's.
    if (!city.hub.currentMissionnew) city.hub.currentMissionnew = body;
  }
}

}  // namespace scenes::mainplay
