#pragma once

#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"

namespace windowtest {

// A UI rectangle under a parent, anchored and pivoted at one point of it.
inline engine::GameObject& Rect(engine::Scene& scene, const char* name, engine::Transform& parent,
                                engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size) {
  engine::GameObject& object = scene.CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
  rect.anchoredPosition = offset;
  rect.sizeDelta = size;
  return object;
}

}  // namespace windowtest
