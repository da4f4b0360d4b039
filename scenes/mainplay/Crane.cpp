#include <algorithm>
#include <string>

#include "core/hub/KorvinController.h"
#include "jobs/CraneController.h"
#include "jobs/CraneDealer.h"
#include "jobs/MDealers.h"
#include "jobs/PortContainer.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

namespace {

using menukit::Panel;
using menukit::Picture;
using menukit::TextButton;

// The port lies on the strip south of the city's last road, in its east: a quay, a basin with the
// ship in it, and the crane on its rail between them. The rail runs north and
// south; its far end goes out beyond the city's wall, over the sea.
constexpr float kRailX = 110;
constexpr float kCraneStartZ = -172;
constexpr float kBoomHeight = 20;
const Vector3 kTriggerPlace{kRailX + 5, 0, -150};  // where the player walks in, north of the crane
const Vector3 kHoldPlace{kRailX - 4, 0, -150};   // where he waits while he works the crane
const Color kCraneYellow{0.95f, 0.7f, 0.1f, 1};
const Color kContainerColours[] = {{0.75f, 0.2f, 0.15f, 1}, {0.15f, 0.4f, 0.7f, 1}, {0.2f, 0.55f, 0.3f, 1}};
constexpr int kContainerKinds = 3;
// A container: 2.4 m wide, 2.6 m high, 6 m long, lying along the rail.
const Vector3 kContainerSize{2.4f, 2.6f, 6};

// The ship's slots on its deck (3 m up), east of the rail; the boom reaches them forwards.
constexpr float kDeckTop = 3;
const Vector3 kShipCentre{kRailX + 16, kDeckTop / 2, -183};
const Vector3 kShipSize{12, kDeckTop, 32};
const Vector3 kSlots[] = {
    {kRailX + 12, kDeckTop, -175}, {kRailX + 12, kDeckTop, -183}, {kRailX + 12, kDeckTop, -191},
    {kRailX + 18, kDeckTop, -175}, {kRailX + 18, kDeckTop, -183}, {kRailX + 18, kDeckTop, -191},
};
// The zones on the quay, west of the rail; the boom reaches them backwards.
const Vector3 kDropPlaces[] = {{kRailX - 12, 0, -174}, {kRailX - 12, 0, -184}, {kRailX - 12, 0, -194}};
const Vector3 kZoneSize{4, 3, 8};

// The arm's end lies this far along the boom per unit of the slider's scale: its longest reach
// is 19.5 m forwards, its shortest 16.8 m backwards.
constexpr float kReachPerScale = 0.003f;
constexpr float kArmStartScale = 3000;
// The rope frame's scale turns the rope holder's travel into 1 m to 20 m under the arm.
constexpr float kRopeScale = 40;
constexpr float kRopeStart = -0.1f;

// Stretches the cable between the arm and the magnet every frame.
class CraneCable : public engine::Component {
  KORVIN_COMPONENT(CraneCable, engine::Component)

  engine::Handle<Transform> top;
  engine::Handle<Transform> bottom;

  void LateUpdate() override {
    Transform* from = top.get();
    Transform* to = bottom.get();
    if (!from || !to) return;
    const Vector3 a = from->position();
    const Vector3 b = to->position();
    transform().SetPosition((a + b) * 0.5f);
    transform().SetRotation(engine::Quaternion::identity());
    transform().SetLocalScale({0.12f, std::max(0.01f, a.y - b.y), 0.12f});
  }
};

void BuildContainer(GameObject& root, int kind) {
  Scene& scene = root.scene();
  root.SetTag(PortContainer::kContainerTag);
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(2000);
  // The box the zone knows it by; the hull carries it once the zone has switched the box off.
  auto& box = root.AddComponent<physics::BoxCollider>();
  box.SetCenter({0, kContainerSize.y / 2, 0});
  box.SetSize(kContainerSize);
  GameObject& hull = kit::Place(scene, "Hull", {0, kContainerSize.y / 2, 0}, &root.transform());
  hull.AddComponent<physics::BoxCollider>().SetSize(kContainerSize - Vector3{0.1f, 0.1f, 0.1f});
  kit::Shape(scene, "Body", engine::Shape::Box, {0, kContainerSize.y / 2, 0}, kContainerSize,
             kContainerColours[kind % kContainerKinds], &root.transform());
  root.AddComponent<PortContainer>();
}

// The crane: legs on the rail, the upper body turning on top with the boom, the arm running
// along the boom and the rope with the magnet under it.
CraneController& BuildCrane(Scene& scene) {
  GameObject& crane = kit::Place(scene, "Crane", {kRailX, 0, kCraneStartZ});
  crane.transform().SetEulerAngles({0, -90, 0});  // its own x runs north along the rail
  Transform& root = crane.transform();
  for (const float side : {-4.f, 4.f}) {
    for (const float along : {-5.f, 5.f}) {
      kit::Shape(scene, "Leg", engine::Shape::Box, {along, kBoomHeight / 2, side}, {0.8f, kBoomHeight, 0.8f},
                 kCraneYellow, &root);
    }
  }
  GameObject& upper = kit::Place(scene, "UpperBody", {0, kBoomHeight, 0}, &root);
  upper.transform().SetLocalEulerAngles({0, 90, 0});  // the boom runs east and west
  kit::Shape(scene, "Cabin", engine::Shape::Box, {-2, 1.2f, 2}, {2.4f, 2.4f, 2.4f}, {0.3f, 0.3f, 0.35f, 1},
             &upper.transform());
  kit::Shape(scene, "Boom", engine::Shape::Box, {1.5f, 0.3f, 0}, {38, 0.8f, 1.2f}, kCraneYellow, &upper.transform());

  GameObject& slider = kit::Place(scene, "Slider", {0, 0, 0}, &upper.transform());
  slider.transform().SetLocalScale({kArmStartScale, 1, 1});
  GameObject& end = kit::Place(scene, "ArmPosition", {kReachPerScale, 0, 0}, &slider.transform());
  GameObject& arm = kit::Place(scene, "Arm", {0, 0, 0}, &upper.transform());
  arm.transform().SetPosition(end.transform().position());
  kit::Shape(scene, "Trolley", engine::Shape::Box, {0, -0.3f, 0}, {1.6f, 0.6f, 1.6f}, {0.25f, 0.25f, 0.25f, 1},
             &arm.transform());

  // The rope frame's x points up, so the holder's x is how far it hangs (negative, below).
  GameObject& frame = kit::Place(scene, "RopeFrame", {0, 0, 0}, &arm.transform());
  frame.transform().SetLocalEulerAngles({0, 0, 90});
  frame.transform().SetLocalScale({kRopeScale, kRopeScale, kRopeScale});
  GameObject& holder = kit::Place(scene, "HolderRope", {kRopeStart, 0, 0}, &frame.transform());
  holder.transform().SetLocalEulerAngles({0, 180, 0});  // its own x points down
  GameObject& magnet = kit::Place(scene, "Magnet", {0, 0, 0}, &holder.transform());
  magnet.transform().SetLocalScale(Vector3::one() / kRopeScale);
  magnet.transform().SetRotation(engine::Quaternion::identity());
  auto& magnetBody = magnet.AddComponent<physics::Rigidbody>();
  magnetBody.SetIsKinematic(true);
  auto& plate = magnet.AddComponent<physics::BoxCollider>();
  plate.SetCenter({0, -0.2f, 0});
  plate.SetSize({2, 0.4f, 2});
  kit::Shape(scene, "MagnetPlate", engine::Shape::Cylinder, {0, -0.2f, 0}, {2, 0.2f, 2}, {0.2f, 0.2f, 0.22f, 1},
             &magnet.transform());

  auto& sound = crane.AddComponent<engine::AudioSource>();
  sound.playOnAwake = false;
  sound.SetClip("CraneMoving");
  auto& controls = crane.AddComponent<CraneController>();
  controls.upperBody = upper.transform();
  controls.holderRope = holder.transform();
  controls.Slider = slider.transform();
  controls.armPosition = end.transform();
  controls.arm = arm.transform();
  controls.audioSource = sound;
  controls.SetEnabled(false);  // the job switches it on
  return controls;
}

// The rails, the quay, the basin and the ship.
void BuildPort(Scene& scene) {
  GameObject& port = scene.CreateObject("Port");
  Transform& at = port.transform();
  for (const float side : {-4.f, 4.f}) {
    kit::Shape(scene, "Rail", engine::Shape::Box, {kRailX + side, 0.05f, -214}, {0.3f, 0.1f, 120},
               {0.4f, 0.4f, 0.42f, 1}, &at);
  }
  kit::Shape(scene, "Quay", engine::Shape::Box, {kRailX - 12, 0.02f, -184}, {16, 0.04f, 34}, {0.5f, 0.5f, 0.48f, 1}, &at);
  kit::Shape(scene, "Basin", engine::Shape::Box, {kRailX + 16, 0.02f, -183}, {20, 0.04f, 36}, {0.1f, 0.3f, 0.55f, 1}, &at);
  kit::Shape(scene, "Sea", engine::Shape::Box, {kRailX + 10, 0.01f, -240}, {120, 0.02f, 70}, {0.1f, 0.3f, 0.55f, 1}, &at);
  GameObject& ship = kit::Shape(scene, "Ship", engine::Shape::Box, kShipCentre, kShipSize, {0.3f, 0.32f, 0.36f, 1}, &at);
  ship.AddComponent<physics::BoxCollider>();
}

GameObject& BuildDealer(CityBuild& city, CraneController& controls) {
  Scene& scene = city.scene;
  GameObject& object = kit::Place(scene, "CraneDealer", kTriggerPlace);
  object.SetLayer(physics::kIgnoreRaycastLayer);
  auto& trigger = object.AddComponent<physics::BoxCollider>();
  trigger.SetCenter({0, 1.5f, 0});
  trigger.SetSize({6, 3, 6});
  trigger.SetIsTrigger(true);
  auto& dealer = object.AddComponent<CraneDealer>();
  dealer.totalContainer = kContainerKinds;
  dealer._craneControls = controls;
  dealer.startingPoint = kit::Place(scene, "StartingPoint", {0, 0, 0}, &object.transform()).transform();
  GameObject& marker = kit::Place(scene, "MapMarker", {0, 0, 0}, &object.transform());
  auto& icon = marker.AddComponent<minimap::MinimapMarker>();
  icon.icon = "CraneDealerIcon";
  icon.iconColor = kCraneYellow;
  dealer._mapMarker = marker;
  dealer.triggerObject =
      kit::Shape(scene, "TriggerMark", engine::Shape::Cylinder, {0, 0.03f, 0}, {5, 0.03f, 5}, kCraneYellow,
                 &object.transform());
  if (GameObject* dialog = scene.FindByPath("DialogCanvas/LeaveJobDialog")) dealer.leaveJobDialog = *dialog;
  dealer.playerHoldPoint = kit::Place(scene, "CranePlayerHold", kHoldPlace).transform();
  auto& pick = object.AddComponent<engine::AudioSource>();
  pick.playOnAwake = false;
  pick.SetClip("ContainerPicked");
  dealer.audioSource = pick;
  city.hub._craneDealer = dealer;
  return object;
}

void BuildCargoAndZone(Scene& scene, CraneDealer& dealer) {
  GameObject& slots = scene.CreateObject("ContainerSlots");
  auto& cargo = slots.AddComponent<ContainerCargo>();
  int i = 0;
  for (const Vector3& slot : kSlots) {
    cargo.containerPositions.emplace_back(
        kit::Place(scene, "Slot" + std::to_string(i++), slot + Vector3{0, 0.05f, 0}, &slots.transform()).transform());
  }
  dealer._containerCargo = cargo;

  GameObject& places = scene.CreateObject("ContainerDropPoints");
  i = 0;
  for (const Vector3& place : kDropPlaces) {
    dealer.dropPoints.emplace_back(kit::Place(scene, "DropPoint" + std::to_string(i++), place, &places.transform()).transform());
  }
  GameObject& zone = scene.CreateObject("ContainerDropZone");
  zone.SetLayer(physics::kIgnoreRaycastLayer);
  auto& box = zone.AddComponent<physics::BoxCollider>();
  box.SetCenter({0, kZoneSize.y / 2, 0});
  box.SetSize(kZoneSize);
  box.SetIsTrigger(true);
  kit::Shape(scene, "Mark", engine::Shape::Box, {0, 0.06f, 0}, {kZoneSize.x, 0.04f, kZoneSize.z}, {0.1f, 0.9f, 0.2f, 1},
             &zone.transform());
  zone.AddComponent<ContainerDrop>();
  zone.SetActive(false);
  dealer.dropPointTrigger = zone;

  GameObject& arrow = scene.CreateObject("ContainerArrow");
  kit::Shape(scene, "Pointer", engine::Shape::Sphere, {0, 5, 0}, {1.5f, 1.5f, 1.5f}, {1, 0.85f, 0.1f, 1}, &arrow.transform());
  arrow.SetActive(false);
  dealer.containerArrow = arrow;
}

// The crane's views: from the cabin along the boom, and from high over the quay. Both look east
// at the ship with the quay before them.
void BuildCameras(Scene& scene, CraneDealer& dealer, Transform& crane) {
  GameObject& views = scene.CreateObject("CraneCamera");
  struct View {
    const char* name;
    Vector3 position;
    Vector3 angles;
  };
  const View kViews[] = {{"CabinView", {kRailX - 34, 30, kCraneStartZ}, {32, 90, 0}},
                         {"TopView", {kRailX + 2, 60, kCraneStartZ - 11}, {90, 0, 0}}};
  bool first = true;
  for (const View& view : kViews) {
    GameObject& object = kit::Place(scene, view.name, view.position, &views.transform());
    object.transform().SetEulerAngles(view.angles);
    object.AddComponent<engine::Camera>().depth = 1;
    object.SetActive(first);
    first = false;
    dealer.cameras.emplace_back(object);
  }
  // The views ride along the rail with the crane.
  views.transform().SetParent(&crane, true);
  views.SetActive(false);
  dealer.craneCamera = views;
  dealer.MiniMaptarget = crane;
}

// The crane's controls over the HUD: the rail and the turn at the bottom left, the rope and the
// arm at the bottom right, each with its key; the drop button, the views and the way out.
void BuildControls(CityBuild& city, CraneDealer& dealer, CraneController& controls) {
  Scene& scene = city.scene;
  GameObject& panel = menukit::FullScreen(scene, "CraneControls", city.hud);
  struct Control {
    const char* name;
    const char* caption;
    const char* key;   // or
    const char* axis;  // pushed to value
    float value;
    Vector2 anchor;
    Vector2 offset;
  };
  const Control kControls[] = {
      {"RailNorth", "< RAIL  A", nullptr, CraneController::kRailAxis, -1, {0, 0}, {130, 40}},
      {"RailSouth", "RAIL >  D", nullptr, CraneController::kRailAxis, 1, {0, 0}, {350, 40}},
      {"TurnLeft", "TURN  S", nullptr, CraneController::kTurnAxis, -1, {0, 0}, {130, 120}},
      {"TurnRight", "TURN  W", nullptr, CraneController::kTurnAxis, 1, {0, 0}, {350, 120}},
      {"RopeUp", "ROPE UP  N", CraneController::kRopeUpKey, nullptr, 0, {1, 0}, {-350, 120}},
      {"RopeDown", "ROPE DOWN  M", CraneController::kRopeDownKey, nullptr, 0, {1, 0}, {-350, 40}},
      {"ArmOut", "ARM OUT  J", CraneController::kArmOutKey, nullptr, 0, {1, 0}, {-130, 120}},
      {"ArmIn", "ARM IN  K", CraneController::kArmInKey, nullptr, 0, {1, 0}, {-130, 40}},
  };
  for (const Control& control : kControls) {
    touchinput::VirtualButton& hold =
        menukit::HoldButton(scene, control.name, panel.transform(), control.caption, control.anchor, control.offset);
    if (control.key) hold.key = control.key;
    if (control.axis) {
      hold.axis = control.axis;
      hold.axisValue = control.value;
    }
  }
  TextButton(scene, "CameraButton", panel.transform(), "CAMERA", {0, 0}, {130, 220}, &dealer, "SwitchCamera");
  TextButton(scene, "LeaveButton", panel.transform(), "LEAVE JOB", {0, 0}, {370, 220}, &dealer, "AskedLeaveJobDialog");
  engine::Button& drop =
      TextButton(scene, "DropButton", panel.transform(), "DROP", {0.5f, 0}, {0, 300}, &controls, "DropContainer");
  drop.gameObject().SetActive(false);
  dealer.dropButton = drop.gameObject();
  panel.SetActive(false);
  dealer.craneUIControls = panel;
}

}  // namespace

void BuildCraneJob(CityBuild& city) {
  Scene& scene = city.scene;
  engine::AudioClips::Register("CraneMoving", 1.5f);
  engine::AudioClips::Register("ContainerPicked", 1);
  for (int kind = 0; kind < kContainerKinds; ++kind) {
    scene.engine().RegisterTemplate(CraneDealer::kContainerTemplate + std::to_string(kind),
                                    [kind](GameObject& root) { BuildContainer(root, kind); });
  }
  BuildPort(scene);
  CraneController& controls = BuildCrane(scene);
  GameObject& object = BuildDealer(city, controls);
  auto& dealer = *object.GetComponent<CraneDealer>();
  BuildCargoAndZone(scene, dealer);
  BuildCameras(scene, dealer, controls.transform());
  GameObject& chain = scene.CreateObject("CraneChain");
  auto& cable = kit::Shape(scene, "Cable", engine::Shape::Box, {0, 0, 0}, {0.12f, 1, 0.12f}, {0.1f, 0.1f, 0.1f, 1},
                           &chain.transform())
                    .AddComponent<CraneCable>();
  cable.top = controls.arm;
  cable.bottom = controls.transform().Find("UpperBody/Arm/RopeFrame/HolderRope/Magnet");
  chain.SetActive(false);
  dealer.chain = chain;
  BuildControls(city, dealer, controls);

  AddDealer(city, MDealers::Crane, object);
  // On the big map a little north of the trigger, whose own point lies at the map's lower edge.
  GameObject& mapPoint = kit::Place(scene, "MapPoint", {0, 0, 10}, &object.transform());
  AddJobToMap(city, MDealers::Crane, mapPoint.transform(), "Crane");
}

}  // namespace scenes::mainplay
