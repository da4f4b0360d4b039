#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"

// Small helpers the scene builders share, so that a scene reads like its outline.
namespace scenes::kit {

// An empty object at a local position.
engine::GameObject& Place(engine::Scene& scene, std::string name, const engine::Vector3& position,
                          engine::Transform* parent = nullptr);

// A visible primitive of a colour and size.
engine::GameObject& Shape(engine::Scene& scene, std::string name, engine::Shape shape, const engine::Vector3& position,
                          const engine::Vector3& size, const engine::Color& color, engine::Transform* parent = nullptr);

// Makes a shape light itself (a lamp, a beacon): its material's emission, which no night darkens.
void Glow(engine::GameObject& shape);

// Where a character gets in and out of a vehicle: a start location under the vehicle's
// "StartLocations", by a door, turned `yaw` degrees so that one who stands there faces the vehicle.
engine::GameObject& DoorSpot(engine::Scene& scene, std::string name, const engine::Vector3& position, float yaw,
                             engine::Transform& starts);

// A burst of particles that plays once, and only when told to (a muzzle's flash, a hit's): how
// long it emits and how many a second, and its particles' life, speed, size and colour.
struct BurstLook {
  float duration;
  float emissionRate;
  float lifetime;
  float speed;
  float size;
  engine::Color color;
};
engine::ParticleSystem& OneShotBurst(engine::GameObject& object, const BurstLook& look);

// A screen-space canvas.
engine::GameObject& Canvas(engine::Scene& scene, std::string name, int sortOrder = 0);

// A rectangle under a UI parent (or at the top when there is none), anchored at a point of the
// parent and pivoted at that same point, offset from it and of a size.
engine::GameObject& AnchoredRect(engine::Scene& scene, std::string name, engine::Transform* parent,
                                 const engine::Vector2& anchor, const engine::Vector2& offset,
                                 const engine::Vector2& size);

// A text label on a canvas, anchored at a point of the parent rectangle and aligned to that side.
engine::Text& Label(engine::Scene& scene, std::string name, engine::Transform& parent, std::string text,
                    const engine::Vector2& anchor, const engine::Vector2& offset, int fontSize = 28);

// The scene's name in the bottom left corner, for developers: only a debug build shows it.
void DebugSceneLabel(engine::Scene& scene, engine::Transform& canvas, std::string sceneName);

}  // namespace scenes::kit
