#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UiWidgets.h"
#include "platform/spline/Spline.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

namespace {

using menukit::FullScreen;
using menukit::Panel;
using menukit::Picture;
using menukit::TextButton;

// The camera of each vehicle mode, all off until a drive source switches to one. The on-foot
// camera is the city's main camera.
void BuildModeCameras(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  GameObject& rig = scene.CreateObject("ModeCameras");
  struct ModeCamera {
    const char* name;
    engine::Handle<engine::Camera>& slot;
    Vector3 position;
  };
  const ModeCamera cameras[] = {
      {"CarCamera", hub.Camera_Car, {0, 3, -8}},
      {"BikeCamera", hub.Camera_Bike, {0, 2.5f, -6}},
      {"DroneCamera", hub.drone_Camera, {0, 12, -14}},
      {"PlaneCamera", hub.plane_Camera, {0, 8, -24}},
  };
  for (const ModeCamera& mode : cameras) {
    GameObject& object = kit::Place(scene, mode.name, mode.position, &rig.transform());
    mode.slot = object.AddComponent<engine::Camera>();
    object.SetActive(false);
  }
}

// The mission intros' fly-over: a camera on a mover, with a loop over the city centre as the
// path it flies when a mission brings none of its own.
void BuildObjectCamera(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& path = scene.CreateObject("FlyOverPath");
  const Vector3 points[] = {{-60, 30, -60}, {60, 35, -60}, {60, 30, 60}, {-60, 35, 60}};
  for (std::size_t i = 0; i < std::size(points); ++i) {
    kit::Place(scene, "Waypoint" + std::to_string(i), points[i], &path.transform());
  }
  auto& flyOver = path.AddComponent<spline::SplinePath>();
  flyOver.closed = true;

  GameObject& camera = kit::Place(scene, "ObjectCamera", points[0]);
  camera.AddComponent<engine::Camera>().depth = 1;  // over the gameplay camera while it flies
  auto& mover = camera.AddComponent<spline::SplineMover>();
  mover.path = flyOver;
  mover.speed = 15;
  mover.loopType = spline::LoopType::Loop;
  camera.SetActive(false);
  city.hub.objectCamera = camera;
}

// What the HUD shows the player on foot, and the statement panel of mission intros.
void BuildHudPanels(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;

  GameObject& controls = FullScreen(scene, "PlayerControls", city.hud);
  hub.playerControls = controls;
  // The pictures missions give their screen indicators.
  hub.generalIndicator = "GeneralIndicator";
  hub.enemyIndicator = "EnemyIndicator";
  hub.carIndictor = "CarIndicator";
  hub.parkingIndictor = "ParkingIndicator";

  GameObject& panel = Panel(scene, "DialogPanel", city.hud, {0.5f, 0}, {0, 40}, {900, 160});
  Picture(panel, "DialogPanel", {0, 0, 0, 0.6f});
  hub.dialogText = kit::Label(scene, "DialogText", panel.transform(), "", {0.5f, 0.5f}, {0, 10}, 26);
  engine::Button& skip = TextButton(scene, "SkipButton", panel.transform(), "SKIP", {1, 0}, {-12, 12});
  skip.gameObject().SetActive(false);
  hub.cutSceneSkipButton = skip;
  panel.SetActive(false);
  hub.dialogPanel = panel;

  // The police-station door shows it; it takes the player inside.
  engine::Button& enter =
      TextButton(scene, "EnterPoliceStationButton", city.hud, "ENTER STATION", {0.5f, 0.5f}, {0, -120});
  enter.onClick.AddPersistentListener(engine::Handle<engine::Component>(&hub), "GoToPoliceStation");
  enter.gameObject().SetActive(false);
  hub.enterPoliceStationButton = enter.gameObject();
}

// The police's view of the player: a fill that is blue while he is a good cop and red once
// he is a bad one, with its icon.
void BuildCopBar(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  hub.goodCopMeter = "GoodCopMeter";
  hub.badCopMeter = "BadCopMeter";
  hub.normalCopMeter = "NormalCopMeter";

  GameObject& bar = Panel(scene, "CopBar", city.hud, {0, 1}, {24, -24}, {260, 36});
  Picture(bar, "CopBarBack", {0, 0, 0, 0.5f});
  GameObject& fill = FullScreen(scene, "Fill", bar.transform());
  engine::Image& fillImage = Picture(fill, "CopBarFill", {0, 110.f / 255.f, 1, 0.8f});
  fillImage.SetFillAmount(1);
  hub.copBar = fillImage;
  GameObject& meter = Panel(scene, "CopMeter", bar.transform(), {0, 0.5f}, {-8, 0}, {48, 48});
  hub.copMeter = Picture(meter, hub.goodCopMeter, Color::white());
}

// A black image over everything, faded in and out when a mission begins.
void BuildBlendImage(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& canvas = kit::Canvas(scene, "BlendCanvas", 30);
  GameObject& blend = FullScreen(scene, "BlendImage", canvas.transform());
  engine::Image& image = Picture(blend, "", {0, 0, 0, 0});
  image.raycastTarget = false;
  blend.SetActive(false);
  city.hub.blendImage = image;
}

// The dialog canvas, the job prompt and the busted screen.
void BuildDialogs(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  GameObject& dialogs = city.dialogs.gameObject();
  hub.dialogCanvas = dialogs;
  hub.canvasDialog = dialogs;

  GameObject& prompt = menukit::DialogBox(scene, "JobPermissionDialog", city.dialogs, {640, 360}, {0.1f, 0.12f, 0.2f, 0.95f});
  prompt.AddComponent<engine::ModalPanel>();
  hub.jobTitle = kit::Label(scene, "JobTitle", prompt.transform(), "", {0.5f, 1}, {0, -24}, 36);
  hub.jobinfo = kit::Label(scene, "JobInfo", prompt.transform(), "", {0.5f, 0.5f}, {0, 20}, 24);
  // Pinned to the two bottom corners: anchored at a quarter and three quarters, the two buttons
  // overlapped on a box of this width.
  hub.jobStartButton = TextButton(scene, "StartButton", prompt.transform(), "START", {0, 0}, {60, 24});
  hub.jobCloseButton = TextButton(scene, "CloseButton", prompt.transform(), "CLOSE", {1, 0}, {-60, 24});
  // Each job adds its own handlers to the two buttons when it opens the prompt.
  prompt.SetActive(false);
  hub.jobPermissionDialog = prompt;

  // A stand-in until the police's busted screen lands: the busting hook has something to show.
  GameObject& busted = FullScreen(scene, "BustedScreen", city.dialogs);
  Picture(busted, "", {0, 0, 0, 0.7f});
  kit::Label(scene, "Caption", busted.transform(), "BUSTED", {0.5f, 0.5f}, {0, 0}, 72);
  busted.SetActive(false);
  hub.bustedObj = busted;
}

// Wrecks, rockets and rocket effects come back to these holders when they are done.
void BuildPools(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  RegisterWreckAndRocketTemplates(scene.engine());
  hub.rocketPrefabe = {"RedRocket"};
  hub.desructiveCar = {"DestructiveCar"};
  hub.desructiveBike = {"DestructiveBike"};
  hub.desructiveHeli = {"DestructiveHeli"};
  hub.redRocketHitPrefab = {"RedRocketHit"};
  hub.redRocketMuzzlePrefab = {"RedRocketMuzzle"};

  GameObject& pools = scene.CreateObject("EffectPools");
  hub.destructiveCarHolder = scene.CreateObject("DestructiveCarHolder", &pools.transform()).transform();
  hub.destructiveBikeHolder = scene.CreateObject("DestructiveBikeHolder", &pools.transform()).transform();
  hub.destructiveHeliHolder = scene.CreateObject("DestructiveHeliHolder", &pools.transform()).transform();
  hub.hitPrefabObjectPool = scene.CreateObject("RocketHitPool", &pools.transform()).transform();
  hub.muzzlePrefabObjectPool = scene.CreateObject("RocketMuzzlePool", &pools.transform()).transform();
  hub.redRocketObjectPool = scene.CreateObject("RocketPool", &pools.transform()).transform();

  auto& hitSound = scene.CreateObject("RocketHitSound", &pools.transform()).AddComponent<engine::AudioSource>();
  hitSound.SetClip("RocketHit");
  hitSound.playOnAwake = false;
  hub.hitFXAudioSource = hitSound;
}

}  // namespace

void BuildHubHooks(CityBuild& city) {
  BuildModeCameras(city);
  BuildObjectCamera(city);
  BuildHudPanels(city);
  BuildCopBar(city);
  BuildBlendImage(city);
  BuildDialogs(city);
  BuildPools(city);
}

}  // namespace scenes::mainplay
