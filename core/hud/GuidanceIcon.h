#pragma once

#include "core/hud/ScreenIndicator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"

// What a scene's guide arrow is made of, kept in one place for the scene's wiring; it does nothing
// by itself.
class GuidanceIcon : public engine::Component {
  KORVIN_COMPONENT(GuidanceIcon, engine::Component)

  engine::Handle<engine::Camera> cam;
  engine::Handle<engine::RectTransform> indicator;
  engine::Handle<engine::GameObject> locationIcon;
  engine::Vector3 dragPosition;
  bool isDragging = false;
  engine::Handle<GuideScreenIndicator> guideIndicator;
};
