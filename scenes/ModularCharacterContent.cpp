/*
 * Builds a dressable character entirely from code: a skeleton, meshes made of boxes, coloured
 * materials, wearables and the style that ties them together. BuildContent fills one shared
 * Content in a fixed order, because the style step looks up by name the materials and wearables
 * that the earlier steps made. RegisterModularCharacter then files the assets and registers
 * templates whose builders keep that Content alive. Meshes and objects are made when a template is
 * built, not at registration. Bone names join it all: boxes, bind poses and item bones use the
 * same names as the model's skeleton, so an item can be rebound to the model that wears it.
 */
#include "scenes/ModularCharacterContent.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "customiser/Wearables.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SkinnedMesh.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Vector3;
using namespace Vantor;

// ---- The skeleton ---------------------------------------------------------------------------

struct BoneSpec {
  const char* name;
  // A parent must stand earlier in kBones than its children, because BuildModel looks it up among
  // the bones already made.
  const char* parent;  // null for the armature's top
  Vector3 position;    // in the model's space, standing
};

// Standing facing +z; the model's left is -x.
const BoneSpec kBones[] = {
    {"Hips", nullptr, {0, 1.0f, 0}},         {"Spine", "Hips", {0, 1.15f, 0}},
    {"Chest", "Spine", {0, 1.35f, 0}},       {"Neck", "Chest", {0, 1.55f, 0}},
    {"Head", "Neck", {0, 1.65f, 0}},         {"Shoulder_L", "Chest", {-0.25f, 1.45f, 0}},
    {"Hand_L", "Shoulder_L", {-0.27f, 0.88f, 0}}, {"Shoulder_R", "Chest", {0.25f, 1.45f, 0}},
    {"Hand_R", "Shoulder_R", {0.27f, 0.88f, 0}},  {"Leg_L", "Hips", {-0.1f, 0.95f, 0}},
    {"Foot_L", "Leg_L", {-0.1f, 0.08f, 0}},  {"Leg_R", "Hips", {0.1f, 0.95f, 0}},
    {"Foot_R", "Leg_R", {0.1f, 0.08f, 0}},
};
// The grafted rig of the ponytail: its top bone sits this far above the head bone.
constexpr Vector3 kTopBoneOffset{0, 0.2f, 0};
// In model space like the bones above, but kept out of kBones, so a model gets no such bone from
// BuildModel; BuildPonytailRig makes it.
constexpr Vector3 kPonytailBone{0, 1.75f, -0.15f};

// Gives the standing position in model space. An unknown name gives the origin and no error, so a
// bone name used in a box has to match exactly.
Vector3 BonePosition(const std::string& name) {
  for (const BoneSpec& bone : kBones) {
    if (name == bone.name) return bone.position;
  }
  if (name == "Ponytail_1") return kPonytailBone;
  return Vector3::zero();
}

// ---- The meshes -----------------------------------------------------------------------------

// What a part of a mesh shows; its index in the part list is its material index.
enum class Part { Skin, Cloth, FaceSkin, Eyes, Brows };

// An axis-aligned box fixed to a single bone. Centre and size are in model space, not relative to
// the bone, and part is an index into the plan's part list.
struct Box {
  const char* bone;
  Vector3 centre;
  Vector3 size;
  int part;
};

// Chooses the blend shapes BuildMesh adds: Body gives fat, height and flat foot, Face gives head
// size, nose and jaw.
enum class Shapes { None, Body, Face };

// The recipe for a mesh, kept as data until a template is built. Each entry of parts becomes a
// submesh, and each box's part must be a valid index into parts, as BuildMesh uses it unchecked.
struct MeshPlan {
  std::vector<Part> parts;
  std::vector<Box> boxes;
  Shapes shapes = Shapes::None;
};

// Twin boxes on the model's left and right bones.
void Pair(std::vector<Box>& boxes, const char* left, const char* right, Vector3 centre, Vector3 size, int part) {
  // The centre is given for the right side, which is +x, and the left twin gets x negated: an x of
  // 0.1 puts the boxes at -0.1 and 0.1.
  boxes.push_back(Box{left, {-centre.x, centre.y, centre.z}, size, part});
  boxes.push_back(Box{right, centre, size, part});
}

// Gives each box 24 vertices, four for each of its six faces, so that faces do not share corners
// and keep flat normals. boneNames receives each distinct bone in order of first use and must be
// empty on entry, because its size supplies the next bone index.
std::shared_ptr<engine::Mesh> BuildMesh(const std::string& name, const MeshPlan& plan, std::vector<std::string>& boneNames) {
  auto mesh = std::make_shared<engine::Mesh>(name);
  mesh->submeshes.resize(plan.parts.size());
  std::map<std::string, int> boneIndex;
  struct Corner {
    std::size_t vertex;
    // Points into plan.boxes, which must therefore stay unchanged during the call.
    const Box* box;
  };
  // Remembers which box each vertex came from, because the blend shapes below decide by the box's
  // bone, size or part.
  std::vector<Corner> corners;
  for (const Box& box : plan.boxes) {
    // emplace leaves an existing entry alone. For a torso, Chest, Spine, Neck and Shoulder_L get 0
    // to 3, and the second box on Shoulder_L finds 3 again.
    auto [found, added] = boneIndex.emplace(box.bone, static_cast<int>(boneNames.size()));
    if (added) {
      boneNames.emplace_back(box.bone);
      // Added together with the name, so that a bone weight's index fits both lists.
      mesh->bindPoses.push_back(engine::BindPose{BonePosition(box.bone)});
    }
    const Vector3 axes[] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
      const Vector3 n = axes[axis];
      // Taking the next two axes in cyclic order makes u cross v point along +n for each axis, so
      // one winding rule serves all three. For n = up, u is forward and v is right.
      const Vector3 u = axes[(axis + 1) % 3];
      const Vector3 v = axes[(axis + 2) % 3];
      for (float side : {-1.f, 1.f}) {
        const Vector3 normal = n * side;
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        const float su[] = {-0.5f, 0.5f, 0.5f, -0.5f};
        const float sv[] = {-0.5f, -0.5f, 0.5f, 0.5f};
        for (int c = 0; c < 4; ++c) {
          // Each component is -0.5 or 0.5 before scaling. For the belt, 0.41 wide and centred on x
          // = 0, the corners land at x = -0.205 and 0.205.
          const Vector3 local = n * (0.5f * side) + u * su[c] + v * sv[c];
          mesh->vertices.push_back(box.centre + Vector3::Scale(local, box.size));
          mesh->normals.push_back(normal);
          // The whole weight goes to the box's one bone, so the box moves rigidly and does not
          // bend at joints.
          mesh->boneWeights.push_back(engine::BoneWeight{{found->second, 0, 0, 0}, {1, 0, 0, 0}});
          corners.push_back(Corner{mesh->vertices.size() - 1, &box});
        }
        // Clockwise seen from outside, as the window draws front faces.
        auto& part = mesh->submeshes[static_cast<std::size_t>(box.part)];
        // The same corner order runs the opposite way round when seen from the negative side, so
        // the other branch swaps the last two indices of each triangle.
        if (side > 0) {
          part.insert(part.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
          part.insert(part.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
      }
    }
  }
  // Adds a blend shape with one delta per vertex, worked out from the undeformed position, so the
  // shapes do not depend on each other. It can run only after all boxes are in, since the list
  // must match the final vertex count.
  auto shape = [&](const char* shapeName, auto delta) {
    engine::BlendShape blend{shapeName, std::vector<Vector3>(mesh->vertices.size(), Vector3::zero()), {}};
    for (const Corner& corner : corners) blend.deltaVertices[corner.vertex] = delta(mesh->vertices[corner.vertex], *corner.box);
    mesh->blendShapes.push_back(std::move(blend));
  };
  // The name comes from the customiser's own constant, so the shape made here and the morph that
  // uses it cannot drift apart.
  const std::string_view flat = CharacterMorph::flatFootShape;
  if (plan.shapes == Shapes::Body) {
    // Widens each box about its own centre in x and z and leaves its height alone. A chest corner
    // 0.22 to the side moves out by 0.099; hands and feet take only a tenth of their offset.
    shape("Body_Fat_Morph", [](const Vector3& p, const Box& box) {
      const bool limb = std::string_view(box.bone).starts_with("Hand") || std::string_view(box.bone).starts_with("Foot");
      const float grow = limb ? 0.1f : 0.45f;
      return Vector3{(p.x - box.centre.x) * grow, 0, (p.z - box.centre.z) * grow};
    });
    // The rise is proportional to the height above the ground, so soles at 0 stay put while a
    // point at 1.5 goes up by 0.09.
    shape("Body_Height_Morph", [](const Vector3& p, const Box&) { return Vector3{0, p.y * 0.06f, 0}; });
    shape(flat.data(), [](const Vector3& p, const Box& box) {
      // The heel comes down: the foot lies flat instead of on a raised heel.
      const bool foot = std::string_view(box.bone).starts_with("Foot");
      // Only corners behind the middle of a foot box drop; the toe end and the boxes on other
      // bones do not move.
      return foot && p.z < box.centre.z ? Vector3{0, -0.04f, 0} : Vector3::zero();
    });
  } else if (plan.shapes == Shapes::Face) {
    // The point the head grows from, at height 1.65 + 0.08 = 1.73. A corner 0.11 to the side of it
    // moves out by about 0.02 at full head size.
    const Vector3 head = BonePosition("Head") + Vector3{0, 0.08f, 0};
    shape("Head_Size_Morph", [head](const Vector3& p, const Box&) { return (p - head) * 0.18f; });
    shape("Nose_Morph", [](const Vector3& p, const Box& box) {
      // Finds the nose by its measurements: it is 0.04 wide, while the head box is 0.22. The eyes,
      // at 0.045, pass the width test too, so the part test is what keeps them out. Only the
      // nose's front corners come forward.
      return box.size.x < 0.05f && box.part == 0 && p.z > box.centre.z ? Vector3{0, 0, 0.04f} : Vector3::zero();
    });
    shape("Jaw_Morph", [head](const Vector3& p, const Box& box) {
      // Only the head box is wider than 0.15. Its lower corners, at 1.74 - 0.13 = 1.61, lie under
      // the limit of 1.68 and spread by 0.11 * 0.25 = 0.0275 to each side.
      return box.size.x > 0.15f && p.y < head.y - 0.05f ? Vector3{(p.x - box.centre.x) * 0.25f, 0, 0} : Vector3::zero();
    });
  }
  return mesh;
}

// ---- The wearables --------------------------------------------------------------------------

struct Palette {
  std::map<std::string, MaterialRef> byName;
  // Making a name a second time replaces the entry, while those who already hold the earlier
  // material keep it.
  MaterialRef Make(const std::string& name, Color color) {
    auto material = std::make_shared<engine::Material>(name);
    material->color = color;
    byName[name] = material;
    return material;
  }
  // A name that was never made gives null and adds no entry, so a misspelt name shows up as a
  // missing material.
  MaterialRef operator[](const std::string& name) const {
    auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
  }
};

// Everything the template builders need later. They share it through a shared_ptr, so it lives on
// after registration has returned.
struct Content {
  Palette palette;
  std::map<std::string, MeshPlan> meshes;  // by template name
  std::map<std::string, std::shared_ptr<Wearable>> wearables;  // by asset name
  std::shared_ptr<CharacterStyle> style;
  // Databases, skin, eye and brow styles and the default set, held by their common base. The
  // character style is kept apart in style.
  std::vector<std::shared_ptr<engine::DataAsset>> assets;
};

// The one rule for mesh template names, used for the key in meshes and for the name that gets
// registered: Wearable_Cap gives Wearable_Cap_Mesh.
std::string TemplateOf(const std::string& assetName) { return assetName + "_Mesh"; }

// The item's name goes into the material's name so that equal colour names stay apart in the
// palette, as in "Cap Red" and "Shorts Red". The order of the colours is kept.
std::vector<MaterialRef> Colours(Palette& palette, const std::string& item,
                                 std::initializer_list<std::pair<const char*, Color>> colours) {
  std::vector<MaterialRef> list;
  for (const auto& [name, color] : colours) list.push_back(palette.Make(item + " " + name, color));
  return list;
}

// Body parts take a fixed first look from the palette, and cloth takes the item's own default. The
// names must be among those BuildBodyStyles makes, or the lookup gives null.
MaterialRef DefaultFor(const Content& content, Part part, const Wearable& wearable) {
  switch (part) {
    case Part::Skin:
      return content.palette["Skin Light"];
    case Part::FaceSkin:
      return content.palette["Face Light"];
    case Part::Eyes:
      return content.palette["Eyes Brown"];
    case Part::Brows:
      return content.palette["Brows Dark"];
    case Part::Cloth:
      break;
  }
  return wearable.DefaultMaterial();
}

// The mesh object of an item: its renderer on the root and, below it, the bones it was made
// on, which the manager points at the model's own.
engine::Renderer& BuildWearableObject(engine::GameObject& root, const Content& content, const Wearable& wearable) {
  // The template name is also the key of the mesh plan, and at() throws for a wearable that has no
  // plan stored.
  const std::string templateName = wearable.wearableMesh.name;
  const MeshPlan& plan = content.meshes.at(templateName);
  // An attachment is held and not skinned: it gets a plain renderer with one material, and its
  // empty plan is never turned into a mesh.
  if (wearable.wearableType == WearableType::Attachment) {
    auto& held = root.AddComponent<engine::Renderer>();
    held.SetSharedMaterial(wearable.DefaultMaterial());
    return held;
  }
  // BuildMesh fills this in bind pose order. The bones below have to be added in that same order,
  // because the vertex weights refer to them by index.
  std::vector<std::string> boneNames;
  auto& skinned = root.AddComponent<engine::SkinnedMeshRenderer>();
  skinned.SetSharedMesh(BuildMesh(templateName, plan, boneNames));
  engine::GameObject& armature = root.scene().CreateObject("Armature", &root.transform());
  for (const std::string& name : boneNames) {
    engine::GameObject& bone = root.scene().CreateObject(name, &armature.transform());
    // These bones hang side by side under the armature, not nested, so a model-space position
    // serves directly as the local one.
    bone.transform().SetLocalPosition(BonePosition(name));
    skinned.bones.emplace_back(&bone.transform());
  }
  std::vector<MaterialRef> materials;
  // One material per submesh, in the order of the plan's parts; skinMatIndex and wearableMatIndex
  // count in this order too.
  for (Part part : plan.parts) materials.push_back(DefaultFor(content, part, wearable));
  skinned.SetSharedMaterials(std::move(materials));
  return skinned;
}

// A row of the item table. The asset name is the key that also names the icons and the mesh
// template; the other name is the readable one and starts the names of its colours.
struct ItemSpec {
  const char* asset;
  const char* name;
  WearableCategory category;
  // Becomes categoryIndex, the item's place in the arrays of a WearableSet.
  int slot;
  WearableType type;
  MeshPlan mesh;
  // Does not own its elements: the braces in the table keep them alive as long as the table, so a
  // row must not be copied to somewhere that outlives it.
  std::initializer_list<std::pair<const char*, Color>> colours;
};

// A type other than attachment or cosmetic falls through to clothing, so the result is never null.
std::shared_ptr<Wearable> MakeWearable(WearableType type) {
  switch (type) {
    case WearableType::Attachment:
      return std::make_shared<Wearable_Attachment>();
    case WearableType::Cosmetic:
      return std::make_shared<Wearable_Cosmetic>();
    default:
      break;
  }
  return std::make_shared<Wearable_Clothing>();
}

// Turns a table row into a wearable and stores it with its mesh plan. Adding the same asset name
// again replaces both. The returned reference is good as long as something, normally the content,
// still owns the wearable.
Wearable& AddItem(Content& content, const ItemSpec& item) {
  std::shared_ptr<Wearable> wearable = MakeWearable(item.type);
  wearable->name = item.asset;
  wearable->wearableName = item.name;
  wearable->wearableDescription = item.name;
  wearable->wearableIcon = std::string("Icons/") + item.asset;
  wearable->wearableIcon_Over = std::string("Icons/") + item.asset + "_Over";
  wearable->wearableMesh = engine::TemplateRef{TemplateOf(item.asset)};
  wearable->availableMaterials = Colours(content.palette, item.name, item.colours);
  wearable->wearableCategory = item.category;
  wearable->categoryIndex = item.slot;
  // Where the cloth and the skin sit in the part list.
  for (std::size_t i = 0; i < item.mesh.parts.size(); ++i) {
    // A torso lists skin and then cloth, which gives skinMatIndex 0 and wearableMatIndex 1. Shoes
    // have cloth only, so their cloth index is 0 and the skin fields keep their defaults.
    if (item.mesh.parts[i] == Part::Skin) {
      wearable->usesSkinMat = true;
      wearable->skinMatIndex = static_cast<std::int32_t>(i);
    }
    if (item.mesh.parts[i] == Part::Cloth) wearable->wearableMatIndex = static_cast<std::int32_t>(i);
  }
  // Items without colours, such as the hands and the face, have no cloth material to choose.
  wearable->usesWearableMat = !wearable->availableMaterials.empty();
  // The category settles the finer type, and only the field of the matching kind is written. A new
  // category needs a case here, or its type field keeps the default.
  switch (item.category) {
    case WearableCategory::Chest: wearable->clothingType = ClothingType::Chest; break;
    case WearableCategory::Legs: wearable->clothingType = ClothingType::Legs; break;
    case WearableCategory::Feet: wearable->clothingType = ClothingType::Feet; break;
    case WearableCategory::Hands: wearable->clothingType = ClothingType::Hands; break;
    case WearableCategory::Head: wearable->clothingType = ClothingType::Head; break;
    case WearableCategory::Back: wearable->clothingType = ClothingType::Back; break;
    case WearableCategory::Earwear: wearable->clothingType = ClothingType::Earwear; break;
    case WearableCategory::Eyewear: wearable->clothingType = ClothingType::Eyewear; break;
    case WearableCategory::Neck: wearable->clothingType = ClothingType::Neck; break;
    case WearableCategory::Shoulders: wearable->clothingType = ClothingType::Shoulders; break;
    case WearableCategory::Waist: wearable->clothingType = ClothingType::Waist; break;
    case WearableCategory::Wrists: wearable->clothingType = ClothingType::Wrists; break;
    case WearableCategory::Face: wearable->cosmeticType = CosmeticType::Face; break;
    case WearableCategory::Hairstyle: wearable->cosmeticType = CosmeticType::Hairstyle; break;
    case WearableCategory::Adornment: wearable->cosmeticType = CosmeticType::Adornment; break;
    case WearableCategory::LeftHand: wearable->attachmentType = AttachmentType::LeftHand; break;
    case WearableCategory::RightHand: wearable->attachmentType = AttachmentType::RightHand; break;
    case WearableCategory::None: break;
  }
  content.meshes[TemplateOf(item.asset)] = item.mesh;
  content.wearables[item.asset] = wearable;
  return *wearable;
}

constexpr Color kDenim{0.2f, 0.3f, 0.55f, 1}, kBlack{0.08f, 0.08f, 0.1f, 1}, kWhite{0.92f, 0.92f, 0.9f, 1},
    kRed{0.75f, 0.15f, 0.12f, 1}, kGreen{0.2f, 0.5f, 0.25f, 1}, kNavy{0.1f, 0.14f, 0.32f, 1},
    kTan{0.7f, 0.55f, 0.35f, 1}, kGold{0.9f, 0.72f, 0.2f, 1}, kGrey{0.45f, 0.46f, 0.5f, 1},
    kBrown{0.4f, 0.25f, 0.12f, 1}, kYellow{0.95f, 0.8f, 0.15f, 1};

// Parts: S skin, C cloth.
MeshPlan Torso(bool sleeves, bool legs) {
  // The last number of each box below is an index into this list, so 0 draws it in skin and 1 in
  // cloth.
  MeshPlan mesh{{Part::Skin, Part::Cloth}, {}, Shapes::Body};
  mesh.boxes.push_back(Box{"Chest", {0, 1.3f, 0}, {0.44f, 0.46f, 0.25f}, 1});
  mesh.boxes.push_back(Box{"Spine", {0, 1.1f, 0}, {0.4f, 0.16f, 0.23f}, 1});
  mesh.boxes.push_back(Box{"Neck", {0, 1.57f, 0}, {0.1f, 0.1f, 0.1f}, 0});
  Pair(mesh.boxes, "Shoulder_L", "Shoulder_R", {0.29f, 1.34f, 0}, {0.12f, 0.24f, 0.13f}, 1);
  // The lower arm spans 0.94 to 1.22 and meets the upper arm's box at 1.22. Without sleeves the
  // same box is kept but drawn in skin.
  Pair(mesh.boxes, "Shoulder_L", "Shoulder_R", {0.29f, 1.08f, 0}, {0.11f, 0.28f, 0.12f}, sleeves ? 1 : 0);
  if (legs) {
    mesh.boxes.push_back(Box{"Hips", {0, 0.97f, 0}, {0.4f, 0.16f, 0.24f}, 1});
    // One box per leg, from 0.08 to 0.92. An item made this way also needs containsLegs, which
    // BuildWearables sets for the overalls.
    Pair(mesh.boxes, "Leg_L", "Leg_R", {0.1f, 0.5f, 0}, {0.16f, 0.84f, 0.17f}, 1);
  }
  return mesh;
}

MeshPlan Trousers(bool shorts) {
  MeshPlan mesh{{Part::Skin, Part::Cloth}, {}, Shapes::Body};
  mesh.boxes.push_back(Box{"Hips", {0, 0.97f, 0}, {0.38f, 0.16f, 0.22f}, 1});
  Pair(mesh.boxes, "Leg_L", "Leg_R", {0.1f, 0.72f, 0}, {0.15f, 0.36f, 0.16f}, 1);
  // Below the knee, from 0.07 to 0.53, shorts show skin where trousers show cloth, so both have
  // the same geometry.
  Pair(mesh.boxes, "Leg_L", "Leg_R", {0.1f, 0.3f, 0}, {0.14f, 0.46f, 0.15f}, shorts ? 0 : 1);
  return mesh;
}

MeshPlan Shoes(float height) {
  MeshPlan mesh{{Part::Cloth}, {}, Shapes::Body};
  // Centring at half the height puts the sole on the ground: a height of 0.09 spans 0 to 0.09. The
  // forward shift of 0.04 makes the toes reach 0.175 ahead and the heel 0.095 behind.
  Pair(mesh.boxes, "Foot_L", "Foot_R", {0.1f, height / 2, 0.04f}, {0.13f, height, 0.27f}, 0);
  return mesh;
}

// A single cloth box. With Shapes::None the mesh carries no fat or height shape, so it cannot
// change along with the body's.
MeshPlan OnBone(const char* bone, Vector3 centre, Vector3 size) {
  return MeshPlan{{Part::Cloth}, {Box{bone, centre, size, 0}}, Shapes::None};
}

// Both boxes use part 0, so parts must hold at least one entry: the hands pass skin there and most
// other pairs keep cloth. As in Pair, the centre is the right side's.
MeshPlan Paired(const char* left, const char* right, Vector3 centre, Vector3 size, std::vector<Part> parts = {Part::Cloth},
                Shapes shapes = Shapes::None) {
  MeshPlan mesh{std::move(parts), {}, shapes};
  Pair(mesh.boxes, left, right, centre, size, 0);
  return mesh;
}

// The order of parts fixes the material slots: 0 face skin, 1 eyes, 2 brows. Take care when
// resizing the boxes, since the nose and jaw shapes in BuildMesh recognise theirs by width.
MeshPlan Face() {
  MeshPlan mesh{{Part::FaceSkin, Part::Eyes, Part::Brows}, {}, Shapes::Face};
  mesh.boxes.push_back(Box{"Head", {0, 1.74f, 0}, {0.22f, 0.26f, 0.24f}, 0});
  mesh.boxes.push_back(Box{"Head", {0, 1.72f, 0.13f}, {0.04f, 0.05f, 0.03f}, 0});  // the nose
  // The head's front lies at 0.12, so the eyes, reaching 0.127, and the brows, reaching 0.128,
  // stand just clear of it and are not hidden inside the head.
  Pair(mesh.boxes, "Head", "Head", {0.05f, 1.77f, 0.122f}, {0.045f, 0.03f, 0.01f}, 1);
  Pair(mesh.boxes, "Head", "Head", {0.05f, 1.805f, 0.122f}, {0.06f, 0.015f, 0.012f}, 2);
  return mesh;
}

// The back and sides are always there; top adds the crown and tail adds the ponytail. With both
// off it is the form worn under a hat, without the crown box that spans 1.86 to 1.91 where the
// cap, from 1.855 to 1.935, sits.
MeshPlan Hair(bool top, bool tail) {
  MeshPlan mesh{{Part::Cloth}, {}, Shapes::None};
  if (top) mesh.boxes.push_back(Box{"Head", {0, 1.885f, -0.01f}, {0.245f, 0.05f, 0.265f}, 0});
  mesh.boxes.push_back(Box{"Head", {0, 1.78f, -0.125f}, {0.245f, 0.22f, 0.03f}, 0});
  Pair(mesh.boxes, "Head", "Head", {0.117f, 1.8f, -0.04f}, {0.015f, 0.16f, 0.15f}, 0);
  // This box hangs on a bone that the model's own skeleton lacks, so an item using it must also
  // bring the ponytail rig.
  if (tail) mesh.boxes.push_back(Box{"Ponytail_1", {0, 1.68f, -0.17f}, {0.07f, 0.22f, 0.07f}, 0});
  return mesh;
}

// The looks a body comes in: its skins, and the colours of its eyes and brows.
struct BodyStyles {
  std::shared_ptr<SkinStyle> light, tan, dark;
  std::shared_ptr<EyeStyle> eyes;
  std::shared_ptr<EyebrowStyle> brows;
};

// Material names made here are a prefix and a style name. Skin Light, Face Light, Eyes Brown and
// Brows Dark are looked up again by DefaultFor and BuildStyle, so renaming one means changing it
// there as well.
BodyStyles BuildBodyStyles(Palette& palette) {
  auto skin = [&](const char* name, Color body) {
    auto style = std::make_shared<SkinStyle>(std::string("Skin ") + name);
    style->styleName = name;
    style->bodyMats = {palette.Make(std::string("Skin ") + name, body)};
    // The face is made 3 percent darker than the body: a red of 0.8 becomes 0.776. Alpha stays at
    // 1.
    style->faceMats = {palette.Make(std::string("Face ") + name, Color{body.r * 0.97f, body.g * 0.97f, body.b * 0.97f, 1})};
    style->styleSwatch = body;
    return style;
  };
  auto light = skin("Light", {0.96f, 0.8f, 0.66f, 1});
  auto tan = skin("Tan", {0.78f, 0.56f, 0.38f, 1});
  auto dark = skin("Dark", {0.42f, 0.28f, 0.18f, 1});
  auto eyes = std::make_shared<EyeStyle>("Eyes");
  eyes->styleName = "Eyes";
  // Writing std::pair out for the first entry gives the list its element type, which the plain
  // braces after it then convert to.
  for (const auto& [name, color] : {std::pair{"Brown", kBrown}, {"Blue", Color{0.2f, 0.45f, 0.85f, 1}}, {"Green", kGreen}}) {
    eyes->styleMaterials.push_back(StyleMaterial{palette.Make(std::string("Eyes ") + name, color), color});
  }
  auto brows = std::make_shared<EyebrowStyle>("Brows");
  brows->styleName = "Brows";
  for (const auto& [name, color] : {std::pair{"Dark", Color{0.12f, 0.08f, 0.05f, 1}}, {"Blond", Color{0.85f, 0.7f, 0.4f, 1}}}) {
    brows->styleMaterials.push_back(StyleMaterial{palette.Make(std::string("Brows ") + name, color), color});
  }
  return {light, tan, dark, eyes, brows};
}

// Every wearable: its item, its mesh and its colours; then what sets a few apart (the overalls'
// legs, the held phone and baton, the ponytail's bone, the hats' flattened hair).
void BuildWearables(Content& content) {
  using WC = WearableCategory;
  using WT = WearableType;
  using I = WearableIndices;
  // Columns follow the order of ItemSpec's fields. Asset names must be unique, because the content
  // is keyed by them. The phone and the baton have empty plans, since attachments are not skinned.
  const ItemSpec items[] = {
      {"Wearable_Hoodie", "Hoodie", WC::Chest, I::chestIndex, WT::Clothing, Torso(true, false), {{"Grey", kGrey}, {"Red", kRed}, {"Green", kGreen}}},
      {"Wearable_Jacket", "Jacket", WC::Chest, I::chestIndex, WT::Clothing, Torso(true, false), {{"Brown", kBrown}, {"Black", kBlack}, {"Navy", kNavy}}},
      {"Wearable_PoliceShirt", "Police Shirt", WC::Chest, I::chestIndex, WT::Clothing, Torso(true, false), {{"Navy", kNavy}, {"White", kWhite}}},
      {"Wearable_TankTop", "Tank Top", WC::Chest, I::chestIndex, WT::Clothing, Torso(false, false), {{"White", kWhite}, {"Black", kBlack}}},
      {"Wearable_Overalls", "Overalls", WC::Chest, I::chestIndex, WT::Clothing, Torso(false, true), {{"Denim", kDenim}, {"Yellow", kYellow}}},
      {"Wearable_Jeans", "Jeans", WC::Legs, I::legIndex, WT::Clothing, Trousers(false), {{"Denim", kDenim}, {"Black", kBlack}}},
      {"Wearable_Shorts", "Shorts", WC::Legs, I::legIndex, WT::Clothing, Trousers(true), {{"Tan", kTan}, {"Red", kRed}}},
      {"Wearable_Hands", "Hands", WC::Hands, I::handIndex, WT::Clothing, Paired("Hand_L", "Hand_R", {0.27f, 0.88f, 0}, {0.09f, 0.13f, 0.07f}, {Part::Skin}, Shapes::Body), {}},
      {"Wearable_Gloves", "Gloves", WC::Hands, I::handIndex, WT::Clothing, Paired("Hand_L", "Hand_R", {0.27f, 0.88f, 0}, {0.1f, 0.14f, 0.08f}, {Part::Cloth}, Shapes::Body), {{"Black", kBlack}, {"Tan", kTan}}},
      {"Wearable_Sneakers", "Sneakers", WC::Feet, I::feetIndex, WT::Clothing, Shoes(0.09f), {{"White", kWhite}, {"Red", kRed}}},
      {"Wearable_Boots", "Boots", WC::Feet, I::feetIndex, WT::Clothing, Shoes(0.2f), {{"Brown", kBrown}, {"Black", kBlack}}},
      {"Wearable_Face", "Face", WC::Face, I::faceIndex, WT::Cosmetic, Face(), {}},
      {"Wearable_ShortHair", "Short Hair", WC::Hairstyle, I::hairIndex, WT::Cosmetic, Hair(true, false), {{"Brown", kBrown}, {"Black", kBlack}, {"Blond", kGold}}},
      {"Wearable_Ponytail", "Ponytail", WC::Hairstyle, I::hairIndex, WT::Cosmetic, Hair(true, true), {{"Black", kBlack}, {"Red", kRed}}},
      {"Wearable_Backpack", "Backpack", WC::Back, I::backIndex, WT::Clothing, OnBone("Chest", {0, 1.28f, -0.2f}, {0.3f, 0.36f, 0.14f}), {{"Green", kGreen}, {"Black", kBlack}}},
      {"Wearable_Earrings", "Earrings", WC::Earwear, I::earwearIndex, WT::Clothing, Paired("Head", "Head", {0.118f, 1.7f, 0}, {0.02f, 0.03f, 0.02f}), {{"Gold", kGold}}},
      {"Wearable_Glasses", "Glasses", WC::Eyewear, I::eyewearIndex, WT::Clothing, OnBone("Head", {0, 1.77f, 0.128f}, {0.2f, 0.045f, 0.012f}), {{"Black", kBlack}, {"Gold", kGold}}},
      {"Wearable_Cap", "Cap", WC::Head, I::headIndex, WT::Clothing, MeshPlan{{Part::Cloth}, {Box{"Head", {0, 1.895f, 0}, {0.26f, 0.08f, 0.28f}, 0}, Box{"Head", {0, 1.865f, 0.18f}, {0.22f, 0.02f, 0.1f}, 0}}, Shapes::None}, {{"Red", kRed}, {"Navy", kNavy}}},
      {"Wearable_PoliceHat", "Police Hat", WC::Head, I::headIndex, WT::Clothing, MeshPlan{{Part::Cloth}, {Box{"Head", {0, 1.92f, 0}, {0.28f, 0.12f, 0.3f}, 0}, Box{"Head", {0, 1.865f, 0.17f}, {0.24f, 0.02f, 0.09f}, 0}}, Shapes::None}, {{"Navy", kNavy}}},
      {"Wearable_Scarf", "Scarf", WC::Neck, I::neckIndex, WT::Clothing, OnBone("Neck", {0, 1.56f, 0}, {0.17f, 0.08f, 0.17f}), {{"Red", kRed}, {"Green", kGreen}}},
      {"Wearable_ShoulderPads", "Shoulder Pads", WC::Shoulders, I::shoulderIndex, WT::Clothing, Paired("Shoulder_L", "Shoulder_R", {0.29f, 1.48f, 0}, {0.16f, 0.06f, 0.17f}), {{"Black", kBlack}}},
      {"Wearable_Belt", "Belt", WC::Waist, I::waistIndex, WT::Clothing, OnBone("Hips", {0, 1.04f, 0}, {0.41f, 0.05f, 0.25f}), {{"Brown", kBrown}, {"Black", kBlack}}},
      {"Wearable_Watch", "Watch", WC::Wrists, I::wristIndex, WT::Clothing, OnBone("Hand_L", {-0.27f, 0.97f, 0}, {0.08f, 0.03f, 0.08f}), {{"Gold", kGold}, {"Black", kBlack}}},
      {"Wearable_Phone", "Phone", WC::LeftHand, I::leftHandIndex, WT::Attachment, MeshPlan{}, {{"Black", kBlack}}},
      {"Wearable_Baton", "Baton", WC::RightHand, I::rightHandIndex, WT::Attachment, MeshPlan{}, {{"Black", kBlack}}},
      {"Wearable_Moustache", "Moustache", WC::Adornment, I::adornmentIndex, WT::Cosmetic, OnBone("Head", {0, 1.695f, 0.126f}, {0.08f, 0.018f, 0.012f}), {{"Brown", kBrown}, {"Black", kBlack}}},
  };
  for (const ItemSpec& item : items) AddItem(content, item);
  auto& wearables = content.wearables;
  // operator[] on a map adds an empty pointer for an unknown name, so the names used from here on
  // must match a row of the table exactly.
  wearables["Wearable_Overalls"]->containsLegs = true;
  wearables["Wearable_Sneakers"]->usesFlatFoot = true;
  for (const char* asset : {"Wearable_Phone", "Wearable_Baton"}) {
    Wearable& held = *wearables[asset];
    held.heldPosition = {0, -0.06f, 0.04f};
    // asset is a plain character pointer; comparing with a std::string compares the text and not
    // the addresses. The phone becomes a thin upright slab, the baton a rod 0.5 long in z.
    held.heldScale = asset == std::string("Wearable_Phone") ? Vector3{0.06f, 0.12f, 0.015f} : Vector3{0.035f, 0.035f, 0.5f};
  }
  // The ponytail brings its own bone, grafted under the head.
  Wearable& ponytail = *wearables["Wearable_Ponytail"];
  ponytail.hasCustomBones = true;
  ponytail.customRig = engine::TemplateRef{"PonytailRig"};
  // The same constant places Head_Top in BuildPonytailRig, so the item and its rig agree on where
  // the graft sits.
  ponytail.topBonePosition = kTopBoneOffset;
  // Hats want the short hair in its flattened form.
  for (const char* asset : {"Wearable_Cap", "Wearable_PoliceHat"}) {
    Wearable& hat = *wearables[asset];
    hat.requiresVariant = true;
    hat.requiredVariantType = WC::Hairstyle;
    hat.requiredVariantIndex = I::hairIndex;
  }
  std::shared_ptr<Wearable> shortHair = wearables["Wearable_ShortHair"];
  shortHair->hasVariant = true;
  shortHair->variantFor = WC::Head;
  shortHair->variantForIndex = I::headIndex;
  auto underHat = std::make_shared<Wearable_Variant>("Wearable_ShortHair_UnderHat");
  underHat->wearableDescription = "Short Hair (under a hat)";
  underHat->wearableMesh = engine::TemplateRef{TemplateOf(underHat->name)};
  // The two forms point at each other, with a back link on this side and an owning one on the
  // other. Two shared_ptrs that own each other would never be freed.
  underHat->linkedVariant = WearableLink::Back(shortHair);
  // The variant is not a row of the item table, so its mesh plan and its entry in wearables are
  // added by hand.
  content.meshes[underHat->wearableMesh.name] = Hair(false, false);
  shortHair->linkedVariant = WearableLink::Owning(underHat);
  underHat->OnLoad();
  underHat->OnEnable();
  content.wearables[underHat->name] = underHat;
  // OnLoad waits until the flags and links above are set, so a wearable never loads half
  // described.
  for (auto& [name, wearable] : wearables) {
    // The variant had its call above; skipping it here keeps OnLoad to one call per wearable.
    if (wearable != underHat) wearable->OnLoad();
  }
}

// The databases the wearables are picked from, the default set and the style that holds them.
void BuildStyle(Content& content, const BodyStyles& body) {
  Palette& palette = content.palette;
  auto& wearables = content.wearables;
  const auto& [light, tan, dark, eyes, brows] = body;
  // Picks items by asset name, and at() throws on one that was not added. The database also goes
  // into content.assets, which is how it gets registered.
  auto database = [&](const char* name, std::initializer_list<const char*> assets) {
    auto db = std::make_shared<WearableDatabase>(name);
    db->databaseName = name;
    for (const char* asset : assets) db->wearables.push_back(wearables.at(asset));
    content.assets.push_back(db);
    return db;
  };
  auto clothing = database("Clothing", {"Wearable_Hoodie", "Wearable_Jacket", "Wearable_PoliceShirt", "Wearable_TankTop", "Wearable_Overalls",
                                        "Wearable_Jeans", "Wearable_Shorts", "Wearable_Hands", "Wearable_Gloves",
                                        "Wearable_Sneakers", "Wearable_Boots", "Wearable_Backpack", "Wearable_Earrings",
                                        "Wearable_Glasses", "Wearable_Cap", "Wearable_PoliceHat", "Wearable_Scarf",
                                        "Wearable_ShoulderPads", "Wearable_Belt", "Wearable_Watch"});
  // The short hair's under-hat form is not listed here: it hangs on the link from the short hair,
  // not on a choice of its own.
  auto cosmetics = database("Cosmetics", {"Wearable_Face", "Wearable_ShortHair", "Wearable_Ponytail", "Wearable_Moustache"});
  auto attachments = database("Attachments", {"Wearable_Phone", "Wearable_Baton"});

  auto defaults = std::make_shared<WearableSetObject>("StylizedMale Default Set");
  WearableSet& set = defaults->wearableSet;
  set.setName = "Default";
  set.styleName = std::string(kStylizedMaleStyle);
  for (const char* asset : {"Wearable_Hoodie", "Wearable_Jeans", "Wearable_Hands", "Wearable_Sneakers", "Wearable_Face",
                            "Wearable_ShortHair"}) {
    const WearableRef item = wearables.at(asset);
    // An item goes to the index of its own slot, not to the next free place, so two items sharing
    // a slot would leave only the later one.
    set.setArray[static_cast<std::size_t>(item->categoryIndex)] = item;
    // Kept parallel to setArray: the material at an index belongs to the item at the same index.
    set.wearableMaterialReferences[static_cast<std::size_t>(item->categoryIndex)] = item->DefaultMaterial();
  }
  // These are the same four materials DefaultFor puts on the renderers, so what the set records
  // and what the model shows agree.
  set.setBodyMaterial = palette["Skin Light"];
  set.setFaceMaterial = palette["Face Light"];
  set.setEyeMaterial = palette["Eyes Brown"];
  set.setBrowMaterial = palette["Brows Dark"];

  auto style = std::make_shared<CharacterStyle>(std::string(kStylizedMaleStyle));
  style->styleName = std::string(kStylizedMaleStyle);
  style->styleObject = engine::TemplateRef{std::string(kStylizedMaleModel)};
  style->wearableDatabases = {clothing, cosmetics, attachments};
  style->defaultSetObject = defaults;
  style->availableSkinStyles = {light, tan, dark};
  style->availableEyeStyles = {eyes};
  style->availableBrowStyles = {brows};
  // The list's type is written out because the elements are pointers to different classes that
  // meet only in their DataAsset base. The databases are not in it, as the helper above already
  // stored them.
  for (const auto& asset : std::initializer_list<std::shared_ptr<engine::DataAsset>>{light, tan, dark, eyes, brows, defaults}) {
    asset->OnLoad();
    content.assets.push_back(asset);
  }
  content.style = style;
}

void BuildContent(Content& content) {
  const BodyStyles body = BuildBodyStyles(content.palette);
  BuildWearables(content);
  BuildStyle(content, body);
}

// The rigged model, already wearing its default set, as the manager expects from its first frame.
void BuildModel(engine::GameObject& root, const Content& content) {
  engine::Scene& scene = root.scene();
  auto& character = root.AddComponent<ModularCharacter>();
  character.charStyle = content.style;
  engine::GameObject& armature = scene.CreateObject("Armature", &root.transform());
  std::map<std::string, engine::Transform*> bones;
  for (const BoneSpec& bone : kBones) {
    engine::Transform* parent = bone.parent ? bones.at(bone.parent) : &armature.transform();
    engine::GameObject& made = scene.CreateObject(bone.name, parent);
    // The table holds model-space positions, so they are set in world space through the root. Used
    // as local ones they would add up along the chain: Spine would land at 1.0 + 1.15 and not at
    // 1.15.
    made.transform().SetPosition(root.transform().TransformPoint(bone.position));
    bones[bone.name] = &made.transform();
  }
  // The hands hold attachments a little in front of the palm.
  for (const char* side : {"L", "R"}) {
    engine::GameObject& grip = scene.CreateObject(std::string("Grip_") + side, bones.at(std::string("Hand_") + side));
    grip.transform().SetLocalPosition({0, -0.04f, 0.02f});
  }
  character.charArmature = &armature.transform();
  character.charRootBone = bones.at("Hips");
  character.charHeadBone = bones.at("Head");
  // The path repeats the bone chain from kBones, so a bone renamed or moved there has to be
  // changed in both of these paths too.
  character.leftHand = armature.transform().Find("Hips/Spine/Chest/Shoulder_L/Hand_L/Grip_L");
  character.rightHand = armature.transform().Find("Hips/Spine/Chest/Shoulder_R/Hand_R/Grip_R");
  root.AddComponent<engine::Animator>().SetDefaultState(0, "Idle");
  root.GetComponent<engine::Animator>()->Play("Idle", 0);

  WearableSet& current = character.currentSet;
  const WearableSet& defaults = content.style->defaultSetObject->wearableSet;
  current.styleName = content.style->styleName;
  current.setBodyMaterial = defaults.setBodyMaterial;
  current.setFaceMaterial = defaults.setFaceMaterial;
  current.setEyeMaterial = defaults.setEyeMaterial;
  current.setBrowMaterial = defaults.setBrowMaterial;
  // Goes by slot, so a slot the default set leaves empty is passed over and stays empty on the
  // model.
  for (int slot = 0; slot < WearableIndices::slotCount; ++slot) {
    const WearableRef item = defaults.ItemAt(slot);
    if (!item) continue;
    engine::GameObject& object = scene.CreateObject(item->name, &root.transform());
    engine::Renderer& renderer = BuildWearableObject(object, content, *item);
    // An attachment comes back as a plain renderer, for which the cast gives null; it has no bones
    // to rebind.
    if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(&renderer)) {
      // Until now the mesh follows the item's own copies of the bones. Rebinding by name makes it
      // follow the model's skeleton, which is why the model's bones had to be made first.
      engine::RebindBonesByName(*skinned, armature.transform());
      skinned->rootBone = character.charRootBone;
    }
    current.UpdateArrayReferences(item, &renderer);
    current.SetWearableMaterialReference(item->DefaultMaterial(), slot);
  }
  // Has to come after the loop, which is what gives the set its chest and face renderers. In the
  // default set these are the hoodie and the face, whose meshes carry the body shapes and the face
  // shapes.
  current.CreateSetMorphList(current.RendererAt(WearableIndices::chestIndex), current.RendererAt(WearableIndices::faceIndex));
}

// Makes two nested bones. Head_Top stands at 1.65 + 0.2 = 1.85, and Ponytail_1 gets the local
// offset that brings it back to kPonytailBone: 1.75 - 1.85 = -0.1 in height and -0.15 in depth.
void BuildPonytailRig(engine::GameObject& root) {
  engine::Scene& scene = root.scene();
  engine::GameObject& top = scene.CreateObject("Head_Top", &root.transform());
  top.transform().SetLocalPosition(BonePosition("Head") + kTopBoneOffset);
  engine::GameObject& tail = scene.CreateObject("Ponytail_1", &top.transform());
  tail.transform().SetLocalPosition(kPonytailBone - (BonePosition("Head") + kTopBoneOffset));
}

}  // namespace

void RegisterModularCharacter(engine::Engine& engine) {
  auto content = std::make_shared<Content>();
  BuildContent(*content);
  engine::Assets& assets = engine.Service<engine::Assets>();
  // Filed under the base type Wearable whatever the subclass, so clothing, cosmetics, attachments
  // and the variant are added alike.
  for (const auto& [name, wearable] : content->wearables) assets.Add<Wearable>(wearable);
  for (const auto& asset : content->assets) {
    // The list holds base pointers, so each cast tries one kind and gives null for the others. A
    // new kind of asset needs its own line here, or it stays in the content without being
    // registered.
    if (auto database = std::dynamic_pointer_cast<WearableDatabase>(asset)) assets.Add<WearableDatabase>(database);
    if (auto set = std::dynamic_pointer_cast<WearableSetObject>(asset)) assets.Add<WearableSetObject>(set);
    if (auto skin = std::dynamic_pointer_cast<SkinStyle>(asset)) assets.Add<SkinStyle>(skin);
    if (auto eyes = std::dynamic_pointer_cast<EyeStyle>(asset)) assets.Add<EyeStyle>(eyes);
    if (auto brows = std::dynamic_pointer_cast<EyebrowStyle>(asset)) assets.Add<EyebrowStyle>(brows);
  }
  assets.Add<CharacterStyle>(content->style);

  for (const auto& [name, wearable] : content->wearables) {
    // Copied into the lambda below, because the loop's own bindings are gone by the time the
    // template is built.
    const WearableRef item = wearable;
    engine.RegisterTemplate(wearable->wearableMesh.name, [content, item](engine::GameObject& root) {
      BuildWearableObject(root, *content, *item);
    });
  }
  engine.RegisterTemplate("PonytailRig", BuildPonytailRig);
  // Each model built this way gets its own skeleton, renderers and meshes, while the wearables and
  // the style come from the one shared content.
  engine.RegisterTemplate(std::string(kStylizedMaleModel), [content](engine::GameObject& root) { BuildModel(root, *content); });
}

}  // namespace scenes
