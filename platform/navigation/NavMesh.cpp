/*
 * Turns triangles and carved volumes into a tiled Detour mesh, then answers path and nearest-point
 * queries on it. BuildGeometry gathers the input and its bounds; NavMesh::Build derives the voxel
 * settings, cuts the bounds into a grid of tiles, runs the Recast passes for each and hands the
 * results to Detour. An area index travels as a Recast code, one higher, and ends as a single
 * polygon flag bit that a query's area mask is tested against. Build returns a mesh only when all
 * its parts were set up, and the queries rely on that.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace navigation {

using engine::Quaternion;
using engine::Vector3;

namespace {

// A route through more polygons than this is cut short; its last polygon is then not the goal's,
// so CalculatePath reports it as partial.
constexpr int kMaxPathPolygons = 2048;
constexpr int kMaxCorners = 512;
// Size of the search's node pool. When it runs out, Detour settles for the best route found so
// far, which also shows up as a partial path.
constexpr int kQueryNodes = 8192;

// Recast keeps 0 for "nothing here" and 63 for "walkable, not yet labelled"; our areas sit at
// their index plus one in between.
unsigned char RecastCode(int area) { return static_cast<unsigned char>(area + 1); }
// Code 0 comes back as -1, which ValidArea refuses.
int AreaOf(unsigned char code) { return static_cast<int>(code) - 1; }

// Detour's polygon flags are 16 bits wide, so higher mask bits are dropped. Bit n admits area n,
// and a mask of -1 admits all sixteen.
unsigned short IncludeFlags(int areaMask) { return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu); }

bool ValidArea(int area) { return area >= 0 && area < kAreaCount; }

// Recast objects must go back through their own free functions. These deleters let unique_ptr do
// so on each early return of BuildTile.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

void ToArray(const Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3 FromArray(const float* v) { return Vector3{v[0], v[1], v[2]}; }

// One tile's polygons, ready for Detour; empty when nothing walkable falls in the tile.
struct TileData {
  // Allocated by Detour and not released by this struct: the receiver must hand it to a mesh or
  // call dtFree.
  unsigned char* data = nullptr;
  int size = 0;
};

// Compares x and z only, since a tile covers the full height. Boxes that merely touch count as
// overlapping.
bool Overlaps(const float* aMin, const float* aMax, const float* bMin, const float* bMax) {
  return aMin[0] <= bMax[0] && aMax[0] >= bMin[0] && aMin[2] <= bMax[2] && aMax[2] >= bMin[2];
}

struct TriangleBounds {
  float min[3];
  float max[3];
};

// Worked out once per build, because every tile tests all the triangles against its own box.
std::vector<TriangleBounds> BoundsOf(const BuildGeometry& geometry) {
  const std::vector<float>& verts = geometry.vertices();
  const std::vector<int>& tris = geometry.triangles();
  std::vector<TriangleBounds> bounds(static_cast<std::size_t>(geometry.triangleCount()));
  for (std::size_t t = 0; t < bounds.size(); ++t) {
    for (std::size_t k = 0; k < 3; ++k) {
      const float* v = &verts[static_cast<std::size_t>(tris[t * 3 + k]) * 3];
      if (k == 0) {
        rcVcopy(bounds[t].min, v);
        rcVcopy(bounds[t].max, v);
      } else {
        rcVmin(bounds[t].min, v);
        rcVmax(bounds[t].max, v);
      }
    }
  }
  return bounds;
}

// Runs the Recast passes for one tile. A tile without ground and a pass that fails both come back
// as empty data, which Build treats as a gap in the mesh.
TileData BuildTile(rcContext& context, const BuildGeometry& geometry, const std::vector<TriangleBounds>& bounds,
                   const rcConfig& base, int tileX, int tileY, const float* tileMin, const float* tileMax) {
  rcConfig cfg = base;
  rcVcopy(cfg.bmin, tileMin);
  rcVcopy(cfg.bmax, tileMax);
  // The tile is built with a margin of its neighbours' geometry, so that erosion and region edges
  // near the seam agree on both sides. A border of 5 cells of 0.2 adds 1 unit on each side.
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] -= border;
  cfg.bmin[2] -= border;
  cfg.bmax[0] += border;
  cfg.bmax[2] += border;

  // The triangles touching this tile, with their areas as Recast codes; walls too steep to
  // stand on end up as nothing.
  const std::vector<float>& verts = geometry.vertices();
  const std::vector<int>& tris = geometry.triangles();
  const std::vector<int>& areas = geometry.areas();
  std::vector<int> picked;
  std::vector<int> pickedAreas;
  for (std::size_t t = 0; t < bounds.size(); ++t) {
    if (!Overlaps(bounds[t].min, bounds[t].max, cfg.bmin, cfg.bmax)) continue;
    // The copied indices still point into the full vertex array, which is why all vertices are
    // passed on below.
    picked.insert(picked.end(), tris.begin() + static_cast<std::ptrdiff_t>(t * 3),
                  tris.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3));
    pickedAreas.push_back(areas[t]);
  }
  if (pickedAreas.empty()) return {};
  const int count = static_cast<int>(pickedAreas.size());
  const int vertexCount = static_cast<int>(verts.size() / 3);
  // Recast marks the triangles gentle enough to walk on and leaves the others as they were, so
  // they must start as null.
  std::vector<unsigned char> codes(pickedAreas.size(), RC_NULL_AREA);
  rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, verts.data(), vertexCount, picked.data(), count,
                          codes.data());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int area = pickedAreas[i];
    codes[i] = (codes[i] == RC_WALKABLE_AREA && area != kNotWalkableArea && ValidArea(area)) ? RecastCode(area)
                                                                                             : RC_NULL_AREA;
  }

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return {};
  }
  if (!rcRasterizeTriangles(&context, verts.data(), vertexCount, picked.data(), codes.data(), count, *solid,
                            cfg.walkableClimb)) {
    return {};
  }
  // This filter comes first because it can make spans walkable again: a low step takes over the
  // area of the ground beside it. The next two then remove ledges and places without headroom from
  // that result.
  rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
    return {};
  }
  // The compact field holds what the later passes need, so the larger one is freed before they
  // allocate.
  solid.reset();
  // Solid obstacles: the ground inside them goes before the agent's radius is kept off the edges.
  for (const BuildGeometry::Volume& volume : geometry.carvedVolumes()) {
    // The footprint is a flat list of x, y, z triples, hence the division by 3. The lower limit
    // drops by the climb height, so ground just under the box goes too: with a climb of 2 cells of
    // 0.2, a box whose bottom is at 1.0 clears from 0.6 upwards.
    rcMarkConvexPolyArea(&context, volume.footprint.data(), static_cast<int>(volume.footprint.size() / 3),
                         volume.bottom - static_cast<float>(cfg.walkableClimb) * cfg.ch, volume.top, RC_NULL_AREA,
                         *compact);
  }
  if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *compact)) return {};
  // The region pass reads this distance field, so it has to be built first, and after erosion has
  // settled which cells remain.
  if (!rcBuildDistanceField(&context, *compact)) return {};
  if (!rcBuildRegions(&context, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return {};
  }
  if (contours->nconts == 0) return {};
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys)) return {};
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&context, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    return {};
  }
  // Polygons refer to their vertices by 16-bit index, so a tile with more vertices cannot be
  // stored.
  if (polys->npolys == 0 || polys->nverts >= 0xffff) return {};

  for (int i = 0; i < polys->npolys; ++i) {
    const unsigned char code = polys->areas[i];
    const int area = AreaOf(code);
    // Area 3 gets flag 8, which a query mask with bit 3 set lets through. A flag of 0 matches no
    // mask, so such a polygon is never entered.
    polys->flags[i] = ValidArea(area) ? static_cast<unsigned short>(1u << area) : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Converted back from whole cells, so Detour gets the rounded sizes the tile was built with: a
  // height of 2 at 0.3 per cell became 7 cells and is passed as 2.1.
  params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  params.tileX = tileX;
  params.tileY = tileY;
  params.tileLayer = 0;
  // Recast has already taken the border off these bounds, so they describe the tile itself and not
  // the enlarged box in cfg.
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  TileData tile;
  if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) return {};
  return tile;
}

// Smallest number of bits that can count value items: 1 gives 0, 5 gives 3 and 8 gives 3.
int Log2Ceil(unsigned value) {
  int bits = 0;
  while ((1u << bits) < value) ++bits;
  return bits;
}

}  // namespace

// ---- Geometry -------------------------------------------------------------------------------

void BuildGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area) {
  // Triangles share no vertices; each adds three of its own, and the old vertex count is the index
  // of the first.
  const int first = static_cast<int>(vertices_.size() / 3);
  for (const Vector3& v : {a, b, c}) {
    // The first vertex seeds the bounds. Growing them from the origin would stretch the tile grid
    // over empty space.
    if (vertices_.empty()) {
      min_ = v;
      max_ = v;
    } else {
      min_ = Vector3::Min(min_, v);
      max_ = Vector3::Max(max_, v);
    }
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  }
  triangles_.insert(triangles_.end(), {first, first + 1, first + 2});
  areas_.push_back(area);
}

namespace {
// Winds a triangle so that Recast's normal, cross(b - a, c - a), points along the wanted side.
void AddFacing(BuildGeometry& geometry, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outwards,
               int area) {
  const Vector3 normal = Vector3::Cross(b - a, c - a);
  // The winding matters because the slope test looks at the normal's upward part: a floor wound
  // the wrong way would count as a ceiling. Flat-out degenerate triangles give 0 and keep their
  // order.
  if (Vector3::Dot(normal, outwards) >= 0) {
    geometry.AddTriangle(a, b, c, area);
  } else {
    geometry.AddTriangle(a, c, b, area);
  }
}

void AddFace(BuildGeometry& geometry, const Vector3& centre, const Vector3& u, const Vector3& v,
             const Vector3& outwards, int area) {
  // The corners run round the rectangle, so the two triangles share the diagonal from p0 to p2 and
  // cover it without overlap.
  const Vector3 p0 = centre - u - v;
  const Vector3 p1 = centre + u - v;
  const Vector3 p2 = centre + u + v;
  const Vector3 p3 = centre - u + v;
  AddFacing(geometry, p0, p1, p2, outwards, area);
  AddFacing(geometry, p0, p2, p3, outwards, area);
}
}  // namespace

void BuildGeometry::AddQuad(const Vector3& centre, const Quaternion& rotation, float sizeX, float sizeZ, int area) {
  // Half extents, because AddFace reaches out from the centre to both sides.
  const Vector3 u = rotation * Vector3{sizeX * 0.5f, 0, 0};
  const Vector3 v = rotation * Vector3{0, 0, sizeZ * 0.5f};
  AddFace(*this, centre, u, v, rotation * Vector3::up(), area);
}

void BuildGeometry::AddBox(const Vector3& centre, const Quaternion& rotation, const Vector3& size, int area) {
  // Magnitudes keep the three half axes pointing along the box's own axes, so each can also serve
  // as the outward direction of its face.
  const Vector3 hx = rotation * Vector3{std::fabs(size.x) * 0.5f, 0, 0};
  const Vector3 hy = rotation * Vector3{0, std::fabs(size.y) * 0.5f, 0};
  const Vector3 hz = rotation * Vector3{0, 0, std::fabs(size.z) * 0.5f};
  AddFace(*this, centre + hy, hx, hz, hy, area);
  AddFace(*this, centre - hy, hx, hz, -hy, area);
  AddFace(*this, centre + hx, hy, hz, hx, area);
  AddFace(*this, centre - hx, hy, hz, -hx, area);
  AddFace(*this, centre + hz, hx, hy, hz, area);
  AddFace(*this, centre - hz, hx, hy, -hz, area);
  // The faces are only a shell once turned into voxels, and ground inside a tall box could still
  // pass as walkable. A not-walkable box is therefore also recorded as a volume for BuildTile to
  // clear.
  if (area != kNotWalkableArea) return;

  // The footprint is the box's outline seen from above: for an upright box its four bottom
  // corners; a tilted box is carved by its bounds on the ground.
  Volume volume;
  float bottom = centre.y;
  float top = centre.y;
  std::array<Vector3, 8> corners;
  int n = 0;
  for (float sx : {-1.f, 1.f}) {
    for (float sy : {-1.f, 1.f}) {
      for (float sz : {-1.f, 1.f}) corners[static_cast<std::size_t>(n++)] = centre + hx * sx + hy * sy + hz * sz;
    }
  }
  for (const Vector3& corner : corners) {
    bottom = std::min(bottom, corner.y);
    top = std::max(top, corner.y);
  }
  // True when the box's own up axis has no sideways part. Turning about the vertical keeps a box
  // upright, and its footprint then turns with it.
  const bool upright = std::fabs(hy.x) < 1e-4f && std::fabs(hy.z) < 1e-4f;
  if (upright) {
    // Listed in order round the outline, since the marking pass expects a polygon whose edges do
    // not cross. It reads only x and z, so y is left at 0.
    for (const Vector3& corner : {centre - hx - hz, centre + hx - hz, centre + hx + hz, centre - hx + hz}) {
      volume.footprint.insert(volume.footprint.end(), {corner.x, 0, corner.z});
    }
  } else {
    Vector3 lo = corners[0];
    Vector3 hi = corners[0];
    for (const Vector3& corner : corners) {
      lo = Vector3::Min(lo, corner);
      hi = Vector3::Max(hi, corner);
    }
    volume.footprint = {lo.x, 0, lo.z, hi.x, 0, lo.z, hi.x, 0, hi.z, lo.x, 0, hi.z};
  }
  volume.bottom = bottom;
  volume.top = top;
  carved_.push_back(std::move(volume));
}

// ---- Mesh -----------------------------------------------------------------------------------

NavMesh::~NavMesh() {
  // The query points into the mesh, so it goes first. Both calls accept null, which lets a
  // half-built object be destroyed after a failure in Build.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

// Returns null on failure and, if error is given, writes the reason there. Tiles that yield
// nothing are passed over; it fails for want of ground only when no tile was added.
std::unique_ptr<NavMesh> NavMesh::Build(const BuildGeometry& geometry, const BuildSettings& settings,
                                        std::string* error) {
  auto fail = [error](std::string why) -> std::unique_ptr<NavMesh> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (geometry.empty()) return fail("no geometry");
  // The negated comparisons refuse NaN as well as zero and negative sizes, which are divided by
  // below.
  if (!(settings.cellSize > 0) || !(settings.cellHeight > 0) || settings.tileSize < 8) {
    return fail("cell size, cell height and tile size must be positive");
  }

  rcConfig cfg{};
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the agent in cells is never smaller or
  // more agile than asked. With cells of 0.2, a radius of 0.5 becomes 3 cells and a climb of 0.5
  // becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = settings.edgeMaxError;
  // Region sizes are given as the side of a square, while Recast wants an area in cells: 8 becomes
  // 64.
  cfg.minRegionArea = static_cast<int>(rcSqr(settings.regionMinSize));
  cfg.mergeRegionArea = static_cast<int>(rcSqr(settings.regionMergeSize));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = settings.tileSize;
  // The border must be wider than the erosion radius, or the outer edge of the margin would eat
  // into the tile. Three more cells are kept as slack.
  cfg.borderSize = cfg.walkableRadius + 3;
  // The grid includes the border on both sides: 64 cells with a border of 6 make 76. BuildTile
  // widens its box by the same amount.
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  // Recast's detail pass needs a sample distance: at 0 it fails on large polygons.
  cfg.detailSampleDist = cfg.cs * std::max(settings.detailSampleDistance, 1.f);
  cfg.detailSampleMaxError = cfg.ch * settings.detailSampleMaxError;

  float bmin[3];
  float bmax[3];
  ToArray(geometry.boundsMin(), bmin);
  ToArray(geometry.boundsMax(), bmax);
  // Room above the highest surface for an agent to stand on it.
  bmax[1] += settings.agentHeight;
  int gridWidth = 0;
  int gridHeight = 0;
  rcCalcGridSize(bmin, bmax, cfg.cs, &gridWidth, &gridHeight);
  // Rounds up, so a partly filled last tile is kept: 130 cells at 64 per tile give 3 tiles.
  const int tilesX = std::max(1, (gridWidth + cfg.tileSize - 1) / cfg.tileSize);
  const int tilesZ = std::max(1, (gridHeight + cfg.tileSize - 1) / cfg.tileSize);
  // Tile and polygon numbers share 22 bits of a 32-bit Detour reference. Twelve tiles take 4 bits
  // and leave 18 for polygons; the cap of 14 allows 16384 tiles with 256 polygons each.
  const int tileBits = std::min(Log2Ceil(static_cast<unsigned>(tilesX * tilesZ)), 14);
  if ((1 << tileBits) < tilesX * tilesZ) return fail("the area is too large for the tile size");
  const int polyBits = 22 - tileBits;

  std::unique_ptr<NavMesh> built(new NavMesh());
  built->settings_ = settings;
  built->mesh_ = dtAllocNavMesh();
  built->query_ = dtAllocNavMeshQuery();
  if (!built->mesh_ || !built->query_) return fail("out of memory");

  dtNavMeshParams params{};
  // The grid starts at the corner from which tileMin and tileMax are measured, so tile x, z lands
  // in the cell Detour expects.
  rcVcopy(params.orig, bmin);
  params.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
  params.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  if (dtStatusFailed(built->mesh_->init(&params))) return fail("Detour could not set up the mesh");

  rcContext context(false);
  const std::vector<TriangleBounds> bounds = BoundsOf(geometry);
  for (int z = 0; z < tilesZ; ++z) {
    for (int x = 0; x < tilesX; ++x) {
      float tileMin[3] = {bmin[0] + static_cast<float>(x) * params.tileWidth, bmin[1],
                          bmin[2] + static_cast<float>(z) * params.tileHeight};
      float tileMax[3] = {bmin[0] + static_cast<float>(x + 1) * params.tileWidth, bmax[1],
                          bmin[2] + static_cast<float>(z + 1) * params.tileHeight};
      TileData tile = BuildTile(context, geometry, bounds, cfg, x, z, tileMin, tileMax);
      if (!tile.data) continue;
      // With this flag the mesh owns the data, but only once the tile has been accepted. On
      // failure it still belongs to this loop and is freed here.
      if (dtStatusFailed(built->mesh_->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(tile.data);
        continue;
      }
      ++built->tileCount_;
    }
  }
  if (built->tileCount_ == 0) return fail("nothing walkable");
  // The const reference matters: Detour's non-const getTile is private, so calling it through the
  // pointer would not compile.
  const dtNavMesh& mesh = *built->mesh_;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // The array has room for a power of two of tiles, and unused slots have no header.
    if (tile && tile->header) built->polygonCount_ += tile->header->polyCount;
  }
  if (dtStatusFailed(built->query_->init(built->mesh_, kQueryNodes))) return fail("Detour could not set up the query");
  return built;
}

// Snaps both ends to the mesh, finds a chain of polygons between them and pulls it tight into
// corners. False means that an end has no admitted polygon nearby or that a search failed; a goal
// that cannot be reached still gives a partial path.
bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const {
  // Emptied first, so a failed call does not leave the corners of an earlier path.
  path.ClearCorners();
  dtQueryFilter filter;
  filter.setIncludeFlags(IncludeFlags(areaMask));
  filter.setExcludeFlags(0);
  const float extents[3] = {kSearchHorizontal, kSearchVertical, kSearchHorizontal};
  float start[3];
  float end[3];
  ToArray(from, start);
  ToArray(to, end);
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  float startOnMesh[3];
  float endOnMesh[3];
  // Detour reports success even when nothing lies in the search box and leaves the reference at 0,
  // so both have to be checked.
  if (dtStatusFailed(query_->findNearestPoly(start, extents, &filter, &startRef, startOnMesh)) || !startRef) return false;
  if (dtStatusFailed(query_->findNearestPoly(end, extents, &filter, &endRef, endOnMesh)) || !endRef) return false;

  std::vector<dtPolyRef> polys(kMaxPathPolygons);
  int polyCount = 0;
  const dtStatus found =
      query_->findPath(startRef, endRef, startOnMesh, endOnMesh, &filter, polys.data(), &polyCount, kMaxPathPolygons);
  if (dtStatusFailed(found) || polyCount == 0) return false;

  // When the goal is cut off, Detour returns the route to the polygon that came closest, so the
  // last entry tells the two cases apart.
  const bool partial = polys[static_cast<std::size_t>(polyCount - 1)] != endRef;
  float target[3];
  rcVcopy(target, endOnMesh);
  if (partial) {
    // The reachable point nearest the target, on the last polygon the search got to.
    if (dtStatusFailed(query_->closestPointOnPoly(polys[static_cast<std::size_t>(polyCount - 1)], end, target, nullptr))) {
      return false;
    }
  }

  std::vector<float> straight(static_cast<std::size_t>(kMaxCorners) * 3);
  int cornerCount = 0;
  // The corners begin at the snapped start and end at target, not at the points the caller passed
  // in.
  if (dtStatusFailed(query_->findStraightPath(startOnMesh, target, polys.data(), polyCount, straight.data(), nullptr,
                                              nullptr, &cornerCount, kMaxCorners)) ||
      cornerCount == 0) {
    return false;
  }
  path.corners.reserve(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(FromArray(&straight[static_cast<std::size_t>(i) * 3]));
  path.status = partial ? PathStatus::Partial : PathStatus::Complete;
  return true;
}

std::optional<NavMeshHit> NavMesh::SamplePosition(const Vector3& point, float maxDistance, int areaMask) const {
  // Also refuses NaN, for which the comparison is false.
  if (!(maxDistance > 0)) return std::nullopt;
  dtQueryFilter filter;
  filter.setIncludeFlags(IncludeFlags(areaMask));
  filter.setExcludeFlags(0);
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  float centre[3];
  ToArray(point, centre);
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter, &ref, nearest)) || !ref) return std::nullopt;
  const Vector3 position = FromArray(nearest);
  const float distance = Vector3::Distance(point, position);
  // The search covers a box, whose corners lie beyond maxDistance: with a limit of 1.5, a point
  // off by 1 on each axis is found but is 1.73 away, and so refused.
  if (distance > maxDistance) return std::nullopt;
  unsigned char code = 0;
  // The reference was found just above, so the lookup succeeds; the code is then shifted back to
  // the caller's area index.
  mesh_->getPolyArea(ref, &code);
  return NavMeshHit{position, distance, AreaOf(code)};
}

}  // namespace navigation
