#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/navigation/Navigation.h"

namespace testsupport {

// A shape the navigation mesh is baked from: walkable ground or a solid obstacle.
inline engine::GameObject& NavSource(engine::Scene& scene, const char* name, engine::Shape shape,
                                     const engine::Vector3& position, const engine::Vector3& scale, int area) {
  engine::GameObject& object = scene.CreateObject(name);
  object.transform().SetLocalPosition(position);
  object.transform().SetLocalScale(scale);
  object.AddComponent<engine::Renderer>().shape = shape;
  object.AddComponent<navigation::NavMeshSource>().area = area;
  return object;
}

}  // namespace testsupport
