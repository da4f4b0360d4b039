#include <memory>
#include <string>

#include "core/hub/Layers.h"
#include "core/hud/GuidanceIcon.h"
#include "core/hub/KorvinController.h"
#include "core/hud/MapPathCreator.h"
#include "core/hud/MinimapHooks.h"
#include "core/hud/PathGuider.h"
#include "core/hud/ScreenIndicator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/minimap/Minimap.h"
#include "platform/navigation/Navigation.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

namespace {

constexpr const char* kIndicatorTemplate = "ScreenIndicator";
// The minimap's picture, twice the panel's units so it stays sharp on large windows.
constexpr int kMinimapPicturePixels = 440;

// The arrow the hub puts on screen for each target: a picture with the distance under it. It is
// anchored at the bottom left so that its anchored position is its pixel on the screen.
void RegisterIndicatorTemplate(engine::Engine& engine) {
  engine.RegisterTemplate(kIndicatorTemplate, [](GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {0, 0};
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {64, 64};
    auto& arrow = root.AddComponent<engine::Image>();
    arrow.SetSprite("IndicatorArrow");
    arrow.raycastTarget = false;
    auto& indicator = root.AddComponent<ScreenIndicator>();
    indicator.onScreenColor = {1, 1, 1, 0.9f};
    indicator.offScreenColor = {1, 0.65f, 0.1f, 1};
    indicator.distanceText =
        kit::Label(root.scene(), "Distance", root.transform(), "0m", {0.5f, 0}, {0, -40}, 22);
  });
}

GameObject& GuideLine(Scene& scene, std::string name, const Color& color, KorvinController& hub) {
  GameObject& object = scene.CreateObject(std::move(name));
  auto& line = object.AddComponent<engine::LineRenderer>();
  line.SetWidth(0.6f);
  line.SetColors(color, color);
  line.SetEnabled(false);  // nothing to show until a target is set
  auto& guider = object.AddComponent<PathGuider>();
  guider.myLineRenderer = line;
  guider.cam = hub.Camera_Player;
  return object;
}

// The line the jobs and map icons draw to their targets, and the hub's path assist, which
// carries its own line along with the player while it is shown.
void BuildGuideLines(CityBuild& city) {
  KorvinController& hub = city.hub;
  hub.pathGuider = *GuideLine(city.scene, "PathGuider", {0.1f, 0.8f, 1, 0.85f}, hub).GetComponent<PathGuider>();
  GameObject& assist = GuideLine(city.scene, "GuidePath", {1, 0.85f, 0.1f, 0.85f}, hub);
  assist.SetActive(false);
  hub.guidePath = assist;
}

// The scene's own guide arrow with its location icon, for scene bindings; hidden until bound.
void BuildGuideIndicator(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& icon = kit::AnchoredRect(scene, "LocationIcon", &city.hud, {0.5f, 1}, {0, -120}, {48, 48});
  icon.AddComponent<engine::Image>().SetSprite("LocationPin");
  icon.SetActive(false);

  GameObject& arrow = kit::AnchoredRect(scene, "GuideIndicator", &city.hud, {0, 0}, {0, 0}, {64, 64});
  arrow.AddComponent<engine::Image>().SetSprite("IndicatorArrow");
  auto& guide = arrow.AddComponent<GuideScreenIndicator>();
  guide.LocationIcon = icon;
  guide.distanceText = kit::Label(scene, "Distance", arrow.transform(), "0m", {0.5f, 0}, {0, -40}, 22);
  auto& holder = arrow.AddComponent<GuidanceIcon>();
  holder.cam = city.hub.Camera_Player;
  holder.indicator = *arrow.GetComponent<engine::RectTransform>();
  holder.locationIcon = icon;
  holder.guideIndicator = guide;
  arrow.SetActive(false);
}

// A round map in the top right corner, under the coins, with its top-down camera and the road
// line it can draw.
void BuildMinimap(CityBuild& city) {
  Scene& scene = city.scene;
  InstallMinimapHooks(scene.engine());

  GameObject& panel = kit::AnchoredRect(scene, "Minimap", &city.hud, {1, 1}, {-24, -84}, {220, 220});
  auto& frame = panel.AddComponent<engine::Image>();
  frame.SetSprite("MinimapFrame");
  frame.raycastTarget = false;

  GameObject& view = kit::Place(scene, "MinimapCamera", {0, 100, 0});
  auto& camera = view.AddComponent<engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 120;
  camera.depth = 1;
  camera.farClipPlane = 300;
  // It draws into its own picture, which the panel shows over its frame; it is never the view the
  // city is seen from.
  camera.targetTexture = std::make_shared<engine::RenderTexture>(
      engine::RenderTexture{"MinimapPicture", kMinimapPicturePixels, kMinimapPicturePixels});
  auto& picture = panel.AddComponent<engine::RawImage>();
  picture.texture = camera.targetTexture;
  picture.raycastTarget = false;

  GameObject& map = scene.CreateObject("MinimapController");
  auto& controller = map.AddComponent<minimap::MinimapController>();
  controller.mapCamera = view.transform();
  controller.mapPanel = *panel.GetComponent<engine::RectTransform>();
  controller.cameraHeight = 100;
  controller.worldRadius = 120;

  // The line on an object of its own, which the creator shows once it has a path to draw.
  GameObject& road = scene.CreateObject("MapPath");
  GameObject& roadLine = scene.CreateObject("RoadLine", &road.transform());
  roadLine.SetLayer(layers::kMinimap);
  auto& line = roadLine.AddComponent<engine::LineRenderer>();
  line.SetColors({0.2f, 0.6f, 1, 1}, {0.2f, 0.6f, 1, 1});
  roadLine.SetActive(false);
  auto& creator = road.AddComponent<mapPathCreator>();
  creator.onRoadLineRenderer = line;
  creator.onRoadYPosition = 50;
  creator.onRoadLineWidth = 5;
}

// What the navigation mesh is baked from: the ground to walk on, the buildings as solid blocks,
// and a few street obstacles the guide line has to go round.
void BuildNavigation(CityBuild& city) {
  Scene& scene = city.scene;
  // Baked with the load, so the first guide line in the city does not stall a frame for it.
  scene.engine().Service<navigation::NavigationWorld>().BakeWhenLoaded();
  if (GameObject* ground = scene.FindByPath("Ground")) ground->AddComponent<navigation::NavMeshSource>();
  if (GameObject* buildings = scene.FindByPath("Buildings")) {
    for (Transform* building : buildings->transform().children()) {
      building->gameObject().AddComponent<navigation::NavMeshSource>().area = navigation::kNotWalkableArea;
    }
  }

  struct Obstacle {
    const char* name;
    engine::Shape shape;
    Vector3 position;
    Vector3 size;
    Color color;
  };
  const Obstacle obstacles[] = {
      {"NewsKiosk", engine::Shape::Box, {14, 1.25f, 18}, {4, 2.5f, 3}, {0.8f, 0.6f, 0.2f, 1}},
      {"Fountain", engine::Shape::Cylinder, {-24, 0.6f, -18}, {7, 0.6f, 7}, {0.7f, 0.75f, 0.8f, 1}},
      {"BusShelter", engine::Shape::Box, {9, 1.4f, -26}, {2, 2.8f, 7}, {0.4f, 0.45f, 0.5f, 1}},
      {"RoadWorks", engine::Shape::Box, {30, 0.6f, 3}, {10, 1.2f, 1}, {0.95f, 0.5f, 0.1f, 1}},
      {"ParkWall", engine::Shape::Box, {-52, 1, 20}, {1, 2, 36}, {0.55f, 0.5f, 0.45f, 1}},
  };
  GameObject& group = scene.CreateObject("NavObstacles");
  for (const Obstacle& o : obstacles) {
    GameObject& object = kit::Shape(scene, o.name, o.shape, o.position, o.size, o.color, &group.transform());
    object.AddComponent<navigation::NavMeshSource>().area = navigation::kNotWalkableArea;
  }
}

}  // namespace

void BuildGuidance(CityBuild& city) {
  RegisterIndicatorTemplate(city.scene.engine());
  city.hub.screenIndicator = {kIndicatorTemplate};
  BuildGuideLines(city);
  BuildGuideIndicator(city);
  BuildMinimap(city);
  BuildNavigation(city);
}

}  // namespace scenes::mainplay
