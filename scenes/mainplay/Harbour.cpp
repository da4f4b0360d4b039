#include <string>

#include "city/Police.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MPooler.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/carphysics/WaterSurface.h"
#include "platform/character/Ability.h"
#include "platform/character/Health.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "scenes/CarKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/SceneKit.h"
#include "vehicles/BoatDriveSource.h"
#include "vehicles/MCarController.h"
#include "vehicles/WaterDetector.h"

namespace scenes::mainplay {

namespace {

using carphysics::WaterSurface;

// The water at each of the boat spawner's markers, its line just over the ground (the western
// harbour south of the airfield's hangar), and where the police boat is moored in it.
struct Water {
  const char* name;
  Vector3 centre;
  Vector2 size;
};
constexpr float kWaterLine = 0.05f;
const Water kWaters[] = {
    {"Harbour", {-175, kWaterLine, -184}, {40, 24}},
    {"Bay", {182, kWaterLine, -185}, {26, 26}},
};
const Vector3 kPoliceBoatMooring{-162, kWaterLine, -188};
constexpr int kBoatsInPool = 2;
constexpr float kWaterDrag = 0.8f;

const Color kWaterColour{0.12f, 0.35f, 0.62f, 0.9f};
const Color kHullColour{0.92f, 0.92f, 0.9f, 1};
const Color kPoliceHullColour{0.1f, 0.14f, 0.3f, 1};

void SetLayerBelow(GameObject& object, int layer) {
  for (Transform* part : object.GetComponentsInChildren<Transform>(true)) part->gameObject().SetLayer(layer);
}

// The splash at the stern, which the water detector shows while the boat is in the water; the
// detector itself is shown only while the boat is driven.
GameObject& BuildWake(Scene& scene, Transform& boat) {
  GameObject& wake = kit::Place(scene, "WaterDetector", {0, 0.1f, -2.4f}, &boat);
  auto& feel = wake.AddComponent<physics::SphereCollider>();
  feel.SetIsTrigger(true);
  feel.SetRadius(0.5f);
  GameObject& splash = kit::Shape(scene, "Splash", engine::Shape::Box, {0, 0.2f, -0.4f}, {1.8f, 0.25f, 0.6f},
                                  {0.9f, 0.95f, 1, 0.8f}, &wake.transform());
  splash.AddComponent<engine::ParticleSystem>();
  splash.SetActive(false);
  wake.AddComponent<WaterDetector>().particle = splash;
  wake.SetActive(false);  // shown while driven
  return wake;
}

// The police boat's siren: the red and blue lights on the cabin's roof, which wait switched off,
// the siren's speaker and the switch that sounds it and lights them.
void AddSiren(GameObject& root) {
  Scene& scene = root.scene();
  Transform& boat = root.transform();
  GameObject& bar = kit::Place(scene, "SirenLights", {0, 1.7f, -0.6f}, &boat);
  GameObject& red = kit::Shape(scene, "Red", engine::Shape::Box, {-0.4f, 0, 0}, {0.5f, 0.2f, 0.3f},
                               {1, 0.1f, 0.1f, 1}, &bar.transform());
  GameObject& blue = kit::Shape(scene, "Blue", engine::Shape::Box, {0.4f, 0, 0}, {0.5f, 0.2f, 0.3f},
                                {0.1f, 0.2f, 1, 1}, &bar.transform());
  red.SetActive(false);
  blue.SetActive(false);
  auto& siren = engine::AddLoopingSpeaker(root, "Siren", "PoliceSiren", 0.8f);
  siren.SetSpatialBlend(1);
  siren.SetEnabled(false);
  auto& sirenSwitch = root.AddComponent<PoliceSiren>();
  sirenSwitch.sirenSource = siren;
  sirenSwitch.redSide = red;
  sirenSwitch.blueSide = blue;
}

// A 900 kg launch with a cabin: the car physics on four hidden wheels that only the water carries,
// the splash at its stern while it is driven, the seat at the helm and a start location on each
// side. It waits frozen until driven.
void BuildBoat(GameObject& root, const Color& hull, bool police) {
  Scene& scene = root.scene();
  Transform& boat = root.transform();
  root.SetTag("TrafficCar");
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(900);
  // The water holds it back: it slows soon once the engine is off.
  body.SetDrag(kWaterDrag);
  body.SetAngularDrag(kWaterDrag);
  GameObject& hullObject = kit::Shape(scene, "Hull", engine::Shape::Box, {0, 0.45f, 0}, {2.2f, 0.7f, 5.2f}, hull, &boat);
  auto& hullBox = hullObject.AddComponent<physics::BoxCollider>();
  hullBox.SetSize({1, 1, 1});
  kit::Shape(scene, "Bow", engine::Shape::Box, {0, 0.55f, 2.9f}, {1.4f, 0.5f, 0.8f}, hull, &boat);
  kit::Shape(scene, "Cabin", engine::Shape::Box, {0, 1.2f, -0.6f}, {1.6f, 0.8f, 1.8f}, {0.2f, 0.25f, 0.3f, 1}, &boat);
  root.AddComponent<engine::Animator>();
  for (carphysics::CarWheel* wheel : kit::CarWheels(scene, boat, 0.3f)) {
    auto* collider = wheel->gameObject().GetComponent<physics::WheelCollider>();
    collider->SetRadius(0.3f);
  }
  auto& controller = root.AddComponent<MCarController>();
  controller.useNOS = false;
  controller.engineTorque = 700;
  controller.maxSpeed = 90;
  controller.SetEnabled(false);
  kit::AddFraming(root, {.distance = 8, .height = 2.6f, .yOffset = 0.8f});
  root.AddComponent<character::Health>();

  GameObject& wake = BuildWake(scene, boat);

  kit::Place(scene, "DriverLocation", {-0.4f, 0.8f, -0.6f}, &boat);
  kit::Place(scene, "EnterLocation", {-0.4f, 0.8f, -0.6f}, &boat);
  GameObject& starts = scene.CreateObject("StartLocations", &boat);
  kit::DoorSpot(scene, "PortSide", {-1.8f, 0, -0.6f}, 90, starts.transform());
  kit::DoorSpot(scene, "StarboardSide", {1.8f, 0, -0.6f}, -90, starts.transform());
  GameObject& icon = kit::Place(scene, "MapIcon", {0, 0, 0}, &boat);
  icon.SetActive(false);

  auto& source = root.AddComponent<BoatDriveSource>();
  source.m_DriverLocation = boat.Find("DriverLocation");
  source.enterLocation = boat.Find("EnterLocation");
  source.waterDetector = wake;
  source.mapIcon = icon;
  source.hasSiren = police;
  if (police) {
    AddSiren(root);
  } else {
    root.AddComponent<MPooler>().poolName = MPooler::PoolName::BoatPool;
  }
  SetLayerBelow(root, WaterSurface::kFloatingLayer);
  // Its wheels meet only the water: run aground, it rests on its hull.
  for (physics::WheelCollider* wheel : root.GetComponentsInChildren<physics::WheelCollider>(true)) {
    wheel->gameObject().SetLayer(WaterSurface::kBoatWheelLayer);
  }
}

void BuildWater(Scene& scene, const Water& water) {
  GameObject& object = kit::Place(scene, water.name, water.centre);
  auto& surface = object.AddComponent<WaterSurface>();
  surface.size = water.size;
  // Drawn just under the line, so a boat's hull shows above it.
  kit::Shape(scene, "WaterPlane", engine::Shape::Box, {0, -0.03f, 0}, {water.size.x, 0.02f, water.size.y},
             kWaterColour, &object.transform());
}

}  // namespace

void BuildHarbour(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  engine::Engine& game = scene.engine();
  for (const Water& water : kWaters) BuildWater(scene, water);
  game.RegisterTemplate("Boat", [](GameObject& root) { BuildBoat(root, kHullColour, false); });
  game.RegisterTemplate("PoliceBoat", [](GameObject& root) { BuildBoat(root, kPoliceHullColour, true); });
  for (int i = 0; i < kBoatsInPool; ++i) {
    if (GameObject* boat = game.Instantiate("Boat", hub.boatPool.get())) boat->SetActive(false);
  }
  game.Instantiate("PoliceBoat", kPoliceBoatMooring, engine::Quaternion::Euler(0, 90, 0));
}

}  // namespace scenes::mainplay
