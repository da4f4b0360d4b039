#include <cstddef>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "jobs/SpeedPoint.h"
#include "jobs/StoryMission.h"
#include "jobs/StuntMission.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/spline/Spline.h"
#include "scenes/CarKit.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"

namespace scenes::mainplay {

namespace {

constexpr const char* kStuntPoint = "StuntPoint";
constexpr const char* kStuntCar = "StuntCar";
const Color kStuntColour{1, 0.2f, 0.85f, 0.65f};
const Color kRampColour{0.85f, 0.45f, 0.1f, 1};
const Color kGateColour{0.1f, 1, 0.45f, 0.55f};

// The stunt yard: the west half of the block north of the centre, between the traffic's road and
// the main street, clear of the lanes and the sidewalks. Its ramps run north in a line from
// where the stunt car waits.
constexpr float kYardX = -20;
const Vector3 kStuntCarAt{kYardX, 0, 12};  // its tail clear of the cross street's pavement
const float kRampCentres[] = {22, 34, 46, 58};  // z of each ramp's middle
constexpr float kRampLength = 8;

// The roofs a point may stand on: the mansion's, the station's and three of the outer blocks'.
const Vector3 kMansionRoof{-80, 14, 36};
const Vector3 kStationRoof{10, 12, -60};
const Vector3 kWestBlockRoof{-80, 16, -40};
const Vector3 kNorthWestBlockRoof{-80, 16, 120};
const Vector3 kNorthBlockRoof{0, 16, 120};

// The top end of ramp i, where its point stands.
Vector3 RampTop(std::size_t i) { return {kYardX, 0, kRampCentres[i] + kRampLength / 2 - 1}; }

struct StuntRun {
  const char* name;
  std::vector<Vector3> points;
  std::int32_t needed;
  std::vector<std::string> lines;
  std::vector<Vector3> flyOver;  // the camera's path over the points
};

const std::vector<StuntRun>& StuntRuns() {
  static const std::vector<StuntRun> runs = {
      {"RampRun",
       {RampTop(0), RampTop(1), RampTop(2), RampTop(3), kMansionRoof},
       3,
       {"Control: the stunt team is one driver short.", "Jump the ramps in the yard behind you: three points will do."},
       {{kYardX - 14, 10, 0}, {kYardX - 10, 12, 30}, {kYardX - 14, 10, 64}}},
      {"RoofRun",
       {kStationRoof, kMansionRoof, kWestBlockRoof, kNorthWestBlockRoof, kNorthBlockRoof},
       3,
       {"Control: now from the air.", "Touch three roof points in a helicopter."},
       {{-30, 40, -70}, {-100, 45, 20}, {-60, 45, 130}}},
  };
  return runs;
}

// A stunt point: a glowing ring standing on its spot, its trigger tall enough for a car in the
// air off a ramp.
void BuildStuntPoint(GameObject& root) {
  Scene& scene = root.scene();
  root.SetLayer(physics::kIgnoreRaycastLayer);
  auto& trigger = root.AddComponent<physics::BoxCollider>();
  trigger.SetCenter({0, 2.5f, 0});
  trigger.SetSize({6, 5, 6});
  trigger.SetIsTrigger(true);
  kit::Shape(scene, "Ring", engine::Shape::Cylinder, {0, 2.5f, 0}, {4.5f, 0.2f, 4.5f}, kStuntColour, &root.transform())
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  root.AddComponent<StuntPoint>();
}

// A wedge to drive up: a tilted deck on the ground, solid for the wheels.
void BuildRamp(Scene& scene, const std::string& name, const Vector3& centre, Transform& parent) {
  GameObject& ramp = kit::Place(scene, name, centre, &parent);
  GameObject& deck =
      kit::Shape(scene, "Deck", engine::Shape::Box, {0, 0.6f, 0}, {4, 0.3f, kRampLength}, kRampColour, &ramp.transform());
  deck.transform().SetLocalEulerAngles({-10, 0, 0});
  deck.AddComponent<physics::BoxCollider>();
}

spline::SplinePath& BuildFlyOver(Scene& scene, const std::vector<Vector3>& points, Transform& parent) {
  GameObject& path = scene.CreateObject("CameraPath", &parent);
  auto& spline = path.AddComponent<spline::SplinePath>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    spline.waypoints.emplace_back(kit::Place(scene, "Point" + std::to_string(i), points[i], &path.transform()).transform());
  }
  return spline;
}

void BuildStuntRuns(Scene& scene, MCarStuntsDealer& dealer) {
  GameObject& holder = scene.CreateObject("StuntMissions");
  for (const StuntRun& run : StuntRuns()) {
    GameObject& mission = scene.CreateObject(run.name, &holder.transform());
    auto& body = mission.AddComponent<CStuntMission>();
    body.missionStatment = run.lines;
    body.totalPointsToCapture = run.needed;
    GameObject& spots = scene.CreateObject("Spots", &mission.transform());
    for (std::size_t i = 0; i < run.points.size(); ++i) {
      body.capturePointSpawnPoint.emplace_back(
          kit::Place(scene, "Spot" + std::to_string(i), run.points[i], &spots.transform()).transform());
      body.capturePointPrefab.push_back({kStuntPoint});
    }
    body.cameraPath = BuildFlyOver(scene, run.flyOver, mission.transform());
    mission.SetActive(false);
    dealer.missions.emplace_back(mission);
  }
}

// The yard's ramps and the car that waits at their foot.
void BuildStuntYard(Scene& scene) {
  GameObject& yard = scene.CreateObject("StuntYard");
  for (std::size_t i = 0; i < std::size(kRampCentres); ++i) {
    BuildRamp(scene, "Ramp" + std::to_string(i), {kYardX, 0, kRampCentres[i]}, yard.transform());
  }
  engine::Engine& game = scene.engine();
  game.RegisterTemplate(kStuntCar, [](GameObject& root) {
    kit::ChassisBox(root);
    kit::BuildCarBody(root, {0.15f, 0.25f, 0.9f, 1});
    kit::AddCarSource(root, false);
  });
  if (GameObject* car = game.Instantiate(kStuntCar, kStuntCarAt, engine::Quaternion::identity())) {
    car->SetName(kStuntCar);
  }
}

// One speed gate across a road: an arch the player drives under, its trigger the road's width.
struct Gate {
  const char* name;
  Vector3 at;
  float heading;  // degrees: the gate faces along the road
};
// On the grid's long edge roads, north and west, away from the jobs' stops and the dealers.
constexpr Gate kGates[] = {
    {"NorthRoadGate", {100, 0, 160}, 90},
    {"WestRoadGate", {-120, 0, 110}, 0},
};

void BuildGate(Scene& scene, const Gate& gate, Transform& parent) {
  GameObject& object = kit::Place(scene, gate.name, gate.at, &parent);
  object.transform().SetEulerAngles({0, gate.heading, 0});
  object.SetLayer(physics::kIgnoreRaycastLayer);
  auto& trigger = object.AddComponent<physics::BoxCollider>();
  trigger.SetCenter({0, 2.5f, 0});
  trigger.SetSize({12, 5, 2});
  trigger.SetIsTrigger(true);
  // The banner the required speed stands for: a bar across the road over the traffic.
  GameObject& banner =
      kit::Shape(scene, "Banner", engine::Shape::Box, {0, 5.5f, 0}, {12.5f, 1, 0.2f}, kGateColour, &object.transform());
  auto& point = object.AddComponent<SpeedPoint>();
  point.sp = banner.GetComponent<engine::Renderer>();
  point.col = trigger;
}

// The hub's speed-reward panel: the speed reached and the coins paid, over the middle of the HUD.
void BuildSpeedRewardPanel(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& panel = menukit::Panel(scene, "SpeedReward", city.hud, {0.5f, 0.68f}, {0, 0}, {320, 150});
  menukit::Picture(panel, "RewardBack", {0.05f, 0.2f, 0.3f, 0.85f}).raycastTarget = false;
  auto& reward = panel.AddComponent<SpeedReward>();
  reward.rewardText = kit::Label(scene, "RewardText", panel.transform(), "", {0.5f, 0.5f}, {0, 0}, 30);
  panel.SetActive(false);
  city.hub.speedReward = panel;
}

}  // namespace

void BuildSpeedGates(CityBuild& city) {
  BuildSpeedRewardPanel(city);
  GameObject& gates = city.scene.CreateObject("SpeedGates");
  for (const Gate& gate : kGates) BuildGate(city.scene, gate, gates.transform());
}

void BuildStuntMissions(CityBuild& city) {
  Scene& scene = city.scene;
  scene.engine().RegisterTemplate(kStuntPoint, BuildStuntPoint);
  BuildStuntYard(scene);
  GameObject* dealers = city.hub.dealer.get();
  if (auto* dealer = dealers ? dealers->GetComponentInChildren<MCarStuntsDealer>(true) : nullptr) {
    BuildStuntRuns(scene, *dealer);
  }
}

}  // namespace scenes::mainplay
