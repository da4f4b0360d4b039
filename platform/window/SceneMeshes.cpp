/*
 * Computes the vertices and indices of the primitive shapes from formulas. BuildMesh picks a
 * generator, which adds vertices through Builder, gets their 16-bit indices back and joins these
 * into triangles; Builder settles the winding from the normals, so a generator may name corners in
 * either direction. Vertices are repeated where faces need different normals and where a ring
 * closes on itself. BoundingRadius holds sizes worked out from the same dimensions, so the two
 * must change together.
 */
#include "platform/window/SceneMeshes.h"

#include <cmath>

#include "platform/engine/PortableMath.h"

namespace window::scene {

using engine::Vector3;

namespace {

// Appends to a mesh it refers to but does not own; the mesh must outlive it.
class Builder {
 public:
  explicit Builder(MeshData& mesh) : mesh_(mesh) {}

  // The index has 16 bits, so a mesh must stay within 65536 vertices; the largest here, the
  // capsule, has 14 rings of 21, or 294.
  std::uint16_t Vertex(const Vector3& p, const Vector3& n) {
    mesh_.vertices.push_back(MeshVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}});
    return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
  }

  // Orders the corners so that the face's front is the side its normals point to; a triangle
  // with no area (at a pole) is left out.
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const Vector3 pa = At(a), pb = At(b), pc = At(c);
    const Vector3 face = Vector3::Cross(pb - pa, pc - pa);
    // Tested against a small number, not zero, because rounding can leave a pole's ring a tiny
    // width.
    if (face.sqrMagnitude() < 1e-12f) return;
    const Vector3 outward = Normal(a) + Normal(b) + Normal(c);
    // For the plane's corners (-5,0,-5), (5,0,-5), (5,0,5) the cross product is (0,-100,0),
    // against normals pointing up, so b and c change places.
    if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  // The corners must follow the outline, as the cut runs from a to c. Where one edge shrinks to a
  // pole, one half is dropped and the other stays.
  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

 private:
  Vector3 At(std::uint16_t i) const {
    const MeshVertex& v = mesh_.vertices[i];
    return {v.position[0], v.position[1], v.position[2]};
  }
  Vector3 Normal(std::uint16_t i) const {
    const MeshVertex& v = mesh_.vertices[i];
    return {v.normal[0], v.normal[1], v.normal[2]};
  }
  MeshData& mesh_;
};

void Box(Builder& b) {
  const Vector3 axes[] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (int axis = 0; axis < 3; ++axis) {
    const Vector3 n = axes[axis];
    // The other two axes span the face; for y (1) they are z and x.
    const Vector3 u = axes[(axis + 1) % 3];
    const Vector3 v = axes[(axis + 2) % 3];
    for (float side : {-1.f, 1.f}) {
      const Vector3 centre = n * (0.5f * side);
      const Vector3 normal = n * side;
      const auto c0 = b.Vertex(centre - u * 0.5f - v * 0.5f, normal);
      const auto c1 = b.Vertex(centre + u * 0.5f - v * 0.5f, normal);
      const auto c2 = b.Vertex(centre + u * 0.5f + v * 0.5f, normal);
      const auto c3 = b.Vertex(centre - u * 0.5f + v * 0.5f, normal);
      b.Quad(c0, c1, c2, c3);
    }
  }
}

// Steps of 18 degrees. Rings hold one vertex more, the last lying on the first, so bands need no
// wrap-around.
constexpr int kSlices = 20;

// Rings of latitude joined into bands; a capsule's two halves are pushed apart by its shaft.
void RoundBody(Builder& b, int stacks, float shaft) {
  std::vector<std::uint16_t> previous;
  auto ring = [&](float latitude, float offset) {
    std::vector<std::uint16_t> current;
    for (int j = 0; j <= kSlices; ++j) {
      const float longitude = 2 * engine::mathf::Pi * static_cast<float>(j) / kSlices;
      const Vector3 n{engine::mathf::Cos(latitude) * engine::mathf::Cos(longitude), engine::mathf::Sin(latitude),
                      engine::mathf::Cos(latitude) * engine::mathf::Sin(longitude)};
      current.push_back(b.Vertex(n * 0.5f + Vector3{0, offset, 0}, n));
    }
    // The first ring has nothing below it to join.
    if (!previous.empty()) {
      for (int j = 0; j < kSlices; ++j) {
        const auto k = static_cast<std::size_t>(j);
        b.Quad(previous[k], previous[k + 1], current[k + 1], current[k]);
      }
    }
    previous = std::move(current);
  };
  const float half = engine::mathf::Pi / 2;
  if (shaft <= 0) {
    for (int i = 0; i <= stacks; ++i) ring(-half + engine::mathf::Pi * static_cast<float>(i) / stacks, 0);
    return;
  }
  // Both halves include the equator, at y -0.5 and 0.5 for a shaft of 1; the band between those
  // two rings is the shaft. With the caps the height is 0.5 + 1 + 0.5 = 2.
  const int halfStacks = stacks / 2;
  for (int i = 0; i <= halfStacks; ++i) ring(-half + half * static_cast<float>(i) / halfStacks, -shaft / 2);
  for (int i = 0; i <= halfStacks; ++i) ring(half * static_cast<float>(i) / halfStacks, shaft / 2);
}

void Cylinder(Builder& b) {
  std::vector<std::uint16_t> bottom, top;
  for (int j = 0; j <= kSlices; ++j) {
    const float a = 2 * engine::mathf::Pi * static_cast<float>(j) / kSlices;
    const Vector3 n{engine::mathf::Cos(a), 0, engine::mathf::Sin(a)};
    bottom.push_back(b.Vertex(n * 0.5f + Vector3{0, -1, 0}, n));
    top.push_back(b.Vertex(n * 0.5f + Vector3{0, 1, 0}, n));
  }
  for (std::size_t j = 0; j < static_cast<std::size_t>(kSlices); ++j) b.Quad(bottom[j], bottom[j + 1], top[j + 1], top[j]);
  // The caps get their own rims, since their normals point along y while the wall's point outward.
  for (float y : {-1.f, 1.f}) {
    const Vector3 n{0, y, 0};
    const auto centre = b.Vertex({0, y, 0}, n);
    std::vector<std::uint16_t> rim;
    for (int j = 0; j <= kSlices; ++j) {
      const float a = 2 * engine::mathf::Pi * static_cast<float>(j) / kSlices;
      rim.push_back(b.Vertex({0.5f * engine::mathf::Cos(a), y, 0.5f * engine::mathf::Sin(a)}, n));
    }
    for (std::size_t j = 0; j < static_cast<std::size_t>(kSlices); ++j) b.Triangle(centre, rim[j], rim[j + 1]);
  }
}

void Plane(Builder& b) {
  const Vector3 up = Vector3::up();
  b.Quad(b.Vertex({-5, 0, -5}, up), b.Vertex({5, 0, -5}, up), b.Vertex({5, 0, 5}, up), b.Vertex({-5, 0, 5}, up));
}

}  // namespace

MeshData BuildMesh(engine::Shape shape) {
  MeshData mesh;
  Builder builder(mesh);
  switch (shape) {
    case engine::Shape::Sphere:
      RoundBody(builder, 12, 0);
      break;
    case engine::Shape::Capsule:
      RoundBody(builder, 12, 1);
      break;
    case engine::Shape::Cylinder:
      Cylinder(builder);
      break;
    case engine::Shape::Plane:
      Plane(builder);
      break;
    case engine::Shape::Box:
    case engine::Shape::Mesh:  // named meshes have no data yet: their bounds stand in as a box
      Box(builder);
      break;
  }
  return mesh;
}

// Half diagonals rounded up: the cylinder's rim lies at sqrt(0.25 + 1) = 1.118, the plane's corner
// at sqrt(50) = 7.071, the box's at sqrt(0.75) = 0.866. Rounding down would cull shapes still in
// view.
float BoundingRadius(engine::Shape shape) {
  switch (shape) {
    case engine::Shape::Sphere:
      return 0.5f;
    case engine::Shape::Capsule:
    case engine::Shape::Cylinder:
      return 1.12f;
    case engine::Shape::Plane:
      return 7.08f;
    case engine::Shape::Box:
    case engine::Shape::Mesh:
      break;
  }
  return 0.87f;
}

}  // namespace window::scene
