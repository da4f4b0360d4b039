#include "scenes/BikeKit.h"

#include <array>
#include <string>

#include "platform/bikephysics/BikeControl.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/character/Ability.h"
#include "platform/character/LimbIK.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "scenes/CarKit.h"
#include "scenes/SceneKit.h"
#include "vehicles/BikeHit.h"
#include "vehicles/MBikeController.h"
#include "vehicles/RMCDriveSource.h"
#include "vehicles/TrafficBikerAnimation.h"

namespace scenes::kit {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// ---- The bike's data --------------------------------------------------------------------------

constexpr float kBikeMass = 220;
constexpr float kWheelBase = 0.72f;  // each axle's distance from the middle
constexpr float kAxleHeight = 0.42f;
const Vector3 kFrameCentre{0, 0.7f, 0};
const Vector3 kFrameSize{0.36f, 0.5f, 1.5f};
const Vector3 kSeat{0, 0.82f, -0.2f};
const Vector3 kGrip{0.34f, 1.08f, 0.48f};  // the right grip; the left one mirrors it
const Vector3 kPeg{0.2f, 0.42f, -0.05f};
// The rider's joints from his seat: shoulders, elbows, hips, knees (right side; left mirrors).
const Vector3 kShoulder{0.19f, 0.52f, 0.02f};
const Vector3 kElbow{0.24f, 0.3f, 0.2f};
const Vector3 kHand{0.3f, 0.3f, 0.46f};
const Vector3 kHip{0.12f, 0.0f, 0.0f};
const Vector3 kKnee{0.17f, 0.1f, 0.34f};
const Vector3 kFoot{0.2f, -0.38f, 0.12f};

Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }

// A visible bone under its joint, from the joint to the next one `along` away in the joint's frame.
void Bone(engine::Scene& scene, const std::string& name, Transform& joint, const Vector3& along, float thickness,
          const engine::Color& colour) {
  GameObject& shape = Shape(scene, name, engine::Shape::Capsule, along * 0.5f,
                            {thickness, along.magnitude() * 0.5f, thickness}, colour, &joint);
  shape.transform().SetLocalRotation(engine::Quaternion::FromToRotation(Vector3::up(), along));
}

// A limb of two bones under `root`: the joints at their local positions, each child under the last.
character::HumanoidIK::Limb Limb(GameObject& root, const std::string& side, const char* names[3],
                                 const std::array<Vector3, 3>& joints, const Vector3& bend, float thickness,
                                 const engine::Color& colour) {
  engine::Scene& scene = root.scene();
  Transform& upper = Place(scene, side + names[0], joints[0], &root.transform()).transform();
  Transform& lower = Place(scene, side + names[1], joints[1] - joints[0], &upper).transform();
  Transform& end = Place(scene, side + names[2], joints[2] - joints[1], &lower).transform();
  Bone(scene, side + names[0] + "Bone", upper, joints[1] - joints[0], thickness, colour);
  Bone(scene, side + names[1] + "Bone", lower, joints[2] - joints[1], thickness, colour);
  return {upper, lower, end, bend};
}

}  // namespace

character::HumanoidIK& RiderFigure(GameObject& root, const engine::Color& clothes, const engine::Color& skin) {
  engine::Scene& scene = root.scene();
  Shape(scene, "Torso", engine::Shape::Box, {0, 0.3f, 0.04f}, {0.36f, 0.56f, 0.22f}, clothes, &root.transform());
  Shape(scene, "Head", engine::Shape::Sphere, {0, 0.75f, 0.08f}, {0.26f, 0.28f, 0.26f}, skin, &root.transform());
  root.AddComponent<engine::Animator>();
  auto& rig = root.AddComponent<character::HumanoidIK>();
  const char* arm[3] = {"Shoulder", "Elbow", "Hand"};
  const char* leg[3] = {"Hip", "Knee", "Foot"};
  using Goal = engine::AvatarIKGoal;
  const auto at = [](Goal goal) { return static_cast<std::size_t>(goal); };
  rig.limbs[at(Goal::RightHand)] = Limb(root, "Right", arm, {kShoulder, kElbow, kHand}, {0, -1, -0.4f}, 0.09f, skin);
  rig.limbs[at(Goal::LeftHand)] =
      Limb(root, "Left", arm, {Mirror(kShoulder), Mirror(kElbow), Mirror(kHand)}, {0, -1, -0.4f}, 0.09f, skin);
  rig.limbs[at(Goal::RightFoot)] = Limb(root, "Right", leg, {kHip, kKnee, kFoot}, {0, 0.6f, 1}, 0.12f, clothes);
  rig.limbs[at(Goal::LeftFoot)] =
      Limb(root, "Left", leg, {Mirror(kHip), Mirror(kKnee), Mirror(kFoot)}, {0, 0.6f, 1}, 0.12f, clothes);
  return rig;
}

namespace {

const engine::Color kDark{0.1f, 0.1f, 0.12f, 1};  // the seat, the bars, the fork and the tyres

// The 220 kg body, its frame's collider and the frame, tank, seat pad, handlebar and fork.
physics::Rigidbody& BuildFrame(GameObject& root, const engine::Color& colour) {
  engine::Scene& scene = root.scene();
  Transform& bike = root.transform();
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(kBikeMass);
  auto& frame = root.AddComponent<physics::BoxCollider>();
  frame.SetCenter(kFrameCentre);
  frame.SetSize(kFrameSize);
  Shape(scene, "Frame", engine::Shape::Box, kFrameCentre, {0.3f, 0.35f, 1.2f}, colour, &bike);
  Shape(scene, "Tank", engine::Shape::Box, {0, 0.95f, 0.22f}, {0.34f, 0.2f, 0.5f}, colour, &bike);
  Shape(scene, "SeatPad", engine::Shape::Box, {0, 0.9f, -0.3f}, {0.3f, 0.08f, 0.55f}, kDark, &bike);
  Shape(scene, "Handlebar", engine::Shape::Box, {0, kGrip.y, kGrip.z}, {2 * kGrip.x + 0.1f, 0.05f, 0.05f}, kDark, &bike);
  Shape(scene, "Fork", engine::Shape::Box, {0, 0.75f, 0.62f}, {0.08f, 0.65f, 0.08f}, kDark, &bike);
  return body;
}

// The two wheels of the car package, steered at the front and driven at the rear, their tyre
// models under "WheelModels", and each tyre's own collider (front, then rear), which stays off
// until the bike lies on its side.
std::array<physics::BoxCollider*, 2> BuildWheels(GameObject& root) {
  engine::Scene& scene = root.scene();
  Transform& bike = root.transform();
  GameObject& wheels = scene.CreateObject("Wheels", &bike);
  GameObject& models = scene.CreateObject("WheelModels", &bike);
  std::array<physics::BoxCollider*, 2> tyres{};
  for (int i = 0; i < 2; ++i) {
    const bool front = i == 0;
    GameObject& object = Place(scene, front ? "FrontWheel" : "RearWheel", {0, kAxleHeight, front ? kWheelBase : -kWheelBase},
                               &wheels.transform());
    object.AddComponent<physics::WheelCollider>().SetRadius(0.36f);
    auto& wheel = object.AddComponent<carphysics::CarWheel>();
    wheel.canSteer = front;
    wheel.canPower = !front;
    // The pivot follows the wheel collider; the tyre on it stands on its edge, its axle across the bike.
    GameObject& pivot = Place(scene, object.name() + "Model", object.transform().localPosition(), &models.transform());
    GameObject& tyreModel =
        Shape(scene, "Tyre", engine::Shape::Cylinder, {}, {0.72f, 0.06f, 0.72f}, kDark, &pivot.transform());
    tyreModel.transform().SetLocalEulerAngles({0, 0, 90});
    wheel.wheelModel = pivot.transform();
    // The tyre's own collider, for a bike lying on its side.
    auto& tyre = object.AddComponent<physics::BoxCollider>();
    tyre.SetSize({0.14f, 0.7f, 0.7f});
    tyre.SetEnabled(false);
    tyres[static_cast<std::size_t>(i)] = &tyre;
  }
  return tyres;
}

// The controller with its crash sound and engine, the rider's grips, pegs and spine, the crash
// and enter points, and the two boost flames. Left switched off.
MBikeController& AddController(GameObject& root) {
  engine::Scene& scene = root.scene();
  Transform& bike = root.transform();
  auto& controller = root.AddComponent<MBikeController>();
  auto& lowCrash = root.AddComponent<engine::AudioSource>();
  lowCrash.playOnAwake = false;
  lowCrash.SetClip("BikeLowCrash");
  controller.lowCrashSound = lowCrash;
  controller.engineClip = "BikeEngine";
  controller.engineTorque = 90;
  controller.gearRatios = {2.6f, 1.8f, 1.35f, 1.1f, 0.9f};
  controller.maxSpeed = 170;
  controller.brakeTorque = 900;
  controller.steerAngle = 30;
  controller.highSpeedSteerAngle = 8;
  const auto point = [&](const char* name, const Vector3& at) -> Transform& {
    return Place(scene, name, at, &bike).transform();
  };
  controller.rightHandIKPoint = point("RightGrip", kGrip);
  controller.leftHandIKPoint = point("LeftGrip", Mirror(kGrip));
  controller.rightFootIKPoint = point("RightPeg", kPeg);
  controller.leftFootIKPoint = point("LeftPeg", Mirror(kPeg));
  controller._defaultRightFootIKPoint = point("RightPegRest", kPeg);
  controller._defaultLeftFootIKPoint = point("LeftPegRest", Mirror(kPeg));
  controller.spinIKPoint = point("Spine", kSeat + Vector3{0, 0.3f, 0});
  controller.eventPoint = point("CrashPoint", {0, 1.2f, 0});
  controller.enterLocation = point("EnterLocation", kSeat);
  for (std::size_t i = 0; i < 2; ++i) {
    engine::ParticleSystem& particles =
        NosFlame(scene, i == 0 ? "BoostFlameLeft" : "BoostFlameRight", {i == 0 ? -0.12f : 0.12f, 0.55f, -0.85f}, bike);
    controller.boostParticles[i] = particles.gameObject();
    if (i == 0) controller.nosFlame = particles;
  }
  controller.SetEnabled(false);
  return controller;
}

// The wheelie: the rider sits back and up, his feet forward, in two poses under "WheeliePoses".
void AddWheelie(GameObject& root, MBikeController& controller) {
  engine::Scene& scene = root.scene();
  auto& stunts = root.AddComponent<WheeliStuntControls>();
  stunts.BikeScript = controller;
  stunts.spinIKPoint = controller.spinIKPoint;
  stunts.leftFootIKPoint = controller.leftFootIKPoint;
  stunts.rightFootIKPoint = controller.rightFootIKPoint;
  GameObject& poses = scene.CreateObject("WheeliePoses", &root.transform());
  for (int i = 0; i < 2; ++i) {
    const float back = i == 0 ? 0.15f : 0.25f;
    WheeliPoint pose;
    pose.spinPoint = Place(scene, "Spine" + std::to_string(i), kSeat + Vector3{0, 0.05f, -back}, &poses.transform()).transform();
    pose.rightFootPoint = Place(scene, "RightFoot" + std::to_string(i), kPeg + Vector3{0, 0.1f, 0.2f}, &poses.transform()).transform();
    pose.leftFootPoint = Place(scene, "LeftFoot" + std::to_string(i), Mirror(kPeg) + Vector3{0, 0.1f, 0.2f}, &poses.transform()).transform();
    stunts.wheeliPoints.push_back(pose);
  }
  stunts.SetEnabled(false);
  controller.wheeliStuntControls = stunts;
}

// One glowing lamp and its beam under "HeadLight", hidden until night.
void BuildBikeHeadLight(GameObject& root) {
  engine::Scene& scene = root.scene();
  GameObject& light = Place(scene, "HeadLight", {0, 1.0f, 0.75f}, &root.transform());
  Glow(Shape(scene, "Lamp", engine::Shape::Sphere, {}, {0.16f, 0.16f, 0.08f}, kLampColour, &light.transform()));
  HeadBeam(light.transform(), 0.1f, 2, 24, 50);
  light.SetActive(false);  // until the night comes
}

}  // namespace

bikephysics::BikeControl& BuildBikeBody(GameObject& root, const engine::Color& colour) {
  engine::Scene& scene = root.scene();
  Transform& bike = root.transform();
  physics::Rigidbody& body = BuildFrame(root, colour);
  const std::array<physics::BoxCollider*, 2> tyres = BuildWheels(root);
  MBikeController& controller = AddController(root);
  AddWheelie(root, controller);
  BuildBikeHeadLight(root);

  Place(scene, "DriverLocation", kSeat, &bike);
  Place(scene, "AbilityStartLocation", {-1.3f, 0, 0}, &bike);
  GameObject& starts = scene.CreateObject("StartLocations", &bike);
  DoorSpot(scene, "LeftSide", {-1.2f, 0, 0}, 90, starts.transform());

  auto& hit = root.AddComponent<BikeHit>();
  hit.rigid = body;
  hit.frontTyreCollider = *tyres[0];
  hit.backTyreCollider = *tyres[1];
  return controller;
}

RMCDriveSource& AddBikeSource(GameObject& root, bool traffic) {
  auto& source = root.AddComponent<RMCDriveSource>();
  source.isTrafficCar = traffic;
  source.m_DriverLocation = root.transform().Find("DriverLocation");
  source.trafficDriverLocation = root.transform().Find("DriverLocation");
  if (Transform* lights = root.transform().Find("HeadLight")) source.headLight = lights->gameObject();
  if (auto* bike = root.GetComponent<bikephysics::BikeControl>()) bike->rmcDriveSource = source;
  if (auto* hit = root.GetComponent<BikeHit>()) hit->isTrafficBike = traffic;
  return source;
}

}  // namespace scenes::kit
