#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/physics/PhysicsTypes.h"

namespace physics {

namespace detail {
struct ColliderEntry;
struct Access;

// What a collider asks the world to build, in its own units (the transform's scale is applied
// by the world).
struct ShapeParams {
  enum class Kind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh, Wheel };
  Kind kind = Kind::Box;
  engine::Vector3 center;
  engine::Vector3 size;  // box
  float radius = 0;      // sphere, capsule
  float height = 0;      // capsule, tip to tip
  int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const MeshData> mesh;
};
}  // namespace detail

class Rigidbody;

// A shape that takes part in contacts and queries while it is enabled on an active object. It
// belongs to the body of its nearest ancestor (its own object included); without one it is
// static. A trigger reports overlaps instead of pushing. The object's layer decides, through the
// layer collision matrix and the query masks, what it meets.
//
// A shape that comes out degenerate (a zero or negative size after scaling, an empty mesh) is
// refused with a log line and takes no part until it is fixed.
class Collider : public engine::Component {
  KORVIN_COMPONENT(Collider, engine::Component)

  Collider();

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The body this collider moves with, or nullptr when it is static or out of the world.
  Rigidbody* attachedRigidbody() const;
  // Whether the collider is in a physics world right now (enabled, active and not refused).
  bool isSimulated() const;
  std::uint64_t physicsId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  virtual detail::ShapeParams shapeParams() const = 0;
  // Tells the world that shapeParams() changed.
  void ShapeChanged();
  // For setters: true when the value is usable, else logs and returns false.
  bool CheckFinite(const engine::Vector3& value, const char* what) const;
  bool CheckFinite(float value, const char* what) const;

 private:
  friend struct detail::Access;
  std::uint64_t id_;
  bool isTrigger_ = false;
  bool registered_ = false;
  mutable bool seen_ = false;  // registered once, or named in an ignored pair
  detail::ColliderEntry* entry_ = nullptr;  // the physics layer's, while registered
};

class BoxCollider final : public Collider {
  KORVIN_COMPONENT(BoxCollider, Collider)

  engine::Vector3 center() const { return center_; }
  void SetCenter(const engine::Vector3& center);
  // Full edge lengths.
  engine::Vector3 size() const { return size_; }
  void SetSize(const engine::Vector3& size);

 private:
  detail::ShapeParams shapeParams() const override;
  engine::Vector3 center_;
  engine::Vector3 size_ = engine::Vector3::one();
};

class SphereCollider final : public Collider {
  KORVIN_COMPONENT(SphereCollider, Collider)

  engine::Vector3 center() const { return center_; }
  void SetCenter(const engine::Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  detail::ShapeParams shapeParams() const override;
  engine::Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  KORVIN_COMPONENT(CapsuleCollider, Collider)

  engine::Vector3 center() const { return center_; }
  void SetCenter(const engine::Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  // From tip to tip; a height below twice the radius gives a sphere.
  float height() const { return height_; }
  void SetHeight(float height);
  // The axis: 0 x, 1 y, 2 z. Other values are refused.
  int direction() const { return direction_; }
  void SetDirection(int direction);

 private:
  detail::ShapeParams shapeParams() const override;
  engine::Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

// A mesh, either as its convex hull (which may move with a body) or as its triangles (static
// only: a triangle mesh under a body is refused).
class MeshCollider final : public Collider {
  KORVIN_COMPONENT(MeshCollider, Collider)

  const std::shared_ptr<const MeshData>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const MeshData> mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool convex);

 private:
  detail::ShapeParams shapeParams() const override;
  std::shared_ptr<const MeshData> mesh_;
  bool convex_ = false;
};

}  // namespace physics
