#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/Layers.h"
#include "core/hub/MPooler.h"
#include "core/hud/InGameCheats.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/character/Ability.h"
#include "platform/character/Health.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiWidgets.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "scenes/CarKit.h"
#include "scenes/MenuKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/SceneKit.h"
#include "vehicles/JetPackDriveSource.h"
#include "vehicles/MCarController.h"
#include "vehicles/TankDriveSource.h"
#include "vehicles/TankWheels.h"
#include "vehicles/VehicleWeapons.h"

namespace scenes::mainplay {

namespace {

// The tank waits on its own marker west of the grid, on the car spawner's layer, which it holds.
const Vector3 kTankMarker{-150, 0, -130};
// The pre-placed vehicles the cheat panel brings, one of each kind, waiting switched off.
struct CheatVehicle {
  const char* templateName;
  InGameCheats::Vehicles InGameCheats::*list;
};
const CheatVehicle kCheatVehicles[] = {
    {"PlayerCar", &InGameCheats::cars},     {"PlayerBike", &InGameCheats::bikes},
    {"JetPack", &InGameCheats::jetPack},    {"Helicopter", &InGameCheats::heli},
    {"Tank", &InGameCheats::tanks},         {"Plane", &InGameCheats::jetPlane},
};
const char* const kCheatCaptions[] = {"CAR", "BIKE", "JET-PACK", "HELICOPTER", "TANK", "JET"};
// Where the cheat's jet-pack goes home to once left far behind: on the ground beside the city's
// jet-pack spot, clear of its marker. Its first place is 5 m up in the air, where it is dropped.
const Vector3 kCheatJetPackHome{23, 0, -50};

constexpr float kTankMass = 3000;
// What the cannon locks onto: cars of the traffic and people.
constexpr physics::LayerMask kCannonTargets =
    physics::LayerBit(layers::kTraffic) | physics::LayerBit(layers::kChasingPolice);

const Color kArmour{0.32f, 0.38f, 0.22f, 1};
const Color kTrackColour{0.12f, 0.12f, 0.12f, 1};

// A 3 t tank: a hull on the car physics (four hidden wheels, the rear ones driven), a turret that
// turns with the car camera and a cannon whose muzzle is the fire point, road wheels that roll
// with the rear left wheel and tracks that scroll with it. It waits frozen until driven.
void BuildTank(GameObject& root) {
  Scene& scene = root.scene();
  Transform& tank = root.transform();
  root.SetTag("TrafficCar");
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(kTankMass);
  auto& hull = root.AddComponent<physics::BoxCollider>();
  hull.SetCenter({0, 1.1f, 0});
  hull.SetSize({3, 0.9f, 5.6f});
  auto& bottom = root.AddComponent<physics::BoxCollider>();
  bottom.SetCenter({0, 0.55f, 0});
  bottom.SetSize({2.6f, 0.3f, 5});
  kit::Shape(scene, "Hull", engine::Shape::Box, {0, 1.1f, 0}, {3, 0.9f, 5.6f}, kArmour, &tank);
  GameObject& turret = kit::Place(scene, "Turret", {0, 1.55f, -0.2f}, &tank);
  kit::Shape(scene, "TurretBody", engine::Shape::Box, {0, 0.3f, 0}, {2, 0.6f, 2.4f}, kArmour, &turret.transform());
  kit::Shape(scene, "Barrel", engine::Shape::Cylinder, {0, 0.3f, 2.4f}, {0.25f, 1.4f, 0.25f}, kTrackColour,
             &turret.transform())
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  GameObject& muzzle = kit::Place(scene, "FiringPoint", {0, 0.3f, 3.9f}, &turret.transform());
  // The cannon looks for its targets along the barrel, from the turret's middle at the muzzle's height.
  GameObject& gunReference = kit::Place(scene, "GunReference", {0, 0.3f, 0}, &turret.transform());
  root.AddComponent<engine::Animator>();

  std::array<carphysics::CarWheel*, 4> wheels = kit::CarWheels(scene, tank, 0.65f);
  for (carphysics::CarWheel* wheel : wheels) wheel->gameObject().GetComponent<physics::WheelCollider>()->SetRadius(0.45f);
  auto& controller = root.AddComponent<MCarController>();
  controller.useNOS = false;
  // Slow off the mark and slow at the top, for all its weight.
  controller.engineTorque = 1200;
  controller.maxSpeed = 75;
  controller.SetEnabled(false);
  kit::AddFraming(root, {.distance = 10, .height = 3.5f, .yOffset = 1});
  root.AddComponent<character::Health>();
  // Parked in the car pool once left far behind, it is placed again by the car spawner, whose far
  // check gives it back to the pool as it does the cars.
  root.AddComponent<MPooler>().poolName = MPooler::PoolName::PlayerCarPool;

  auto& looks = root.AddComponent<TankWheels>();
  looks.gun = turret;
  looks.wheelCollider = wheels[2]->gameObject().GetComponent<carphysics::CarWheel>();
  for (const float side : {-1.3f, 1.3f}) {
    GameObject& track = kit::Shape(scene, side < 0 ? "TrackLeft" : "TrackRight", engine::Shape::Box, {side, 0.5f, 0},
                                   {0.5f, 0.9f, 5.8f}, kTrackColour, &tank);
    auto* renderer = track.GetComponent<engine::Renderer>();
    auto belt = std::make_shared<engine::Material>("TrackBelt");
    belt->color = kTrackColour;
    renderer->SetSharedMaterials({renderer->sharedMaterial(), belt});
    if (side < 0) looks.track = renderer;
    for (int i = 0; i < 5; ++i) {
      GameObject& roadWheel = kit::Shape(scene, "RoadWheel", engine::Shape::Cylinder,
                                         {side * 1.05f, 0.45f, -2.2f + 1.1f * static_cast<float>(i)},
                                         {0.7f, 0.1f, 0.7f}, {0.2f, 0.22f, 0.18f, 1}, &tank);
      looks.tankWheels.emplace_back(roadWheel.transform());
    }
  }
  looks.SetEnabled(false);

  kit::Place(scene, "DriverLocation", {0, 1.6f, 0.5f}, &tank);
  GameObject& starts = scene.CreateObject("StartLocations", &tank);
  kit::DoorSpot(scene, "LeftSide", {-2.4f, 0, 0.5f}, 90, starts.transform());
  kit::DoorSpot(scene, "RightSide", {2.4f, 0, 0.5f}, -90, starts.transform());

  auto& source = root.AddComponent<TankDriveSource>();
  source.m_DriverLocation = tank.Find("DriverLocation");
  source.firingPoint = muzzle.transform();
  source.gunReference = gunReference.transform();
  source.threshold = 2;
  source.tankWheels = looks;
  source.bottomCollider = bottom;
}

// The cannon's controls on the HUD, shown while a tank is driven: the aim cursor and the fire
// button, which fires the cannon. Every tank of the city shows the same ones; entering one hands
// the cannon its turret.
struct TankControls {
  GameObject* cursor = nullptr;
  GameObject* fireButtons = nullptr;
  void Give(GameObject& tank) const {
    auto* source = tank.GetComponent<TankDriveSource>();
    if (!source) return;
    source->cursor = cursor;
    source->fireButtonParent = fireButtons;
  }
};

TankControls BuildTankControls(CityBuild& city) {
  Scene& scene = city.scene;
  engine::Text& cursor = kit::Label(scene, "TankCursor", city.hud, "[ + ]", {0.5f, 0.5f}, {0, 40}, 44);
  cursor.gameObject().SetActive(false);
  // Under the BOOST button's row, clear of the MAP and LEAVE JOB buttons above it.
  GameObject& buttons = kit::AnchoredRect(scene, "TankFireButtons", &city.hud, {1, 0}, {-24, 116}, {220, 64});
  auto& cannon = buttons.AddComponent<FireTankRocket>();
  cannon.ignoreMask = kCannonTargets;
  // Cars stand on their origin: the aim goes to their bodies' middle.
  cannon.aimHeight = kit::kBodyCentre.y;
  auto& launch = buttons.AddComponent<engine::AudioSource>();
  launch.SetClip("RocketLaunch");
  launch.playOnAwake = false;
  cannon.shootingAudioSource = launch;
  menukit::TextButton(scene, "TankFireButton", buttons.transform(), "FIRE", {0.5f, 0.5f}, {0, 0}, &cannon, "Fire");
  buttons.SetActive(false);
  return {&cursor.gameObject(), &buttons};
}

// The cheat panel behind the HUD's CHEATS button, and its pre-placed vehicles.
void BuildCheatPanel(CityBuild& city, const TankControls& controls) {
  Scene& scene = city.scene;
  engine::Engine& game = scene.engine();
  GameObject& panel = menukit::DialogBox(scene, "CheatPanel", city.dialogs, {760, 470});
  panel.AddComponent<engine::ModalPanel>();
  panel.SetActive(false);
  auto& cheats = panel.AddComponent<InGameCheats>();
  cheats.remaingAds = kit::Label(scene, "RemainingAds", panel.transform(), "", {0.5f, 1}, {0, -40}, 28);
  cheats.watchAdText = kit::Label(scene, "WatchAdText", panel.transform(), "WATCH AN AD FOR A CHEAT", {0.5f, 1},
                                  {0, -80}, 24);
  for (int kind = 0; kind < 6; ++kind) {
    const Vector2 offset{-240 + 240 * static_cast<float>(kind % 3), -150 - 90 * static_cast<float>(kind / 3)};
    menukit::TextButton(scene, std::string("Cheat") + std::to_string(kind), panel.transform(), kCheatCaptions[kind],
                        {0.5f, 1}, offset, &cheats, "WatchRewardedCheatAd", engine::Value(kind));
  }
  menukit::TextButton(scene, "YoutubeButton", panel.transform(), "OUR CHANNEL", {0.5f, 0}, {-130, 60}, &cheats,
                      "OpenYoutubeChannel");
  engine::Button& close = menukit::TextButton(scene, "CloseButton", panel.transform(), "CLOSE", {0.5f, 0}, {130, 60});
  menukit::Wire(close, menukit::SwitchFor(close.gameObject(), panel), "Hide");
  engine::Button& open = menukit::TextButton(scene, "CheatsButton", city.hud, "CHEATS", {0, 0.5f}, {130, -20});
  // A resumed pause hides the dialogs' canvas: the button shows it with the panel.
  menukit::Wire(open, menukit::SwitchFor(open.gameObject(), city.dialogs.gameObject()), "Show");
  menukit::Wire(open, menukit::SwitchFor(open.gameObject(), panel), "Show");

  GameObject& holder = scene.CreateObject("CheatVehicles");
  for (const CheatVehicle& kind : kCheatVehicles) {
    GameObject* vehicle = game.Instantiate(kind.templateName, &holder.transform());
    if (!vehicle) continue;
    vehicle->SetActive(false);
    controls.Give(*vehicle);
    if (kind.list == &InGameCheats::jetPack) {
      if (auto* source = vehicle->GetComponent<JetPackDriveSource>()) {
        source->jetPackInitPosition = kit::Place(scene, "CheatJetPackHome", kCheatJetPackHome);
      }
    }
    (cheats.*kind.list).emplace_back(*vehicle);
  }
}

}  // namespace

void BuildTankAndCheats(CityBuild& city) {
  Scene& scene = city.scene;
  engine::Engine& game = scene.engine();
  game.RegisterTemplate("Tank", BuildTank);
  GameObject& marker = kit::Place(scene, "TankSpawnPoint", kTankMarker);
  marker.SetLayer(layers::kCarMarker);
  auto& box = marker.AddComponent<physics::BoxCollider>();
  box.SetSize({3, 2, 5});
  box.SetIsTrigger(true);
  const TankControls controls = BuildTankControls(city);
  if (GameObject* tank = game.Instantiate("Tank", kTankMarker, engine::Quaternion::identity())) {
    tank->GetComponent<TankDriveSource>()->ReservePoint(&marker.transform());
    controls.Give(*tank);
  }
  BuildCheatPanel(city, controls);
}

}  // namespace scenes::mainplay
