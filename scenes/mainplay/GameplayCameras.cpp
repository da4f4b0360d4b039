#include "core/hub/GameplayPerformance.h"
#include "core/hub/Layers.h"
#include "core/hud/CameraScripts.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"

namespace scenes::mainplay {

// The minimap's road line is for the minimap's camera: the gameplay cameras see its layer no
// farther than a metre.
constexpr float kMinimapLayerDistance = 1;
// The objective camera looks at the police station from across the yard until a mission sets its
// target.
const Vector3 kObjectiveCameraPlace{18, 9, -30};
const Vector3 kObjectiveTarget{0, 4, -60};

void BuildGameplayCameras(CityBuild& city) {
  auto& watch = city.scene.CreateObject("GameplayPerformance").AddComponent<GameplayPerformance>();
  for (const auto& camera : {city.hub.Camera_Player, city.hub.Camera_Car, city.hub.Camera_Bike, city.hub.drone_Camera}) {
    if (camera) watch.allCamera.push_back(camera);
  }
  watch.trafficSpawner = city.hub.trafficSpawner;

  auto& cull = city.scene.CreateObject("CameraCullDistance").AddComponent<CameraCullDistance>();
  cull.layer = {layers::kMinimap};
  cull.Disntace = {kMinimapLayerDistance};
  // The view distance is the table's; the masks (KeepMinimapLayerToTheMaps) leave the layer out
  // of the gameplay views altogether, so not even its nearest metre shows.

  // Off until a mission shows its target through it; drawn over the gameplay cameras then.
  Scene& scene = city.scene;
  GameObject& objective = kit::Place(scene, "ObjectiveCamera", kObjectiveCameraPlace);
  auto& view = objective.AddComponent<engine::Camera>();
  view.depth = 3;
  view.fieldOfView = 50;
  auto& look = objective.AddComponent<MObjectiveCamera>();
  GameObject& target = kit::Place(scene, "ObjectiveTarget", kObjectiveTarget);
  GameObject& place = kit::Place(scene, "ObjectiveCameraPlace", kObjectiveCameraPlace);
  look.SetTarget(&target.transform(), &place.transform());
  objective.SetActive(false);
}

namespace {

// Opens the large map with the big map's screen and closes it with the screen, however the
// screen goes away, so the gameplay camera always comes back.
class LargeMapWithScreen : public engine::Component {
  KORVIN_COMPONENT(LargeMapWithScreen, engine::Component)

  engine::Handle<LargeMap> map;

  void OnEnable() override {
    if (LargeMap* large = map.get()) large->OpenLargeMap();
  }
  void OnDisable() override {
    if (LargeMap* large = map.get()) large->CloseLargeMapInMission();
  }
};

}  // namespace

void KeepMinimapLayerToTheMaps(CityBuild& city) {
  const GameObject* minimapView = city.scene.FindByPath("MinimapCamera");
  const GameObject* bigMapView = city.scene.FindByPath("MapCamera");
  for (const auto& object : city.scene.objects()) {
    if (object.get() == minimapView || object.get() == bigMapView) continue;
    for (engine::Camera* camera : object->GetComponents<engine::Camera>()) camera->cullingMask &= ~(1u << layers::kMinimap);
  }
}

void BuildLargeMap(CityBuild& city) {
  Scene& scene = city.scene;
  Transform* screen = city.hud.Find("BigMap");
  Transform* closeButton = screen ? screen->Find("CloseButton") : nullptr;
  if (!screen || !closeButton) return;
  // The gameplay camera is put away while the big map is open. The map keeps its own camera
  // where it is: its area names and job buttons are laid out for the whole city seen from there,
  // so it is not moved over the player.
  auto& map = scene.CreateObject("LargeMap").AddComponent<LargeMap>();
  map.closeButton = closeButton->gameObject();
  screen->gameObject().AddComponent<LargeMapWithScreen>().map = map;
}

}  // namespace scenes::mainplay
