#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// A minimap: a top-down camera that follows a tracked transform, and markers whose icons stand
// on the map panel where their targets are.
namespace minimap {

class MinimapController;
class MinimapMarker;

// Points where the game joins in; set once per run. Both may be empty.
struct MinimapHooks {
  // What a controller tracks when it is enabled without a target.
  std::function<engine::Transform*()> defaultTarget;
  // A marker's icon was just made, before it is hidden; the game may add to it.
  std::function<void(MinimapMarker& marker, engine::GameObject& icon)> markerStarted;
};

// Per run: the hooks, the controller in charge and the markers to place.
class MinimapWorld {
 public:
  MinimapHooks hooks;

  // The controller enabled last, while it stays enabled.
  MinimapController* controller() const { return controller_.get(); }
  // The live markers, in the order they were enabled.
  std::vector<MinimapMarker*> markers() const;
  // The same into a list of the caller's, emptied first.
  void CollectMarkers(std::vector<MinimapMarker*>& into) const;
  // Whether the camera on this transform feeds a map: some live controller, enabled or not,
  // moves it. Such a camera only makes the map's picture, never the screen's view.
  bool FeedsAMap(const engine::Transform& view) const;

  static MinimapWorld& current();

 private:
  friend class MinimapController;
  friend class MinimapMarker;
  engine::Handle<MinimapController> controller_;
  std::vector<engine::Handle<MinimapController>> controllers_;  // every one made in the run
  std::vector<engine::Handle<MinimapMarker>> markers_;
};

// Keeps the map on its target: the map camera hovers over it, and each frame every enabled
// marker's icon is put on the panel at its target's place, or hidden when that is off the map.
class MinimapController : public engine::Component {
  KORVIN_COMPONENT(MinimapController, engine::Component)

  MinimapController();

  engine::Handle<engine::Transform> target;           // what the map is centred on
  engine::Handle<engine::Transform> mapCamera;        // moved over the target; may be unset
  engine::Handle<engine::RectTransform> mapPanel;     // the round map the icons stand on
  float cameraHeight = 100;
  float worldRadius = 120;  // world units from the centre of the map to its rim
  bool rotateWithTarget = true;  // the map turns so that the target's heading points up

  void SetTarget(engine::Transform* newTarget) { target = newTarget; }

  // Panel pixels of a world point, from the map's centre, before any clamping to the rim.
  engine::Vector2 MapPoint(const engine::Vector3& world) const;
  // Half the smaller side of the panel.
  float MapRadius() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Place(MinimapMarker& marker);
  std::vector<MinimapMarker*> placing_;  // LateUpdate's snapshot, emptied when it is done
};

// An icon on the map for its target (its own object unless set). The icon is made when the
// marker starts and shown by the controller; a disabled or hidden marker hides it.
class MinimapMarker : public engine::Component {
  KORVIN_COMPONENT(MinimapMarker, engine::Component)

  engine::Handle<engine::Transform> target;
  std::string icon;
  engine::Color iconColor = engine::Color::white();
  float iconSize = 24;
  bool showOnRim = false;  // a target beyond the map keeps its icon on the rim
  // The game's flag: the icon pulses.
  bool addScaleAnimation = false;

  engine::Handle<engine::Image> markerImage;  // made at start

  engine::Transform* Target() const;
  void SetTarget(engine::Transform* newTarget) { target = newTarget; }
  void SetIcon(std::string sprite);
  void SetIconColor(const engine::Color& color);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HideIcon();
};

}  // namespace minimap
