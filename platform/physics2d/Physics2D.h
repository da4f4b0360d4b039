#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// Flat colliders in the XY plane of the world, and rays cast among them. A collider's shape is
// read from its transform when the physics syncs: at every fixed step, and before every query
// while automatic syncing is on. So with syncing off, a shape that moves while the game is paused
// (no fixed steps) is still found where it was.
namespace physics2d {

// A convex polygon, its corners in the object's local XY plane, in order around it.
class PolygonCollider2D : public engine::Component {
  KORVIN_COMPONENT(PolygonCollider2D, engine::Component)

  std::vector<engine::Vector2> points;

  void OnEnable() override;
  void OnDisable() override;
};

struct RaycastHit2D {
  engine::Handle<PolygonCollider2D> collider;
  engine::Vector2 point;
  float distance = 0;
};

class Physics2D : public engine::System {
 public:
  explicit Physics2D(engine::Engine& engine) : engine_(engine) {}

  // Off by default: shapes follow their transforms at fixed steps only.
  bool autoSyncTransforms = false;

  // Reads every enabled collider's shape from its transform.
  void SyncTransforms();
  // The nearest collider along the ray; one that holds the origin is hit at distance 0.
  std::optional<RaycastHit2D> Raycast(const engine::Vector2& origin, const engine::Vector2& direction,
                                      float distance = std::numeric_limits<float>::infinity());

  void OnFixedStep() override { SyncTransforms(); }

 private:
  friend class PolygonCollider2D;
  struct Shape {
    engine::Handle<PolygonCollider2D> collider;
    std::vector<engine::Vector2> corners;  // world, as of the last sync
    bool synced = false;
  };
  void Enlist(PolygonCollider2D& collider);
  void Release(PolygonCollider2D& collider);

  engine::Engine& engine_;
  std::vector<Shape> shapes_;
};

}  // namespace physics2d
