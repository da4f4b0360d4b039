/*
 * Moves a map camera over a tracked transform and turns world positions into icon positions on a
 * panel. Markers join the world's list when enabled and leave it when disabled; the controller's
 * late update walks that list and places each icon. A marker makes its icon in Start, possibly
 * before a controller exists, so placing also moves the icon under the right panel. The world
 * refers to controllers and markers through handles: dead ones are skipped when read and swept out
 * when another registers.
 */
#include "platform/minimap/Minimap.h"

#include <algorithm>
#include <cmath>

namespace minimap {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// ---- World ----------------------------------------------------------------------------------

std::vector<MinimapMarker*> MinimapWorld::markers() const {
  std::vector<MinimapMarker*> live;
  CollectMarkers(live);
  return live;
}

void MinimapWorld::CollectMarkers(std::vector<MinimapMarker*>& into) const {
  into.clear();
  for (const auto& marker : markers_) {
    if (MinimapMarker* alive = marker.get()) into.push_back(alive);
  }
}

bool MinimapWorld::FeedsAMap(const engine::Transform& view) const {
  return std::any_of(controllers_.begin(), controllers_.end(), [&](const engine::Handle<MinimapController>& controller) {
    const MinimapController* alive = controller.get();
    return alive && alive->mapCamera.get() == &view;
  });
}

MinimapWorld& MinimapWorld::current() { return engine::Engine::current().Service<MinimapWorld>(); }

// ---- Controller -----------------------------------------------------------------------------

// Known to the world from the start, not from its first enable: one on a hidden panel still
// says which camera is its map's.
MinimapController::MinimapController() {
  std::vector<engine::Handle<MinimapController>>& controllers = MinimapWorld::current().controllers_;
  // Sweeping here keeps the list from growing with each controller that scene changes leave
  // behind.
  std::erase_if(controllers, [](const engine::Handle<MinimapController>& controller) { return !controller; });
  controllers.emplace_back(this);
}

void MinimapController::OnEnable() {
  MinimapWorld& world = engine().Service<MinimapWorld>();
  // Fills in an unset target only, so one assigned before enabling is kept.
  if (!target && world.hooks.defaultTarget) target = world.hooks.defaultTarget();
  world.controller_ = this;
}

void MinimapController::OnDisable() {
  MinimapWorld& world = engine().Service<MinimapWorld>();
  // With A enabled before B, disabling A leaves B in charge. Disabling B leaves no controller, and
  // A does not take over again until it is next enabled.
  if (world.controller_.get() == this) world.controller_.Reset();
}

float MinimapController::MapRadius() const {
  const engine::RectTransform* panel = mapPanel.get();
  if (!panel) return 0;
  return std::min(panel->sizeDelta.x, panel->sizeDelta.y) * 0.5f;
}

Vector2 MinimapController::MapPoint(const Vector3& world) const {
  const engine::Transform* centre = target.get();
  // Written as a negated comparison so that NaN is refused along with zero and negative radii,
  // before the division below.
  if (!centre || !(worldRadius > 0)) return Vector2::zero();
  Vector3 offset = world - centre->position();
  offset.y = 0;
  // Undoes the target's heading, so that what lies ahead of it comes out along +z, which is up on
  // the panel.
  if (rotateWithTarget) offset = Quaternion::Inverse(Quaternion::Euler(0, centre->eulerAngles().y, 0)) * offset;
  // A panel of 180 by 200 has radius 90; with worldRadius 120 that is 0.75 pixels per unit, so a
  // point 40 units along x lands at 30.
  const float pixelsPerUnit = MapRadius() / worldRadius;
  return Vector2{offset.x * pixelsPerUnit, offset.z * pixelsPerUnit};
}

void MinimapController::LateUpdate() {
  const engine::Transform* centre = target.get();
  if (!centre) return;
  if (engine::Transform* view = mapCamera.get()) {
    // Must follow the same rule as MapPoint, or the icons would turn against the picture beneath
    // them.
    const float heading = rotateWithTarget ? centre->eulerAngles().y : 0;
    view->SetPositionAndRotation(centre->position() + Vector3::up() * cameraHeight, Quaternion::Euler(90, heading, 0));
  }
  // A snapshot in a list the controller keeps, so a frame allocates nothing.
  engine().Service<MinimapWorld>().CollectMarkers(placing_);
  for (MinimapMarker* marker : placing_) Place(*marker);
  // These are raw pointers, good for this pass only.
  placing_.clear();
}

void MinimapController::Place(MinimapMarker& marker) {
  engine::Image* image = marker.markerImage.get();
  engine::Transform* marked = marker.Target();
  engine::RectTransform* panel = mapPanel.get();
  if (!image || !marked || !panel || !marker.isActiveAndEnabled()) return;
  engine::GameObject& icon = image->gameObject();
  // Catches icons made before a controller with a panel was there, and those still under another
  // controller's panel.
  if (icon.transform().parent() != &panel->transform()) icon.transform().SetParent(&panel->transform(), false);

  Vector2 point = MapPoint(marked->position());
  const float radius = MapRadius();
  const float distance = point.magnitude();
  if (distance > radius) {
    if (!marker.showOnRim) {
      icon.SetActive(false);
      return;
    }
    // Keeps the direction and shortens the length: with radius 90, the point (120, 160) at
    // distance 200 is scaled by 0.45 to (54, 72).
    point = point * (radius / distance);
  }
  // Moved before it is shown, so a returning icon does not appear at its old place.
  if (auto* rect = icon.GetComponent<engine::RectTransform>()) rect->anchoredPosition = point;
  icon.SetActive(true);
}

// ---- Marker ---------------------------------------------------------------------------------

engine::Transform* MinimapMarker::Target() const {
  if (target) return target.get();
  return &transform();
}

void MinimapMarker::SetIcon(std::string sprite) {
  // Stored as well as applied, so a sprite set before Start is picked up when the icon is made.
  icon = std::move(sprite);
  if (engine::Image* image = markerImage.get()) image->SetSprite(icon);
}

void MinimapMarker::SetIconColor(const engine::Color& color) {
  iconColor = color;
  if (engine::Image* image = markerImage.get()) image->color = color;
}

void MinimapMarker::OnEnable() {
  MinimapWorld& world = engine().Service<MinimapWorld>();
  std::erase_if(world.markers_, [](const engine::Handle<MinimapMarker>& marker) { return !marker; });
  // Guards against a second entry, which would have the marker placed twice a frame.
  if (std::find(world.markers_.begin(), world.markers_.end(), engine::Handle<MinimapMarker>(this)) ==
      world.markers_.end()) {
    world.markers_.emplace_back(this);
  }
}

void MinimapMarker::Start() {
  MinimapWorld& world = engine().Service<MinimapWorld>();
  engine::Transform* parent = nullptr;
  if (MinimapController* controller = world.controller()) {
    if (engine::RectTransform* panel = controller->mapPanel.get()) parent = &panel->transform();
  }
  engine::GameObject& made = gameObject().scene().CreateObject(gameObject().name() + "MapIcon", parent);
  auto& rect = made.AddComponent<engine::RectTransform>();
  rect.sizeDelta = Vector2{iconSize, iconSize};
  auto& image = made.AddComponent<engine::Image>();
  image.SetSprite(icon);
  image.color = iconColor;
  image.raycastTarget = false;
  // Set before the hook runs, so the game can already use SetIcon and SetIconColor on the marker.
  markerImage = image;
  if (world.hooks.markerStarted) world.hooks.markerStarted(*this, made);
  // Hidden until the controller has put it in place.
  made.SetActive(false);
}

void MinimapMarker::OnDisable() {
  MinimapWorld& world = engine().Service<MinimapWorld>();
  std::erase_if(world.markers_, [this](const engine::Handle<MinimapMarker>& marker) {
    return !marker || marker.get() == this;
  });
  // Once off the list the marker is no longer visited by the controller, so the icon has to be
  // hidden here.
  HideIcon();
}

void MinimapMarker::OnDestroy() {
  // The icon is not a child of the marker's object and would otherwise outlive it.
  if (engine::Image* image = markerImage.get()) engine().Destroy(image->gameObject());
}

void MinimapMarker::HideIcon() {
  if (engine::Image* image = markerImage.get()) image->gameObject().SetActive(false);
}

}  // namespace minimap
