#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "jobs/MissionGuards.h"
#include "jobs/StoryMission.h"
#include "jobs/ZeroMission.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/touchinput/VirtualButton.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"

namespace scenes::mainplay {

namespace {

constexpr const char* kPlaneTemplate = "ZeroPlane";
constexpr const char* kGoalTemplate = "ZeroWaveGoal";
constexpr const char* kZeroDealerPath = "MissionDealers/ZeroDealer";

// The gun emplacement on the open ground north of the centre, between the north block's building
// and the pavement of the traffic's north road, where it stood on that road with the hero left in
// its lane; the planes come in low over the city from its south edge, inside the border walls, and
// fly at it. It has no colliders, so nothing on foot or on wheels is ever stopped by it.
const Vector3 kEmplacement{-20, 0, 146};
// On a tower, so that its shots pass over the blocks between it and the planes.
constexpr float kPlatformHeight = 20;
const Vector3 kBarrelPivot{0, kPlatformHeight + 3, 0};
const Vector3 kTarget{-20, 1, 149};       // the ammunition store the planes attack, behind the gun
const Vector3 kPlayerWaits{-16, 0, 150};  // where the dealer leaves the hero's body
constexpr float kGunHeading = 180;        // the gun looks south, over the city
constexpr float kBarrelPitch = 8;         // degrees up at rest
constexpr std::array<Vector3, 4> kPlaneStarts = {{{-80, 45, -185}, {-40, 55, -190}, {0, 50, -188}, {40, 45, -185}}};
constexpr std::array<Vector3, 4> kPlaneEnds = {{{-35, 25, 163}, {-25, 30, 168}, {-15, 30, 168}, {-5, 25, 163}}};
const Color kOlive{0.35f, 0.4f, 0.22f, 1};
const Color kRoundel{0.85f, 0.1f, 0.1f, 1};
const Color kSandbag{0.72f, 0.64f, 0.45f, 1};
const Color kSteel{0.25f, 0.27f, 0.3f, 1};

// The old enemy plane: fuselage, wings and tail, with one box that the gun's shots hit.
void BuildPlane(GameObject& root) {
  Scene& scene = root.scene();
  Transform& at = root.transform();
  kit::Shape(scene, "Fuselage", engine::Shape::Box, {0, 0, 0}, {1.4f, 1.4f, 8}, kOlive, &at);
  kit::Shape(scene, "Wings", engine::Shape::Box, {0, 0, 0.8f}, {11, 0.2f, 1.8f}, kOlive, &at);
  kit::Shape(scene, "Tail", engine::Shape::Box, {0, 0.8f, -3.6f}, {0.2f, 1.6f, 1.2f}, kOlive, &at);
  kit::Shape(scene, "Stabiliser", engine::Shape::Box, {0, 0.2f, -3.6f}, {3.6f, 0.15f, 1}, kOlive, &at);
  kit::Shape(scene, "Roundel", engine::Shape::Cylinder, {3.5f, 0.12f, 0.8f}, {1.2f, 0.02f, 1.2f}, kRoundel, &at);
  kit::Shape(scene, "Roundel2", engine::Shape::Cylinder, {-3.5f, 0.12f, 0.8f}, {1.2f, 0.02f, 1.2f}, kRoundel, &at);
  auto& box = root.AddComponent<physics::BoxCollider>();
  box.SetSize({11, 2, 8});
  root.AddComponent<ZeroOnePlane>();
}

void RegisterTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(kPlaneTemplate, BuildPlane);
  engine.RegisterTemplate(kGoalTemplate, [](GameObject& root) {
    root.AddComponent<MMissionCompleteEvent>();
    root.AddComponent<ZeroWaveGoal>();
  });
}

// The emplacement's sandbag ring and store, always there; the gun on it, shown by the mission,
// with its camera riding the barrel.
GameObject& BuildGun(Scene& scene, Transform& site, engine::Handle<GameObject>& cameraOut) {
  kit::Shape(scene, "Tower", engine::Shape::Box, {0, kPlatformHeight / 2, 0}, {3, kPlatformHeight, 3}, kSteel, &site);
  kit::Shape(scene, "Platform", engine::Shape::Box, {0, kPlatformHeight, 0}, {9, 0.4f, 9}, kSteel, &site);
  kit::Shape(scene, "Sandbags", engine::Shape::Cylinder, {0, kPlatformHeight + 0.6f, 0}, {7, 0.6f, 7}, kSandbag, &site);
  kit::Shape(scene, "Store", engine::Shape::Box, kTarget - kEmplacement, {3, 2, 2}, kSandbag, &site);
  GameObject& gun = kit::Place(scene, "Gun", {0, 0, 0}, &site);
  gun.transform().SetLocalEulerAngles({0, kGunHeading, 0});
  kit::Shape(scene, "Mount", engine::Shape::Cylinder, {0, kPlatformHeight + 1.5f, 0}, {1.2f, 1.5f, 1.2f}, kSteel,
             &gun.transform());
  GameObject& barrel = kit::Place(scene, "Barrel", kBarrelPivot, &gun.transform());
  barrel.transform().SetLocalEulerAngles({-kBarrelPitch, 0, 0});
  kit::Shape(scene, "Guns", engine::Shape::Box, {0, 0, 1.5f}, {0.9f, 0.35f, 3}, kSteel, &barrel.transform());
  GameObject& flash = kit::Shape(scene, "MuzzleFlash", engine::Shape::Sphere, {0, 0, 3.2f}, {0.6f, 0.6f, 0.6f},
                                 {1, 0.8f, 0.2f, 1}, &barrel.transform());
  auto& aim = gun.AddComponent<MissionGun>();
  aim.barrel = barrel.transform();
  aim.muzzleFlash = flash;
  // Behind and above the barrel, looking along it.
  GameObject& camera = kit::Place(scene, "GunCamera", {0, 1.1f, -2.2f}, &barrel.transform());
  auto& lens = camera.AddComponent<engine::Camera>();
  lens.depth = 2;
  lens.farClipPlane = 1200;
  camera.SetActive(false);
  cameraOut = camera;
  gun.SetActive(false);
  return gun;
}

// The gun's controls on the HUD: aim held on four buttons, fire held on one, and a crosshair.
GameObject& BuildGunControls(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& panel = menukit::FullScreen(scene, "GunControls", city.hud);
  GameObject& cross = menukit::Panel(scene, "CrossHair", panel.transform(), {0.5f, 0.5f}, {0, 0}, {36, 36});
  menukit::Picture(cross, "CrossHair", {1, 1, 1, 0.8f}).raycastTarget = false;
  struct Control {
    const char* name;
    const char* caption;
    const char* axis;
    float value;
    Vector2 anchor;
    Vector2 offset;
  };
  constexpr Control kControls[] = {
      {"AimLeft", "LEFT", "Mouse X", -1, {0, 0}, {130, 120}},
      {"AimRight", "RIGHT", "Mouse X", 1, {0, 0}, {350, 120}},
      {"AimUp", "UP", "Mouse Y", 1, {0, 0}, {240, 200}},
      {"AimDown", "DOWN", "Mouse Y", -1, {0, 0}, {240, 40}},
  };
  for (const Control& control : kControls) {
    touchinput::VirtualButton& hold =
        menukit::HoldButton(scene, control.name, panel.transform(), control.caption, control.anchor, control.offset);
    hold.axis = control.axis;
    hold.axisValue = control.value;
  }
  menukit::HoldButton(scene, "Fire", panel.transform(), "FIRE", {1, 0}, {-130, 120}).key = "Fire1";
  panel.SetActive(false);
  return panel;
}

void Place(Scene& scene, std::vector<engine::Handle<Transform>>& into, const std::string& prefix,
           const std::array<Vector3, 4>& points, Transform& parent) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    into.emplace_back(kit::Place(scene, prefix + std::to_string(i), points[i], &parent).transform());
  }
}

}  // namespace

void BuildZeroMissions(CityBuild& city) {
  Scene& scene = city.scene;
  RegisterTemplates(scene.engine());
  GameObject* dealerObject = scene.FindByPath(kZeroDealerPath);
  auto* dealer = dealerObject ? dealerObject->GetComponent<ZeroDealer>() : nullptr;
  if (!dealer) throw std::logic_error("the Zero missions need the Zero dealer");

  GameObject& holder = scene.CreateObject("ZeroMissions");
  GameObject& site = kit::Place(scene, "GunEmplacement", kEmplacement, &holder.transform());
  engine::Handle<GameObject> gunCamera;
  GameObject& gun = BuildGun(scene, site.transform(), gunCamera);

  GameObject& mission = scene.CreateObject("ZeroMissionOne", &holder.transform());
  auto& body = mission.AddComponent<ZeroMissionOne>();
  body.missionStatment = {"Control: enemy planes are heading for the ammunition store.",
                          "Man the gun and bring every one of them down."};
  body.scarvelPlane = {kPlaneTemplate};
  body.waveGoal = {kGoalTemplate};
  body.Gun = gun;
  body.GunCamera = gunCamera;
  body.targetPoint = kit::Place(scene, "TargetPoint", kTarget, &mission.transform()).transform();
  body.playerSpawnPosition = kit::Place(scene, "PlayerSpawn", kPlayerWaits, &mission.transform()).transform();
  body.gunSpawnPoint = gun.transform();
  GameObject& starts = scene.CreateObject("SpawnPoints", &mission.transform());
  Place(scene, body.waveOneSpawnPoints, "Spawn", kPlaneStarts, starts.transform());
  GameObject& ends = scene.CreateObject("MovePoints", &mission.transform());
  Place(scene, body.waveOneMovePoints, "Move", kPlaneEnds, ends.transform());
  mission.SetActive(false);
  dealer->missions.emplace_back(mission);
  dealer->GunControls = BuildGunControls(city);
}

}  // namespace scenes::mainplay
