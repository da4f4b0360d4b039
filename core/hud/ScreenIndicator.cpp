/*
 * Keeps an arrow over a target, or on the border of an inner rectangle while the target is out of
 * view. Each frame Project refreshes the screen position, the on-screen flag and the distance, and
 * Stand then turns them into an anchored position, so the two must run in that order. Both
 * indicator classes share these steps and keep the working values in their IndicatorArrow base.
 * SetUp subscribes to the hub's camera change on enabling, and OnDisable has to remove the same
 * subscription.
 */
#include "core/hud/ScreenIndicator.h"

#include <algorithm>
#include <cmath>

#include "core/hub/Hub.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/engine/Ui.h"

using engine::Vector2;
using engine::Vector3;

// Follows the line from the screen centre towards the target until it meets the inner rectangle.
// On a 1000 x 600 screen with border 0.1, the offset is 30 and the bounds are 470 and 270. A
// target at (1500, 600) lies (1000, 300) from the centre, a slope of 0.3. The top edge would be
// met at x = 900, beyond 470, so x becomes 470 and y 141, and the arrow stands at (970, 441).
IndicatorEdge PlaceOnScreenEdge(Vector3 screenPos, float screenWidth, float screenHeight, float border) {
  // Behind the camera the projection comes out mirrored; mirror it back.
  if (screenPos.z < 0) {
    screenPos.x = screenWidth - screenPos.x;
    screenPos.y = screenHeight - screenPos.y;
  }
  IndicatorEdge edge;
  const Vector2 centre{screenWidth / 2, screenHeight / 2};
  const Vector2 d{screenPos.x - centre.x, screenPos.y - centre.y};
  // A quarter turn is taken off so that angle zero points straight up. A positive cosine then
  // means the target is above the centre, and cosine over the negated sine equals d.y / d.x.
  edge.angle = engine::mathf::Atan2(d.y, d.x) - engine::mathf::Pi / 2;
  edge.cos = engine::mathf::Cos(edge.angle);
  edge.sin = -engine::mathf::Sin(edge.angle);
  edge.cotangent = edge.cos / edge.sin;
  const float slope = edge.cotangent;
  // The smaller half of the screen sets the margin, so it is equally wide on both axes.
  edge.offset = std::min(centre.x, centre.y) * engine::mathf::Clamp01(border);
  edge.bounds = Vector2{centre.x - edge.offset, centre.y - edge.offset};
  float y = edge.cos > 0 ? edge.bounds.y : -edge.bounds.y;
  // Tries the top or bottom edge first. A nearly level direction gives a huge x here, which the
  // side clamps below bring back to the left or right edge.
  float x = y / slope;
  if (x > edge.bounds.x) {
    x = edge.bounds.x;
    y = slope * edge.bounds.x;
  } else if (x < -edge.bounds.x) {
    x = -edge.bounds.x;
    y = slope * -edge.bounds.x;
  }
  edge.position = Vector2{centre.x + x, centre.y + y};
  return edge;
}

namespace {

// What both indicator kinds do each frame before their own steps: project the target, tell
// whether it is on screen, measure the distance on the ground and stand the arrow. Returns
// false when there is nothing to project with.
bool Project(IndicatorArrow& self) {
  engine::Camera* camera = self.cam.get();
  engine::Transform* aimed = self.target.get();
  if (!camera || !aimed) return false;
  self._screenPos = camera->WorldToScreenPoint(aimed->position());
  const Vector3& at = self._screenPos;
  // The top strip of the screen is the HUD's: a target behind it counts as off screen.
  self._isElementOnScreen = at.z > 0 && at.x > 0 && at.x < self.screenWidth && at.y > 0 && at.y < self.screenHeight;
  // Height is ignored, so a target straight above the player is at distance 0. Without a player
  // the last distance stays.
  if (engine::Transform* body = self.player.get()) {
    const Vector3 from = body->position();
    const Vector3 to = aimed->position();
    self._distance = Vector2::Distance({from.x, from.z}, {to.x, to.z});
  }
  return true;
}

// Needs the values of a successful Project in the same frame. A visible target is used where it
// was projected; the edge values are written only off screen and otherwise keep their last
// placement.
void Stand(IndicatorArrow& self) {
  Vector2 at{self._screenPos.x, self._screenPos.y};
  self.screenCenter = Vector2{self.screenWidth / 2, self.screenHeight / 2};
  if (!self._isElementOnScreen) {
    const IndicatorEdge edge =
        PlaceOnScreenEdge(self._screenPos, self.screenWidth, self.screenHeight, self.indicatorOffscreenBorder);
    self.angle = edge.angle;
    self.cos = edge.cos;
    self.sin = edge.sin;
    self.cotangent = edge.cotangent;
    self.offset = edge.offset;
    self.screenBounds = edge.bounds;
    self.boundsY = edge.position.y - self.screenCenter.y;
    at = edge.position;
  }
  // The arrow's place is in canvas units, which are pixels only on a screen of the reference size.
  if (engine::RectTransform* arrow = self.indicator.get()) arrow->anchoredPosition = engine::Canvas::ScreenToCanvas(at);
}

// A template, because the subscription needs the concrete class's own ChangeCamera. A player that
// is already set is kept. The screen size is read only here, so a later change of resolution
// counts from the next enabling.
template <class Indicator>
void SetUp(Indicator& self) {
  if (!self.player) self.player = hub::Player();
  self.indicator = self.gameObject().template GetComponent<engine::RectTransform>();
  self.screenWidth = static_cast<float>(engine::Screen::width());
  // Both the visibility test and the edge placement use this reduced height: on a 1080 pixel
  // screen the arrow works within the lower 980.
  self.screenHeight = static_cast<float>(engine::Screen::height() - 100);
  hub::cameraChanged.Add(&self, &Indicator::ChangeCamera);
}

bool DistanceFrame(const engine::Component& self) { return self.engine().time().frameCount % 30 == 0; }

// The cast drops the fraction, so 29.9 reads "29m".
std::string Metres(float distance) { return std::to_string(static_cast<int>(distance)) + "m"; }

}  // namespace

// ---- ScreenIndicator ------------------------------------------------------------------------

void ScreenIndicator::Describe(engine::ClassBuilder<ScreenIndicator>& c) {
  c.Method("ChangeColor", &ScreenIndicator::ChangeColor);
  c.Method("ChangeCamera", &ScreenIndicator::ChangeCamera);
}

void ScreenIndicator::SetValues(engine::Camera* camera, engine::Transform* aimedAt) {
  cam = camera;
  target = aimedAt;
}

void ScreenIndicator::SetValues(engine::Camera* camera, engine::Transform* aimedAt, const std::string& sprite) {
  if (!sprite.empty()) {
    if (engine::Image* image = IndicatorImage.get()) image->SetSprite(sprite);
  }
  SetValues(camera, aimedAt);
}

// The two flags are kept as opposites, so Update calls this only when the target crosses the
// screen's edge. Both start false, which makes the first projected frame set a colour either way.
void ScreenIndicator::ChangeColor(bool isOnScreen) {
  if (engine::Image* image = IndicatorImage.get()) image->color = isOnScreen ? onScreenColor : offScreenColor;
  onScreenColorChanged = isOnScreen;
  offScreenColorChanged = !isOnScreen;
}

void ScreenIndicator::ChangeCamera() {
  // Without a hub the present camera is kept.
  if (hub::Exists()) cam = hub::ActiveCamera();
}

void ScreenIndicator::OnEnable() {
  SetUp(*this);
  IndicatorImage = gameObject().GetComponent<engine::Image>();
}

void ScreenIndicator::OnDisable() { hub::cameraChanged.Remove(this, &ScreenIndicator::ChangeCamera); }

void ScreenIndicator::Update() {
  // Has to come before Project, which also returns false for a missing target and would leave the
  // arrow standing.
  if (!target) {
    engine().Destroy(gameObject());
    return;
  }
  if (!Project(*this)) return;
  if (_isElementOnScreen) {
    if (!onScreenColorChanged) ChangeColor(true);
  } else if (!offScreenColorChanged) {
    ChangeColor(false);
  }
  Stand(*this);
  if (DistanceFrame(*this)) {
    if (engine::Text* label = distanceText.get()) label->SetText(Metres(_distance));
  }
}

// ---- GuideScreenIndicator -------------------------------------------------------------------

void GuideScreenIndicator::Describe(engine::ClassBuilder<GuideScreenIndicator>& c) {
  c.Method("ChangeCamera", &GuideScreenIndicator::ChangeCamera);
}

void GuideScreenIndicator::SetValues(engine::Transform* aimedAt) {
  ChangeCamera();
  target = aimedAt;
}

void GuideScreenIndicator::ChangeCamera() {
  if (hub::Exists()) cam = hub::ActiveCamera();
}

void GuideScreenIndicator::OnEnable() { SetUp(*this); }

void GuideScreenIndicator::OnDisable() {
  hub::cameraChanged.Remove(this, &GuideScreenIndicator::ChangeCamera);
}

// Unlike ScreenIndicator, a missing target does not destroy the object: the arrow just stays where
// it was until SetValues gives it a new one.
void GuideScreenIndicator::Update() {
  if (!Project(*this)) return;
  Stand(*this);
  // The range check shares this gate with the label, so the arrow can outlast the player's arrival
  // by up to 29 frames.
  if (!DistanceFrame(*this)) return;
  if (engine::Text* label = distanceText.get()) label->SetText(Metres(_distance));
  if (_distance < kHideDistance) {
    if (engine::GameObject* icon = LocationIcon.get()) icon->SetActive(false);
    // SetValues does not activate the object again; whoever sets a new target has to show the
    // arrow and its icon.
    gameObject().SetActive(false);
  }
}
