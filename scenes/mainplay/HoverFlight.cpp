#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/Layers.h"
#include "core/hub/MPooler.h"
#include "platform/character/Ability.h"
#include "platform/character/Health.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/touchinput/VirtualButton.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "vehicles/JetPackDriveSource.h"
#include "vehicles/PA_DroneCamera.h"
#include "vehicles/PA_DroneController.h"
#include "vehicles/VehicleWrecks.h"

namespace scenes::mainplay {

namespace {

// The jet-pack stands beside the police station, on the marker east of its yard; it flies back
// there once left behind.
const Vector3 kJetPackHome{20, 0, -50};
constexpr char kJetPackMarker[] = "JetPackSpawnPoints/JetPackSpawnPoints0";
// Helicopters the heli spawner puts out round the player.
constexpr int kHelicoptersInPool = 2;
// The helipad on the police station's roof (its top at 12 m).
const Vector3 kHelipad{0, 12, -60};
// Where the jet-pack's ground ray looks: the ground and the buildings.
constexpr physics::LayerMask kGroundLayers = physics::LayerBit(0);

const Color kHeliPaint{0.9f, 0.55f, 0.1f, 1};
const Color kDark{0.12f, 0.12f, 0.14f, 1};
const Color kFlame{1, 0.55f, 0.1f, 1};

// Where a character gets in and out: one start location, facing the vehicle.
void StartLocation(Scene& scene, Transform& vehicle, const Vector3& at, float yaw) {
  GameObject& starts = scene.CreateObject("StartLocations", &vehicle);
  kit::DoorSpot(scene, "Door", at, yaw, starts.transform());
}

// A 300 kg cabin on skids with a tail and a two-blade rotor, parked frozen until flown. Its health
// is its own until the player boards.
void BuildHelicopter(GameObject& root) {
  Scene& scene = root.scene();
  Transform& heli = root.transform();
  root.SetTag("TrafficCar");
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(JetPackDriveSource::kParkedMass);
  body.SetIsKinematic(true);
  auto& hull = root.AddComponent<physics::BoxCollider>();
  hull.SetSize({2.4f, 2, 4.6f});
  hull.SetCenter({0, 1, 0});

  // The model: its first child is the frame, its second the body the flight model knows.
  GameObject& model = scene.CreateObject("Model", &heli);
  auto& sound = model.AddComponent<engine::AudioSource>();
  sound.SetClip("HeliRotor");
  sound.loop = true;
  sound.SetEnabled(false);
  kit::Shape(scene, "Skids", engine::Shape::Box, {0, 0.1f, 0}, {2.2f, 0.15f, 3.6f}, kDark, &model.transform());
  kit::Shape(scene, "Cabin", engine::Shape::Box, {0, 1.3f, 0.3f}, {2.2f, 1.8f, 3.4f}, kHeliPaint, &model.transform());
  kit::Shape(scene, "Window", engine::Shape::Box, {0, 1.6f, 1.95f}, {2, 0.9f, 0.1f}, {0.5f, 0.75f, 0.9f, 1},
             &model.transform());
  kit::Shape(scene, "Tail", engine::Shape::Box, {0, 1.6f, -3.2f}, {0.4f, 0.4f, 3.6f}, kHeliPaint, &model.transform());
  kit::Shape(scene, "Fin", engine::Shape::Box, {0, 2.2f, -4.9f}, {0.1f, 1.1f, 0.6f}, kHeliPaint, &model.transform());

  GameObject& blades = kit::Place(scene, "Blades", {0, 2.45f, 0.3f}, &heli);
  blades.transform().SetLocalEulerAngles({-90, 0, 0});  // its z axis up: the rotor turns about it
  kit::Shape(scene, "BladeA", engine::Shape::Box, {}, {9, 0.4f, 0.06f}, kDark, &blades.transform());
  kit::Shape(scene, "BladeB", engine::Shape::Box, {}, {0.4f, 9, 0.06f}, kDark, &blades.transform());
  blades.SetActive(false);

  root.AddComponent<character::AttributeManager>();
  auto& trait = root.AddComponent<character::Health>();
  root.AddComponent<MPooler>().poolName = MPooler::PoolName::HeliPool;
  // A crash leaves the helicopter's wreck where it hit. Empty, it is gone from there, and its
  // spawner hands it back to its pool whole; with him aboard it stays under him.
  root.AddComponent<WreckOnDeath>().kind = WreckOnDeath::Kind::Heli;

  GameObject& seat = kit::Place(scene, "DriverLocation", {-0.5f, 0.5f, 0.6f}, &heli);
  StartLocation(scene, heli, {-2, 0, 0.6f}, 90);
  GameObject& muzzle = kit::Place(scene, "FirePoint", {0, 0.8f, 2.6f}, &heli);

  auto& flight = root.AddComponent<PA_DroneController>();
  flight.SetEnabled(false);
  flight.propellers.emplace_back(blades.transform());
  flight.frontTilt = kit::Place(scene, "FrontTilt", {0, 1.3f, 2}, &heli).transform();
  flight.rightTilt = kit::Place(scene, "RightTilt", {1.2f, 1.3f, 0}, &heli).transform();
  flight.leftTilt = kit::Place(scene, "LeftTilt", {-1.2f, 1.3f, 0}, &heli).transform();

  auto& source = root.AddComponent<JetPackDriveSource>();
  source.m_DriverLocation = seat.transform();
  source.health = trait;
  source.rigid = body;
  source.firePoint = muzzle.transform();
  source.heliBlade = blades;
  source.flyingAudioSource = sound;
  source.cameraDistance = 12;
  source.cameraHeight = 5;
  source.cameraAngle = 15;
}

// The jet-pack: a pack with two nozzles worn on the back. The character stands in front of it at
// its seat; his pilot model rides with it.
void BuildJetPack(GameObject& root) {
  Scene& scene = root.scene();
  Transform& pack = root.transform();
  root.SetTag("TrafficCar");
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(JetPackDriveSource::kParkedMass);
  body.SetIsKinematic(true);
  auto& box = root.AddComponent<physics::BoxCollider>();
  box.SetSize({0.7f, 0.9f, 0.35f});
  box.SetCenter({0, 1.25f, -0.1f});
  // Unworn, it stands on this at the height it is worn at, its seat on the ground, not on the
  // pack's own box with the seat 0.8 m in the ground. Off while it flies.
  auto& stand = root.AddComponent<physics::BoxCollider>();
  stand.SetSize({0.7f, 0.8f, 0.6f});
  stand.SetCenter({0, 0.4f, -0.1f});

  GameObject& model = scene.CreateObject("Model", &pack);
  auto& sound = model.AddComponent<engine::AudioSource>();
  sound.SetClip("JetPackEngine");
  sound.loop = true;
  sound.SetEnabled(false);
  kit::Shape(scene, "Frame", engine::Shape::Box, {0, 1.25f, -0.1f}, {0.7f, 0.9f, 0.35f}, {0.3f, 0.3f, 0.35f, 1},
             &model.transform());
  kit::Shape(scene, "Tank", engine::Shape::Capsule, {0, 1.35f, -0.3f}, {0.3f, 0.4f, 0.3f}, {0.75f, 0.75f, 0.8f, 1},
             &model.transform());

  auto& source = root.AddComponent<JetPackDriveSource>();
  auto Nozzle = [&](const char* side, float x, engine::Handle<Transform>& ball, engine::Handle<Transform>& reference,
                    engine::Handle<GameObject>& flame) {
    GameObject& at = kit::Place(scene, std::string(side) + "NitroBall", {x, 0.85f, -0.2f}, &pack);
    kit::Shape(scene, "Nozzle", engine::Shape::Cylinder, {0, 0, 0}, {0.16f, 0.12f, 0.16f}, kDark, &at.transform());
    GameObject& fire = kit::Shape(scene, "Flame", engine::Shape::Capsule, {0, -0.35f, 0}, {0.12f, 0.3f, 0.12f}, kFlame,
                                  &at.transform());
    if (auto* renderer = fire.GetComponent<engine::Renderer>()) renderer->material()->SetColor("_EmissionColor", kFlame);
    fire.SetActive(false);
    GameObject& angles = kit::Place(scene, std::string(side) + "NitroBallRotation", {x, 0.85f, -0.2f}, &pack);
    angles.transform().SetLocalEulerAngles({6, 0, 5});
    ball = at.transform();
    reference = angles.transform();
    flame = fire;
  };
  Nozzle("Left", -0.22f, source.leftNitorBall, source.leftNitroBallRotation, source.leftNitro);
  Nozzle("Right", 0.22f, source.rightNitorBall, source.rightNitroBallRotation, source.rightNitro);

  // The character's seat, and under it the pose of his pilot model.
  GameObject& seat = kit::Place(scene, "DriverLocation", {0, 0, 0.2f}, &pack);
  kit::Place(scene, "PilotPose", {}, &seat.transform());
  StartLocation(scene, pack, {0, 0, 1.6f}, 180);
  GameObject& muzzle = kit::Place(scene, "FirePoint", {0, 1.2f, 0.8f}, &pack);

  auto& flight = root.AddComponent<PA_DroneController>();
  flight.SetEnabled(false);
  flight.forwardSpeed = 9;
  source.isJetPack = true;
  source.bodyCollider = stand;
  source.m_DriverLocation = seat.transform();
  source.rigid = body;
  source.ignoreMask = kGroundLayers;
  source.firePoint = muzzle.transform();
  source.flyingAudioSource = sound;
  source.cameraDistance = 6;
  source.cameraHeight = 2.5f;
  source.cameraAngle = 12;
}

// The HUD's hover controls, shown while something flies: the lift and the yaw (the window's R, F,
// Z and X do the same) and the dive slider.
void BuildControls(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  GameObject& panel = menukit::FullScreen(scene, "DroneControls", city.hud);
  struct Control {
    const char* name;
    const char* caption;
    const char* axis;
    float value;
    Vector2 offset;
  };
  const Control kControls[] = {
      {"LiftUp", "LIFT UP  R", "Mouse Y", 1, {-130, 120}},
      {"LiftDown", "LIFT DOWN  F", "Mouse Y", -1, {-130, 40}},
      {"YawLeft", "< YAW  Z", "Mouse X", -1, {-570, 40}},
      {"YawRight", "YAW >  X", "Mouse X", 1, {-350, 40}},
  };
  for (const Control& control : kControls) {
    touchinput::VirtualButton& hold =
        menukit::HoldButton(scene, control.name, panel.transform(), control.caption, {1, 0}, control.offset);
    hold.axis = control.axis;
    hold.axisValue = control.value;
  }
  GameObject& dive = kit::AnchoredRect(scene, "DiveSlider", &panel.transform(), {1, 0}, {-130, 200}, {300, 30});
  kit::Label(scene, "Caption", dive.transform(), "DIVE", {0, 0.5f}, {-60, 0}, 24);
  dive.AddComponent<engine::Slider>().SetRange(0, 1);
  hub.sliderDrone = dive;
  panel.SetActive(false);
  hub.droneControls = panel;
}

}  // namespace

void BuildHoverFlight(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  engine::Engine& game = scene.engine();
  engine::AudioClips::Register("HeliRotor", 1);
  engine::AudioClips::Register("JetPackEngine", 1);

  // The hover camera rides on the drone mode's camera.
  auto& camera = hub.drone_Camera->gameObject().AddComponent<PA_DroneCamera>();
  camera.autoTarget = false;
  camera.autoPosition = false;
  hub.heliCamera = camera;

  BuildControls(city);

  game.RegisterTemplate("Helicopter", BuildHelicopter);
  game.RegisterTemplate("JetPack", BuildJetPack);
  for (int i = 0; i < kHelicoptersInPool; ++i) {
    if (GameObject* heli = game.Instantiate("Helicopter", hub.heliPool.get())) heli->SetActive(false);
  }
  // It holds its marker as a spawner's vehicle does: no other spawn takes it, and its trigger
  // does not touch the pack standing in it.
  GameObject* marker = scene.FindByPath(kJetPackMarker);
  const Vector3 home = marker ? marker->transform().position() : kJetPackHome;
  if (GameObject* pack = game.Instantiate("JetPack", home, engine::Quaternion::identity()); pack && marker) {
    pack->GetComponent<JetPackDriveSource>()->ReservePoint(&marker->transform());
  }

  // The helipad on the police station's roof, with a marker the heli spawner fills.
  GameObject& pad = kit::Shape(scene, "Helipad", engine::Shape::Cylinder, kHelipad + Vector3{0, 0.02f, 0},
                               {9, 0.04f, 9}, {0.2f, 0.2f, 0.22f, 1});
  kit::Shape(scene, "HelipadMark", engine::Shape::Box, {0, 0.03f, 0}, {1, 0.02f, 5}, Color::white(), &pad.transform());
  GameObject& padMarker = kit::Place(scene, "HelipadSpawnPoint", kHelipad);
  padMarker.SetLayer(layers::kHeliMarker);
  auto& box = padMarker.AddComponent<physics::BoxCollider>();
  box.SetSize({3, 2, 5});
  box.SetIsTrigger(true);
}

}  // namespace scenes::mainplay
