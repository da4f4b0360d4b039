#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Rendering.h"

// The primitive shapes' triangles, in the engine's unit sizes: a box of 1, a sphere of diameter 1,
// a capsule and a cylinder 1 wide and 2 tall along y, a plane of 10 by 10 facing up. Seen from
// outside, every triangle runs clockwise on screen.
namespace window::scene {

struct MeshVertex {
  float position[3];
  float normal[3];
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

MeshData BuildMesh(engine::Shape shape);
// The radius of a sphere around the shape's centre that holds it.
float BoundingRadius(engine::Shape shape);

}  // namespace window::scene
