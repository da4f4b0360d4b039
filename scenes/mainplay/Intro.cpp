#include "core/hub/KorvinController.h"
#include "jobs/IntroChain.h"
#include "jobs/MissionGuards.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "scenes/CarKit.h"
#include "scenes/SceneKit.h"
#include "scenes/SpawnPoints.h"
#include "scenes/mainplay/CityBuild.h"

namespace scenes::mainplay {

namespace {

// The intro's way: from the station yard to the red car west of it, up the main street's west
// lane through the waypoint, to the destination north of the centre.
const Vector3 kRedVehicleAt{-1.5f, 0, -32};
const Vector3 kWaypointAt{-3, 0, -8};
const Vector3 kDestinationAt{-3, 0, 40};
const Vector3 kPlayerDuringEnd{-10, 0, 44};
const Color kRed{0.85f, 0.08f, 0.08f, 1};
const Color kMarker{1, 0.5f, 0.1f, 0.6f};
constexpr float kOpeningSeconds = 4;

// A trigger box on the ground, out of the way of ray casts.
physics::BoxCollider& GroundTrigger(GameObject& object, const Vector3& size) {
  object.SetLayer(physics::kIgnoreRaycastLayer);
  auto& box = object.AddComponent<physics::BoxCollider>();
  box.SetCenter({0, size.y / 2, 0});
  box.SetSize(size);
  box.SetIsTrigger(true);
  return box;
}

GameObject& CutSceneCamera(Scene& scene, const char* name, const Vector3& at, const Vector3& angles, Transform& parent) {
  GameObject& camera = kit::Place(scene, name, at, &parent);
  camera.transform().SetEulerAngles(angles);
  camera.AddComponent<engine::Camera>().depth = 1;  // over the gameplay camera while it shows
  return camera;
}

}  // namespace

void BuildIntro(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  GameObject& intro = scene.CreateObject("Intro");

  // The intro mission: the red car the friend sent, the waypoint and the destination.
  GameObject& mission = scene.CreateObject("IntroMission", &intro.transform());
  auto& starter = mission.AddComponent<StarterMission>();
  GameObject& target = kit::Place(scene, "RedVehiclePoint", kRedVehicleAt, &mission.transform());
  starter.targetPoint = target.transform();
  GameObject& redCar = kit::Place(scene, "RedVehicle", kRedVehicleAt, &mission.transform());
  kit::ChassisBox(redCar);
  kit::BuildCarBody(redCar, kRed);
  kit::AddCarSource(redCar, false);
  redCar.AddComponent<MissionPoliceCar>();
  GameObject& station = kit::Place(scene, "DestinationPoint", kDestinationAt, &mission.transform());
  starter.policeStationPoint = station.transform();
  starter.MsgVoiceOver = "IntroFriendVoice";
  engine::AudioClips::Register(starter.MsgVoiceOver, 3);
  GameObject& marker = kit::Shape(scene, "DestinationMarker", engine::Shape::Cylinder, {0, -50, 0}, {6, 0.05f, 6},
                                  kMarker, &mission.transform());
  starter.enteranceParticle = marker;

  GameObject& waypoint = kit::Place(scene, "IntroWaypoint", kWaypointAt, &mission.transform());
  GroundTrigger(waypoint, {16, 4, 4});
  waypoint.AddComponent<DestroyIndicator>().startMission = starter;

  // The destination and its end cut-scene; a player who has done the intro finds neither.
  GameObject& destination = kit::Place(scene, "IntroDestination", kDestinationAt, &mission.transform());
  GroundTrigger(destination, {16, 4, 6});
  auto& complete = destination.AddComponent<MissionCompleteTrigger>();
  complete.introMission = mission;
  complete.Initialization = intro;
  complete.mainCanvas = city.hud.gameObject();
  complete.playerPoint = kit::Place(scene, "PlayerPoint", kPlayerDuringEnd, &intro.transform()).transform();
  Transform& freePlay = kit::Place(scene, "NewStartPoint", kPlayerSpawnPoints[1], &intro.transform()).transform();
  complete.newStartPoint = freePlay;
  GameObject& ending =
      CutSceneCamera(scene, "IntroEndCutScene", kPlayerDuringEnd + Vector3{6, 4, -8}, {15, -35, 0}, intro.transform());
  ending.AddComponent<IntroEndCutScene>().destination = complete;
  ending.SetActive(false);
  complete.introEndCutScene = ending;

  // The opening cut-scene over the station, then the hand-over.
  GameObject& opening = scene.CreateObject("OpeningCutScene", &intro.transform());
  auto& cutScene = opening.AddComponent<OpeningCutScene>();
  cutScene.seconds = kOpeningSeconds;
  GameObject& openingCamera =
      CutSceneCamera(scene, "OpeningCamera", {20, 14, -20}, {25, 225, 0}, opening.transform());
  openingCamera.SetActive(false);
  cutScene.cutSceneCamera = openingCamera;
  // On the intro's own object: a player who has done the intro keeps none of it.
  auto& end = intro.AddComponent<EndCutScene>();
  end.firstMission = mission;
  end.entroEndCutScene = ending;
  end.missionDealers = hub.dealer;
  end.policeCar = redCar;
  end.SetEnabled(false);
  cutScene.endCutScene = end;

  mission.SetActive(false);
  // The dealers wait for the intro's end, or for the hand-over of a player who has done it.
  SetActive(hub.dealer, false);
}

}  // namespace scenes::mainplay
