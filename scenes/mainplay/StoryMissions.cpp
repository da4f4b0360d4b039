#include <cstddef>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "jobs/CheckPointMission.h"
#include "jobs/ComplaintMission.h"
#include "jobs/MissionGuards.h"
#include "jobs/StoryMission.h"
#include "platform/carphysics/CarAIController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "scenes/CarKit.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"

namespace scenes::mainplay {

namespace {

using menukit::FullScreen;
using menukit::Panel;
using menukit::Picture;

constexpr const char* kDealersName = "MissionDealers";
constexpr const char* kCheckPointCar = "CheckPointCar";
constexpr const char* kComplaintCar = "ComplaintCar";
const Color kCheckPointColour{1, 0.85f, 0.1f, 0.6f};
const Color kDealerColour{0.2f, 0.9f, 1, 0.7f};

// The dealers' spots: on the blocks by the station and the centre, each box clear of the traffic's
// lanes and pavements, so that nobody driving or walking down a road walks into a mission.
struct DealerSpot {
  const char* name;
  Vector3 place;
  const char* icon;
};
constexpr DealerSpot kCheckPointSpot{"CheckPointDealer", {24, 0, -24}, "CheckPointDealerIcon"};
constexpr DealerSpot kBustingSpot{"KorvinBustingComplains", {-24, 0, -24}, "BustedDealerIcon"};
constexpr DealerSpot kEmptySpots[] = {
    {"MCarStollenDealer", {20, 0, 20}, "StolenDealerIcon"},  // west of the road along x = 40, clear of the walks to the pizza bike
    {"MCarStuntsDealer", {-28, 0, 17}, "StuntsDealerIcon"},  // east of the road along x = -40, by the stunt yard
    {"MOfficersDealer", {24, 0, 92}, "OfficersDealerIcon"},  // north of the road along z = 80
    {"ZeroDealer", {-24, 0, 92}, "ZeroDealerIcon"},
};

// One checkpoint course: its vehicle kind and template, where the player and the vehicle wait
// and the spots in order.
struct Course {
  const char* name;
  CheckPointMission::VehicleType kind;
  const char* vehicle;
  Vector3 playerAt;
  Vector3 vehicleAt;
  float heading;  // degrees about the vertical, for the player and the vehicle
  std::vector<Vector3> spots;
  std::vector<std::string> lines;
};

// The car's course runs up the east lane of the main street from beside the station's yard; the
// first spot stands just ahead of the car, where the player on foot may reach it first.
const std::vector<Course>& Courses() {
  using V = CheckPointMission::VehicleType;
  static const std::vector<Course> courses = {
      {"CarCourse", V::Car, kCheckPointCar, {1, 0, -27}, {3, 0, -24}, 0, {{3, 0, -10}, {3, 0, 30}, {3, 0, 70}},
       {"Control: a new car needs a test drive before it joins the fleet.",
        "Take it through every checkpoint before the clock runs out."}},
      {"BikeCourse", V::Bike, "PlayerBike", {8, 0, -26}, {3, 0, -24}, 0, {{3, 0, 20}, {-30, 0, 3}, {-90, 0, -3}},
       {"Control: the traffic unit wants a rider it can trust.", "Ride the course through every checkpoint."}},
      // The helicopter waits on the grass west of the road along x = 40, off its kerb.
      {"HeliCourse", V::Heli, "Helicopter", {24, 0, -30}, {28, 0, -30}, 0,
       {{34, 20, 10}, {0, 30, 60}, {-40, 25, 100}},
       {"Control: the air unit is short of pilots.", "Fly the helicopter through every checkpoint."}},
      // The boat's course loops the harbour south of the airfield's hangar, clear of the moored
      // police boat; the player waits on the quay.
      {"BoatCourse", V::Boat, "Boat", {-158, 0, -168}, {-158, 0.05f, -177}, 270,
       {{-172, 0, -175}, {-190, 0, -180}, {-176, 0, -192}},
       {"Control: the harbour patrol needs a skipper.", "Steer the boat through every checkpoint."}},
      // The player waits by the plane's door, on its left and behind the wing: from its right he
      // would walk into its body and never get in.
      {"PlaneCourse", V::Plane, "Plane", {-162, 0, -101.5f}, {-160, 0, -100}, 0,
       {{-160, 40, 40}, {-60, 50, 120}, {60, 50, 120}},
       {"Control: the airfield needs a patrol flight.", "Take off and fly through every checkpoint."}},
  };
  return courses;
}

// The complaint: a car speeding from the north end of the main street to its hideout by the
// centre, where it parks; the player is placed by the hideout.
struct Complaint {
  const char* name;
  Vector3 playerAt;
  Vector3 carAt;
  float carHeading;
  std::vector<Vector3> route;
  std::vector<std::string> lines;
};
const std::vector<Complaint>& Complaints() {
  static const std::vector<Complaint> complaints = {
      {"Complaint0", {-7, 0, -10}, {-3, 0, 60}, 180, {{-3, 0, 20}, {-3, 0, -12}},
       {"Dispatch: a caller reports a car racing down the main street.",
        "It is heading for the block south of the centre.", "Stay close to it until it is busted."}},
  };
  return complaints;
}

Transform& PlaceAt(Scene& scene, const std::string& name, const Vector3& at, float heading, Transform& parent) {
  GameObject& object = kit::Place(scene, name, at, &parent);
  object.transform().SetEulerAngles({0, heading, 0});
  return object.transform();
}

// A walk-in spot: its trigger, a ring on the ground and the minimap marker.
template <class Dealer>
Dealer& BuildDealer(Scene& scene, const DealerSpot& spot, Transform& group) {
  GameObject& object = kit::Place(scene, spot.name, spot.place, &group);
  object.SetLayer(physics::kIgnoreRaycastLayer);
  auto& trigger = object.AddComponent<physics::BoxCollider>();
  trigger.SetCenter({0, 1.5f, 0});
  trigger.SetSize({4, 3, 4});
  trigger.SetIsTrigger(true);
  GameObject& visual =
      kit::Shape(scene, "Visual", engine::Shape::Cylinder, {0, 0.03f, 0}, {3.5f, 0.03f, 3.5f}, kDealerColour,
                 &object.transform());
  GameObject& marker = kit::Place(scene, "MapMarker", {0, 0, 0}, &object.transform());
  auto& icon = marker.AddComponent<minimap::MinimapMarker>();
  icon.icon = spot.icon;
  icon.iconColor = kDealerColour;
  auto& dealer = object.AddComponent<Dealer>();
  dealer.boxCollider = trigger;
  dealer.visual = visual;
  return dealer;
}

// The one checkpoint a course moves: a trigger ring tall enough for a flying vehicle.
GameObject& BuildCheckPoint(Scene& scene, Transform& parent) {
  GameObject& point = kit::Place(scene, "CheckPoint", {0, 0, 0}, &parent);
  point.SetLayer(physics::kIgnoreRaycastLayer);
  auto& trigger = point.AddComponent<physics::BoxCollider>();
  trigger.SetCenter({0, 4, 0});
  trigger.SetSize({10, 8, 4});
  trigger.SetIsTrigger(true);
  kit::Shape(scene, "Ring", engine::Shape::Cylinder, {0, 4, 0}, {8, 0.2f, 8}, kCheckPointColour, &point.transform())
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  point.AddComponent<CheckPoint>();
  point.SetActive(false);
  return point;
}

void BuildCheckPointMissions(Scene& scene, CheckPointDealer& dealer) {
  GameObject& holder = scene.CreateObject("CheckPointMissions");
  for (const Course& course : Courses()) {
    GameObject& mission = scene.CreateObject(course.name, &holder.transform());
    auto& body = mission.AddComponent<CheckPointMission>();
    body.MissionType = course.kind;
    body.vehicle = {course.vehicle};
    body.missionStatment = course.lines;
    body.playerSpawnPosition = PlaceAt(scene, "PlayerSpawn", course.playerAt, course.heading, mission.transform());
    body.vehicleSpawnPosition = PlaceAt(scene, "VehicleSpawn", course.vehicleAt, course.heading, mission.transform());
    GameObject& spots = scene.CreateObject("Spots", &mission.transform());
    for (std::size_t i = 0; i < course.spots.size(); ++i) {
      body.capturePointSpawnPoint.emplace_back(
          PlaceAt(scene, "Spot" + std::to_string(i), course.spots[i], course.heading, spots.transform()));
    }
    body.totalPointsToCapture = static_cast<std::int32_t>(course.spots.size());
    // Its intro camera looks at the waiting vehicle.
    GameObject& cameras = kit::Place(scene, "Cameras", course.vehicleAt + Vector3{-8, 5, -10}, &mission.transform());
    cameras.transform().SetEulerAngles({18, 35, 0});
    cameras.AddComponent<engine::Camera>().depth = 1;
    body.camerasHolder = cameras;
    body.capturePointPrefab = BuildCheckPoint(scene, mission.transform());
    mission.SetActive(false);
    dealer.missions.emplace_back(mission);
  }
}

// The complaint's speeding car: its driver follows the route, its zone is where it is busted.
void BuildComplaintCar(GameObject& root) {
  Scene& scene = root.scene();
  kit::ChassisBox(root);
  kit::BuildCarBody(root, {0.9f, 0.4f, 0.05f, 1});
  auto& driver = root.AddComponent<carphysics::CarAIController>();
  driver.limitSpeed = true;
  driver.maxSpeed = 60;
  driver.SetEnabled(false);
  // Close enough to be busted: round the car, with room for the player's car beside it.
  GameObject& zone = kit::Place(scene, "BustZone", {0, 1.5f, 0}, &root.transform());
  zone.SetLayer(physics::kIgnoreRaycastLayer);
  auto& box = zone.AddComponent<physics::BoxCollider>();
  box.SetSize({14, 4, 16});
  box.SetIsTrigger(true);
  auto& bust = root.AddComponent<BustMe>();
  bust.rccAIController = driver;
  auto& route = root.AddComponent<SpeedingCarRoute>();
  route.driver = driver;
}

void BuildComplaintMissions(Scene& scene, KorvinBustingComplains& dealer) {
  GameObject& holder = scene.CreateObject("ComplaintMissions");
  for (const Complaint& complaint : Complaints()) {
    GameObject& mission = scene.CreateObject(complaint.name, &holder.transform());
    auto& body = mission.AddComponent<ComplaintMission>();
    body.missionStatment = complaint.lines;
    body.playerSpawnPosition = PlaceAt(scene, "PlayerSpawn", complaint.playerAt, 0, mission.transform());

    GameObject& route = scene.CreateObject("Route", &mission.transform());
    std::vector<engine::Handle<Transform>> points;
    for (std::size_t i = 0; i < complaint.route.size(); ++i) {
      points.emplace_back(PlaceAt(scene, "Point" + std::to_string(i), complaint.route[i], 0, route.transform()));
    }
    GameObject& car = kit::Place(scene, kComplaintCar, complaint.carAt, &mission.transform());
    car.transform().SetEulerAngles({0, complaint.carHeading, 0});
    BuildComplaintCar(car);
    car.GetComponent<SpeedingCarRoute>()->route = points;
    body.cars.emplace_back(car);

    // The cut-scenes: a camera over the street at the start, one over the hideout at the end.
    GameObject& cutScene = kit::Place(scene, "CutScene", complaint.carAt + Vector3{10, 8, -12}, &mission.transform());
    cutScene.transform().SetEulerAngles({25, -30, 0});
    cutScene.AddComponent<engine::Camera>().depth = 1;
    body.cutScene = cutScene;
    GameObject& endCutScene =
        kit::Place(scene, "EndCutScene", complaint.route.back() + Vector3{12, 6, -12}, &mission.transform());
    endCutScene.transform().SetEulerAngles({20, -45, 0});
    endCutScene.AddComponent<engine::Camera>().depth = 1;
    endCutScene.SetActive(false);
    body.endCutScene = endCutScene;
    mission.SetActive(false);
    dealer.missions.emplace_back(mission);
  }
}

// The objective car of the checkpoint courses.
void RegisterMissionCars(engine::Engine& engine) {
  engine.RegisterTemplate(kCheckPointCar, [](GameObject& root) {
    kit::ChassisBox(root);
    kit::BuildCarBody(root, {0.1f, 0.5f, 0.9f, 1});
    kit::AddCarSource(root, false);
    root.AddComponent<TrainingVehicle>();
  });
}

// The bar the complaint's target fills, hidden until the player is close to it.
void BuildBustingBar(CityBuild& city) {
  GameObject& back = Panel(city.scene, "BustingBar", city.hud, {0.5f, 1}, {0, -120}, {480, 28});
  Picture(back, "", {0, 0, 0, 0.6f}).raycastTarget = false;
  GameObject& fill = FullScreen(city.scene, "Fill", back.transform());
  engine::Image& bar = Picture(fill, "", {0.1f, 0.5f, 1, 1});
  bar.raycastTarget = false;
  bar.SetFillAmount(0);
  back.SetActive(false);
  city.hub.bustingBar = bar;
}

}  // namespace

void BuildStoryMissions(CityBuild& city) {
  Scene& scene = city.scene;
  RegisterMissionCars(scene.engine());
  BuildBustingBar(city);

  GameObject& group = scene.CreateObject(kDealersName);
  city.hub.dealer = group;
  BuildCheckPointMissions(scene, BuildDealer<CheckPointDealer>(scene, kCheckPointSpot, group.transform()));
  BuildComplaintMissions(scene, BuildDealer<KorvinBustingComplains>(scene, kBustingSpot, group.transform()));
  // Their missions come with their own stories; until then they offer nothing.
  BuildDealer<MCarStollenDealer>(scene, kEmptySpots[0], group.transform());
  BuildDealer<MCarStuntsDealer>(scene, kEmptySpots[1], group.transform());
  BuildDealer<MOfficersDealer>(scene, kEmptySpots[2], group.transform());
  BuildDealer<ZeroDealer>(scene, kEmptySpots[3], group.transform());
  scene.CreateObject("DockDealer", &group.transform()).AddComponent<DockDealer>();
}

}  // namespace scenes::mainplay
