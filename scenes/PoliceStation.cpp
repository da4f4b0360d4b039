#include "scenes/PoliceStation.h"

#include "city/PoliceStationExit.h"
#include "core/hub/MGameManager.h"
#include "core/hud/CameraScripts.h"
#include "core/hud/MessageDialog.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using menukit::Panel;
using menukit::Picture;

const engine::Vector3 kPlayerStart{0, 0, -3};
const engine::Vector3 kExitDoor{0, 1, 9};
// The 20 m room seen from anywhere inside it lies within 30 m.
constexpr int kRoomLayer = 0;
constexpr float kRoomViewDistance = 30;

// The room is 20 m square, closed by four walls; the walls and the desk are solid.
void BuildRoom(Scene& scene) {
  GameObject& room = scene.CreateObject("Room");
  kit::Shape(scene, "Floor", engine::Shape::Plane, {0, 0, 0}, {2, 1, 2}, {0.55f, 0.55f, 0.6f, 1}, &room.transform());
  const Color wall{0.2f, 0.3f, 0.6f, 1};
  for (GameObject* solid : {
           &kit::Shape(scene, "BackWall", engine::Shape::Box, {0, 2, -10}, {20.3f, 4, 0.3f}, wall, &room.transform()),
           &kit::Shape(scene, "FrontWall", engine::Shape::Box, {0, 2, 10}, {20.3f, 4, 0.3f}, wall, &room.transform()),
           &kit::Shape(scene, "LeftWall", engine::Shape::Box, {-10, 2, 0}, {0.3f, 4, 20.3f}, wall, &room.transform()),
           &kit::Shape(scene, "RightWall", engine::Shape::Box, {10, 2, 0}, {0.3f, 4, 20.3f}, wall, &room.transform()),
           &kit::Shape(scene, "Desk", engine::Shape::Box, {-4, 0.5f, 0}, {3, 1, 1.2f}, {0.45f, 0.3f, 0.2f, 1},
                       &room.transform()),
       }) {
    solid->AddComponent<physics::BoxCollider>();
  }
  kit::Shape(scene, "ExitDoorFrame", engine::Shape::Box, {0, 1.2f, 9.8f}, {2, 2.4f, 0.2f}, Color::white(), &room.transform());
  GameObject& lamp = scene.CreateObject("Lamp", &room.transform());
  lamp.transform().SetLocalPosition({0, 3.5f, 0});
  lamp.AddComponent<engine::Light>().range = 20;
}

// The hint toast: it opens with a line and closes with the "CloseAnimator" event.
void BuildToast(Scene& scene, engine::Transform& canvas) {
  MessageDialog& toast = menukit::ToastBox(scene, canvas);
  auto& clips = toast.gameObject().AddComponent<AnimatorClips>();
  clips.animator = toast.anim;
  clips.clips = {{"Open", 0.3f, {}, {}}, {"Close", 0.5f, "CloseAnimator", {}}};
  auto& sound = scene.CreateObject("ToastSound", &toast.transform()).AddComponent<engine::AudioSource>();
  sound.playOnAwake = false;
  toast.audioSource = sound;
  menukit::ToastMessage(scene, toast);
}

// The chosen character, with his own body and controls, walks the station floor to the exit.
void BuildPlayer(Scene& scene) {
  GameObject& floor = kit::Place(scene, "FloorCollider", {0, -0.5f, 0});
  floor.AddComponent<physics::BoxCollider>().SetSize({24, 1, 24});  // under the walls too
  GameObject& spawn = kit::Place(scene, "PlayerSpawn", kPlayerStart);
  scene.engine().Instantiate(MGameManager::Instance().playerName, &spawn.transform());
}

void BuildPoliceStation(Scene& scene) {
  GameObject& camera = kit::Place(scene, "StationCamera", {0, 1.7f, -8});
  camera.SetTag("MainCamera");
  auto& view = camera.AddComponent<engine::Camera>();
  camera.AddComponent<engine::AudioListener>();
  // The room is all within its distance; nothing of the default layer beyond it is drawn.
  auto& cull = camera.AddComponent<PoliceStationCameraCullDistance>();
  cull.layer = {kRoomLayer};
  cull.Disntace = {kRoomViewDistance};
  cull.playerCamera = view;
  BuildRoom(scene);

  GameObject& canvas = kit::Canvas(scene, "StationCanvas");
  kit::DebugSceneLabel(scene, canvas.transform(), "PoliceStation");
  BuildToast(scene, canvas.transform());

  GameObject& exitZone = kit::Place(scene, "PoliceStationExit", kExitDoor);
  auto& zone = exitZone.AddComponent<physics::BoxCollider>();
  zone.SetSize({3, 2, 2});
  zone.SetIsTrigger(true);
  auto& exit = exitZone.AddComponent<PoliceStationExit>();
  engine::Button& button =
      menukit::TextButton(scene, "ExitButton", canvas.transform(), "EXIT", {0.5f, 0}, {0, 80}, &exit, "SwitchScene");
  button.gameObject().SetActive(false);  // shown while the player stands at the door
  exit.exitButton = button.gameObject();

  BuildPlayer(scene);
}

}  // namespace

void RegisterPoliceStation(engine::Engine& engine) { engine.RegisterScene("PoliceStation", BuildPoliceStation); }

}  // namespace scenes
