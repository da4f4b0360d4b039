#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/navigation/NavMesh.h"

// The navigation mesh of the loaded scenes. Scene content marks what the mesh is baked from with
// a NavMeshSource: walkable ground, or an obstacle carved out of it. The mesh is baked the first
// time it is asked for after the set of enabled sources changed, so a scene load or an obstacle
// switched on or off is picked up by the next query.
namespace navigation {

// Marks its object as navigation geometry. The shape is the object's renderer shape, posed by
// its transform:
//  - Plane: a 10 x 10 quad facing up before scaling, as the city's ground is laid out;
//  - Box, and the bounds of the other shapes (Sphere 1 x 1 x 1, Capsule and Cylinder 1 x 2 x 1,
//    Mesh its bounds size): a box.
// An object without a renderer counts as a unit box. The area is one of the mesh's areas;
// kNotWalkableArea makes a solid obstacle.
class NavMeshSource : public engine::Component {
  KORVIN_COMPONENT(NavMeshSource, engine::Component)

  int area = kWalkableArea;

  void OnEnable() override;
  void OnDisable() override;

  // Adds this object's shape to the geometry.
  void AppendTo(BuildGeometry& geometry) const;
};

// Per run: the baked mesh of the sources enabled in the loaded scenes.
class NavigationWorld {
 public:
  explicit NavigationWorld(engine::Engine& engine);
  ~NavigationWorld();
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // Bakes the mesh as soon as the scene being built has loaded, rather than at the first query:
  // for a scene whose play must not stall on its first path. Once, for that load.
  void BakeWhenLoaded() { bakeWhenLoaded_ = true; }
  // How long the last bake took, in seconds of real time; 0 before the first.
  double lastBakeSeconds() const { return lastBakeSeconds_; }

  // The mesh, baked now when the sources changed since the last bake; null when nothing is
  // walkable.
  const NavMesh* mesh();
  void MarkDirty() { dirty_ = true; }
  // The next mesh() bakes.
  bool isDirty() const { return dirty_; }
  // Counts the bakes: a crowd over the mesh compares it to notice that its mesh was replaced (a
  // new mesh may reuse the old one's address).
  std::uint64_t bakeCount() const { return bakeCount_; }
  // Takes effect at the next bake.
  void SetSettings(const BuildSettings& settings);
  const BuildSettings& settings() const { return settings_; }

  // The running engine's world, for code with no component at hand.
  static NavigationWorld& current();

 private:
  void OnSceneLoaded(const std::string& scene);

  engine::Engine& engine_;
  BuildSettings settings_;
  bool bakeWhenLoaded_ = false;
  double lastBakeSeconds_ = 0;
  std::unique_ptr<NavMesh> mesh_;
  bool dirty_ = true;
  std::uint64_t bakeCount_ = 0;
};

// A path between two points over the areas of the mask, on the running engine's mesh. False
// with no corners when there is no mesh or either end is off it.
bool CalculatePath(const engine::Vector3& from, const engine::Vector3& to, int areaMask, NavMeshPath& path);
// The nearest walkable point within a distance, on the running engine's mesh.
std::optional<NavMeshHit> SamplePosition(const engine::Vector3& point, float maxDistance, int areaMask = kAllAreas);

}  // namespace navigation
