/*
 * Bakes one navigation mesh from the enabled sources and answers path and nearest-point queries on
 * it. Sources only raise a dirty flag when they come or go; the next call to mesh() gathers their
 * quads and boxes, rebuilds and lowers the flag. The free query functions go through the same
 * call, so a query may pay for a bake. A pointer from mesh() lasts only until the next bake, which
 * destroys the old mesh.
 */
#include "platform/navigation/Navigation.h"

#include <chrono>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"

namespace navigation {

using engine::Vector3;

namespace {
constexpr float kPlaneSize = 10;

Vector3 ShapeSize(const engine::Renderer* renderer) {
  if (!renderer) return Vector3::one();
  switch (renderer->shape) {
    case engine::Shape::Capsule:
    case engine::Shape::Cylinder:
      return {1, 2, 1};
    case engine::Shape::Mesh:
      return renderer->boundsSize;
    case engine::Shape::Box:
    case engine::Shape::Sphere:
    case engine::Shape::Plane:
      break;
  }
  return Vector3::one();
}
}  // namespace

void NavMeshSource::OnEnable() { engine().Service<NavigationWorld>().MarkDirty(); }
void NavMeshSource::OnDisable() { engine().Service<NavigationWorld>().MarkDirty(); }

void NavMeshSource::AppendTo(BuildGeometry& geometry) const {
  const engine::Transform& pose = transform();
  const Vector3 scale = pose.lossyScale();
  const auto* renderer = gameObject().GetComponent<engine::Renderer>();
  // Planes leave here as flat quads. A mirrored scale still gives positive edges: x = -3 makes an
  // edge of 30.
  if (renderer && renderer->shape == engine::Shape::Plane) {
    geometry.AddQuad(pose.position(), pose.rotation(), kPlaneSize * std::fabs(scale.x), kPlaneSize * std::fabs(scale.z),
                     area);
    return;
  }
  geometry.AddBox(pose.position(), pose.rotation(), Vector3::Scale(ShapeSize(renderer), scale), area);
}

NavigationWorld::NavigationWorld(engine::Engine& engine) : engine_(engine) {
  engine_.sceneLoaded.Add(this, &NavigationWorld::OnSceneLoaded);
}

NavigationWorld::~NavigationWorld() { engine_.sceneLoaded.Remove(this, &NavigationWorld::OnSceneLoaded); }

void NavigationWorld::OnSceneLoaded(const std::string&) {
  if (!bakeWhenLoaded_) return;
  // Lowered before the bake, so later scene loads go back to baking at the first query.
  bakeWhenLoaded_ = false;
  mesh();
}

const NavMesh* NavigationWorld::mesh() {
  if (!dirty_) return mesh_.get();
  const auto started = std::chrono::steady_clock::now();
  // Its destructor stores the elapsed time on each return below, the one for empty geometry
  // included.
  struct Timer {
    std::chrono::steady_clock::time_point started;
    double& seconds;
    ~Timer() { seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); }
  } timer{started, lastBakeSeconds_};
  // Lowered even if the bake then yields nothing: a failed bake is not retried by each query, and
  // mesh() stays null until something marks the world dirty again.
  dirty_ = false;
  ++bakeCount_;
  BuildGeometry geometry;
  for (NavMeshSource* source : engine_.FindObjectsOfType<NavMeshSource>()) {
    if (source->enabled()) source->AppendTo(geometry);
  }
  // Dropped before the empty check, so once the last source is gone no stale mesh answers.
  mesh_.reset();
  if (geometry.empty()) return nullptr;
  std::string error;
  mesh_ = NavMesh::Build(geometry, settings_, &error);
  if (!mesh_) engine::Log::Warning("Navigation: no mesh baked: " + error);
  return mesh_.get();
}

void NavigationWorld::SetSettings(const BuildSettings& settings) {
  settings_ = settings;
  dirty_ = true;
}

NavigationWorld& NavigationWorld::current() { return engine::Engine::current().Service<NavigationWorld>(); }

bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
  const NavMesh* mesh = NavigationWorld::current().mesh();
  if (!mesh) {
    // Corners from an earlier call must not pass for this result.
    path.ClearCorners();
    return false;
  }
  return mesh->CalculatePath(from, to, areaMask, path);
}

std::optional<NavMeshHit> SamplePosition(const Vector3& point, float maxDistance, int areaMask) {
  const NavMesh* mesh = NavigationWorld::current().mesh();
  if (!mesh) return std::nullopt;
  return mesh->SamplePosition(point, maxDistance, areaMask);
}

}  // namespace navigation
