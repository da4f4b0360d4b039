#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

// A world-space icon over a goal that faces the player and grows with his distance, so it reads
// the same from near and far. Every 10th frame is enough for that.
class CameraDistIcon : public engine::Component {
  KORVIN_COMPONENT(CameraDistIcon, engine::Component)

  void Update() override;

  static constexpr float kWidth = 2.5f;
  static constexpr float kMetresPerUnit = 6;

  // The icon's sprite, drawn as a quad of the renderer's bounds size.
  engine::Handle<engine::Renderer> sp;
  float dist = 0;  // the height last set
  float minY = 3;
  float maxY = 10;
};
