/*
 * Keeps each collider's settings and reports its life and changes to the physics state of its
 * engine. Setters check the value, store it and call ShapeChanged(), which passes the news on only
 * while the collider is registered. The shape itself travels as ShapeParams, filled afresh from
 * the fields whenever shapeParams() is called. Nothing here sets registered_ or entry_, so code
 * here must only read them.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsInternal.h"

namespace physics {

using detail::IsFinite;

namespace {
PhysicsSystem::State& StateOf(const engine::Component& component) {
  return PhysicsSystem::Of(component.engine()).state();
}
}  // namespace

Collider::Collider() : id_(detail::NextId()) {}

void Collider::OnEnable() {
  // Stays set after a disable, so OnDestroy still has the id forgotten when the collider is no
  // longer registered.
  seen_ = true;
  StateOf(*this).RegisterCollider(*this);
}

void Collider::OnDisable() {
  if (registered_) StateOf(*this).UnregisterCollider(*this);
}

void Collider::OnDestroy() {
  // Only a collider the physics has seen can be named in an ignored pair.
  if (seen_) StateOf(*this).ForgetCollider(id_);
}

void Collider::SetIsTrigger(bool trigger) {
  // Setting the same value again must not disturb the world. A real change is reported like a new
  // shape, because a collision object keeps its contact flags for life.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

// Goes from the entry to its owner and on to the owner's body; a missing link at either step gives
// nullptr.
Rigidbody* Collider::attachedRigidbody() const {
  if (!registered_ || !IsAlive()) return nullptr;
  const detail::ColliderEntry* entry = entry_;
  return entry && entry->owner ? entry->owner->body.get() : nullptr;
}

bool Collider::isSimulated() const {
  if (!registered_ || !IsAlive()) return false;
  const PhysicsSystem::State& state = StateOf(*this);
  const detail::ColliderEntry* entry = entry_;
  if (!entry) return false;
  // A wheel counts through its owner alone; the other kinds need an object in the state.
  if (entry->kind == detail::ShapeParams::Kind::Wheel) return entry->owner != nullptr;
  return state.ObjectOf(*entry) != nullptr;
}

void Collider::ShapeChanged() {
  // Skipping the call loses nothing: the fields are already stored, and shapeParams() reads them
  // when next asked.
  if (registered_ && IsAlive()) StateOf(*this).ColliderChanged(*this);
}

bool Collider::CheckFinite(const engine::Vector3& value, const char* what) const {
  if (IsFinite(value)) return true;
  detail::LogRefused(*this, what, "a non-finite value");
  return false;
}

bool Collider::CheckFinite(float value, const char* what) const {
  if (IsFinite(value)) return true;
  detail::LogRefused(*this, what, "a non-finite value");
  return false;
}

// ---- Box, sphere, capsule, mesh -----------------------------------------------------------

void BoxCollider::SetCenter(const engine::Vector3& center) {
  if (!CheckFinite(center, "BoxCollider.SetCenter")) return;
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const engine::Vector3& size) {
  // Only finiteness is checked. A size of (1, 0, 1) is stored and reported, since the transform's
  // scale is not applied here and the world judges the final shape.
  if (!CheckFinite(size, "BoxCollider.SetSize")) return;
  size_ = size;
  ShapeChanged();
}

detail::ShapeParams BoxCollider::shapeParams() const {
  detail::ShapeParams params;
  params.kind = detail::ShapeParams::Kind::Box;
  params.center = center_;
  params.size = size_;
  return params;
}

void SphereCollider::SetCenter(const engine::Vector3& center) {
  if (!CheckFinite(center, "SphereCollider.SetCenter")) return;
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  if (!CheckFinite(radius, "SphereCollider.SetRadius")) return;
  radius_ = radius;
  ShapeChanged();
}

detail::ShapeParams SphereCollider::shapeParams() const {
  detail::ShapeParams params;
  params.kind = detail::ShapeParams::Kind::Sphere;
  params.center = center_;
  params.radius = radius_;
  return params;
}

void CapsuleCollider::SetCenter(const engine::Vector3& center) {
  if (!CheckFinite(center, "CapsuleCollider.SetCenter")) return;
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  if (!CheckFinite(radius, "CapsuleCollider.SetRadius")) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!CheckFinite(height, "CapsuleCollider.SetHeight")) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  // Refused before storing: a direction of 3 is logged, the old axis stays and no change is
  // reported.
  if (direction < 0 || direction > 2) {
    detail::LogRefused(*this, "CapsuleCollider.SetDirection", "an axis other than 0, 1 or 2");
    return;
  }
  direction_ = direction;
  ShapeChanged();
}

detail::ShapeParams CapsuleCollider::shapeParams() const {
  detail::ShapeParams params;
  params.kind = detail::ShapeParams::Kind::Capsule;
  params.center = center_;
  params.radius = radius_;
  params.height = height_;
  params.direction = direction_;
  return params;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const MeshData> mesh) {
  // There is no test for the same pointer, so setting a mesh again reports a change each time;
  // null is stored too.
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  ShapeChanged();
}

detail::ShapeParams MeshCollider::shapeParams() const {
  detail::ShapeParams params;
  // The flag alone picks the kind, so a new collider, with convex_ false, asks for triangles. The
  // mesh data is shared with the params, not copied.
  params.kind = convex_ ? detail::ShapeParams::Kind::ConvexMesh : detail::ShapeParams::Kind::TriangleMesh;
  params.mesh = mesh_;
  return params;
}

}  // namespace physics
