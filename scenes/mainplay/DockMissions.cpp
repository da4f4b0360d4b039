#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "city/TargetEnemy.h"
#include "city/WaypointGroup.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MPooler.h"
#include "jobs/DockMission.h"
#include "jobs/MissionGuards.h"
#include "jobs/RecoverDock.h"
#include "jobs/ScarvelMission.h"
#include "jobs/StoryMission.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/minimap/Minimap.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Plane.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/mainplay/PersonPieces.h"

namespace scenes::mainplay {

namespace {

constexpr const char* kMissionsName = "DockMissions";
const Color kDealerColour{1, 0.55f, 0.1f, 0.7f};

// The dealer stands on the open quay east of the crane's ship, south of the city's last road and
// north of the rail loop, short of the bay: away from the crane's walk-in and every street.
const Vector3 kDealerSpot{150, 0, -176};
constexpr float kDealerHeading = 180;

struct Mission {
  const char* name;
  std::vector<std::string> lines;
  std::string objective;
};

constexpr const char* kHostage = "DockHostage";
constexpr const char* kPlaneGoal = "ScarvelGoal";
constexpr const char* kGuard = "DockGuard";
constexpr float kHostageHealth = 40;
constexpr float kGuardHealth = 60;

// The hostages wait round the dealer's spot on the quay, south, east and west of it, with
// containers between them and the bay.
const Mission kRescue{"HostageRescue",
                      {"Control: armed men hold three dock workers by the bay.",
                       "Reach every hostage. If one of them dies, the rescue is over."},
                      "SAVE ALL HOSTAGE"};
const Vector3 kHostageSpots[] = {{150, 0, -185}, {162, 0, -176}, {138, 0, -176}};
const Vector3 kContainerSpots[] = {{158, 1.3f, -186}, {164, 1.3f, -186}};
const Vector3 kRescueCameraAt{142, 9, -166};
// Two guards walk back and forth by the hostages, clear of the ways between them: one east by the
// containers, one west by the crane's ship.
struct Patrol {
  Vector3 from;
  Vector3 to;
};
const Patrol kPatrols[] = {{{155, 0, -181}, {166, 0, -181}}, {{134, 0, -183}, {142, 0, -186}}};

// The historical plane stands on the airfield's runway south of the pooled planes, facing north
// along it; the ring of its goal hangs high over the open strip beyond the runway's end.
const Mission kFlight{"HistoricalPlane",
                      {"Control: the museum's old plane needs a pilot for the parade.",
                       "Take it off the runway and fly it through the ring."},
                      "FLY THROUGH THE RING"};
const Vector3 kHistoricalPlaneAt{-171, 0, -120};
const Vector3 kPlaneGoalAt{-171, 18, 120};
const Vector3 kPlaneGoalSize{40, 40, 4};
const Vector3 kPilotBackAt{-160, 0, -120};  // where the player stands after the flight
const Vector3 kFlightCameraAt{-160, 6, -134};

const Mission kOilTanker{"OilTanker",
                         {"Control: an oil tanker was left behind at the depot.",
                          "Hook its trailer to the truck and bring it to the port."},
                         "BRING THE OIL TANKER TO THE PORT"};

Transform& PlaceAt(Scene& scene, const std::string& name, const Vector3& at, float heading, Transform& parent) {
  GameObject& object = kit::Place(scene, name, at, &parent);
  object.transform().SetEulerAngles({0, heading, 0});
  return object.transform();
}

// The dealer's walk-in spot: its trigger, a ring on the ground and the minimap marker.
void BuildDealerSpot(Scene& scene, DockDealer& dealer) {
  GameObject& object = dealer.gameObject();
  object.transform().SetPosition(kDealerSpot);
  object.SetLayer(physics::kIgnoreRaycastLayer);
  auto& trigger = object.AddComponent<physics::BoxCollider>();
  trigger.SetCenter({0, 1.5f, 0});
  trigger.SetSize({4, 3, 4});
  trigger.SetIsTrigger(true);
  GameObject& visual = kit::Shape(scene, "Visual", engine::Shape::Cylinder, {0, 0.03f, 0}, {3.5f, 0.03f, 3.5f},
                                  kDealerColour, &object.transform());
  GameObject& marker = kit::Place(scene, "MapMarker", {0, 0, 0}, &object.transform());
  auto& icon = marker.AddComponent<minimap::MinimapMarker>();
  icon.icon = "DockDealerIcon";
  icon.iconColor = kDealerColour;
  auto& spot = object.AddComponent<DockDealerSpot>();
  spot.dealer = dealer;
  spot.boxCollider = trigger;
  spot.visual = visual;
  spot.marker = icon;
}

// A hostage: a worker in overalls, his save zone a little wider than himself, and a health that
// a shot or a car can take.
void BuildHostage(GameObject& root) {
  Scene& scene = root.scene();
  root.SetLayer(physics::kIgnoreRaycastLayer);
  auto& zone = root.AddComponent<physics::BoxCollider>();
  zone.SetCenter({0, 1, 0});
  zone.SetSize({1.6f, 2, 1.6f});
  zone.SetIsTrigger(true);
  GameObject& body = kit::Shape(scene, "Body", engine::Shape::Capsule, {0, 0.9f, 0}, {0.6f, 0.9f, 0.6f},
                                {0.95f, 0.6f, 0.1f, 1}, &root.transform());
  auto& capsule = body.AddComponent<physics::CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.8f);
  kit::Shape(scene, "Head", engine::Shape::Sphere, {0, 1.95f, 0}, {0.35f, 0.35f, 0.35f}, {0.85f, 0.7f, 0.55f, 1},
             &root.transform());
  auto& health = AddPersonHealth(root, kHostageHealth);
  root.AddComponent<DockHostage>().health = health;
}

// A guard: a man in black on the navigation crowd, patrolling the path the rescue gives him.
void BuildGuard(GameObject& root) {
  Scene& scene = root.scene();
  AddPersonCapsule(root, 0.35f);
  kit::Shape(scene, "Body", engine::Shape::Capsule, {0, 0.9f, 0}, {0.7f, 0.9f, 0.7f}, {0.1f, 0.1f, 0.12f, 1},
             &root.transform());
  kit::Shape(scene, "Head", engine::Shape::Sphere, {0, 1.95f, 0}, {0.35f, 0.35f, 0.35f}, {0.6f, 0.45f, 0.35f, 1},
             &root.transform());
  auto& walker = root.AddComponent<navigation::NavMeshAgent>();
  walker.radius = 0.35f;
  AddPersonHealth(root, kGuardHealth).deactivateOnDeath = true;
  auto& enemy = root.AddComponent<MTargetEnemeyAI>();
  enemy.agent = walker;
  enemy.walkSpeed = 1.5f;
}

// The goal of a flight: a ring the plane flies through.
void BuildPlaneGoal(GameObject& root) {
  Scene& scene = root.scene();
  root.SetLayer(physics::kIgnoreRaycastLayer);
  auto& box = root.AddComponent<physics::BoxCollider>();
  box.SetSize(kPlaneGoalSize);
  box.SetIsTrigger(true);
  kit::Shape(scene, "Ring", engine::Shape::Cylinder, {}, {kPlaneGoalSize.x, 0.3f, kPlaneGoalSize.y},
             {1, 0.85f, 0.1f, 0.5f}, &root.transform())
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  root.AddComponent<MMissionCompleteEvent>();
  root.AddComponent<FlyThroughGoal>();
}

// A mission's object with its body, inactive until the dealer shows it.
template <class Body>
Body& BuildMission(Scene& scene, const char* name, Transform& group, DockDealer& dealer) {
  GameObject& mission = scene.CreateObject(name, &group);
  auto& body = mission.AddComponent<Body>();
  body.playerPosition = PlaceAt(scene, "PlayerPosition", kDealerSpot, kDealerHeading, mission.transform());
  mission.SetActive(false);
  dealer.missions.emplace_back(mission);
  return body;
}

void BuildRescue(Scene& scene, RecoverDock& body) {
  body.missionStatment = kRescue.lines;
  body.objective = kRescue.objective;
  Transform& mission = body.transform();
  scene.engine().RegisterTemplate(kHostage, BuildHostage);
  GameObject& spots = scene.CreateObject("HostageSpawnPoints", &mission);
  for (std::size_t i = 0; i < std::size(kHostageSpots); ++i) {
    body.hostages.push_back({kHostage});
    body.hostageSpawnPoints.emplace_back(PlaceAt(scene, "Spot" + std::to_string(i), kHostageSpots[i], 0, spots.transform()));
  }
  scene.engine().RegisterTemplate(kGuard, BuildGuard);
  GameObject& patrols = scene.CreateObject("Patrols", &mission);
  for (std::size_t i = 0; i < std::size(kPatrols); ++i) {
    GameObject& path = scene.CreateObject("Patrol" + std::to_string(i), &patrols.transform());
    PlaceAt(scene, "Waypoint0", kPatrols[i].from, 0, path.transform());
    PlaceAt(scene, "Waypoint1", kPatrols[i].to, 0, path.transform());
    body.enemies.push_back({kGuard});
    body.enemiesSpawnPoints.emplace_back(path.transform().Find("Waypoint0"));
    body.wayPoints.emplace_back(path.AddComponent<WaypointGroup>());
  }
  // Containers to hide behind, there only while the rescue runs.
  for (std::size_t i = 0; i < std::size(kContainerSpots); ++i) {
    GameObject& box = kit::Shape(scene, "Container" + std::to_string(i), engine::Shape::Box, kContainerSpots[i],
                                 {2.4f, 2.6f, 6}, {0.3f, 0.45f, 0.6f, 1}, &mission);
    box.AddComponent<physics::BoxCollider>();
  }
  // The intro looks over the quay at the hostages.
  GameObject& camera = kit::Place(scene, "CutScene", kRescueCameraAt, &mission);
  camera.transform().SetEulerAngles({25, 150, 0});
  camera.AddComponent<engine::Camera>().depth = 1;
  body.cutScene = camera;
}

void BuildFlight(CityBuild& city, ScarvelMission& body) {
  Scene& scene = city.scene;
  body.missionStatment = kFlight.lines;
  body.objective = kFlight.objective;
  Transform& mission = body.transform();
  if (Transform* back = body.playerPosition.get()) back->SetPosition(kPilotBackAt);
  body._mTSTrafficSpawner = city.hub.trafficSpawner;
  body.playerSpawnerParent = scene.FindByPath("PlayerCarSpawner");
  scene.engine().RegisterTemplate(kPlaneGoal, BuildPlaneGoal);
  body.goal = {kPlaneGoal};
  body.goalPoint = PlaceAt(scene, "GoalPoint", kPlaneGoalAt, 0, mission);
  // The intro looks at the plane on the runway.
  GameObject& camera = kit::Place(scene, "CutScene", kFlightCameraAt, &mission);
  camera.transform().SetEulerAngles({18, -40, 0});
  camera.AddComponent<engine::Camera>().depth = 1;
  body.cutScene = camera;

  // The airfield's plane, flown by the mission itself: it stays out of the planes' pool.
  GameObject* plane = scene.engine().Instantiate("Plane", kHistoricalPlaneAt, engine::Quaternion::identity());
  if (!plane) return;
  plane->SetName("ScarvelPlane");
  plane->transform().SetParent(&mission);
  if (auto* pooled = plane->GetComponent<MPooler>()) scene.engine().Destroy(*pooled);
  auto* controls = plane->GetComponent<ControlSwitch>();
  auto& flight = plane->AddComponent<ScarvelPlane>();
  flight.m_ControlSwitch = controls;
  if (controls) flight.target = controls->cameraTarget;
  if (Transform* wheels = plane->transform().Find("Wheels")) flight.groundWheelColliders = wheels->gameObject();
  flight.SetEnabled(false);
  body._scarvelPlane = flight;
}

}  // namespace

void BuildDockMissions(CityBuild& city) {
  Scene& scene = city.scene;
  // The story's dealers made the dock dealer; its spot and missions are the port's.
  Transform* dealerObject = city.hub.dealer ? city.hub.dealer->transform().Find("DockDealer") : nullptr;
  DockDealer* dealer = dealerObject ? dealerObject->gameObject().GetComponent<DockDealer>() : nullptr;
  if (!dealer) {
    GameObject& made = scene.CreateObject("DockDealer", city.hub.dealer ? &city.hub.dealer->transform() : nullptr);
    dealer = &made.AddComponent<DockDealer>();
  }
  BuildDealerSpot(scene, *dealer);

  GameObject& group = scene.CreateObject(kMissionsName);
  BuildRescue(scene, BuildMission<RecoverDock>(scene, kRescue.name, group.transform(), *dealer));
  auto& oil = BuildMission<OilTankerRecover>(scene, kOilTanker.name, group.transform(), *dealer);
  oil.missionStatment = kOilTanker.lines;
  oil.objective = kOilTanker.objective;
  city.oilTankerMission = oil.gameObject();
  BuildFlight(city, BuildMission<ScarvelMission>(scene, kFlight.name, group.transform(), *dealer));
}

}  // namespace scenes::mainplay
