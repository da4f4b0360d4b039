#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/MPooler.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/carphysics/Skidmarks.h"
#include "platform/character/Ability.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/CarKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/SceneKit.h"
#include "vehicles/BodyColors.h"
#include "vehicles/CarDriveSource.h"
#include "vehicles/EnterPrompt.h"
#include "vehicles/MCarController.h"
#include "vehicles/WheelSkidmarks.h"

namespace scenes::mainplay {

namespace {

// Where the city's drivable test car is parked: beside the police-station yard, so a new player
// sees it as he starts. Its pivot rests this high on its springs.
const Vector3 kTestCarPosition{6, 0.16f, -34};

// The invisible walls round the ground's edge that keep walkers and cars on it: without them one
// walks off the edge and falls for ever. Tall enough that a car jumping at the edge meets them too.
constexpr float kBorderHeight = 60;
constexpr float kBorderThickness = 4;

// A 1200 kg saloon on four wheels: steered at the front, driven and handbraked at the rear. It
// stands parked with its engine off and its controller switched off until its car drive source
// seats somebody.
void BuildTestCar(GameObject& root) {
  Scene& scene = root.scene();
  Transform& car = root.transform();
  root.SetTag("TrafficCar");

  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(1200);
  auto& chassis = root.AddComponent<physics::BoxCollider>();
  chassis.SetSize({1.8f, 0.5f, 4});
  chassis.SetCenter({0, 0.35f, 0});
  GameObject& paint = kit::Shape(scene, "Body", engine::Shape::Box, {0, 0.55f, 0}, {1.8f, 0.8f, 4},
                                 {0.7f, 0.1f, 0.1f, 1}, &car);
  root.AddComponent<CarColor>().carRenderer.emplace_back(paint.GetComponent<engine::Renderer>());
  root.AddComponent<engine::Animator>();  // the doors

  GameObject& models = scene.CreateObject("WheelModels", &car);
  for (carphysics::CarWheel* wheel : kit::CarWheels(scene, car, 0.2f)) {
    GameObject& object = wheel->gameObject();
    GameObject& model = kit::Shape(scene, object.name() + "Model", engine::Shape::Cylinder,
                                   object.transform().localPosition(), {0.7f, 0.25f, 0.7f}, {0.1f, 0.1f, 0.1f, 1},
                                   &models.transform());
    wheel->wheelModel = model.transform();
    object.AddComponent<WheelSkidmarks>();
  }

  auto& controller = root.AddComponent<MCarController>();
  controller.nosFlame = kit::NosFlame(scene, "NosFlame", {0, 0.3f, -2.1f}, car);
  controller.SetEnabled(false);

  kit::AddFraming(root, kit::kCarFraming);

  root.AddComponent<MPooler>().poolName = MPooler::PoolName::PlayerCarPool;

  // The seat, and where a character gets in and out: by the driver's door first, then by the
  // passenger's, each facing the car.
  kit::Place(scene, "DriverLocation", {-0.4f, 0.6f, 0.1f}, &car);
  GameObject& starts = scene.CreateObject("StartLocations", &car);
  kit::DoorSpot(scene, "DriverSide", {-1.6f, -0.16f, 0.1f}, 90, starts.transform());
  kit::DoorSpot(scene, "PassengerSide", {1.6f, -0.16f, 0.1f}, -90, starts.transform());
  // It rests on its springs where it is parked, so a driver finds it settled on its wheels.
  kit::AddCarSource(root, false).freezeWhenParked = false;
}

// Each pooled kind waits, switched off, under its own holder.
void BuildPools(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  GameObject& pools = scene.CreateObject("VehiclePools");
  struct Pool {
    const char* name;
    engine::Handle<Transform> KorvinController::*slot;
  };
  const Pool kinds[] = {
      {"PlayerCarPool", &KorvinController::playerCarPool}, {"HeliPool", &KorvinController::heliPool},
      {"BoatPool", &KorvinController::boatPool},           {"PlanePool", &KorvinController::planePool},
      {"LuxuryCarPool", &KorvinController::luxuryCarPool}, {"JetPackCarPool", &KorvinController::jetPackCarPool},
      {"PoliceCarPool", &KorvinController::policeCarPool},
  };
  for (const Pool& pool : kinds) hub.*pool.slot = scene.CreateObject(pool.name, &pools.transform()).transform();
}

}  // namespace

void BuildVehicles(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;

  // The ground the cars roll on and people walk on.
  const Vector3 centre{(kGroundWest + kGroundEast) / 2, 0, (kGroundSouth + kGroundNorth) / 2};
  const Vector3 size{kGroundEast - kGroundWest, 1, kGroundNorth - kGroundSouth};
  GameObject& ground = kit::Place(scene, "CityGround", centre + Vector3{0, -0.5f, 0});
  ground.AddComponent<physics::BoxCollider>().SetSize(size);
  struct Wall {
    const char* name;
    Vector3 position;
    Vector3 size;
  };
  constexpr float kHalf = kBorderThickness / 2;
  const float across = size.x + 2 * kBorderThickness;
  const float along = size.z + 2 * kBorderThickness;
  const Wall walls[] = {
      {"BorderEast", {kGroundEast + kHalf, kBorderHeight / 2, centre.z}, {kBorderThickness, kBorderHeight, along}},
      {"BorderWest", {kGroundWest - kHalf, kBorderHeight / 2, centre.z}, {kBorderThickness, kBorderHeight, along}},
      {"BorderNorth", {centre.x, kBorderHeight / 2, kGroundNorth + kHalf}, {across, kBorderHeight, kBorderThickness}},
      {"BorderSouth", {centre.x, kBorderHeight / 2, kGroundSouth - kHalf}, {across, kBorderHeight, kBorderThickness}},
  };
  for (const Wall& wall : walls) {
    // Placed under the ground object, whose pivot is half a metre down.
    GameObject& border = kit::Place(scene, wall.name, wall.position - centre, &ground.transform());
    border.AddComponent<physics::BoxCollider>().SetSize(wall.size);
  }

  // Tyre marks of every car.
  scene.CreateObject("Skidmarks").AddComponent<carphysics::Skidmarks>();

  // The car camera rides on the car mode's camera, switched off with it until a car is driven.
  hub.rccCarCamera = hub.Camera_Car->gameObject().AddComponent<carphysics::CarCamera>();

  BuildPools(city);

  // Near a vehicle on foot, the HUD says how to get in.
  engine::Text& prompt = kit::Label(scene, "EnterPrompt", city.hud, "E  GET IN", {0.5f, 0}, {0, 160}, 30);
  prompt.gameObject().SetActive(false);
  city.hud.gameObject().AddComponent<EnterPrompt>().prompt = prompt.gameObject();

  scene.engine().RegisterTemplate("TestCar", BuildTestCar);
  GameObject& car = scene.CreateObject("TestCar");
  car.transform().SetPosition(kTestCarPosition);
  BuildTestCar(car);
}

}  // namespace scenes::mainplay
