#include "platform/engine/SkinnedMesh.h"

#include <cmath>
#include <map>

#include "platform/engine/Object.h"

namespace engine {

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
  weights_.assign(mesh_ ? static_cast<std::size_t>(mesh_->blendShapeCount()) : 0, 0.f);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= static_cast<int>(weights_.size())) return 0;
  return weights_[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= static_cast<int>(weights_.size()) || !std::isfinite(weight)) return;
  weights_[static_cast<std::size_t>(index)] = weight;
}

namespace {

Vector3 Divide(const Vector3& v, const Vector3& by) {
  auto safe = [](float s) { return std::fabs(s) > 1e-6f ? s : 1e-6f; };
  return {v.x / safe(by.x), v.y / safe(by.y), v.z / safe(by.z)};
}

}  // namespace

void SkinnedMeshRenderer::BakeMesh(BakedMesh& out) const {
  out.positions.clear();
  out.normals.clear();
  if (!mesh_) return;
  const Mesh& mesh = *mesh_;
  const std::size_t count = mesh.vertices.size();
  out.positions.resize(count);
  out.normals.resize(count);

  // The shapes first, in the mesh's own space.
  std::vector<Vector3> positions = mesh.vertices;
  std::vector<Vector3> normals = mesh.normals.size() == count ? mesh.normals : std::vector<Vector3>(count, Vector3::up());
  for (std::size_t s = 0; s < mesh.blendShapes.size() && s < weights_.size(); ++s) {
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
        const Vector3 local = Divide(unbind * (positions[i] - bind.position), bind.scale);
        const Pose& pose = poses[index];
        position += (pose.position + pose.rotation * Vector3::Scale(pose.scale, local)) * w;
        normal += (pose.rotation * (unbind * normals[i])) * w;
        total += w;
      }
    }
    if (total > 1e-6f) {
      out.positions[i] = position / total;
      out.normals[i] = normal.normalized();
    } else {
      out.positions[i] = own.TransformPoint(positions[i]);
      out.normals[i] = own.TransformDirection(normals[i]).normalized();
    }
  }
}

namespace {

void CollectByName(Transform& at, std::map<std::string, Transform*, std::less<>>& byName) {
  byName.insert_or_assign(at.gameObject().name(), &at);
  for (Transform* child : at.children()) CollectByName(*child, byName);
}

}  // namespace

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
