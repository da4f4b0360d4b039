/*
 * Poses a mesh on the processor: blend shapes move its vertices first, then bones carry them into
 * the world. BakeMesh yields each vertex and normal, while BakedBounds yields just a box round the
 * same result, so the two must agree on which shapes and bones count. Both pair a bone with its
 * bind pose by index, and both fall back to the renderer's own transform for a vertex no usable
 * bone holds. RebindBonesByName swaps the bones for those of another armature and leaves that
 * pairing as it was.
 */
#include "platform/engine/SkinnedMesh.h"

#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

// The first of several shapes with one name wins. The -1 for a miss can go straight to the weight
// methods: reading it gives 0 and setting it does nothing.
int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
  for (std::size_t i = 0; i < blendShapes.size(); ++i) {
    if (blendShapes[i].name == shapeName) return static_cast<int>(i);
  }
  return -1;
}

std::string Mesh::GetBlendShapeName(int index) const {
  if (index < 0 || index >= blendShapeCount()) return {};
  return blendShapes[static_cast<std::size_t>(index)].name;
}

void SkinnedMeshRenderer::Describe(ClassBuilder<SkinnedMeshRenderer>& c) {
  c.Method("SetEnabled", &SkinnedMeshRenderer::SetEnabled);
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  // One weight per shape, all back to 0: weights set for an earlier mesh don't carry over, so set
  // them after the mesh.
  weights_.assign(mesh_ ? static_cast<std::size_t>(mesh_->blendShapeCount()) : 0, 0.f);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= static_cast<int>(weights_.size())) return 0;
  return weights_[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  // A NaN or infinite weight is dropped here because it would spread to every vertex the shape
  // moves. Finite weights aren't clamped: 150 moves vertices one and a half times the delta, and a
  // negative weight moves them backwards.
  if (index < 0 || index >= static_cast<int>(weights_.size()) || !std::isfinite(weight)) return;
  weights_[static_cast<std::size_t>(index)] = weight;
}

namespace {

Vector3 Divide(const Vector3& v, const Vector3& by) {
  // Keeps a flat bind scale from dividing by zero. Anything within 1e-6 of zero becomes +1e-6,
  // small negatives included.
  auto safe = [](float s) { return std::fabs(s) > 1e-6f ? s : 1e-6f; };
  return {v.x / safe(by.x), v.y / safe(by.y), v.z / safe(by.z)};
}

}  // namespace

void SkinnedMeshRenderer::BakeMesh(BakedMesh& out) const {
  // Cleared before the mesh check, so a renderer with no mesh leaves no earlier bake behind.
  out.positions.clear();
  out.normals.clear();
  if (!mesh_) return;
  const Mesh& mesh = *mesh_;
  const std::size_t count = mesh.vertices.size();
  out.positions.resize(count);
  out.normals.resize(count);

  // The shapes first, in the mesh's own space.
  std::vector<Vector3> positions = mesh.vertices;
  // Without one normal per vertex, all start as up, which keeps the indexing below in range.
  std::vector<Vector3> normals = mesh.normals.size() == count ? mesh.normals : std::vector<Vector3>(count, Vector3::up());
  for (std::size_t s = 0; s < mesh.blendShapes.size() && s < weights_.size(); ++s) {
    // Weights are percentages: 50 adds half of each delta.
    const float weight = weights_[s] / 100.f;
    if (weight == 0) continue;
    const BlendShape& shape = mesh.blendShapes[s];
    if (shape.deltaVertices.size() == count) {
      for (std::size_t i = 0; i < count; ++i) positions[i] += shape.deltaVertices[i] * weight;
    }
    if (shape.deltaNormals.size() == count) {
      for (std::size_t i = 0; i < count; ++i) normals[i] += shape.deltaNormals[i] * weight;
    }
  }

  // Bone i's pose now, read once.
  struct Pose {
    const Transform* bone;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  std::vector<Pose> poses(bones.size());
  for (std::size_t b = 0; b < bones.size(); ++b) {
    const Transform* bone = bones[b].get();
    // A bone that is gone keeps its slot, so the indices in the vertex weights still match; the
    // null pointer makes the loop below skip it.
    poses[b] = bone ? Pose{bone, bone->position(), bone->rotation(), bone->lossyScale()}
                    : Pose{nullptr, Vector3::zero(), Quaternion::identity(), Vector3::one()};
  }
  const Transform& own = transform();
  const bool skinned = mesh.boneWeights.size() == count;
  for (std::size_t i = 0; i < count; ++i) {
    Vector3 position = Vector3::zero();
    Vector3 normal = Vector3::zero();
    float total = 0;
    if (skinned) {
      const BoneWeight& weights = mesh.boneWeights[i];
      for (std::size_t k = 0; k < weights.bone.size(); ++k) {
        const float w = weights.weight[k];
        const int b = weights.bone[k];
        if (w <= 0 || b < 0 || b >= static_cast<int>(poses.size())) continue;
        const auto index = static_cast<std::size_t>(b);
        if (!poses[index].bone || index >= mesh.bindPoses.size()) continue;
        const BindPose& bind = mesh.bindPoses[index];
        const Quaternion unbind = Quaternion::Inverse(bind.rotation);
        // Undoes the bind pose to get the vertex in bone space, then the next lines apply the
        // bone's pose now. Unrotated, with a vertex at x = 3 and a bind pose at x = 1 with scale
        // 2, local x is (3 - 1) / 2 = 1; a bone now at x = 10 with scale 2 puts it at 10 + 2 * 1 =
        // 12.
        const Vector3 local = Divide(unbind * (positions[i] - bind.position), bind.scale);
        const Pose& pose = poses[index];
        position += (pose.position + pose.rotation * Vector3::Scale(pose.scale, local)) * w;
        normal += (pose.rotation * (unbind * normals[i])) * w;
        total += w;
      }
    }
    if (total > 1e-6f) {
      // Dividing by the weight actually used makes up for skipped bones and for weights that don't
      // add up to 1. With one usable bone of weight 0.5 placing the vertex at x = 12, the sum is 6
      // and 6 / 0.5 gives 12 again.
      out.positions[i] = position / total;
      out.normals[i] = normal.normalized();
    } else {
      out.positions[i] = own.TransformPoint(positions[i]);
      out.normals[i] = own.TransformDirection(normals[i]).normalized();
    }
  }
}

namespace {

// Grows a box to hold a point; an empty box takes the point as it is.
void Grow(std::optional<WorldBounds>& box, const Vector3& point) {
  if (!box) {
    box = WorldBounds{point, point};
    return;
  }
  box->min = Vector3::Min(box->min, point);
  box->max = Vector3::Max(box->max, point);
}

}  // namespace

// Gets its box without placing each vertex in the world: vertices are boxed per bone in mesh
// space, and then just the corners of those boxes are placed. A baked vertex is a weighted average
// of where its bones put it, so it lies within the box round all those images. The result can be
// larger than the tightest box. No mesh or no vertices gives nullopt.
std::optional<WorldBounds> SkinnedMeshRenderer::BakedBounds() const {
  if (!mesh_) return std::nullopt;
  const Mesh& mesh = *mesh_;
  const std::size_t count = mesh.vertices.size();
  // The shapes that move vertices now, taken as BakeMesh takes them.
  std::vector<std::pair<const std::vector<Vector3>*, float>> shapes;
  for (std::size_t s = 0; s < mesh.blendShapes.size() && s < weights_.size(); ++s) {
    const float weight = weights_[s] / 100.f;
    if (weight != 0 && mesh.blendShapes[s].deltaVertices.size() == count) {
      shapes.emplace_back(&mesh.blendShapes[s].deltaVertices, weight);
    }
  }
  // The same tests BakeMesh makes before using a bone. They also guarantee that a bone with a box
  // below has a live transform and a bind pose.
  auto usable = [&](int b) {
    return b >= 0 && static_cast<std::size_t>(b) < bones.size() && bones[static_cast<std::size_t>(b)].get() &&
           static_cast<std::size_t>(b) < mesh.bindPoses.size();
  };

  // In the mesh's own space: a box per bone, and one for the vertices no bone moves.
  std::vector<std::optional<WorldBounds>> byBone(bones.size());
  std::optional<WorldBounds> unmoved;
  const bool skinned = mesh.boneWeights.size() == count;
  for (std::size_t i = 0; i < count; ++i) {
    Vector3 position = mesh.vertices[i];
    for (const auto& [deltas, weight] : shapes) position += (*deltas)[i] * weight;
    float total = 0;
    if (skinned) {
      const BoneWeight& weights = mesh.boneWeights[i];
      for (std::size_t k = 0; k < weights.bone.size(); ++k) {
        if (weights.weight[k] > 0 && usable(weights.bone[k])) total += weights.weight[k];
      }
    }
    // The total has to be complete before any box grows, as it decides between the bones and the
    // renderer's own transform, with the same threshold as BakeMesh.
    if (total > 1e-6f) {
      const BoneWeight& weights = mesh.boneWeights[i];
      for (std::size_t k = 0; k < weights.bone.size(); ++k) {
        if (weights.weight[k] > 0 && usable(weights.bone[k])) {
          // The vertex goes whole into the box of each bone that pulls it, however small the
          // weight.
          Grow(byBone[static_cast<std::size_t>(weights.bone[k])], position);
        }
      }
    } else {
      Grow(unmoved, position);
    }
  }

  // Each placement is affine, so a box's image lies within the box round its eight corners'.
  std::optional<WorldBounds> world;
  auto carry = [&](const WorldBounds& box, auto&& place) {
    for (int corner = 0; corner < 8; ++corner) {
      // Each bit of corner picks max or min on one axis: 5 is binary 101, so max x, min y, max z.
      const Vector3 p{(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                      (corner & 4) ? box.max.z : box.min.z};
      Grow(world, place(p));
    }
  };
  for (std::size_t b = 0; b < byBone.size(); ++b) {
    if (!byBone[b]) continue;
    const Transform& bone = *bones[b].get();
    const Vector3 at = bone.position();
    const Quaternion turn = bone.rotation();
    const Vector3 scale = bone.lossyScale();
    const BindPose& bind = mesh.bindPoses[b];
    const Quaternion unbind = Quaternion::Inverse(bind.rotation);
    carry(*byBone[b], [&](const Vector3& p) {
      return at + turn * Vector3::Scale(scale, Divide(unbind * (p - bind.position), bind.scale));
    });
  }
  if (unmoved) {
    const Transform& own = transform();
    carry(*unmoved, [&](const Vector3& p) { return own.TransformPoint(p); });
  }
  return world;
}

namespace {

void CollectByName(Transform& at, std::map<std::string, Transform*, std::less<>>& byName) {
  // Parents are visited before children and a later entry replaces an earlier one, so the last
  // transform visited wins a shared name.
  byName.insert_or_assign(at.gameObject().name(), &at);
  for (Transform* child : at.children()) CollectByName(*child, byName);
}

}  // namespace

// Matches by object name and leaves a bone as it is when its handle is empty or the armature has
// no such name. The count includes bones that already pointed at their match. Slots keep their
// order, so vertex weights and bind poses stay valid.
int RebindBonesByName(SkinnedMeshRenderer& renderer, Transform& armature) {
  std::map<std::string, Transform*, std::less<>> byName;
  CollectByName(armature, byName);
  int rebound = 0;
  for (Handle<Transform>& bone : renderer.bones) {
    const Transform* current = bone.get();
    if (!current) continue;
    auto found = byName.find(current->gameObject().name());
    if (found == byName.end()) continue;
    bone = Handle<Transform>(found->second);
    ++rebound;
  }
  return rebound;
}

}  // namespace engine
