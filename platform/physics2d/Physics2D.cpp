/*
 * Keeps a world-space XY copy of the corners of each enabled polygon collider and answers ray
 * queries from those copies, not from the live transforms. Colliders enlist and release themselves
 * as they are enabled and disabled. A sync rewrites all the corners, and rays skip an entry until
 * its first sync. A ray first asks whether a shape holds its origin, then looks for the nearest
 * edge it crosses.
 */
#include "platform/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace physics2d {
namespace {

using engine::Vector2;

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// For a convex polygon, a point inside lies on the same side of every edge, so either winding
// works. For the square (0,0), (2,0), (2,2), (0,2), the point (3,1) gives 2 on the first edge and
// -2 on the second: outside. A point on an edge gives 0, which counts for neither side.
bool Contains(const std::vector<Vector2>& corners, const Vector2& point) {
  if (corners.size() < 3) return false;
  bool positive = false;
  bool negative = false;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vector2& a = corners[i];
    const Vector2& b = corners[(i + 1) % corners.size()];
    const float side = Cross({b.x - a.x, b.y - a.y}, {point.x - a.x, point.y - a.y});
    positive = positive || side > 0;
    negative = negative || side < 0;
  }
  return !(positive && negative);
}

// The distance along the ray to the polygon's nearest edge, if it crosses one.
std::optional<float> EdgeHit(const std::vector<Vector2>& corners, const Vector2& origin, const Vector2& direction) {
  std::optional<float> nearest;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vector2& a = corners[i];
    const Vector2 edge{corners[(i + 1) % corners.size()].x - a.x, corners[(i + 1) % corners.size()].y - a.y};
    const float denominator = Cross(direction, edge);
    // The ray runs parallel to the edge, or the edge has no length: dividing would give no usable
    // crossing.
    if (std::fabs(denominator) < 1e-9f) continue;
    const Vector2 toStart{a.x - origin.x, a.y - origin.y};
    // Solves origin + direction * along = a + edge * onEdge by crossing both sides with edge, then
    // with direction. From (0,0) along (1,0), an edge from (3,-1) to (3,1) gives along 3 and
    // onEdge 0.5.
    const float along = Cross(toStart, edge) / denominator;
    const float onEdge = Cross(toStart, direction) / denominator;
    if (along < 0 || onEdge < 0 || onEdge > 1) continue;
    if (!nearest || along < *nearest) nearest = along;
  }
  return nearest;
}

}  // namespace

void PolygonCollider2D::OnEnable() { engine().Service<Physics2D>().Enlist(*this); }

void PolygonCollider2D::OnDisable() { engine().Service<Physics2D>().Release(*this); }

void Physics2D::Enlist(PolygonCollider2D& collider) {
  // Releasing first keeps a collider from being listed twice.
  Release(collider);
  shapes_.push_back(Shape{collider, {}, false});
}

void Physics2D::Release(PolygonCollider2D& collider) {
  std::erase_if(shapes_, [&](const Shape& shape) { return !shape.collider || shape.collider.get() == &collider; });
}

void Physics2D::SyncTransforms() {
  std::erase_if(shapes_, [](const Shape& shape) { return !shape.collider; });
  for (Shape& shape : shapes_) {
    const PolygonCollider2D& collider = *shape.collider;
    shape.corners.clear();
    for (const Vector2& local : collider.points) {
      const engine::Vector3 world = collider.transform().TransformPoint({local.x, local.y, 0});
      shape.corners.push_back({world.x, world.y});
    }
    shape.synced = true;
  }
}

std::optional<RaycastHit2D> Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance) {
  if (autoSyncTransforms) SyncTransforms();
  const Vector2 unit = direction.normalized();
  if (unit.sqrMagnitude() == 0) return std::nullopt;
  std::optional<RaycastHit2D> best;
  for (const Shape& shape : shapes_) {
    if (!shape.collider || !shape.synced) continue;
    std::optional<float> along;
    if (Contains(shape.corners, origin)) {
      along = 0.f;
    } else {
      along = EdgeHit(shape.corners, origin, unit);
    }
    // The limit itself still counts as a hit, and on equal distances the shape enlisted earlier
    // wins.
    if (!along || *along > distance || (best && best->distance <= *along)) continue;
    best = RaycastHit2D{shape.collider, {origin.x + unit.x * *along, origin.y + unit.y * *along}, *along};
  }
  return best;
}

}  // namespace physics2d
