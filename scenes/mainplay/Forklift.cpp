#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/Layers.h"
#include "jobs/ForkLifter.h"
#include "jobs/ForklifterDriverDealer.h"
#include "jobs/MDealers.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "scenes/CarKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "vehicles/CarDriveSource.h"

namespace scenes::mainplay {

namespace {

using menukit::Panel;
using menukit::Picture;

// The yard lies on the block north-east of the city centre, south of the mafia house: the
// forklift waits at its south end facing north, the pallets wait half way up and the bays they go
// to are at its north end, so a pallet is always carried on northwards.
constexpr float kLaneX = 60;
// Its tail clear of the cross street's pavement.
const Vector3 kForkliftHome{kLaneX, 0, 11.5f};
const Vector3 kDealerPlace{kLaneX - 2.5f, 0, 11.5f};
const Vector3 kPickPlaces[] = {{kLaneX, 0, 17}, {kLaneX, 0, 23}};
const Vector3 kDropPlaces[] = {{kLaneX, 0, 33}, {kLaneX, 0, 40}};
const Color kForkliftOrange{0.95f, 0.5f, 0.1f, 1};
constexpr int kPalletKinds = 8;

// Hides the pay panel a moment after it is shown.
class HideAfterShown : public engine::Component {
  KORVIN_COMPONENT(HideAfterShown, engine::Component)
  static void Describe(engine::ClassBuilder<HideAfterShown>& c) { c.Method("Hide", &HideAfterShown::Hide); }

  float seconds = 2.5f;

  void OnEnable() override { Invoke("Hide", seconds); }
  void Hide() { gameObject().SetActive(false); }
};

void BuildPallet(GameObject& root, int kind) {
  Scene& scene = root.scene();
  root.SetLayer(layers::kPallet);
  auto& box = root.AddComponent<physics::BoxCollider>();
  box.SetCenter({0, 0.5f, 0});
  box.SetSize({1.2f, 1, 1.2f});
  kit::Shape(scene, "Deck", engine::Shape::Box, {0, 0.07f, 0}, {1.2f, 0.14f, 1.2f}, {0.6f, 0.45f, 0.25f, 1},
             &root.transform());
  const float shade = 0.4f + 0.07f * static_cast<float>(kind);
  kit::Shape(scene, "Load", engine::Shape::Box, {0, 0.55f, 0}, {1.1f, 0.8f, 1.1f}, {shade, shade * 0.8f, 0.3f, 1},
             &root.transform());
}

// The forklift on the city's car body: a fork at the front on its carriage, whose first child is
// the seat a pallet rides on.
GameObject& BuildForklift(CityBuild& city, ForklifterDriverDealer& dealer) {
  Scene& scene = city.scene;
  GameObject& home = kit::Place(scene, "ForkliftHome", kForkliftHome);
  GameObject& root = kit::Place(scene, "Forklift", kForkliftHome);
  kit::ChassisBox(root);
  kit::BuildCarBody(root, kForkliftOrange);
  // A yard machine: slow, and quick to pull away.
  if (auto* car = root.GetComponent<carphysics::CarController>()) {
    car->maxSpeed = 18;
    car->maxReverseSpeed = 10;
  }
  kit::Shape(scene, "Mast", engine::Shape::Box, {0, 1.6f, 2.2f}, {1.2f, 3, 0.15f}, {0.2f, 0.2f, 0.2f, 1},
             &root.transform());
  GameObject& fork = kit::Place(scene, forklift::kForkName, {0, 0.35f, 2.3f}, &root.transform());
  fork.SetLayer(layers::kFork);
  auto& blade = fork.AddComponent<physics::BoxCollider>();
  blade.SetCenter({0, 0, 0.6f});
  blade.SetSize({1.1f, 0.1f, 1.2f});
  kit::Place(scene, "PalletSeat", {0, 0.06f, 0.6f}, &fork.transform());
  for (const float side : {-0.35f, 0.35f}) {
    kit::Shape(scene, "Prong", engine::Shape::Box, {side, 0, 0.6f}, {0.15f, 0.06f, 1.2f}, {0.15f, 0.15f, 0.15f, 1},
               &fork.transform());
  }
  auto& motor = root.AddComponent<engine::AudioSource>();
  motor.playOnAwake = false;
  motor.SetClip("ForkMotor");
  auto& lifter = root.AddComponent<ForkLifter>();
  lifter.fork = fork.transform();
  lifter.rcc = root.GetComponent<carphysics::CarController>();
  lifter.audioSource = motor;
  lifter._Dealer = dealer;
  lifter.jobTitle = "Forklift Driver";
  lifter.jobInfo = "Pick the Pallet and Drop it at the Marked Point";
  lifter.fixedPosition = home.transform();
  auto& source = kit::AddCarSource(root, false);
  source.isJobVehicle = true;
  source.resetPositionEvent = {"GoBackToJobPoint"};
  return root;
}

// A point of the yard: a pad on the ground with a trigger over it, hidden until the job uses it.
GameObject& BuildPoint(Scene& scene, const std::string& name, const Vector3& at, const Color& colour, Transform& group) {
  GameObject& point = kit::Place(scene, name, at, &group);
  point.SetLayer(physics::kIgnoreRaycastLayer);
  auto& box = point.AddComponent<physics::BoxCollider>();
  box.SetCenter({0, 1, 0});
  box.SetSize({3, 2, 2});
  box.SetIsTrigger(true);
  kit::Shape(scene, "Pad", engine::Shape::Box, {0, 0.02f, 0}, {3, 0.04f, 2}, colour, &point.transform());
  return point;
}

GameObject& BuildDealer(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& object = kit::Place(scene, "ForklifterDriverDealer", kDealerPlace);
  auto& dealer = object.AddComponent<ForklifterDriverDealer>();
  dealer.numberOfPallets = kPalletKinds;
  dealer.startingPoint = kit::Place(scene, "StartingPoint", {0, 0, 0}, &object.transform()).transform();
  GameObject& marker = kit::Place(scene, "MapMarker", {0, 0, 0}, &object.transform());
  auto& icon = marker.AddComponent<minimap::MinimapMarker>();
  icon.icon = "ForkliftDealerIcon";
  icon.iconColor = kForkliftOrange;
  dealer._mapMarker = marker;
  if (GameObject* dialog = scene.FindByPath("DialogCanvas/LeaveJobDialog")) dealer.leaveJobDialog = *dialog;
  auto& pick = object.AddComponent<engine::AudioSource>();
  pick.playOnAwake = false;
  pick.SetClip("PalletPicked");
  dealer.pickPalletAudio = pick;
  return object;
}

void BuildPoints(Scene& scene, ForklifterDriverDealer& dealer) {
  GameObject& yard = scene.CreateObject("ForkliftYard");
  int i = 0;
  for (const Vector3& at : kPickPlaces) {
    GameObject& point = BuildPoint(scene, "PickPoint" + std::to_string(i++), at, {1, 0.85f, 0.1f, 1}, yard.transform());
    auto& picker = point.AddComponent<ForkLifterPicker>();
    picker._Dealer = dealer;
    picker.placePoint = kit::Place(scene, "PlacePoint", {0, 0, 0}, &point.transform()).transform();
    point.SetActive(false);
    dealer.pickPoint.emplace_back(point);
  }
  i = 0;
  for (const Vector3& at : kDropPlaces) {
    GameObject& point = BuildPoint(scene, "DropPoint" + std::to_string(i++), at, {0.1f, 0.9f, 0.2f, 1}, yard.transform());
    point.AddComponent<ForkLifterDropPoint>()._Dealer = dealer;
    point.SetActive(false);
    dealer.dropPoint.emplace_back(point);
  }
}

// The fork's keys and the way out while the job runs, and the pay panel.
void BuildPanels(CityBuild& city, ForklifterDriverDealer& dealer) {
  Scene& scene = city.scene;
  GameObject& controls = menukit::FullScreen(scene, "ForkliftControls", city.hud);
  menukit::HoldButton(scene, "ForkUp", controls.transform(), "FORK UP  N", {1, 0}, {-130, 120}).key = ForkLifter::kUpKey;
  menukit::HoldButton(scene, "ForkDown", controls.transform(), "FORK DOWN  M", {1, 0}, {-130, 40}).key =
      ForkLifter::kDownKey;
  if (engine::GameObject* lifter = dealer.forkLifter.get()) {
    menukit::TextButton(scene, "LeaveButton", controls.transform(), "LEAVE JOB", {0, 0}, {130, 220},
                        lifter->GetComponent<ForkLifter>(), "AskedLeaveJobDialog");
  }
  controls.SetActive(false);
  dealer.forkLifterControls = controls;

  GameObject& pay = Panel(scene, "ForkliftRewardPanel", city.hud, {0.5f, 0.72f}, {0, 0}, {360, 110});
  Picture(pay, "RewardBack", {0.05f, 0.3f, 0.1f, 0.85f});
  dealer.taxiRewardText = kit::Label(scene, "RewardText", pay.transform(), "$0", {0.5f, 0.5f}, {0, 0}, 40);
  pay.AddComponent<HideAfterShown>();
  pay.SetActive(false);
  dealer.rewardPanel = pay;
}

}  // namespace

void BuildForkliftJob(CityBuild& city) {
  Scene& scene = city.scene;
  engine::AudioClips::Register("ForkMotor", 1.5f);
  engine::AudioClips::Register("PalletPicked", 1);
  for (int kind = 0; kind < kPalletKinds; ++kind) {
    scene.engine().RegisterTemplate(ForklifterDriverDealer::kPalletTemplate + std::to_string(kind),
                                    [kind](GameObject& root) { BuildPallet(root, kind); });
  }
  // A pallet falls through the fork and the forklift once it is let go, and lands on the ground.
  physics::Physics::IgnoreLayerCollision(layers::kPallet, layers::kFork);
  physics::Physics::IgnoreLayerCollision(layers::kPallet, layers::kPlayerVehicle);

  GameObject& object = BuildDealer(city);
  auto& dealer = *object.GetComponent<ForklifterDriverDealer>();
  dealer.forkLifter = BuildForklift(city, dealer);
  BuildPoints(scene, dealer);
  BuildPanels(city, dealer);

  AddDealer(city, MDealers::Forklift, object);
  AddJobToMap(city, MDealers::Forklift, *dealer.startingPoint, "Forklift");
}

}  // namespace scenes::mainplay
