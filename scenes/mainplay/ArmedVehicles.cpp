#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/Layers.h"
#include "platform/character/Health.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/touchinput/VirtualButton.h"
#include "scenes/CarKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "vehicles/CarDriveSource.h"
#include "vehicles/Rockets.h"
#include "vehicles/VehicleWeapons.h"
#include "vehicles/VehicleWrecks.h"

namespace scenes::mainplay {

namespace {

// The armed cars wait west of the police station's yard, facing north.
const Vector3 kArmedCarPlaces[] = {{-24, 0, -36}, {-30, 0, -36}};
// What the aim assist locks on to: the traffic's cars and a chasing police car.
constexpr physics::LayerMask kAssistLayers =
    physics::LayerBit(layers::kTraffic) | physics::LayerBit(layers::kChasingPolice);
// The crosshair's ray sees everything but the player's own vehicle.
constexpr physics::LayerMask kCrossHairLayers =
    physics::kDefaultRaycastLayers & ~physics::LayerBit(layers::kPlayerVehicle);
// The aim reference rides ahead of each vehicle camera, beyond the vehicle it follows, so the
// assist's cast starts clear of it.
constexpr float kDroneAimAhead = 16;
constexpr float kCarAimAhead = 10;

const Color kRocketRed{0.9f, 0.15f, 0.1f, 1};
const Color kFlash{1, 0.75f, 0.3f, 1};
const Color kFire{1, 0.4f, 0.05f, 1};
const Color kBurnt{0.16f, 0.14f, 0.13f, 1};
const Color kTyre{0.06f, 0.06f, 0.06f, 1};
const Color kGunMetal{0.25f, 0.27f, 0.3f, 1};

void Glow(GameObject& shape, const Color& colour) {
  if (auto* renderer = shape.GetComponent<engine::Renderer>()) renderer->material()->SetColor("_EmissionColor", colour);
}

// ---- Rockets and their effects ----

// A red rocket on a body without gravity, caught by continuous detection at 150 m/s.
void BuildRocket(GameObject& root) {
  Scene& scene = root.scene();
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(5);
  body.SetUseGravity(false);
  body.SetCollisionDetectionMode(physics::CollisionDetectionMode::Continuous);
  root.AddComponent<physics::SphereCollider>().SetRadius(0.25f);
  GameObject& shell = kit::Shape(scene, "Shell", engine::Shape::Capsule, {}, {0.5f, 1.2f, 0.5f}, kRocketRed,
                                 &root.transform());
  shell.transform().SetLocalEulerAngles({90, 0, 0});  // its long axis along the flight
  Glow(shell, kRocketRed);
  GameObject& flame = kit::Shape(scene, "Flame", engine::Shape::Sphere, {0, 0, -1.3f}, {0.7f, 0.7f, 1.8f}, kFlash,
                                 &root.transform());
  Glow(flame, kFlash);
  root.AddComponent<ProjectileMoveScript>().rigidbody = body;
}

engine::ParticleSystem& Burst(GameObject& root, const Color& colour, float size, int count) {
  auto& particles = root.AddComponent<engine::ParticleSystem>();
  particles.loop = false;
  particles.duration = 0.2f;
  particles.emissionRate = static_cast<float>(count) / 0.2f;
  particles.startLifetime = 0.6f;
  particles.startSize = size;
  particles.startSpeed = 4;
  particles.startColor = colour;
  return particles;
}

void BuildRocketMuzzle(GameObject& root) {
  Glow(kit::Shape(root.scene(), "Flash", engine::Shape::Sphere, {}, {0.8f, 0.8f, 0.8f}, kFlash, &root.transform()),
       kFlash);
  Burst(root, kFlash, 0.3f, 8);
  root.AddComponent<MuzzleFlashDeActivate>();
}

void BuildRocketHit(GameObject& root) {
  Glow(kit::Shape(root.scene(), "Fireball", engine::Shape::Sphere, {}, {3, 3, 3}, kFire, &root.transform()), kFire);
  Burst(root, kFire, 0.8f, 30);
  root.AddComponent<HitVFXDeActivate>();
}

// ---- Wrecks ----

struct WreckPart {
  const char* name;
  engine::Shape shape;
  Vector3 position;
  Vector3 size;
  Color colour;
  float yaw;   // a part's forward axis is the way a car wreck throws it
  float mass;
};

// The parts under the wreck's root, each on a body of its own, with a marker per part that keeps
// its resting pose; the first part is the main body.
void BuildWreck(GameObject& root, VehicleWreck& wreck, std::initializer_list<WreckPart> parts) {
  Scene& scene = root.scene();
  GameObject& rests = scene.CreateObject("RestPoses", &root.transform());
  for (const WreckPart& part : parts) {
    GameObject& piece = kit::Shape(scene, part.name, part.shape, part.position, part.size, part.colour, &root.transform());
    piece.transform().SetLocalEulerAngles({0, part.yaw, 0});
    // The shape's scale sizes its collider, a unit box or ball.
    if (part.shape == engine::Shape::Box) {
      piece.AddComponent<physics::BoxCollider>();
    } else {
      piece.AddComponent<physics::SphereCollider>().SetRadius(0.5f);
    }
    auto& body = piece.AddComponent<physics::Rigidbody>();
    body.SetMass(part.mass);
    wreck.objects.emplace_back(piece.transform());
    wreck.rigids.emplace_back(body);
    wreck.realPosition.emplace_back(kit::Place(scene, std::string(part.name) + "Rest", {}, &rests.transform()).transform());
  }
}

void BuildCarWreck(GameObject& root) {
  auto& wreck = root.AddComponent<DestructiveCar>();
  BuildWreck(root, wreck,
             {{"Shell", engine::Shape::Box, {0, 0.85f, 0}, {1.8f, 1, 4.2f}, kBurnt, 0, 60},
              {"TyreFrontLeft", engine::Shape::Sphere, {-1.1f, 0.36f, 1.4f}, {0.7f, 0.7f, 0.7f}, kTyre, -90, 8},
              {"TyreFrontRight", engine::Shape::Sphere, {1.1f, 0.36f, 1.4f}, {0.7f, 0.7f, 0.7f}, kTyre, 90, 8},
              {"TyreRearLeft", engine::Shape::Sphere, {-1.1f, 0.36f, -1.4f}, {0.7f, 0.7f, 0.7f}, kTyre, -90, 8},
              {"TyreRearRight", engine::Shape::Sphere, {1.1f, 0.36f, -1.4f}, {0.7f, 0.7f, 0.7f}, kTyre, 90, 8}});
}

void BuildBikeWreck(GameObject& root) {
  auto& wreck = root.AddComponent<DestructiveBike>();
  BuildWreck(root, wreck,
             {{"Frame", engine::Shape::Box, {0, 0.7f, 0}, {0.4f, 0.5f, 1.6f}, kBurnt, 0, 30},
              {"FrontWheel", engine::Shape::Sphere, {0, 0.33f, 1.1f}, {0.66f, 0.66f, 0.66f}, kTyre, 0, 6},
              {"RearWheel", engine::Shape::Sphere, {0, 0.33f, -1.1f}, {0.66f, 0.66f, 0.66f}, kTyre, 0, 6}});
}

void BuildHeliWreck(GameObject& root) {
  auto& wreck = root.AddComponent<DestructiveHeli>();
  BuildWreck(root, wreck,
             {{"Cabin", engine::Shape::Box, {0, 1.3f, 0.3f}, {2.2f, 1.8f, 3.4f}, kBurnt, 0, 120},
              {"Tail", engine::Shape::Box, {0, 1.6f, -3.4f}, {0.4f, 0.4f, 2.6f}, kBurnt, 0, 20},
              {"Blade", engine::Shape::Box, {0, 2.6f, 0.3f}, {7, 0.08f, 0.4f}, kTyre, 0, 10},
              {"Skid", engine::Shape::Box, {0, 0.12f, 0}, {2.2f, 0.15f, 3.2f}, kTyre, 0, 15}});
}

// ---- Weapon panels ----

// The weapons of one kind of vehicle on a panel: the machine gun held on "Fire1", the rocket
// launcher on its button, and the crosshair they aim through, with the aim reference ahead of the
// camera the weapons see through.
GameObject& WeaponPanel(CityBuild& city, engine::Transform& parent, const char* name, bool drone,
                        engine::Camera& camera, float aimAhead, float crossHairRaise, const Vector2& buttons) {
  Scene& scene = city.scene;
  GameObject& panel = menukit::FullScreen(scene, name, parent);
  // Above the vehicle the camera follows, so what it aims at is not behind the vehicle.
  GameObject& cross =
      kit::AnchoredRect(scene, "CrossHair", &panel.transform(), {0.5f, 0.5f}, {0, crossHairRaise}, {14, 14});
  menukit::Picture(cross, "CrossHair", {1, 0.3f, 0.2f, 0.9f}).raycastTarget = false;
  GameObject& reference = kit::Place(scene, std::string(name) + "AimReference", {}, &camera.transform());
  reference.transform().SetLocalPosition({0, 0, aimAhead});

  auto& sound = panel.AddComponent<engine::AudioSource>();
  sound.playOnAwake = false;
  auto Aim = [&](AssistedWeapon& weapon) {
    weapon.isDroneFire = drone;
    weapon.orgionalFireRotation = reference.transform();
    weapon.ignoreMask = kAssistLayers;
    weapon.crossHair = cross.GetComponent<engine::RectTransform>();
    weapon.ignoreMaskForCrossHair = kCrossHairLayers;
  };
  auto& gun = panel.AddComponent<FireGun>();
  Aim(gun);
  gun.audioSource = sound;
  gun.startClip = "GunStart";
  gun.loopShooting = "GunLoop";
  gun.endClip = "GunEnd";
  auto& launcher = panel.AddComponent<FireRocket>();
  Aim(launcher);
  auto& launch = panel.AddComponent<engine::AudioSource>();
  launch.SetClip("RocketLaunch");
  launch.playOnAwake = false;
  launcher.shootingAudioSource = launch;

  menukit::HoldButton(scene, "GunButton", panel.transform(), "GUN  CTRL", {1, 0}, buttons).key = "Fire1";
  menukit::TextButton(scene, "RocketButton", panel.transform(), "ROCKET", {1, 0}, buttons + Vector2{-220, 0},
                      &launcher, "Fire");
  return panel;
}

// A car of the player's kind with a rocket pod on its roof: it arms its panel while driven.
void BuildArmedCar(GameObject& root) {
  Scene& scene = root.scene();
  // Parked, it is a car nobody drives: a rocket can blow it up and the assist locks on to it.
  root.SetTag("TrafficCar");
  root.SetLayer(layers::kTraffic);
  kit::ChassisBox(root);
  kit::BuildCarBody(root, {0.3f, 0.35f, 0.25f, 1});
  kit::AddCarSource(root, false);
  kit::Shape(scene, "RocketPod", engine::Shape::Box, {0, 1.75f, -0.4f}, {0.9f, 0.35f, 1.2f}, kGunMetal, &root.transform());
  GameObject& muzzle = kit::Place(scene, "FirePoint", {0, 1.75f, 2.6f}, &root.transform());

  // The roof turret: its barrel turns with the look, within its pitch limits.
  GameObject& turret = kit::Place(scene, "Turret", {0, 1.8f, 0.7f}, &root.transform());
  kit::Shape(scene, "Base", engine::Shape::Cylinder, {}, {0.6f, 0.12f, 0.6f}, kGunMetal, &turret.transform());
  GameObject& barrel = kit::Place(scene, "Barrel", {0, 0.15f, 0}, &turret.transform());
  kit::Shape(scene, "Tube", engine::Shape::Cylinder, {0, 0, 0.6f}, {0.12f, 0.6f, 0.12f}, kGunMetal, &barrel.transform())
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  GameObject& flash = kit::Place(scene, "Muzzle", {0, 0, 1.25f}, &barrel.transform());
  engine::ParticleSystem& sparks = Burst(flash, kFlash, 0.2f, 6);
  sparks.playOnAwake = false;
  auto& gun = turret.AddComponent<TurretGun>();
  gun.barrel = barrel.transform();
  gun.firePoint = flash.transform();
  gun.muzzle = sparks;
  gun.clampValue = {25, -8};
  gun.SetEnabled(false);

  root.AddComponent<character::AttributeManager>();
  root.AddComponent<character::Health>();
  root.AddComponent<WreckOnDeath>();
  auto& armed = root.AddComponent<ArmedVehicle>();
  armed.firingPoint = muzzle.transform();
  armed.turret = gun;
}

}  // namespace

void RegisterWreckAndRocketTemplates(engine::Engine& game) {
  game.RegisterTemplate("RedRocket", BuildRocket);
  game.RegisterTemplate("RedRocketMuzzle", BuildRocketMuzzle);
  game.RegisterTemplate("RedRocketHit", BuildRocketHit);
  game.RegisterTemplate("DestructiveCar", BuildCarWreck);
  game.RegisterTemplate("DestructiveBike", BuildBikeWreck);
  game.RegisterTemplate("DestructiveHeli", BuildHeliWreck);
}

void BuildArmedVehicles(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  engine::Engine& game = scene.engine();
  for (const char* clip : {"GunStart", "GunEnd", "RocketLaunch"}) engine::AudioClips::Register(clip, 0.4f);
  engine::AudioClips::Register("GunLoop", 1);

  // The target marker the weapons put over what they lock on to, and the aim reference.
  GameObject& marker = kit::AnchoredRect(scene, "TargetMarker", &city.hud, {0, 0}, {0, 0}, {70, 70});
  menukit::Picture(marker, "TargetMarker", {1, 0.2f, 0.15f, 0.85f}).raycastTarget = false;
  auto* markerRect = marker.GetComponent<engine::RectTransform>();
  markerRect->pivot = {0.5f, 0.5f};  // centred on the target's screen point
  marker.SetActive(false);
  hub.enemyIdicator = markerRect;
  if (!hub.fireRotation) hub.fireRotation = scene.CreateObject("FireRotation").transform();

  // The helicopters' and the jet-pack's weapons on the hover panel, shown while they fly.
  if (GameObject* hover = hub.droneControls.get()) {
    WeaponPanel(city, hover->transform(), "HoverWeapons", true, *hub.drone_Camera, kDroneAimAhead, 150, {-350, 120});
  }
  // The armed cars' weapons on a panel of their own, shown while one is driven; their row under
  // the BOOST button's, as the tank's FIRE is, for an armed car with nitro shows both.
  GameObject& carWeapons = WeaponPanel(city, city.hud, "CarWeapons", false, *hub.Camera_Car, kCarAimAhead, 60, {-130, 116});
  carWeapons.SetActive(false);

  // The plane's gun fires while it flies: it sits on the plane panel's air controls.
  if (GameObject* plane = hub.planeController.get()) {
    if (engine::Transform* air = hub.airController ? &hub.airController->transform() : nullptr) {
      auto& shot = air->gameObject().AddComponent<engine::AudioSource>();
      shot.SetClip("PlaneGunShot");
      shot.playOnAwake = false;
      air->gameObject().AddComponent<PlaneGun>().audioSource = shot;
    }
    menukit::HoldButton(scene, "GunButton", plane->transform(), "GUN  CTRL", {1, 0}, {-130, 140}).key = "Fire1";
  }
  engine::AudioClips::Register("PlaneGunShot", 0.1f);

  game.RegisterTemplate("ArmedCar", BuildArmedCar);
  int number = 0;
  for (const Vector3& place : kArmedCarPlaces) {
    if (GameObject* car = game.Instantiate("ArmedCar", place, engine::Quaternion::identity())) {
      car->SetName("ArmedCar" + std::to_string(number++));
      car->GetComponent<ArmedVehicle>()->weaponPanel = carWeapons;
    }
  }
}

}  // namespace scenes::mainplay
