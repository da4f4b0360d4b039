#include "core/hub/GameplayPerformance.h"
#include "core/hud/CameraScripts.h"
#include "scenes/mainplay/CityBuild.h"

namespace scenes::mainplay {

// The minimap's road line is for the minimap's camera: the gameplay cameras see its layer no
// farther than a metre.
constexpr float kMinimapLayerDistance = 1;

void BuildGameplayCameras(CityBuild& city) {
  auto& watch = city.scene.CreateObject("GameplayPerformance").AddComponent<GameplayPerformance>();
  for (const auto& camera : {city.hub.Camera_Player, city.hub.Camera_Car, city.hub.Camera_Bike, city.hub.drone_Camera}) {
    if (camera) watch.allCamera.push_back(camera);
  }
  watch.trafficSpawner = city.hub.trafficSpawner;

  auto& cull = city.scene.CreateObject("CameraCullDistance").AddComponent<CameraCullDistance>();
  cull.layer = {kMinimapLayer};
  cull.Disntace = {kMinimapLayerDistance};
}

}  // namespace scenes::mainplay
