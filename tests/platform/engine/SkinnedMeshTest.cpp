/*
 * Poses a small two-bone arm and compares what the skinned renderer bakes with positions worked
 * out by hand. ArmMesh supplies the mesh, the renderer's bones list gives its weights their
 * meaning, and BakeMesh applies the blend shapes first and the bones after them. BakedBounds finds
 * a box without baking, so it is held against the baked vertices in many poses. The last tests
 * cover rebinding bones by name and data assets that are built on their first load.
 */
#include "platform/engine/SkinnedMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Compares by component with a tolerance, as rotations leave small rounding errors that an exact
// comparison would reject.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Two vertices on a two-bone arm: one on the shoulder, one on the hand, and one shape that lifts
// the hand's vertex.
std::shared_ptr<engine::Mesh> ArmMesh() {
  auto mesh = std::make_shared<engine::Mesh>("Arm");
  mesh->vertices = {{0, 1, 0}, {1, 1, 0}};
  mesh->normals = {{0, 1, 0}, {0, 1, 0}};
  mesh->submeshes = {{0, 1, 1}};
  // Each entry holds four bone indexes and then four weights: vertex 0 follows bone 0 and vertex 1
  // follows bone 1, both fully. The indexes point into the renderer's bones list, so the shoulder
  // has to come first there.
  mesh->boneWeights = {engine::BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}, engine::BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}}};
  // These are the places where the bones stand at rest, so an arm that has not moved bakes its
  // vertices exactly where the mesh has them.
  mesh->bindPoses = {engine::BindPose{{0, 1, 0}}, engine::BindPose{{1, 1, 0}}};
  mesh->blendShapes = {engine::BlendShape{"HandMorph", {{0, 0, 0}, {0, 0.5f, 0}}, {}}};
  return mesh;
}

class SkinnedMeshTest : public testsupport::EngineFixture {
 protected:
  // The position is relative to the parent: a hand at (1, 0, 0) under a shoulder at (0, 1, 0)
  // stands at (1, 1, 0), which matches its bind pose.
  engine::GameObject& Bone(engine::Scene& scene, const char* name, Transform* parent, const Vector3& at) {
    engine::GameObject& bone = scene.CreateObject(name, parent);
    bone.transform().SetLocalPosition(at);
    return bone;
  }
};

TEST_F(SkinnedMeshTest, TheBakedMeshFollowsItsBonesAndItsShapes) {
  engine::SkinnedMeshRenderer* arm = nullptr;
  Transform* hand = nullptr;
  LoadScene([&](engine::Scene& scene) {
    engine::GameObject& shoulder = Bone(scene, "Shoulder", nullptr, {0, 1, 0});
    hand = &Bone(scene, "Hand", &shoulder.transform(), {1, 0, 0}).transform();
    arm = &scene.CreateObject("Sleeve").AddComponent<engine::SkinnedMeshRenderer>();
    arm->SetSharedMesh(ArmMesh());
    arm->bones = {&shoulder.transform(), hand};
    arm->rootBone = &shoulder.transform();
  });
  engine::BakedMesh baked;
  arm->BakeMesh(baked);
  ExpectNear(baked.positions[0], {0, 1, 0});
  ExpectNear(baked.positions[1], {1, 1, 0});

  // The hand turns up about the shoulder; its vertex goes with it, the shoulder's stays.
  hand->parent()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  // A weight of 100 applies the whole offset, so (1, 1, 0) rises to (1, 1.5, 0), which is (1, 0.5,
  // 0) seen from the shoulder. The quarter turn about z makes that (-0.5, 1, 0), and adding the
  // shoulder's (0, 1, 0) gives (-0.5, 2, 0). Turning before lifting would give (0, 2.5, 0)
  // instead.
  arm->SetBlendShapeWeight(arm->sharedMesh()->GetBlendShapeIndex("HandMorph"), 100);
  arm->BakeMesh(baked);
  ExpectNear(baked.positions[0], {0, 1, 0});
  ExpectNear(baked.positions[1], {-0.5f, 2, 0});  // lifted by the shape, then turned
  ExpectNear(baked.normals[1], {-1, 0, 0});

  // Weights are the renderer's own and bounded by the mesh's shapes.
  EXPECT_EQ(arm->GetBlendShapeWeight(0), 100);
  // The mesh has a single shape, so index 5 is out of range: the write is dropped and reading it
  // gives 0.
  arm->SetBlendShapeWeight(5, 30);
  EXPECT_EQ(arm->GetBlendShapeWeight(5), 0);
  EXPECT_EQ(arm->sharedMesh()->GetBlendShapeIndex("Missing"), -1);

  // A bone gone: its vertices stay where the renderer's own transform puts them.
  engine->Destroy(hand->gameObject());
  arm->BakeMesh(baked);
  // The shape still lifts the vertex by 0.5, but the shoulder's turn no longer reaches it.
  ExpectNear(baked.positions[1], {1.f, 1.5f, 0});
}

// The bounds found without baking hold every baked vertex, however the bones turn, stretch or
// go, the shapes push and the bind poses lie; a box of plain moves is the vertices' own box.
TEST_F(SkinnedMeshTest, TheBakedBoundsHoldEveryBakedVertex) {
  struct Case {
    const char* name;
    Vector3 shoulderEuler;
    Vector3 handScale;
    float morph;
    bool handGone;
    Quaternion handBind;
    Vector3 handBindScale;
    bool tight;  // only moves: the box is the vertices' own
  };
  const Case cases[] = {
      {"at rest", {}, {1, 1, 1}, 0, false, Quaternion::identity(), {1, 1, 1}, true},
      {"shape pushing the hand", {}, {1, 1, 1}, 100, false, Quaternion::identity(), {1, 1, 1}, true},
      {"shape pulling the hand", {}, {1, 1, 1}, -60, false, Quaternion::identity(), {1, 1, 1}, true},
      {"arm turned", {30, 45, 80}, {1, 1, 1}, 100, false, Quaternion::identity(), {1, 1, 1}, false},
      {"hand stretched", {0, 0, 20}, {3, 0.5f, 2}, 50, false, Quaternion::identity(), {1, 1, 1}, false},
      {"hand bound turned and scaled", {10, 0, 0}, {1, 1, 1}, 100, false, Quaternion::Euler(0, 90, 30), {2, 0.5f, 1}, false},
      {"hand gone", {0, 0, 90}, {1, 1, 1}, 100, true, Quaternion::identity(), {1, 1, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SkinnedMeshRenderer* arm = nullptr;
    Transform* shoulder = nullptr;
    Transform* hand = nullptr;
    LoadScene([&](engine::Scene& scene) {
      shoulder = &Bone(scene, "Shoulder", nullptr, {0, 1, 0}).transform();
      hand = &Bone(scene, "Hand", shoulder, {1, 0, 0}).transform();
      engine::GameObject& sleeve = scene.CreateObject("Sleeve");
      // Placed off the origin so that a vertex left to the renderer's own transform lands away
      // from the arm: with the hand gone and the shape at 100, the hand's vertex goes to (1, 1.5,
      // 0) + (2, 0, 3) = (3, 1.5, 3).
      sleeve.transform().SetPosition({2, 0, 3});
      arm = &sleeve.AddComponent<engine::SkinnedMeshRenderer>();
      std::shared_ptr<engine::Mesh> mesh = ArmMesh();
      // A third vertex shared by both bones, and a fourth weighted to no bone.
      mesh->vertices.insert(mesh->vertices.end(), {{0.5f, 1, 0.25f}, {0, 0, 1}});
      // Entry i of the normals, weights and shape offsets belongs to vertex i, so these lists have
      // to grow together with the vertices.
      mesh->normals.insert(mesh->normals.end(), {{0, 1, 0}, {0, 1, 0}});
      mesh->boneWeights.insert(mesh->boneWeights.end(),
                               {engine::BoneWeight{{0, 1, 0, 0}, {0.3f, 0.7f, 0, 0}}, engine::BoneWeight{}});
      mesh->blendShapes[0].deltaVertices.insert(mesh->blendShapes[0].deltaVertices.end(), {{0, 0.2f, 0.4f}, {0, 0, 0}});
      // A bind pose that differs from the hand's rest pose moves its vertices even before the arm
      // is posed, and the bounds have to follow that.
      mesh->bindPoses[1].rotation = c.handBind;
      mesh->bindPoses[1].scale = c.handBindScale;
      arm->SetSharedMesh(mesh);
      arm->bones = {shoulder, hand};
    });
    shoulder->SetEulerAngles(c.shoulderEuler);
    hand->SetLocalScale(c.handScale);
    arm->SetBlendShapeWeight(0, c.morph);
    // Done before both calls below, so the bake and the bounds describe the same pose.
    if (c.handGone) engine->Destroy(hand->gameObject());
    engine::BakedMesh baked;
    arm->BakeMesh(baked);
    const std::optional<engine::WorldBounds> bounds = arm->BakedBounds();
    // Ends the test if there is no box, since reading through an empty optional is undefined.
    ASSERT_TRUE(bounds.has_value());
    Vector3 low = baked.positions[0];
    Vector3 high = baked.positions[0];
    for (const Vector3& p : baked.positions) {
      const Vector3 below = p - bounds->min;
      const Vector3 above = bounds->max - p;
      // These are the distances to the six faces of the box. The smallest turns negative as soon
      // as the vertex is outside any face, and the tolerance covers rounding.
      EXPECT_GE(std::min({below.x, below.y, below.z, above.x, above.y, above.z}), -1e-4f)
          << p.x << ", " << p.y << ", " << p.z;
      low = Vector3::Min(low, p);
      high = Vector3::Max(high, p);
    }
    // The loop above would also accept a box that is far too large; here the box must equal the
    // vertices' own. Other poses may give a looser one, because an aligned box around a turned box
    // is usually larger.
    if (c.tight) {
      ExpectNear(bounds->min, low);
      ExpectNear(bounds->max, high);
    }
  }
}

// Covers both a renderer with no mesh set and a mesh with no vertices. The empty optional keeps
// these apart from a real box of zero size.
TEST_F(SkinnedMeshTest, AMeshWithoutVerticesHasNoBounds) {
  engine::SkinnedMeshRenderer* renderer = nullptr;
  LoadScene([&](engine::Scene& scene) { renderer = &scene.CreateObject("Empty").AddComponent<engine::SkinnedMeshRenderer>(); });
  EXPECT_FALSE(renderer->BakedBounds().has_value());
  renderer->SetSharedMesh(std::make_shared<engine::Mesh>("Nothing"));
  EXPECT_FALSE(renderer->BakedBounds().has_value());
}

TEST_F(SkinnedMeshTest, BonesAreReboundToTheArmatureByNameTheLastNamesakeWinning) {
  engine::SkinnedMeshRenderer* sleeve = nullptr;
  Transform* armature = nullptr;
  Transform *ownShoulder = nullptr, *ownCuff = nullptr, *secondHand = nullptr;
  LoadScene([&](engine::Scene& scene) {
    armature = &scene.CreateObject("Armature").transform();
    engine::GameObject& shoulder = Bone(scene, "Shoulder", armature, {0, 1, 0});
    Bone(scene, "Hand", &shoulder.transform(), {1, 0, 0});
    // Walking each child with its whole subtree in turn meets this Hand after the one under
    // Shoulder, so it wins. A walk level by level would meet it first and pick the other.
    secondHand = &Bone(scene, "Hand", armature, {2, 0, 0}).transform();
    engine::GameObject& jacket = scene.CreateObject("Jacket");
    ownShoulder = &Bone(scene, "Shoulder", &jacket.transform(), {}).transform();
    Transform* ownHand = &Bone(scene, "Hand", &jacket.transform(), {}).transform();
    ownCuff = &Bone(scene, "Cuff", &jacket.transform(), {}).transform();
    sleeve = &jacket.AddComponent<engine::SkinnedMeshRenderer>();
    sleeve->bones = {ownShoulder, ownHand, ownCuff, nullptr};
  });
  // The result counts the bones that were replaced, Shoulder and Hand; the cuff and the null entry
  // are left as they are and not counted.
  EXPECT_EQ(engine::RebindBonesByName(*sleeve, *armature), 2);
  EXPECT_EQ(sleeve->bones[0].get(), armature->Find("Shoulder"));
  EXPECT_EQ(sleeve->bones[1].get(), secondHand);
  EXPECT_EQ(sleeve->bones[2].get(), ownCuff);  // no namesake: kept
  EXPECT_EQ(sleeve->bones[3].get(), nullptr);
}

// A record with a hook that counts its loads and enables.
class Counted : public engine::DataAsset {
 public:
  using DataAsset::DataAsset;
  int loads = 0;
  int enables = 0;
  void OnLoad() override { ++loads; }
  void OnEnable() override { ++enables; }
};

TEST_F(SkinnedMeshTest, DataAssetsAreBuiltOnceOnTheirFirstLoadAndSharedAfter) {
  engine::Assets& assets = engine->Service<engine::Assets>();
  int built = 0;
  // Registering just stores the builder, so built stays 0 until the first Load.
  assets.Register<Counted>("Jacket", [&] {
    ++built;
    return std::make_shared<Counted>("Jacket");
  });
  EXPECT_TRUE(assets.Has<Counted>("Jacket"));
  EXPECT_FALSE(assets.Has<engine::DataAsset>("Jacket"));  // names are per type
  EXPECT_EQ(built, 0);
  const std::shared_ptr<const Counted> first = assets.Load<Counted>("Jacket");
  const std::shared_ptr<const Counted> second = assets.Load<Counted>("Jacket");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(built, 1);
  // The hooks run when the asset is built and not again for the second Load, which hands out the
  // same object.
  EXPECT_EQ(first->loads, 1);
  EXPECT_EQ(first->enables, 1);
  // A name that was never registered gives null.
  EXPECT_EQ(assets.Load<Counted>("Hat"), nullptr);
}

}  // namespace
