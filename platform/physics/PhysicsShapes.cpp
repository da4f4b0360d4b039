// A collider's Bullet shape, made from its settings and its object's scale, and its home: a part
// of its body's compound, or an object of its own.
#include <algorithm>
#include <cmath>

#include "platform/engine/PortableMath.h"
#include "platform/physics/PhysicsInternal.h"

namespace physics {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::ColliderPose;
using detail::InsertById;
using detail::IsFinite;
using detail::ToBt;
using Kind = detail::ShapeParams::Kind;

namespace {

// Gives the volume of the axis-aligned bounds, not of the solid, so an L-shaped hull or mesh
// counts its full box. The floor of 1e-9 keeps the result above zero if an extent vanishes.
float Volume(const btCollisionShape& shape) {
  btVector3 low;
  btVector3 high;
  shape.getAabb(btTransform::getIdentity(), low, high);
  const btVector3 extent = high - low;
  return std::max(extent.x() * extent.y() * extent.z(), 1e-9f);
}

engine::Vector3 Abs(const engine::Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

// ---- Shapes -------------------------------------------------------------------------------

bool PhysicsSystem::State::BuildShape(ColliderEntry& entry, Collider& collider) {
  // The shape goes before the triangles because a triangle mesh shape holds a bare pointer into
  // them. A standalone object points at the shape too, so the collider must be out of its home
  // before a rebuild. Any refusal below leaves the shape null, which Home takes as no part in the
  // world.
  entry.shape.reset();
  entry.triangles.reset();
  entry.volume = 0;
  const detail::ShapeParams params = detail::Access::Params(collider);
  entry.kind = params.kind;
  entry.center = params.center;
  const engine::Vector3 lossy = collider.transform().lossyScale();
  entry.scale = lossy;
  // A wheel succeeds without a shape; Home lists it with its body instead.
  if (params.kind == Kind::Wheel) return true;
  if (!IsFinite(lossy) || !IsFinite(params.center)) {
    detail::LogRefused(collider, "Collider", "a non-finite scale or centre");
    return false;
  }
  // Boxes, spheres and capsules are symmetric, so they use the scale's magnitude. The mesh kinds
  // use the signed scale, which keeps their mirroring.
  const engine::Vector3 scale = Abs(lossy);
  std::unique_ptr<btCollisionShape> shape;
  switch (params.kind) {
    case Kind::Box: {
      const engine::Vector3 half = Abs(engine::Vector3::Scale(params.size, scale)) * 0.5f;
      // The raw size is tested as well because Abs hides its sign: a size of -2 at scale 1 would
      // give a half extent of 1 and pass.
      if (!IsFinite(half) || !(params.size.x > 0 && params.size.y > 0 && params.size.z > 0) ||
          !(half.x > 0 && half.y > 0 && half.z > 0)) {
        detail::LogRefused(collider, "BoxCollider", "a box of zero size");
        return false;
      }
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The rounding margin stays inside small boxes.
      box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
      entry.volume = 8.f * half.x * half.y * half.z;
      shape = std::move(box);
      break;
    }
    case Kind::Sphere: {
      // A sphere can't stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
      const float radius = params.radius * std::max({scale.x, scale.y, scale.z});
      if (!IsFinite(radius) || !(params.radius > 0) || !(radius > 0)) {
        detail::LogRefused(collider, "SphereCollider", "a sphere of zero radius");
        return false;
      }
      shape = std::make_unique<btSphereShape>(radius);
      entry.volume = 4.f / 3.f * engine::mathf::Pi * radius * radius * radius;
      break;
    }
    case Kind::Capsule: {
      // Directions 0, 1 and 2 are x, y and z; values outside that range take the nearest end, so 7
      // means z.
      const int axis = std::clamp(params.direction, 0, 2);
      const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
      const float across = axis == 0 ? std::max(scale.y, scale.z)
                           : axis == 1 ? std::max(scale.x, scale.z)
                                       : std::max(scale.x, scale.y);
      const float radius = params.radius * across;
      const float height = params.height * along;
      if (!IsFinite(radius) || !IsFinite(height) || !(params.radius > 0) || !(radius > 0) || height < 0) {
        detail::LogRefused(collider, "CapsuleCollider", "a capsule of zero radius");
        return false;
      }
      // Bullet's capsule height leaves out the two caps. Radius 0.5 and height 2 give a cylinder
      // of 1; height 0.5 gives 0, which leaves a ball of radius 0.5, taller than asked.
      const float cylinder = std::max(0.f, height - 2.f * radius);
      if (axis == 0) {
        shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      } else if (axis == 1) {
        shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      } else {
        shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      }
      // Cylinder plus the two caps as one full sphere, with the shared factor of pi times radius
      // squared taken out.
      entry.volume = engine::mathf::Pi * radius * radius * (cylinder + 4.f / 3.f * radius);
      break;
    }
    case Kind::ConvexMesh: {
      if (!params.mesh || params.mesh->vertices.empty()) {
        detail::LogRefused(collider, "MeshCollider", "an empty mesh");
        return false;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      for (const engine::Vector3& vertex : params.mesh->vertices) {
        if (!IsFinite(vertex)) {
          detail::LogRefused(collider, "MeshCollider", "a mesh with a non-finite vertex");
          return false;
        }
        // Passing false puts off the bounds update until all points are in, so recalcLocalAabb
        // must run before Volume reads them.
        hull->addPoint(ToBt(engine::Vector3::Scale(vertex, lossy)), false);
      }
      hull->recalcLocalAabb();
      // A hull needs some area: three points not on one line.
      const btVector3* points = hull->getUnscaledPoints();
      const int count = hull->getNumPoints();
      // Starts true, so a single point or a pile of equal points is refused. Points (0,0,0),
      // (1,0,0) and (2,0,0) give only zero cross products and stay flat; adding (0,1,0) gives a
      // cross product of length 1 and passes. A planar hull is therefore accepted.
      bool flat = true;
      for (int i = 1; i < count && flat; ++i) {
        const btVector3 edge = points[i] - points[0];
        if (edge.length2() < 1e-12f) continue;
        for (int j = i + 1; j < count; ++j) {
          if (edge.cross(points[j] - points[0]).length2() > 1e-12f) {
            flat = false;
            break;
          }
        }
      }
      if (flat) {
        detail::LogRefused(collider, "MeshCollider", "a degenerate convex mesh");
        return false;
      }
      entry.volume = Volume(*hull);
      shape = std::move(hull);
      break;
    }
    case Kind::TriangleMesh: {
      if (!params.mesh || params.mesh->vertices.empty() || params.mesh->triangles.empty()) {
        detail::LogRefused(collider, "MeshCollider", "an empty mesh");
        return false;
      }
      const MeshData& mesh = *params.mesh;
      if (mesh.triangles.size() % 3 != 0) {
        detail::LogRefused(collider, "MeshCollider", "a triangle list that is not a multiple of three");
        return false;
      }
      const auto vertexCount = static_cast<long long>(mesh.vertices.size());
      for (const engine::Vector3& vertex : mesh.vertices) {
        if (!IsFinite(vertex)) {
          detail::LogRefused(collider, "MeshCollider", "a mesh with a non-finite vertex");
          return false;
        }
      }
      // Every index is checked before the loop below casts it to an unsigned type, where a
      // negative one would become a huge offset.
      for (int index : mesh.triangles) {
        if (index < 0 || index >= vertexCount) {
          detail::LogRefused(collider, "MeshCollider", "a triangle index out of range");
          return false;
        }
      }
      // A mirroring scale turns the triangles over; swap two corners to keep them facing out.
      const bool mirrored = ((lossy.x < 0) != (lossy.y < 0)) != (lossy.z < 0);
      // The first argument asks for 32-bit indices. Vertices aren't merged here, so each triangle
      // adds three, and 16-bit indices would run out after 21845 triangles.
      auto triangles = std::make_unique<btTriangleMesh>(true, false);
      for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const btVector3 a = ToBt(engine::Vector3::Scale(mesh.vertices[static_cast<std::size_t>(mesh.triangles[i])], lossy));
        btVector3 b = ToBt(engine::Vector3::Scale(mesh.vertices[static_cast<std::size_t>(mesh.triangles[i + 1])], lossy));
        btVector3 c = ToBt(engine::Vector3::Scale(mesh.vertices[static_cast<std::size_t>(mesh.triangles[i + 2])], lossy));
        if ((b - a).cross(c - a).length2() < 1e-12f) continue;  // no area, nothing to hit
        // Scale (-1, 1, 1) mirrors; (-1, -1, 1) is only a half turn, so its corners keep their
        // order.
        if (mirrored) std::swap(b, c);
        triangles->addTriangle(a, b, c, false);
      }
      // Tested after scaling, since a sound mesh loses every triangle when two axes of the scale
      // are zero.
      if (triangles->getNumTriangles() == 0) {
        detail::LogRefused(collider, "MeshCollider", "a mesh whose triangles have no area");
        return false;
      }
      // The shape borrows the triangle data, so the entry takes ownership of it and must keep it
      // as long as the shape.
      shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true, true);
      entry.triangles = std::move(triangles);
      entry.volume = Volume(*shape);
      break;
    }
    case Kind::Wheel:
      return true;
  }
  // The shape leads back to its entry by address, so the entry must not move in memory while the
  // shape lives.
  shape->setUserPointer(&entry);
  entry.shape = std::move(shape);
  return true;
}

// ---- Homes: a collider lives in its body's compound, or as an object of its own -------------

void PhysicsSystem::State::AddStandalone(ColliderEntry& entry) {
  Collider* collider = entry.collider.get();
  if (!collider || !entry.shape) return;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(entry.shape.get());
  // Here the user pointer is the entry's ref, while the shape's is the entry itself; code reading
  // them must cast each to its own type.
  object->setUserPointer(&entry.ref);
  int flags = 0;
  if (entry.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (entry.owner) {
    // A trigger riding on a body: moved each step with it.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  object->setCollisionFlags(flags);
  const btTransform pose = ColliderPose(entry, *collider);
  if (IsFinite(pose)) {
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
  } else {
    detail::LogRefused(*collider, "Collider", "a non-finite pose");
  }
  entry.object = std::move(object);
  entry.world->dynamics.addCollisionObject(entry.object.get());
  // Awake while it rides a body; asleep like any static object otherwise, so a sleeping body
  // resting on it keeps its contact.
  entry.object->forceActivationState(entry.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsSystem::State::RemoveStandalone(ColliderEntry& entry) {
  if (!entry.object) return;
  // Undoes the mark UpdateStandalonePose may have left, while the object still exists. The world
  // holds a bare pointer, so removal also comes before the reset.
  entry.world->ForgetMovedByHand(entry);
  entry.world->dynamics.removeCollisionObject(entry.object.get());
  entry.object.reset();
}

void PhysicsSystem::State::UpdateStandalonePose(ColliderEntry& entry, Collider& collider) {
  if (!entry.object) return;
  const btTransform pose = ColliderPose(entry, collider);
  // A bad pose is dropped and the object stays at its last good one.
  if (!IsFinite(pose)) {
    detail::LogRefused(collider, "Collider", "a non-finite pose");
    return;
  }
  entry.object->setWorldTransform(pose);
  entry.object->setInterpolationWorldTransform(pose);
  entry.world->dynamics.UpdateBounds(*entry.object);
  // Only ownerless objects are marked; one with an owner is carried along by its body.
  if (!entry.owner) entry.world->MarkMovedByHand(entry);
}

// Expects an entry that isn't homed yet: a second call for a standalone collider would destroy the
// object the world still lists. Call Unhome first.
void PhysicsSystem::State::Home(ColliderEntry& entry, BodyEntry* owner) {
  entry.owner = owner;
  entry.childIndex = -1;
  if (entry.kind == Kind::Wheel) {
    if (owner) InsertById(owner->wheels, &entry);
    return;
  }
  if (!entry.shape) return;  // refused: takes no part until fixed
  Collider* collider = entry.collider.get();
  // Applies to triggers too. The owner stays recorded, but the collider has no object and is in no
  // child list, so Unhome finds nothing to remove.
  if (entry.kind == Kind::TriangleMesh && owner) {
    if (collider) detail::LogRefused(*collider, "MeshCollider", "a triangle mesh under a body (make it convex)");
    return;
  }
  // Triggers stay out of the compound because the no-response flag belongs to a whole collision
  // object and would switch off the body's solid parts as well.
  if (owner && !entry.trigger) {
    InsertById(owner->children, &entry);
    RebuildBody(*owner);
  } else {
    AddStandalone(entry);
  }
}

// Goes by where the collider really is, not by its trigger flag, so it leaves the right home even
// if that flag has changed since Home. The shape is kept, ready to be homed again.
void PhysicsSystem::State::Unhome(ColliderEntry& entry) {
  BodyEntry* owner = entry.owner;
  if (entry.kind == Kind::Wheel) {
    if (owner) std::erase(owner->wheels, &entry);
  } else if (owner && std::find(owner->children.begin(), owner->children.end(), &entry) != owner->children.end()) {
    // Taken off the list before the rebuild, so the new compound is made without it.
    std::erase(owner->children, &entry);
    entry.childIndex = -1;
    RebuildBody(*owner);
  } else {
    RemoveStandalone(entry);
  }
  entry.owner = nullptr;
  entry.childIndex = -1;
}

}  // namespace physics
