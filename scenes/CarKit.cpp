/*
 * Puts together the parts that cars and other vehicles share: wheels, chassis collider, camera
 * framing, headlights, boost flame, seat and door spots. BuildCarBody calls most of the other
 * builders on one root, and AddCarSource afterwards finds some of those parts again by their
 * object names, so the names tie the two together and the body has to be built first. Parts that
 * come into use later, such as the framing, the headlights and the car controller, are created
 * switched off.
 */
#include "scenes/CarKit.h"

#include <utility>

#include "platform/carphysics/CarWheel.h"
#include "platform/character/Ability.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "scenes/SceneKit.h"
#include "vehicles/CarCameraConfig.h"
#include "vehicles/CarDriveSource.h"
#include "vehicles/MCarController.h"

namespace scenes::kit {

// The sign of a corner's z decides its role: FrontLeft at 1.4 gets canSteer, RearLeft at -1.4 gets
// canPower and canHandbrake. Moving a corner across the middle of the car therefore changes what
// its wheel does. The result keeps the order of kCorners, which callers may index by.
std::array<carphysics::CarWheel*, 4> CarWheels(engine::Scene& scene, engine::Transform& car, float axleHeight) {
  struct Corner {
    const char* name;
    float x;
    float z;
  };
  constexpr std::array<Corner, 4> kCorners{
      {{"FrontLeft", -0.8f, 1.4f}, {"FrontRight", 0.8f, 1.4f}, {"RearLeft", -0.8f, -1.4f}, {"RearRight", 0.8f, -1.4f}}};
  engine::GameObject& wheels = scene.CreateObject("Wheels", &car);
  std::array<carphysics::CarWheel*, 4> made{};
  for (std::size_t i = 0; i < kCorners.size(); ++i) {
    const Corner& corner = kCorners[i];
    const bool front = corner.z > 0;
    engine::GameObject& object = Place(scene, corner.name, {corner.x, axleHeight, corner.z}, &wheels.transform());
    object.AddComponent<physics::WheelCollider>();
    auto& wheel = object.AddComponent<carphysics::CarWheel>();
    wheel.canSteer = front;
    wheel.canPower = !front;
    wheel.canHandbrake = !front;
    made[i] = &wheel;
  }
  return made;
}

// The reference goes back so that a caller can finish the setup, as the derby does when it assigns
// its own follow camera.
CarCameraConfig& AddFraming(engine::GameObject& root, const Framing& framing) {
  auto& config = root.AddComponent<CarCameraConfig>();
  config.distance = framing.distance;
  config.height = framing.height;
  config.yOffset = framing.yOffset;
  config.SetEnabled(false);
  return config;
}

// Uses the same centre and size as the drawn body, so the two stay in step. With 0.85 and 1.1 it
// spans heights 0.3 to 1.4, leaving clearance under the car for the wheels. BuildCarBody does not
// call it, so a car that needs this collider asks for it separately.
physics::BoxCollider& ChassisBox(engine::GameObject& root) {
  auto& box = root.AddComponent<physics::BoxCollider>();
  box.SetCenter(kBodyCentre);
  box.SetSize(kBodySize);
  return box;
}

// The beam is a child of the lamps' holder, so hiding the holder hides the light too. With the
// holder 0.8 m up and a 12 degree tilt, the centre of the beam meets flat road about 3.8 m ahead
// of the lamp.
engine::Light& HeadBeam(engine::Transform& lights, float forward, float intensity, float range, float spotAngle) {
  engine::GameObject& beam = Place(lights.gameObject().scene(), "Beam", {0, 0, forward}, &lights);
  beam.transform().SetLocalEulerAngles({12, 0, 0});  // onto the road ahead
  auto& light = beam.AddComponent<engine::Light>();
  light.type = engine::LightType::Spot;
  light.color = {1, 0.95f, 0.8f, 1};
  light.intensity = intensity;
  light.range = range;
  light.spotAngle = spotAngle;
  return light;
}

// The half turn points the emitter's forward axis at the rear of the vehicle.
engine::ParticleSystem& NosFlame(engine::Scene& scene, std::string name, const engine::Vector3& position,
                                 engine::Transform& vehicle) {
  engine::GameObject& flame = Place(scene, std::move(name), position, &vehicle);
  flame.transform().SetLocalEulerAngles({0, 180, 0});
  auto& particles = flame.AddComponent<engine::ParticleSystem>();
  particles.playOnAwake = false;
  return particles;
}

// The body's front face is at 4.2 / 2 = 2.1, so lamps 0.05 deep centred on 2.12 stand out of it by
// about 4 cm.
void BuildHeadLight(engine::GameObject& root) {
  engine::Scene& scene = root.scene();
  engine::GameObject& lights = Place(scene, "HeadLight", {0, 0.8f, 2.12f}, &root.transform());
  for (const float side : {-0.65f, 0.65f}) {
    Glow(Shape(scene, side < 0 ? "LampLeft" : "LampRight", engine::Shape::Box, {side, 0, 0}, {0.35f, 0.18f, 0.05f},
               kLampColour, &lights.transform()));
  }
  HeadBeam(lights.transform(), 0.2f, 2.5f, 28, 60);
  lights.SetActive(false);  // until the night comes
}

// AddCarSource looks up "DriverLocation", "EnterLocation", "HeadLight" and "NosFlame" directly
// under the root, so a rename here has to be made there as well. The enter location works out at
// 0.85 - 0.55 = 0.3, the underside of the body.
void BuildCarBody(engine::GameObject& root, const engine::Color& colour) {
  engine::Scene& scene = root.scene();
  engine::Transform& car = root.transform();
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(1200);
  Shape(scene, "Body", engine::Shape::Box, kBodyCentre, kBodySize, colour, &car);
  root.AddComponent<engine::Animator>();
  CarWheels(scene, car, 0.35f);
  root.AddComponent<MCarController>().SetEnabled(false);
  AddFraming(root, kCarFraming);
  BuildHeadLight(root);
  NosFlame(scene, "NosFlame", {0, 0.35f, -2.15f}, car);
  Place(scene, "DriverLocation", {-0.4f, 0.6f, 0.1f}, &car);
  // Where the driver twin sits: on the floor of the body, under its roof.
  Place(scene, "EnterLocation", {-0.4f, kBodyCentre.y - kBodySize.y / 2, 0.1f}, &car);
  // Each spot is 1.6 m from the centre line, 0.65 m clear of the body's side, and is turned to
  // face the car.
  engine::GameObject& starts = scene.CreateObject("StartLocations", &car);
  DoorSpot(scene, "DriverSide", {-1.6f, 0, 0.1f}, 90, starts.transform());
  DoorSpot(scene, "PassengerSide", {1.6f, 0, 0.1f}, -90, starts.transform());
}

// Call it after BuildCarBody, since it reads the finished children.
CarDriveSource& AddCarSource(engine::GameObject& root, bool traffic) {
  auto& source = root.AddComponent<CarDriveSource>();
  source.isTrafficCar = traffic;
  source.m_DriverLocation = root.transform().Find("DriverLocation");
  source.enterLocation = root.transform().Find("EnterLocation");
  source.trafficDriverLocation = root.transform().Find("DriverLocation");
  // Lamps and flame are optional: without them these fields stay unset, and the check keeps a
  // failed lookup from being dereferenced.
  if (engine::Transform* lights = root.transform().Find("HeadLight")) source.headLight = lights->gameObject();
  if (engine::Transform* flame = root.transform().Find("NosFlame")) {
    source.nosFlame = flame->gameObject().GetComponent<engine::ParticleSystem>();
  }
  return source;
}

}  // namespace scenes::kit
