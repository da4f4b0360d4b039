#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "city/Police.h"
#include "core/hub/KorvinController.h"
#include "core/hub/Layers.h"
#include "jobs/GameAIDriver.h"
#include "platform/carphysics/CarAIController.h"
#include "platform/character/Health.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/RoadGraph.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/TrafficSpawner.h"
#include "scenes/CarKit.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/mainplay/PersonPieces.h"
#include "vehicles/CarDriveSource.h"
#include "vehicles/MCarController.h"

namespace scenes::mainplay {

namespace {

using menukit::FullScreen;
using menukit::Panel;
using menukit::Picture;

constexpr float kOfficerHealth = 100;
// The officer's aim wanders this much off his line (the component's default spreads wide).
constexpr float kOfficerSpread = 0.04f;
// Escape radius per wanted level, metres.
const std::array<float, 5> kEscapeDistances{120, 150, 180, 210, 240};
// A car spawned at a spot drops onto its springs from this height.
constexpr float kSpotHeight = 0.4f;
// In a city without traffic: spots far enough apart that one always lies beyond 50 m of the player.
const std::array<Vector3, 12> kSpawnSpots{
    Vector3{-150, kSpotHeight, -150}, Vector3{0, kSpotHeight, -150}, Vector3{150, kSpotHeight, -150}, Vector3{-150, kSpotHeight, 0},
    Vector3{150, kSpotHeight, 0}, Vector3{-150, kSpotHeight, 150}, Vector3{0, kSpotHeight, 150}, Vector3{150, kSpotHeight, 150},
    Vector3{-75, kSpotHeight, -75}, Vector3{75, kSpotHeight, -75}, Vector3{-75, kSpotHeight, 75}, Vector3{75, kSpotHeight, 75},
};
// The station's door, at the front of its building.
const Vector3 kStationDoor{0, 1.5f, -50};

// Stands in for the light bar's flashing clip: the red and the blue side take turns to glow, and a
// siren on the bar wails, for as long as the bar is shown.
class LightBarFlash final : public engine::Component {
  KORVIN_COMPONENT(LightBarFlash, engine::Component)

 public:
  engine::Handle<engine::Renderer> red;
  engine::Handle<engine::Renderer> blue;
  engine::Handle<engine::AudioSource> siren;
  float flashesPerSecond = 2;

  void OnEnable() override { time_ = 0; }
  void Update() override {
    // Started here rather than on enable, when the bar's own speaker may not be awake yet.
    if (engine::AudioSource* source = siren.get(); source && !source->isPlaying()) source->Play();
    time_ += engine().time().deltaTime;
    const bool redTurn = engine::mathf::Repeat(time_ * flashesPerSecond, 1.f) < 0.5f;
    Paint(red, {1, 0.05f, 0.05f, 1}, redTurn);
    Paint(blue, {0.05f, 0.2f, 1, 1}, !redTurn);
  }

 private:
  static void Paint(const engine::Handle<engine::Renderer>& side, const Color& color, bool lit) {
    engine::Renderer* renderer = side.get();
    if (!renderer) return;
    if (auto material = renderer->material()) {
      material->color = lit ? color : Color{color.r * 0.25f, color.g * 0.25f, color.b * 0.25f, 1};
      material->SetFloat("_EmissionIntensity", lit ? 1.5f : 0.f);
    }
  }
  float time_ = 0;
};

// A red and a blue side on a bar, flashing while it is shown.
struct LightBar {
  GameObject* holder;
  GameObject* red;
  GameObject* blue;
};
LightBar BuildLightBar(Scene& scene, const char* name, Transform& car, const char* sirenClip) {
  GameObject& bar = kit::Place(scene, name, {0, 1.5f, -0.2f}, &car);
  GameObject& red = kit::Shape(scene, "RedSide", engine::Shape::Box, {-0.35f, 0, 0}, {0.6f, 0.15f, 0.3f},
                               {1, 0.05f, 0.05f, 1}, &bar.transform());
  GameObject& blue = kit::Shape(scene, "BlueSide", engine::Shape::Box, {0.35f, 0, 0}, {0.6f, 0.15f, 0.3f},
                                {0.05f, 0.2f, 1, 1}, &bar.transform());
  auto& flash = bar.AddComponent<LightBarFlash>();
  flash.red = red.GetComponent<engine::Renderer>();
  flash.blue = blue.GetComponent<engine::Renderer>();
  if (sirenClip) {
    auto& siren = engine::AddLoopingSpeaker(bar, "ChaseSiren", sirenClip, 0.8f);
    flash.siren = siren;
  }
  return {&bar, &red, &blue};
}

void BuildOfficer(GameObject& root) {
  Scene& scene = root.scene();
  Transform& self = root.transform();
  kit::Shape(scene, "Body", engine::Shape::Capsule, {0, 0.9f, 0}, {0.5f, 0.9f, 0.4f}, {0.1f, 0.15f, 0.45f, 1}, &self);
  kit::Shape(scene, "Cap", engine::Shape::Cylinder, {0, 1.85f, 0}, {0.3f, 0.06f, 0.3f}, {0.05f, 0.05f, 0.2f, 1}, &self);
  auto& rigid = root.AddComponent<physics::Rigidbody>();
  rigid.SetIsKinematic(true);  // his agent carries him
  auto& capsule = AddPersonCapsule(root);
  capsule.SetEnabled(false);  // seated in his car; he takes his body when he gets out
  auto& animator = root.AddComponent<engine::Animator>();
  auto& agent = root.AddComponent<navigation::NavMeshAgent>();
  agent.speed = 3.5f;
  agent.radius = 0.35f;
  agent.height = 1.8f;
  agent.SetEnabled(false);
  AddPersonHealth(root, kOfficerHealth).deactivateOnDeath = true;

  GameObject& muzzle = kit::Place(scene, "ShootPoint", {0.3f, 1.3f, 0.45f}, &self);
  GameObject& flash = kit::Shape(scene, "MuzzleFlash", engine::Shape::Sphere, {0, 0, 0.1f}, {0.12f, 0.12f, 0.12f},
                                 {1, 0.85f, 0.3f, 1}, &muzzle.transform());
  flash.SetActive(false);
  auto& voice = root.AddComponent<engine::AudioSource>();
  voice.SetSpatialBlend(1);

  auto& officer = root.AddComponent<MPoliceMan>();
  officer.agent = agent;
  officer.anim = animator;
  officer.shootPoint = muzzle.transform();
  officer.muzzleFlash = flash;
  officer.audioSource = voice;
  officer.shootClip = "PistolShot";
  officer.reloadClip = "GunReload";
  officer.spreadFactor = kOfficerSpread;
  officer.SetEnabled(false);  // he rides until his car stops for the player
}

void BuildPoliceCar(GameObject& root) {
  Scene& scene = root.scene();
  Transform& car = root.transform();
  kit::ChassisBox(root);
  kit::BuildCarBody(root, {0.08f, 0.1f, 0.2f, 1});
  root.AddComponent<engine::Animator>();  // the doors

  // The chase's lights and siren, shown while the car chases; and the bar the car's siren switch
  // lights for a player driving it, whose sides wait switched off.
  GameObject& lights = *BuildLightBar(scene, "PoliceLights", car, "PoliceSiren").holder;
  lights.SetActive(false);
  const LightBar sirenBar = BuildLightBar(scene, "SirenLights", car, nullptr);
  GameObject& red = *sirenBar.red;
  GameObject& blue = *sirenBar.blue;
  red.SetActive(false);
  blue.SetActive(false);
  auto& flashing = sirenBar.holder->AddComponent<engine::Animator>();
  auto& siren = engine::AddLoopingSpeaker(root, "Siren", "PoliceSiren", 0.8f);
  siren.SetSpatialBlend(1);
  siren.SetEnabled(false);

  GameObject& exitSpot = kit::Place(scene, "OfficerSpawnPoint", {-2.2f, 0, 0.3f}, &car);

  CarDriveSource& source = kit::AddCarSource(root, false);
  source.isPoliceCar = true;
  source.hasSiren = true;
  source.freezeWhenParked = false;
  auto* controller = root.GetComponent<MCarController>();
  auto& driver = root.AddComponent<GameAIDriver>();
  driver.limitSpeed = true;
  driver.maxSpeed = 110;
  // A chase off the roads crosses their lanes, where a car may stand queued for a junction: the
  // police drive round it rather than wait behind it, short of a player in the station's yard.
  driver.passesStandingObstacles = true;
  driver.obstacleLayers = ~(physics::LayerBit(layers::kPoliceSpawn) | physics::LayerBit(physics::kIgnoreRaycastLayer));
  driver.SetEnabled(false);

  auto& police = root.AddComponent<MPoliceCar>();
  police.rCCDriveSource = source;
  police.rCC_AICarController = driver;
  police.rCC_CarController = controller;
  police.policeObjects = lights;
  police.anim = root.GetComponent<engine::Animator>();
  police.spawnPoint = exitSpot.transform();

  auto& sirenSwitch = root.AddComponent<PoliceSiren>();
  sirenSwitch.sirenSource = siren;
  sirenSwitch.anim = flashing;
  sirenSwitch.redSide = red;
  sirenSwitch.blueSide = blue;
  root.AddComponent<MyPoliceCar>();
}

struct Spot {
  Vector3 position;
  engine::Quaternion rotation = engine::Quaternion::identity();
};

// Whether a car stands on the city's ground there, clear of its border walls: a road that leads
// out past the border gives no spot, or its police car would fall for ever and still count in the
// chase. A city built without its ground takes every spot.
bool OnTheGround(const CityBuild& city, const Vector3& at) {
  constexpr float kCarRoom = 2.5f;  // half a car's length
  const GameObject* ground = city.scene.FindByPath("CityGround");
  const auto* box = ground ? ground->GetComponent<physics::BoxCollider>() : nullptr;
  if (!box) return true;
  const Vector3 centre = ground->transform().position() + box->center();
  const Vector3 half = box->size() * 0.5f;
  return std::abs(at.x - centre.x) <= half.x - kCarRoom && std::abs(at.z - centre.z) <= half.z - kCarRoom;
}

// Police come from the streets: a spot in the middle of every car lane of the traffic's roads on
// the city's ground, facing along it. A city built without its traffic has the fixed spots.
std::vector<Spot> SpawnSpots(const CityBuild& city) {
  std::vector<Spot> spots;
  const traffic::TrafficSpawner* spawner = city.hub.trafficSpawner.get();
  const traffic::RoadNetwork* network = spawner ? spawner->network.get() : nullptr;
  if (network && network->ready()) {
    const traffic::RoadGraph& graph = *network->graph();
    for (int lane : graph.lanes()) {
      const traffic::Path& path = graph.path(lane);
      if ((path.kinds & traffic::kinds::Car) == 0) continue;
      const float middle = path.length() / 2;
      if (!OnTheGround(city, graph.PointAt(lane, middle))) continue;
      const Vector3 heading = graph.DirectionAt(lane, middle);
      const Vector3 flat{heading.x, 0, heading.z};
      spots.push_back({graph.PointAt(lane, middle) + Vector3{0, kSpotHeight, 0},
                       flat == Vector3::zero() ? engine::Quaternion::identity() : engine::Quaternion::LookRotation(flat)});
    }
  }
  if (spots.empty()) {
    for (const Vector3& at : kSpawnSpots) spots.push_back({at});
  }
  return spots;
}

// The wanted level on the HUD, the chase area on the ground and the controller between them.
void BuildController(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;

  GameObject& holder = scene.CreateObject("PoliceController");
  auto& controller = holder.AddComponent<MPoliceController>();
  controller.policeCars = {engine::TemplateRef{"PoliceCar"}};
  controller.escapeDistance.assign(kEscapeDistances.begin(), kEscapeDistances.end());
  controller.ignoreMask = physics::LayerBit(layers::kPoliceSpawn);

  // Under the pause button, clear of the coins and the minimap at the top right.
  GameObject& row = Panel(scene, "WantedStars", city.hud, {0.5f, 1}, {0, -124}, {5 * 44.f, 40});
  for (std::size_t i = 0; i < kEscapeDistances.size(); ++i) {
    GameObject& star = Panel(scene, "Star" + std::to_string(i + 1), row.transform(), {0, 0.5f},
                             {static_cast<float>(i) * 44.f, 0}, {40, 40});
    controller.stars.emplace_back(Picture(star, "Star", Color::white()));
  }

  // A flat disc of unit diameter, scaled to the chase's escape radius.
  GameObject& area = kit::Shape(scene, "PoliceEscapeArea", engine::Shape::Cylinder, {0, 0.05f, 0},
                                {1, 0.01f, 1}, {0, 0, 1, 0.35f});
  area.AddComponent<PoliceEsacpeAreaAnimation>();
  area.SetActive(false);
  controller.policeEscapeArea = area;

  GameObject& spots = scene.CreateObject("PoliceSpawnSpots");
  const std::vector<Spot> places = SpawnSpots(city);
  for (std::size_t i = 0; i < places.size(); ++i) {
    GameObject& spot = kit::Place(scene, "Spot" + std::to_string(i + 1), places[i].position, &spots.transform());
    spot.transform().SetRotation(places[i].rotation);
    spot.SetLayer(layers::kPoliceSpawn);
    auto& zone = spot.AddComponent<physics::BoxCollider>();
    zone.SetIsTrigger(true);
    zone.SetSize({2, 2, 2});
  }

  holder.SetActive(false);  // the dispatch starts a chase
  hub.policeController = holder;
  holder.transform().SetParent(&scene.CreateObject("Police").transform());
  scene.FindByPath("Police")->AddComponent<PoliceDispatch>().controller = controller;
}

// The busted screen's bar, on the hub's busted screen.
void BuildBustedBar(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject* screen = city.hub.bustedObj.get();
  if (!screen) return;
  GameObject& back = Panel(scene, "BustedBar", screen->transform(), {0.5f, 0.5f}, {0, -80}, {480, 28});
  Picture(back, "", {0, 0, 0, 0.6f});
  GameObject& fill = FullScreen(scene, "Fill", back.transform());
  engine::Image& bar = Picture(fill, "", {1, 0.2f, 0.2f, 1});
  bar.SetFillAmount(0);
  auto& busted = screen->AddComponent<Busted>();
  busted.bustedBar = bar;
  busted.bustedSpeed = 0.5f;
}

void BuildStationEntrance(CityBuild& city) {
  GameObject& door = kit::Place(city.scene, "PoliceStationEnter", kStationDoor);
  auto& zone = door.AddComponent<physics::BoxCollider>();
  zone.SetIsTrigger(true);
  zone.SetSize({6, 3, 3});
  door.AddComponent<PoliceStationEnter>();
}

}  // namespace

void BuildPolice(CityBuild& city) {
  engine::Engine& game = city.scene.engine();
  game.RegisterTemplate("PoliceOfficer", BuildOfficer);
  game.RegisterTemplate("PoliceCar", BuildPoliceCar);
  city.hub.fbiAIDrivers = {engine::TemplateRef{"PoliceOfficer"}};
  BuildController(city);
  BuildBustedBar(city);
  BuildStationEntrance(city);
}

}  // namespace scenes::mainplay
