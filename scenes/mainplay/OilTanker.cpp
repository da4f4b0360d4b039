#include "scenes/mainplay/OilTanker.h"

#include "jobs/OilTanker.h"
#include "platform/carphysics/TruckTrailer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "scenes/CarKit.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "vehicles/CarCameraConfig.h"
#include "vehicles/CarDriveSource.h"

namespace scenes::mainplay {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector3;

// On the quay between the city's last road and the dock dealer's spot, clear of the sidewalk and
// of the hostages' containers: the truck faces west with its driver's door to the dealer, its
// trailer east of it, the parking point west by the crane's ship.
constexpr Vector3 kTruckPlace{150.1f, 0, -171};
constexpr float kTruckHeading = 270;

// The content's layout in the truck's frame: x to its right, z ahead.
constexpr Color kTruckPaint{0.85f, 0.55f, 0.1f, 1};
constexpr Color kTankPaint{0.75f, 0.78f, 0.8f, 1};
constexpr Color kPointColour{1, 0.92f, 0.02f, 0.6f};
constexpr Vector3 kHitch{0, 0.9f, -2.35f};       // on the truck, behind its body
constexpr Vector3 kTrailerKingpin{0, 0.9f, -5};  // the trailer's front, where the hitch joins it
constexpr Vector3 kTrailerBodyCentre{0, 0.5f, -4.6f};
constexpr Vector3 kTrailerBodySize{2.4f, 1.6f, 7};
constexpr float kTrailerWheelZ = -7.2f;
constexpr float kCameraDistance = 16;
constexpr float kCameraHeight = 6;
constexpr Vector3 kParkingSize{4, 3, 9};  // narrow enough to keep off the sidewalk

GameObject& Trigger(Scene& scene, const char* name, const Vector3& position, const Vector3& size, Transform& parent) {
  GameObject& object = kit::Place(scene, name, position, &parent);
  object.SetLayer(physics::kIgnoreRaycastLayer);
  auto& box = object.AddComponent<physics::BoxCollider>();
  box.SetCenter({0, size.y / 2, 0});
  box.SetSize(size);
  box.SetIsTrigger(true);
  return object;
}

GameObject& BuildTruck(Scene& scene, Transform& parent) {
  GameObject& root = scene.CreateObject("OilTruck", &parent);
  root.SetTag("TrafficCar");
  kit::BuildCarBody(root, kTruckPaint);
  kit::ChassisBox(root);
  root.AddComponent<OilTruck>();
  GameObject& hitch = kit::Shape(scene, "Hitch", engine::Shape::Box, kHitch, {0.4f, 0.3f, 0.4f}, {0.2f, 0.2f, 0.2f, 1},
                                 &root.transform());
  hitch.SetTag("TrailerAttachPoint");
  hitch.AddComponent<physics::BoxCollider>();
  kit::AddCarSource(root, false);
  // The camera stands back and up far enough to see the trailer behind the truck.
  if (auto* framing = root.GetComponent<CarCameraConfig>()) {
    framing->distance = kCameraDistance;
    framing->height = kCameraHeight;
  }
  return root;
}

// Parked and kinematic until the hitch takes it; its two wheels roll free once it is towed.
GameObject& BuildTrailer(Scene& scene, Transform& parent, Transform* parking) {
  GameObject& root = kit::Place(scene, "OilTrailer", kTrailerKingpin, &parent);
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(900);
  body.SetIsKinematic(true);
  auto& box = root.AddComponent<physics::BoxCollider>();
  box.SetCenter(kTrailerBodyCentre);
  box.SetSize(kTrailerBodySize);
  kit::Shape(scene, "Tank", engine::Shape::Cylinder, kTrailerBodyCentre + Vector3{0, 0.2f, 0}, {2.2f, 3.3f, 2.2f},
             kTankPaint, &root.transform())
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  auto& trailer = root.AddComponent<carphysics::TruckTrailer>();
  for (float x : {-1.0f, 1.0f}) {
    GameObject& wheel = kit::Place(scene, x < 0 ? "WheelLeft" : "WheelRight", {x, -0.5f, kTrailerWheelZ}, &root.transform());
    trailer.wheels.emplace_back(wheel.AddComponent<physics::WheelCollider>());
  }
  trailer.SetEnabled(false);

  GameObject& attach = Trigger(scene, "AttachPoint", {0, -0.9f, 0}, {2, 2.4f, 2}, root.transform());
  auto& point = attach.AddComponent<OilTrailerAttachPoint>();
  point.rigid = body;
  point.rccTrailer = trailer;
  point.showIndicator = true;
  if (parking) point.parkingPoint = *parking;
  attach.SetActive(false);
  return root;
}

}  // namespace

void BuildOilTankerContent(GameObject& root) {
  Scene& scene = root.scene();
  Transform& frame = root.transform();

  GameObject& cutScene = kit::Place(scene, "EndCutScene", kOilTruckParkingPoint, &frame);
  cutScene.AddComponent<OilTankerEndCutScene>();
  cutScene.SetActive(false);

  GameObject& parking = Trigger(scene, "TruckParkingPoint", kOilTruckParkingPoint, kParkingSize, frame);
  kit::Shape(scene, "Pad", engine::Shape::Box, {0, 0.03f, 0}, {kParkingSize.x, 0.05f, kParkingSize.z}, kPointColour,
             &parking.transform());
  parking.AddComponent<TruckParkingPoint>().endCutScene = cutScene;
  auto& icon = parking.AddComponent<minimap::MinimapMarker>();
  icon.icon = "ParkingPointIcon";
  icon.showOnRim = true;
  icon.SetEnabled(false);
  parking.SetActive(false);

  BuildTruck(scene, frame);
  GameObject& trailer = BuildTrailer(scene, frame, &parking.transform());

  GameObject& connect = Trigger(scene, "ConnectPoint", kOilTruckConnectPoint, {2, 2.5f, 2}, frame);
  auto& connectTo = connect.AddComponent<ConnectTruckToTrailer>();
  connectTo.rccTrailer = *trailer.GetComponent<carphysics::TruckTrailer>();
  connectTo.messsage = "Get Into The Oil Truck";
  if (Transform* attach = trailer.transform().Find("AttachPoint")) connectTo.nextStep = attach->gameObject();
}

void RegisterOilTankerTemplate(engine::Engine& game) { game.RegisterTemplate(kOilTankerTemplate, BuildOilTankerContent); }

void BuildOilTanker(CityBuild& city) {
  RegisterOilTankerTemplate(city.scene.engine());
  GameObject* mission = city.oilTankerMission.get();
  if (!mission) return;
  GameObject& place = kit::Place(city.scene, "TruckPlace", kTruckPlace, &mission->transform());
  place.transform().SetEulerAngles({0, kTruckHeading, 0});
  auto& content = mission->AddComponent<OilTankerContent>();
  content.contentTemplate = kOilTankerTemplate;
  content.place = place.transform();
}

}  // namespace scenes::mainplay
