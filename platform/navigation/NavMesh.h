#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

class dtNavMesh;
class dtNavMeshQuery;

// Navigation meshes on Recast and Detour: walkable polygons baked from triangles, and the queries
// the game asks of them. The mesh is tiled, so a large city stays within Detour's limits and a
// later crowd of agents can share the same mesh and query.
namespace navigation {

// Areas, as bits of an area mask. Area 0 is the plain walkable ground; "not walkable" triangles
// carve their footprint out of whatever lies below them.
inline constexpr int kWalkableArea = 0;
inline constexpr int kNotWalkableArea = 1;
// Polygon flags are 16 bits in Detour, one per area.
inline constexpr int kAreaCount = 16;
inline constexpr int kAllAreas = -1;

enum class PathStatus { Complete, Partial, Invalid };

// A path as corner points, from the start (on the mesh) to the end. A partial path ends at the
// reachable point nearest the target.
struct NavMeshPath {
  std::vector<engine::Vector3> corners;
  PathStatus status = PathStatus::Invalid;

  void ClearCorners() {
    corners.clear();
    status = PathStatus::Invalid;
  }
};

// The nearest walkable point to a query point.
struct NavMeshHit {
  engine::Vector3 position;
  float distance = 0;
  int area = kWalkableArea;
};

// Agent size and voxel resolution the mesh is baked for. World units are metres.
struct BuildSettings {
  float cellSize = 0.5f;
  float cellHeight = 0.2f;
  float agentHeight = 2.f;
  float agentRadius = 0.5f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.f;  // degrees
  float regionMinSize = 8;     // cells on a side; smaller islands are dropped
  float regionMergeSize = 20;
  float edgeMaxLength = 12;  // world units
  float edgeMaxError = 1.3f;
  float detailSampleDistance = 6;  // in cells
  float detailSampleMaxError = 1;  // in cell heights
  int tileSize = 128;              // cells on a side of one tile
};

// Triangles in world space, each with an area. Walkable triangles only count where their slope
// allows; not-walkable ones block. A not-walkable box is also solid: the ground inside its
// footprint is carved away, so no walkable island is left within a closed building.
class BuildGeometry {
 public:
  // A column over a convex footprint in the xz plane, from a bottom to a top height.
  struct Volume {
    std::vector<float> footprint;  // x, y, z per corner; y is ignored
    float bottom = 0;
    float top = 0;
  };

  void AddTriangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c, int area);
  // A box from its centre, rotation and full size; every face points outwards.
  void AddBox(const engine::Vector3& centre, const engine::Quaternion& rotation, const engine::Vector3& size, int area);
  // A one-sided rectangle facing its rotation's up, from its centre and its size along x and z.
  void AddQuad(const engine::Vector3& centre, const engine::Quaternion& rotation, float sizeX, float sizeZ, int area);

  bool empty() const { return areas_.empty(); }
  int triangleCount() const { return static_cast<int>(areas_.size()); }
  const std::vector<float>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<int>& areas() const { return areas_; }
  const std::vector<Volume>& carvedVolumes() const { return carved_; }
  engine::Vector3 boundsMin() const { return min_; }
  engine::Vector3 boundsMax() const { return max_; }

 private:
  std::vector<float> vertices_;  // x, y, z per vertex
  std::vector<int> triangles_;   // three vertex indices per triangle
  std::vector<int> areas_;       // one per triangle
  std::vector<Volume> carved_;
  engine::Vector3 min_ = engine::Vector3::zero();
  engine::Vector3 max_ = engine::Vector3::zero();
};

// A baked mesh with its query. Queries are for the main thread: Detour's query keeps state.
class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Null when the geometry has nothing walkable or Recast cannot build it; the reason goes to
  // error when given.
  static std::unique_ptr<NavMesh> Build(const BuildGeometry& geometry, const BuildSettings& settings,
                                        std::string* error = nullptr);

  // A path over the areas of the mask. True for a complete or partial path; false (no corners)
  // when either end is off the mesh or no polygon of the mask is near it.
  bool CalculatePath(const engine::Vector3& from, const engine::Vector3& to, int areaMask, NavMeshPath& path) const;
  // The walkable point nearest to a point, within a distance on every axis.
  std::optional<NavMeshHit> SamplePosition(const engine::Vector3& point, float maxDistance,
                                           int areaMask = kAllAreas) const;

  const BuildSettings& settings() const { return settings_; }
  int tileCount() const { return tileCount_; }
  int polygonCount() const { return polygonCount_; }

  // For agents and crowds built on the same mesh.
  const dtNavMesh& detourMesh() const { return *mesh_; }
  dtNavMeshQuery& detourQuery() const { return *query_; }

  // How far from a query point the nearest polygon is looked for, sideways and up and down.
  static constexpr float kSearchHorizontal = 4.f;
  static constexpr float kSearchVertical = 8.f;

 private:
  NavMesh() = default;

  BuildSettings settings_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  int tileCount_ = 0;
  int polygonCount_ = 0;
};

}  // namespace navigation
