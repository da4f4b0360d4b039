#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/Layers.h"
#include "core/hub/MPooler.h"
#include "core/hud/ThrustKeys.h"
#include "platform/carphysics/CarController.h"
#include "platform/character/Ability.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/CarKit.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "vehicles/Plane.h"
#include "vehicles/PlaneDriveSource.h"
#include "vehicles/VehicleSpawners.h"

namespace scenes::mainplay {

namespace {

// The airfield lies in the open strip west of the streets: a runway south from the planes'
// stand, across from the mansion, to the hangar at its far end.
// Clear of the lamp posts of the centre's cross street, which stand every 40 m up to x = -160.
constexpr float kRunwayX = -175;
const Vector3 kRunwayCentre{kRunwayX, 0.01f, -40};
const Vector3 kRunwaySize{16, 0.02f, 200};
// Clear of the rail loop's corner to the south-west.
const Vector3 kHangarCentre{kRunwayX, 12, -160};
const Vector3 kHangarSize{20, 24, 16};
// Where the plane spawner puts planes: at the runway's north end, facing south down it.
const Vector3 kPlaneStand{kRunwayX, 0, 58};
constexpr float kPlaneStandYaw = 180;
constexpr int kPlanesInPool = 2;
// The stand is some 200 m from the station yard where a new player starts.
constexpr float kSpawnerRadius = 220;

// The fuselage sits on car wheels; the flight model lifts it on its own forces.
const Vector3 kFuselageCentre{0, 1.1f, 0};
const Vector3 kFuselageSize{2, 1.4f, 8};
constexpr float kAxleHeight = 0.35f;

// Flight tuning: level flight at 0.7 throttle, a gentle climb and 25 m/s at full; a crash is
// anything faster than 20 m/s, so a plane sinks onto the runway at low throttle and hits a wall
// at full.
constexpr float kPower = 50;
constexpr float kLiftPower = 14;
constexpr float kAcceleration = 0.5f;
constexpr float kTurnPower = 400;
constexpr float kUprightStrength = 2;
constexpr float kCollideVelocity = 20;

struct PlaneModel {
  Transform* model = nullptr;
  GameObject* propeller = nullptr;
  GameObject* fanBlade = nullptr;   // shown while somebody flies it
  GameObject* idleBlade = nullptr;  // shown while it stands empty
};

// The model the flight turns and shifts; the colliders stay with the body.
PlaneModel BuildPlaneModel(Scene& scene, Transform& plane) {
  GameObject& graphics = kit::Place(scene, "Graphics", {}, &plane);
  Transform& model = graphics.transform();
  const Color paint{0.85f, 0.85f, 0.9f, 1};
  kit::Shape(scene, "Fuselage", engine::Shape::Box, kFuselageCentre, kFuselageSize, paint, &model);
  kit::Shape(scene, "Wings", engine::Shape::Box, {0, 1.3f, 0.5f}, {14, 0.2f, 2.2f}, paint, &model);
  kit::Shape(scene, "Tail", engine::Shape::Box, {0, 2.3f, -3.6f}, {0.2f, 1.6f, 1}, {0.8f, 0.2f, 0.2f, 1}, &model);
  kit::Shape(scene, "Stabiliser", engine::Shape::Box, {0, 1.6f, -3.6f}, {5, 0.15f, 1}, paint, &model);
  GameObject& spinner = kit::Place(scene, "Propeller", {0, 1.1f, 4.1f}, &model);
  GameObject& blade = kit::Shape(scene, "FanBlade", engine::Shape::Box, {}, {3, 0.25f, 0.08f}, {0.15f, 0.15f, 0.15f, 1},
                                 &spinner.transform());
  blade.SetActive(false);
  GameObject& idleBlade = kit::Shape(scene, "IdleBlade", engine::Shape::Box, {}, {3, 0.25f, 0.08f},
                                     {0.3f, 0.3f, 0.3f, 1}, &spinner.transform());
  return {&model, &spinner, &blade, &idleBlade};
}

// The flight model, tuned as above, banking and shifting the model as it turns. Off until flown.
Airplane& AddFlight(GameObject& root, Transform& model) {
  auto& flight = root.AddComponent<Airplane>();
  flight.power = kPower;
  flight.liftPower = kLiftPower;
  flight.acceleration = kAcceleration;
  flight.turnPower = kTurnPower;
  flight.uprightStrength = kUprightStrength;
  flight.graphicsTurnAngle = 0.5f;
  flight.graphicsBankAngle = 20;
  flight.graphicsDisplacement = 0.5f;
  flight.graphics = model;
  flight.SetEnabled(false);
  return flight;
}

void BuildPlane(GameObject& root) {
  Scene& scene = root.scene();
  Transform& plane = root.transform();

  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(1000);
  body.SetIsKinematic(true);  // parked until flown
  auto& fuselage = root.AddComponent<physics::BoxCollider>();
  fuselage.SetCenter(kFuselageCentre);
  fuselage.SetSize(kFuselageSize);

  const PlaneModel looks = BuildPlaneModel(scene, plane);
  Transform& model = *looks.model;
  GameObject& spinner = *looks.propeller;
  GameObject& blade = *looks.fanBlade;
  GameObject& idleBlade = *looks.idleBlade;

  kit::CarWheels(scene, plane, kAxleHeight);
  GameObject& gear = plane.Find("Wheels")->gameObject();
  auto& ground = root.AddComponent<carphysics::CarController>();
  ground.maxSpeed = 90;
  ground.engineClip = "PlaneEngine";
  ground.SetEnabled(false);

  Airplane& flight = AddFlight(root, model);

  auto& engineSound = root.AddComponent<engine::AudioSource>();
  engineSound.SetClip("PlaneEngine");
  engineSound.SetLoop(true);
  engineSound.playOnAwake = false;

  auto& controls = root.AddComponent<ControlSwitch>();
  controls.rcc = ground;
  controls.airPlaneController = flight;
  controls.rigid = body;
  // Ahead of the nose, outside the plane's own collider, at wheel height.
  controls.onSurfaceCheckPoint = kit::Place(scene, "SurfaceCheck", {0, 0.6f, 4.6f}, &plane).transform();
  controls.wheelCollider = gear;
  controls.hasPropeller = true;
  controls.propeller = spinner.transform();
  controls.audio = engineSound;
  // Behind and above the tail, looking ahead past the plane.
  GameObject& view = kit::Place(scene, "CameraTarget", {0, 5, -16}, &plane);
  view.transform().SetLocalEulerAngles({10, 0, 0});
  controls.cameraTarget = view.transform();
  controls.SetEnabled(false);

  root.AddComponent<character::AttributeManager>();
  auto& health = root.AddComponent<character::Health>();
  auto& crash = root.AddComponent<Explode>();
  crash.collideVelocity = kCollideVelocity;
  crash.health = health;

  root.AddComponent<MPooler>().poolName = MPooler::PoolName::PlanePool;

  auto& source = root.AddComponent<PlaneDriveSource>();
  source.m_DriverLocation = kit::Place(scene, "DriverLocation", {0, 1.0f, 1}, &plane).transform();
  source.rigid = body;
  source.health = health;
  source.groundWheelColliders = gear;
  source.fanBlade = blade;
  source.myparticles = idleBlade;
  source.firePoint = kit::Place(scene, "FirePoint", {0, 1.1f, 4.5f}, &plane).transform();
  // A pilot walks to the first: the left side, which faces the city from the stand.
  GameObject& starts = scene.CreateObject("StartLocations", &plane);
  kit::DoorSpot(scene, "LeftSide", {-1.8f, 0, 1}, 90, starts.transform());
  kit::DoorSpot(scene, "RightSide", {1.8f, 0, 1}, -90, starts.transform());
}

// The plane's panel: the thrust slider (R and F on the keyboard), with the ground and air hints.
void BuildPlaneControls(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  GameObject& panel = menukit::FullScreen(scene, "PlaneControls", city.hud);
  GameObject& thrust = menukit::Panel(scene, "ThrustSlider", panel.transform(), {1, 0}, {-60, 60}, {360, 40});
  menukit::Picture(thrust, "SliderBack", {0, 0, 0, 0.5f});
  auto& slider = thrust.AddComponent<engine::Slider>();
  slider.SetRange(-1, 1);
  slider.SetValue(-1);
  kit::Label(scene, "Caption", thrust.transform(), "THRUST  R / F", {0.5f, 1}, {0, 26}, 24);
  panel.AddComponent<ThrustKeys>().slider = slider;
  hub.thurstSlider = slider;

  GameObject& onGround = menukit::Panel(scene, "GroundControls", panel.transform(), {0, 0}, {40, 60}, {420, 40});
  kit::Label(scene, "Hint", onGround.transform(), "W / S  ROLL   A / D  STEER", {0, 0.5f}, {0, 0}, 24);
  GameObject& inAir = menukit::Panel(scene, "AirControls", panel.transform(), {0, 0}, {40, 60}, {420, 40});
  kit::Label(scene, "Hint", inAir.transform(), "MOUSE  STEER", {0, 0.5f}, {0, 0}, 24);
  inAir.SetActive(false);
  hub.surfaceController = onGround;
  hub.airController = inAir;
  panel.SetActive(false);
  hub.planeController = panel;
}

}  // namespace

void BuildAirfield(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  engine::Engine& engine = scene.engine();

  GameObject& field = scene.CreateObject("Airfield");
  kit::Shape(scene, "Runway", engine::Shape::Box, kRunwayCentre, kRunwaySize, {0.2f, 0.2f, 0.22f, 1}, &field.transform());
  GameObject& hangar = kit::Shape(scene, "Hangar", engine::Shape::Box, kHangarCentre, kHangarSize,
                                  {0.45f, 0.5f, 0.45f, 1}, &field.transform());
  hangar.AddComponent<physics::BoxCollider>();

  // The plane's follow camera rides on the plane mode's camera.
  hub.planeCamera = hub.plane_Camera->gameObject().AddComponent<JetCamera>();
  BuildPlaneControls(city);

  engine.RegisterTemplate("Plane", BuildPlane);
  Transform& pool = *hub.planePool;
  for (int i = 0; i < kPlanesInPool; ++i) {
    if (GameObject* plane = engine.Instantiate("Plane", &pool)) plane->SetActive(false);
  }

  GameObject& markers = scene.CreateObject("PlaneSpawnPoints");
  GameObject& stand = kit::Place(scene, "PlaneSpawnPoints0", kPlaneStand, &markers.transform());
  stand.transform().SetEulerAngles({0, kPlaneStandYaw, 0});
  stand.SetLayer(layers::kPlaneMarker);
  auto& box = stand.AddComponent<physics::BoxCollider>();
  box.SetSize({3, 2, 5});
  box.SetIsTrigger(true);

  auto& spawner = scene.CreateObject("PlaneSpawner").AddComponent<MPlaneSpawner>();
  spawner.radius = kSpawnerRadius;
  spawner.ignoreMask = physics::LayerBit(layers::kPlaneMarker);
}

}  // namespace scenes::mainplay
