#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

// Keeps a label on the screen point of a world object, as the window lays canvases out on the
// 1280 by 720 reference.
class WorldLabel : public engine::Component {
  KORVIN_COMPONENT(WorldLabel, engine::Component)

  engine::Handle<engine::Transform> target;
  engine::Handle<engine::Camera> view;

  void LateUpdate() override;
};
