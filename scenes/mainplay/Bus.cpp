#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hud/ClipOnShow.h"
#include "jobs/BusBlackImage.h"
#include "jobs/BusDealer.h"
#include "jobs/BusManager.h"
#include "jobs/BusPassanger.h"
#include "jobs/BusRoute.h"
#include "jobs/BusStopPoint.h"
#include "jobs/MDealers.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/spline/Spline.h"
#include "scenes/CarKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/mainplay/JobPanels.h"
#include "scenes/mainplay/ParkPieces.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "vehicles/CarCameraConfig.h"
#include "vehicles/CarDriveSource.h"

namespace scenes::mainplay {

namespace {

using menukit::AnimatedWith;
using menukit::Panel;
using menukit::Picture;
using menukit::TextButton;

// The bus waits in its bay south-west of the police station, beyond the road south of the station
// and beside the road west of it, off both roads and their pavements, facing north up the west
// road; the depot's sign and the dealer stand by its door. The job's button on the big map sits
// on the bus, clear of the taxi's and the names.
const Vector3 kBusHome{-27, 0, -103};
const Vector3 kDealerPlace{-23.5f, 0, -103};
const Color kBusBlue{0.15f, 0.42f, 0.78f, 1};
const Color kBusWhite{0.92f, 0.92f, 0.9f, 1};
const Color kGlass{0.55f, 0.75f, 0.85f, 0.35f};

// The bus's size, and its door at the front of the right side.
const Vector3 kShellSize{2.5f, 2.5f, 9};
const Vector3 kDoorStep{2.4f, 0, 3.2f};   // on the pavement outside the door
const Vector3 kDoorInside{0.8f, 0.5f, 3.2f};
constexpr float kFloor = 0.5f;
// The seats, left and right of the aisle from the front back.
const std::array<Vector3, 4> kSeats{{{-0.65f, kFloor, 1.6f}, {0.65f, kFloor, 0.2f}, {-0.65f, kFloor, -1.2f},
                                     {0.65f, kFloor, -2.6f}}};
constexpr float kWalkSpeed = 1.6f;
constexpr float kStartSide = 2.1f;  // how far beside the bus's middle the player gets in

// A stop: where the bus pulls in, the way the bus faces there (its door side, on its right, is
// the pavement), and its name, which passengers get on and off by.
struct Stop {
  const char* name;
  Vector3 at;
  float yaw;
};
// A passenger of a route: the stops it rides between and its seat.
struct Rider {
  const char* pick;
  const char* drop;
  int seat;
  Color look;
};
struct Route {
  std::array<Stop, 3> stops;
  std::array<Rider, 3> riders;
};

// Three routes on the traffic's roads, each driven in the lane beside its pavement: north up the
// west road, east along the north cross road and south down the east road.
const std::array<Route, 3> kRoutes{{
    {{{{"West Gate", {-37, 0, -15}, 0}, {"Mansion Hill", {-37, 0, 40}, 0}, {"North Fields", {-37, 0, 120}, 0}}},
     {{{"West Gate", "Mansion Hill", 0, {0.8f, 0.25f, 0.2f, 1}},
       {"West Gate", "North Fields", 1, {0.2f, 0.6f, 0.3f, 1}},
       {"Mansion Hill", "North Fields", 2, {0.6f, 0.4f, 0.75f, 1}}}}},
    {{{{"Uptown West", {-20, 0, 77}, 90}, {"Mafia Row", {70, 0, 77}, 90}, {"Uptown East", {160, 0, 77}, 90}}},
     {{{"Uptown West", "Mafia Row", 0, {0.9f, 0.6f, 0.1f, 1}},
       {"Uptown West", "Uptown East", 1, {0.25f, 0.35f, 0.8f, 1}},
       {"Mafia Row", "Uptown East", 3, {0.7f, 0.2f, 0.45f, 1}}}}},
    {{{{"Market", {117, 0, 40}, 180}, {"Park Gate", {117, 0, -40}, 180}, {"Harbour", {117, 0, -120}, 180}}},
     {{{"Market", "Park Gate", 1, {0.3f, 0.7f, 0.7f, 1}},
       {"Market", "Harbour", 2, {0.85f, 0.45f, 0.3f, 1}},
       {"Park Gate", "Harbour", 0, {0.45f, 0.55f, 0.2f, 1}}}}},
}};

// The bus's seats and the fixed path from the pavement through the door to each of them.
struct Cabin {
  std::array<Transform*, 4> seats{};
  std::array<spline::SplinePath*, 4> paths{};
  Transform* doorStep = nullptr;
};

Cabin BuildCabin(Scene& scene, Transform& bus) {
  Cabin cabin;
  GameObject& seats = scene.CreateObject("Seats", &bus);
  GameObject& paths = scene.CreateObject("SeatPaths", &bus);
  Transform& step = kit::Place(scene, "DoorStep", kDoorStep, &bus).transform();
  Transform& inside = kit::Place(scene, "DoorInside", kDoorInside, &bus).transform();
  cabin.doorStep = &step;
  for (std::size_t i = 0; i < kSeats.size(); ++i) {
    const Vector3 at = kSeats[i];
    GameObject& seat = kit::Place(scene, "Seat" + std::to_string(i), at, &seats.transform());
    seat.transform().SetLocalEulerAngles({0, 0, 0});  // facing the front
    kit::Shape(scene, "Cushion", engine::Shape::Box, {0, -0.1f, 0}, {0.7f, 0.15f, 0.6f}, {0.3f, 0.3f, 0.35f, 1},
               &seat.transform());
    GameObject& aisle = kit::Place(scene, "Aisle" + std::to_string(i), {0, kFloor, at.z}, &paths.transform());
    GameObject& path = scene.CreateObject("Path" + std::to_string(i), &paths.transform());
    auto& walk = path.AddComponent<spline::SplinePath>();
    walk.curved = false;
    walk.waypoints = {step, inside, aisle.transform(), seat.transform()};
    cabin.seats[i] = &seat.transform();
    cabin.paths[i] = &walk;
  }
  return cabin;
}

// The job's bus on the city's car body: a long shell with windows, the door that slides open at
// the front of its right side, its seats and their paths, and its job hooks.
GameObject& BuildBus(CityBuild& city, BusDealer& dealer, Cabin& cabin) {
  Scene& scene = city.scene;
  GameObject& home = kit::Place(scene, "BusHome", kBusHome);
  GameObject& root = kit::Place(scene, "JobBus", kBusHome);
  Transform& bus = root.transform();
  physics::BoxCollider& box = kit::ChassisBox(root);
  // As long and wide as the shell, and no taller than a car's body, so it rides as steadily.
  box.SetCenter({0, 1, 0});
  box.SetSize({kShellSize.x, 1.2f, kShellSize.z});
  kit::BuildCarBody(root, kBusBlue);
  // The player gets in and out by the front door, on the pavement side, clear of the wide body.
  if (Transform* start = bus.Find("StartLocations/DriverSide")) {
    start->SetLocalPosition({kStartSide, 0, kDoorStep.z});
    start->SetLocalEulerAngles({0, -90, 0});
  }
  if (Transform* start = bus.Find("StartLocations/PassengerSide")) start->SetLocalPosition({kStartSide, 0, 0.1f});
  if (auto* car = root.GetComponent<carphysics::CarController>()) car->maxSpeed = 22;
  if (auto* framing = root.GetComponent<CarCameraConfig>()) {
    framing->distance = 12;
    framing->height = 4;
  }
  kit::Shape(scene, "Shell", engine::Shape::Box, {0, 1, 0}, {kShellSize.x, 1.2f, kShellSize.z}, kBusBlue, &bus);
  kit::Shape(scene, "Windows", engine::Shape::Box, {0, 2.1f, 0}, {kShellSize.x - 0.05f, 1, kShellSize.z - 0.1f}, kGlass,
             &bus);
  kit::Shape(scene, "Roof", engine::Shape::Box, {0, 2.7f, 0}, {kShellSize.x, 0.2f, kShellSize.z}, kBusWhite, &bus);
  kit::Shape(scene, "Stripe", engine::Shape::Box, {0, 1.45f, 0}, {kShellSize.x + 0.02f, 0.15f, kShellSize.z + 0.02f},
             kBusWhite, &bus);

  GameObject& door = kit::Place(scene, "Door", {0, 0, 0}, &bus);
  auto& doorAnimator = door.AddComponent<engine::Animator>();
  GameObject& leaf =
      kit::Shape(scene, "DoorLeaf", engine::Shape::Box, {1.27f, 1.5f, 3.2f}, {0.06f, 2.2f, 1.1f}, kBusWhite, &door.transform());
  auto& slide = door.AddComponent<AnimatedLeaves>();
  slide.animator = doorAnimator;
  slide.Add(leaf.transform(), {1.33f, 1.5f, 2.1f}, {0, 0, 0});

  cabin = BuildCabin(scene, bus);

  auto& doorSound = root.AddComponent<engine::AudioSource>();
  doorSound.playOnAwake = false;
  doorSound.SetSpatialBlend(1);
  auto& hook = root.AddComponent<BusManager>();
  hook.doorAnimator = doorAnimator;
  hook.busDoorAudio = doorSound;
  hook.doorOpenClip = "BusDoorOpen";
  hook.doorCloseClip = "BusDoorClose";
  hook.busDealer = dealer;
  hook.fixedPosition = home.transform();
  hook.isFixedJobTaxi = true;
  auto& source = kit::AddCarSource(root, false);
  source.isJobVehicle = true;
  source.resetPositionEvent = {"GoBackToJobPoint"};
  return root;
}

GameObject& BuildDealer(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& object = kit::Place(scene, "BusDealer", kDealerPlace);
  auto& dealer = object.AddComponent<BusDealer>();
  dealer.startingPoint = kit::Place(scene, "StartingPoint", {0, 0, 0}, &object.transform()).transform();
  kit::Shape(scene, "DepotSign", engine::Shape::Box, {1.5f, 2.4f, 0}, {0.1f, 0.8f, 1.4f}, kBusBlue, &object.transform());
  kit::Shape(scene, "DepotPost", engine::Shape::Cylinder, {1.5f, 1, 0}, {0.1f, 1, 0.1f}, {0.4f, 0.4f, 0.4f, 1},
             &object.transform());
  GameObject& marker = kit::Place(scene, "MapMarker", {0, 0, 0}, &object.transform());
  auto& icon = marker.AddComponent<minimap::MinimapMarker>();
  icon.icon = "BusDealerIcon";
  icon.iconColor = kBusBlue;
  dealer._mapMarker = marker;
  if (GameObject* dialog = scene.FindByPath("DialogCanvas/LeaveJobDialog")) dealer.leaveJobDialog = *dialog;
  return object;
}

// The fade at a stop: a black image over the city, on the hub's blend canvas, whose clip
// darkens it and says so when it is fully black.
void BuildBlackImage(CityBuild& city, BusDealer& dealer) {
  Scene& scene = city.scene;
  GameObject* canvas = scene.FindByPath("BlendCanvas");
  Transform& parent = canvas ? canvas->transform() : city.dialogs;
  GameObject& fade = menukit::FullScreen(scene, "BusBlackImage", parent);
  engine::Image& image = Picture(fade, "", {0, 0, 0, 0});
  image.raycastTarget = false;
  engine::Animator& animator = AnimatedWith(fade, {{"Fill", 0.6f, "IFilled", 1.f}});
  fade.GetComponent<AnimatorClips>()->fade = image;
  auto& show = fade.AddComponent<ClipOnShow>();
  show.animator = animator;
  show.trigger = "Fill";
  fade.AddComponent<BusBlackImage>().image = image;
  fade.SetActive(false);
  dealer.busBlackImage = fade;
}

// The stop trigger: a pad across the kerb lane, seen on the minimap; hidden until a route shows it.
BusStopPoint& BuildStopPoint(CityBuild& city, BusDealer& dealer, BusManager& bus) {
  Scene& scene = city.scene;
  GameObject& object = scene.CreateObject("BusStopPoint");
  object.SetLayer(physics::kIgnoreRaycastLayer);
  auto& box = object.AddComponent<physics::BoxCollider>();
  box.SetCenter({0, 1.5f, 0});
  box.SetSize({6, 3, 12});
  box.SetIsTrigger(true);
  kit::Shape(scene, "Pad", engine::Shape::Box, {0, 0.03f, 0}, {4, 0.05f, 10}, {0.2f, 0.6f, 1, 0.6f}, &object.transform());
  auto& icon = object.AddComponent<minimap::MinimapMarker>();
  icon.icon = "BusStopIcon";
  icon.iconColor = kBusBlue;
  icon.showOnRim = true;
  auto& point = object.AddComponent<BusStopPoint>();
  point.busDealer = dealer;
  point.busManager = bus;
  point.box = box;
  object.SetActive(false);
  dealer.stopPoint = point;
  return point;
}

// A passenger: a figure without a collider, so that riding it does not weigh on the bus.
BusPassanger& BuildPassenger(Scene& scene, const std::string& name, const Rider& rider, Transform& home,
                             Transform& group, const Cabin& cabin) {
  GameObject& figure = kit::Place(scene, name, home.position(), &group);
  figure.transform().SetRotation(home.rotation());
  kit::Shape(scene, "Body", engine::Shape::Capsule, {0, 0.9f, 0}, {0.5f, 0.85f, 0.5f}, rider.look, &figure.transform());
  kit::Shape(scene, "Head", engine::Shape::Sphere, {0, 1.62f, 0}, {0.32f, 0.32f, 0.32f}, {0.9f, 0.75f, 0.6f, 1},
             &figure.transform());
  engine::Animator& animator =
      AnimatedWith(figure, {{"Walk", 0.8f, {}, {}}, {"Sit", 0.5f, {}, {}}, {"Idle", 0.5f, {}, {}}});
  auto& mover = figure.AddComponent<spline::SplineMover>();
  const auto seat = static_cast<std::size_t>(rider.seat);
  mover.path = cabin.paths[seat];
  mover.speed = kWalkSpeed;
  auto& passenger = figure.AddComponent<BusPassanger>();
  passenger.pickStop = rider.pick;
  passenger.dropStop = rider.drop;
  passenger.anim = animator;
  passenger.seat = cabin.seats[seat];
  passenger.target = cabin.doorStep;
  passenger.myOirigonalParent = group;
  passenger.myStartingPosition = home;
  passenger.mover = mover;
  return passenger;
}

// A stop's sign and shelter on the pavement at the bus's right, seen on the minimap while it is
// the stop to drive to.
GameObject& BuildStop(Scene& scene, const Stop& stop, Transform& route) {
  GameObject& object = kit::Place(scene, stop.name, stop.at, &route);
  object.transform().SetEulerAngles({0, stop.yaw, 0});
  kit::Shape(scene, "Sign", engine::Shape::Box, {4.6f, 2.5f, 2}, {0.1f, 0.7f, 0.7f}, kBusBlue, &object.transform());
  kit::Shape(scene, "Post", engine::Shape::Cylinder, {4.6f, 1.1f, 2}, {0.08f, 1.1f, 0.08f}, {0.4f, 0.4f, 0.4f, 1},
             &object.transform());
  kit::Shape(scene, "Shelter", engine::Shape::Box, {5.5f, 2.6f, -0.5f}, {1.4f, 0.1f, 3}, kGlass, &object.transform());
  object.SetActive(false);
  return object;
}

void BuildRoutes(CityBuild& city, BusDealer& dealer, BusStopPoint& trigger, const Cabin& cabin) {
  Scene& scene = city.scene;
  GameObject& routes = scene.CreateObject("BusRoutes");
  for (std::size_t r = 0; r < kRoutes.size(); ++r) {
    const Route& data = kRoutes[r];
    GameObject& object = scene.CreateObject("BusRoute" + std::to_string(r), &routes.transform());
    auto& route = object.AddComponent<BusRoute>();
    route.stopPoint = trigger;
    route.dealer = dealer;
    for (const Stop& stop : data.stops) route.stops.emplace_back(BuildStop(scene, stop, object.transform()));

    GameObject& riders = scene.CreateObject("Passengers", &object.transform());
    GameObject& homes = scene.CreateObject("Homes", &object.transform());
    for (std::size_t p = 0; p < data.riders.size(); ++p) {
      const Rider& rider = data.riders[p];
      const Stop* pick = nullptr;
      for (const Stop& stop : data.stops) {
        if (std::string(stop.name) == rider.pick) pick = &stop;
      }
      if (!pick) continue;
      // On the pavement by the stop's sign, facing the road.
      GameObject& home = kit::Place(scene, "Home" + std::to_string(p), pick->at, &homes.transform());
      home.transform().SetEulerAngles({0, pick->yaw - 90, 0});
      home.transform().SetPosition(pick->at + home.transform().forward() * -4.2f +
                                   home.transform().right() * (1.2f * static_cast<float>(p) - 0.5f));
      route.passengers.emplace_back(
          BuildPassenger(scene, "Passenger" + std::to_string(p), rider, home.transform(), riders.transform(), cabin));
    }
    object.SetActive(false);
    dealer.busRoute.emplace_back(route);
  }
}

// The job's panel while it runs, with its way out, and the pay panel of a stop.
void BuildPanels(CityBuild& city, BusDealer& dealer, BusManager& bus) {
  Scene& scene = city.scene;
  GameObject& running = Panel(scene, "BusJobPanel", city.hud, {0, 0}, {24, 140}, {300, 120});
  Picture(running, "BusPanelBack", {0.05f, 0.1f, 0.2f, 0.8f});
  kit::Label(scene, "Title", running.transform(), "BUS DRIVER", {0.5f, 1}, {0, -14}, 24).color = kBusWhite;
  TextButton(scene, "LeaveButton", running.transform(), "LEAVE JOB", {0.5f, 0}, {0, 12}, &bus, "AskedLeaveJobDialog");
  running.SetActive(false);
  dealer.startBusMissionPanel = running;

  BuildJobPayPanel(city, dealer, "BusRewardPanel");
}

}  // namespace

void BuildBusJob(CityBuild& city) {
  engine::AudioClips::Register("BusDoorOpen", 1.2f);
  engine::AudioClips::Register("BusDoorClose", 1.2f);

  GameObject& object = BuildDealer(city);
  auto& dealer = *object.GetComponent<BusDealer>();
  Cabin cabin;
  GameObject& bus = BuildBus(city, dealer, cabin);
  auto& hook = *bus.GetComponent<BusManager>();
  dealer.Currentbus = bus.transform();
  BuildBlackImage(city, dealer);
  BusStopPoint& trigger = BuildStopPoint(city, dealer, hook);
  BuildRoutes(city, dealer, trigger, cabin);
  BuildPanels(city, dealer, hook);

  AddDealer(city, MDealers::Bus, object);
  GameObject& mapPoint = kit::Place(city.scene, "BusMapPoint", kBusHome);
  AddJobToMap(city, MDealers::Bus, mapPoint.transform(), "Bus");
}

}  // namespace scenes::mainplay
