#include "scenes/MainPlay.h"

#include <span>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/PlayerControls.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "scenes/SpawnPoints.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/mainplay/CityParts.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

const engine::Color kAsphalt{0.25f, 0.25f, 0.27f, 1};

void BuildCity(engine::Scene& scene) {
  // As far as the ground the city's vehicles part lays out; a plane is 10 m a side at scale 1.
  using mainplay::kGroundEast, mainplay::kGroundNorth, mainplay::kGroundSouth, mainplay::kGroundWest;
  kit::Shape(scene, "Ground", engine::Shape::Plane,
             {(kGroundWest + kGroundEast) / 2, 0, (kGroundSouth + kGroundNorth) / 2},
             {(kGroundEast - kGroundWest) / 10, 1, (kGroundNorth - kGroundSouth) / 10}, {0.3f, 0.5f, 0.3f, 1});
  engine::GameObject& roads = scene.CreateObject("Roads");
  // From the police station's front to the traffic's road along z = 80, and from the airfield's
  // runway to the traffic's last road along x = 200: no street runs on into a block's building,
  // under the station or into the border walls.
  kit::Shape(scene, "MainStreet", engine::Shape::Box, {0, 0.01f, 14}, {12, 0.02f, 132}, kAsphalt,
             &roads.transform());
  kit::Shape(scene, "CrossStreet", engine::Shape::Box, {16.5f, 0.01f, 0}, {367, 0.02f, 12}, kAsphalt,
             &roads.transform());
  engine::GameObject& buildings = scene.CreateObject("Buildings");
  kit::Shape(scene, "PoliceStation", engine::Shape::Box, {0, 6, -60}, {30, 12, 16}, {0.2f, 0.3f, 0.6f, 1},
             &buildings.transform());
  kit::Shape(scene, "MafiaHouse", engine::Shape::Box, {60, 5, 60}, {18, 10, 14}, {0.5f, 0.2f, 0.2f, 1},
             &buildings.transform());
  // On a block of its own, clear of the roads around it, with its spawn point in front.
  kit::Shape(scene, "Mension", engine::Shape::Box, {-80, 7, 36}, {24, 14, 18}, {0.85f, 0.85f, 0.8f, 1},
             &buildings.transform());
  // Solid, so nobody walks or drives through them and the camera is pulled in front of their walls.
  for (engine::Transform* building : buildings.transform().children()) {
    building->gameObject().AddComponent<physics::BoxCollider>();
  }

  engine::GameObject& sun = scene.CreateObject("Directional Light");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<engine::Light>().type = engine::LightType::Directional;
}

engine::GameObject& BuildHud(engine::Scene& scene, KorvinController& hub) {
  engine::GameObject& hud = kit::Canvas(scene, "HUD");
  hub.userEarningText = kit::Label(scene, "CoinLabel", hud.transform(), "$0000000", {1, 1}, {-24, -24}, 32);
  return hud;
}

// The city's frame (its ground and buildings, the hub, the spawn points, the on-foot camera and
// the two canvases), then the parts.
void BuildMainPlay(engine::Scene& scene, std::span<const mainplay::CityPart> parts) {
  BuildCity(scene);

  engine::GameObject& hubObject = scene.CreateObject("Hub");
  auto& hub = hubObject.AddComponent<KorvinController>();
  hub.ScoreUpdateanimationSpeed = 2;  // a payout counts up in two seconds

  engine::GameObject& spawnPoints = scene.CreateObject("PlayerSpawnPoints");
  for (std::size_t i = 0; i < kPlayerSpawnPoints.size(); ++i) {
    engine::GameObject& point =
        kit::Place(scene, "SpawnPoint" + std::to_string(i), kPlayerSpawnPoints[i], &spawnPoints.transform());
    hub.playerSpawnPoint.emplace_back(point.transform());
  }

  // The on-foot camera: stands behind the station yard until its first frame, then follows the
  // player the hub places, who walks relative to it.
  engine::GameObject& camera = kit::Place(scene, "PlayerCamera", {0, 4, -48});
  camera.SetTag("MainCamera");
  camera.transform().SetEulerAngles({15, 0, 0});
  hub.Camera_Player = camera.AddComponent<engine::Camera>();
  camera.AddComponent<KorvinCameraController>();
  hub.playerCamera = camera;

  engine::GameObject& hud = BuildHud(scene, hub);
  engine::GameObject& dialogs = kit::Canvas(scene, "DialogCanvas", 10);
  mainplay::CityBuild city{scene, hub, hud.transform(), dialogs.transform()};
  mainplay::BuildCityParts(city, parts);
  mainplay::RaiseDialogs(city);
  mainplay::KeepMinimapLayerToTheMaps(city);
}

}  // namespace

void RegisterMainPlay(engine::Engine& engine) {
  engine.RegisterScene("MainPlay", [](engine::Scene& scene) { BuildMainPlay(scene, mainplay::CityParts()); });
}

void RegisterMainPlayWith(engine::Engine& engine, std::span<const std::string> parts) {
  std::vector<mainplay::CityPart> chosen = mainplay::PartsFor(parts);
  engine.RegisterScene("MainPlay", [chosen = std::move(chosen)](engine::Scene& scene) { BuildMainPlay(scene, chosen); });
}

}  // namespace scenes
