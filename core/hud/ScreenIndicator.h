#pragma once

#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"

// Where an arrow stands for a target that is off screen: on the border of the screen's inner
// rectangle, in the target's direction from the centre. Shared by both indicator kinds.
struct IndicatorEdge {
  engine::Vector2 position;  // pixels
  float angle = 0;
  float cos = 0;
  float sin = 0;
  float cotangent = 0;
  float offset = 0;
  engine::Vector2 bounds;
};
IndicatorEdge PlaceOnScreenEdge(engine::Vector3 screenPos, float screenWidth, float screenHeight, float border);

// What both indicator kinds keep to stand their arrow: the camera that projects the target, the
// two ends the distance is measured between, the arrow itself and the working values of its last
// placement.
struct IndicatorArrow {
  engine::Handle<engine::Camera> cam;
  engine::Handle<engine::Transform> target;
  engine::Handle<engine::Transform> player;
  engine::Handle<engine::Text> distanceText;
  float indicatorOffscreenBorder = 0.075f;
  engine::Handle<engine::RectTransform> indicator;
  float screenWidth = 0;
  float screenHeight = 0;
  float wait = 0.03f;

  // Working values of the last placement.
  bool _isElementOnScreen = false;
  float _distance = 0;
  engine::Vector3 _screenPos;
  engine::Vector2 screenCenter;
  float angle = 0;
  float boundsY = 0;
  float cos = 0;
  float sin = 0;
  float cotangent = 0;
  float offset = 0;
  engine::Vector2 screenBounds;
};

// The on-screen arrow for one target, with its distance in metres. It sticks to the screen's
// edge while the target is off screen, and destroys itself once the target is gone. Made by the
// hub from its indicator template; the template's rectangle is anchored at the bottom left of a
// full-screen parent, so the arrow's anchored position is its pixel on the screen.
class ScreenIndicator : public engine::Component, public IndicatorArrow {
  KORVIN_COMPONENT(ScreenIndicator, engine::Component)
  static void Describe(engine::ClassBuilder<ScreenIndicator>& c);

  void SetValues(engine::Camera* camera, engine::Transform* aimedAt);
  // Shows the sprite first; an empty name keeps the template's picture.
  void SetValues(engine::Camera* camera, engine::Transform* aimedAt, const std::string& sprite);
  void ChangeColor(bool isOnScreen);
  // Takes the camera of the player's current vehicle mode.
  void ChangeCamera();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  engine::Color onScreenColor = engine::Color::white();
  engine::Color offScreenColor = {1, 0.6f, 0, 1};
  engine::Handle<engine::Image> IndicatorImage;
  std::string enemySprite;
  bool onScreenColorChanged = false;
  bool offScreenColorChanged = false;
};

// The scene's own guide arrow: the same placement without colours, hidden with its location
// icon once the player is within 30 m of the target.
class GuideScreenIndicator : public engine::Component, public IndicatorArrow {
  KORVIN_COMPONENT(GuideScreenIndicator, engine::Component)
  static void Describe(engine::ClassBuilder<GuideScreenIndicator>& c);

  // Re-picks the camera, then points at the target.
  void SetValues(engine::Transform* aimedAt);
  void ChangeCamera();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static constexpr float kHideDistance = 30;

  engine::Handle<engine::GameObject> LocationIcon;
};
