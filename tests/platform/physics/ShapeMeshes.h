#pragma once

#include <array>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace testsupport {

// A closed cube of the given edge around the origin, every triangle facing out.
inline std::shared_ptr<const physics::MeshData> CubeMesh(float edge) {
  auto mesh = std::make_shared<physics::MeshData>();
  const float h = edge / 2;
  for (int i = 0; i < 8; ++i) {
    mesh->vertices.push_back({(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h});
  }
  // Two triangles per face, by corner index (bit 0: x, bit 1: y, bit 2: z).
  const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (const auto& face : faces) {
    for (const auto& tri : {std::array<int, 3>{face[0], face[1], face[2]}, std::array<int, 3>{face[0], face[2], face[3]}}) {
      const engine::Vector3 a = mesh->vertices[static_cast<std::size_t>(tri[0])];
      const engine::Vector3 b = mesh->vertices[static_cast<std::size_t>(tri[1])];
      const engine::Vector3 c = mesh->vertices[static_cast<std::size_t>(tri[2])];
      const engine::Vector3 normal = engine::Vector3::Cross(b - a, c - a);
      const bool outward = engine::Vector3::Dot(normal, a + b + c) > 0;
      mesh->triangles.push_back(tri[0]);
      mesh->triangles.push_back(outward ? tri[1] : tri[2]);
      mesh->triangles.push_back(outward ? tri[2] : tri[1]);
    }
  }
  return mesh;
}

// A flat square of the given edge in the x-z plane, facing up.
inline std::shared_ptr<const physics::MeshData> FloorMesh(float edge) {
  auto mesh = std::make_shared<physics::MeshData>();
  const float h = edge / 2;
  mesh->vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};  // (b - a) x (c - a) points up
  return mesh;
}

}  // namespace testsupport
