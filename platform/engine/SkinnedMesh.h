#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

// Meshes that bend with a skeleton: the mesh data (parts, bone weights, bind poses and blend
// shapes) and the renderer that places it by its bones. The window draws what BakeMesh gives.
namespace engine {

// Up to four bones move a vertex; the weights of one vertex add up to 1 (or to 0: unskinned).
struct BoneWeight {
  std::array<int, 4> bone{};
  std::array<float, 4> weight{};
};

// Where a bone was, in the mesh's own space, when the mesh was bound to it.
struct BindPose {
  Vector3 position = Vector3::zero();
  Quaternion rotation = Quaternion::identity();
  Vector3 scale = Vector3::one();
};

// A named set of vertex offsets; at weight 100 the whole offset is added.
struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaVertices;  // one per vertex, or empty
  std::vector<Vector3> deltaNormals;   // one per vertex, or empty
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name(std::move(name)) {}

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // one per vertex, or empty
  // The parts: triangles as index triples; part i is drawn with the renderer's material i.
  std::vector<std::vector<std::uint32_t>> submeshes;
  std::vector<BoneWeight> boneWeights;  // one per vertex, or empty for a rigid mesh
  std::vector<BindPose> bindPoses;      // one per bone of the renderer's list
  std::vector<BlendShape> blendShapes;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int subMeshCount() const { return static_cast<int>(submeshes.size()); }
  int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
  // -1 when the mesh has no shape of exactly that name.
  int GetBlendShapeIndex(std::string_view shapeName) const;
  // Empty outside the list.
  std::string GetBlendShapeName(int index) const;
};

// The world-space triangles a skinned renderer shows this frame.
struct BakedMesh {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
};

// A box along the world's axes.
struct WorldBounds {
  Vector3 min;
  Vector3 max;
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 extents() const { return (max - min) * 0.5f; }
};

// A renderer whose mesh follows a list of bone transforms. Blend shape weights (0 to 100) are the
// renderer's own, one per shape of its mesh.
class SkinnedMeshRenderer : public Renderer {
  KORVIN_COMPONENT(SkinnedMeshRenderer, Renderer)
  static void Describe(ClassBuilder<SkinnedMeshRenderer>& c);

  SkinnedMeshRenderer() { shape = Shape::Mesh; }

  // Bone i moves the vertices weighted to bone i; a missing bone leaves them where the renderer's
  // own transform puts them.
  std::vector<Handle<Transform>> bones;
  // The top of the skeleton the mesh hangs from.
  Handle<Transform> rootBone;

  std::shared_ptr<const Mesh> sharedMesh() const { return mesh_; }
  // A new mesh starts with every shape at weight 0.
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

  // Out-of-range indices read 0 and are ignored when set.
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);

  // The mesh placed by its bones and bent by its blend shapes, in world space.
  void BakeMesh(BakedMesh& out) const;
  // A box holding every position BakeMesh gives now, found without bending the mesh: the
  // vertices each bone moves, as a box in the mesh's space carried to the world as that bone
  // carries them (a vertex between bones lies between their boxes). None without vertices.
  std::optional<WorldBounds> BakedBounds() const;

 private:
  std::shared_ptr<const Mesh> mesh_;
  std::vector<float> weights_;
};

// Points every bone of the renderer at the transform of the same name under the armature (the
// armature itself included); of transforms sharing a name, the last in depth-first order wins.
// Bones with no namesake, and empty entries, stay as they are. Gives the count re-pointed.
int RebindBonesByName(SkinnedMeshRenderer& renderer, Transform& armature);

}  // namespace engine
