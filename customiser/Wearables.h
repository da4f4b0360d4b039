#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"

// The modular character's records: the items it wears (wearables) in 17 slots, the databases
// and styles that group them, and the sets that describe a whole look.
namespace Vantor {

enum class WearableType { None, Attachment, Clothing, Cosmetic };
enum class WearableCategory {
  None,
  Back,
  Chest,
  Earwear,
  Eyewear,
  Feet,
  Hands,
  Head,
  Legs,
  Neck,
  Shoulders,
  Waist,
  Wrists,
  LeftHand,
  RightHand,
  Face,
  Adornment,
  Hairstyle
};
enum class ClothingType { Back, Chest, Earwear, Eyewear, Feet, Hands, Head, Legs, Neck, Shoulders, Waist, Wrists };
enum class CosmeticType { Face, Adornment, Hairstyle };
enum class AttachmentType { LeftHand, RightHand };
enum class VariantStatus { Original, Variant };
enum class StyleType { Skin, Eye, Eyebrow };
enum class ShiftDirection { Left, Right };

// The slot numbers; every array of a set has one entry per slot.
struct WearableIndices {
  static constexpr int slotCount = 17;
  static constexpr int chestIndex = 0;
  static constexpr int legIndex = 1;
  static constexpr int handIndex = 2;
  static constexpr int feetIndex = 3;
  static constexpr int faceIndex = 4;
  static constexpr int hairIndex = 5;
  static constexpr int backIndex = 6;
  static constexpr int earwearIndex = 7;
  static constexpr int eyewearIndex = 8;
  static constexpr int headIndex = 9;
  static constexpr int neckIndex = 10;
  static constexpr int shoulderIndex = 11;
  static constexpr int waistIndex = 12;
  static constexpr int wristIndex = 13;
  static constexpr int leftHandIndex = 14;
  static constexpr int rightHandIndex = 15;
  static constexpr int adornmentIndex = 16;

  static constexpr bool IsSlot(int index) { return index >= 0 && index < slotCount; }
};

using MaterialRef = std::shared_ptr<engine::Material>;

class Wearable;
using WearableRef = std::shared_ptr<const Wearable>;

// An original's link to its variant form owns it; a variant's link back to its original does not,
// so that the pair is freed with whatever holds the original.
class WearableLink {
 public:
  WearableLink() = default;
  static WearableLink Owning(WearableRef target) {
    WearableLink link;
    link.owned_ = std::move(target);
    return link;
  }
  static WearableLink Back(const WearableRef& target) {
    WearableLink link;
    link.back_ = target;
    return link;
  }
  WearableRef get() const { return owned_ ? owned_ : back_.lock(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  WearableRef owned_;
  std::weak_ptr<const Wearable> back_;
};

// One item the model can wear: its mesh template, its colour choices and the rules for fitting it.
class Wearable : public engine::DataAsset {
 public:
  using DataAsset::DataAsset;

  std::string wearableName;         // how sets and save files name the item; compared exactly
  std::string wearableDescription;  // shown for the equipped item
  std::string wearableIcon;         // the item button's image
  std::string wearableIcon_Over;    // the button's image when highlighted, pressed or selected
  engine::TemplateRef wearableMesh;  // instantiated when the item goes on; one renderer
  std::vector<MaterialRef> availableMaterials;  // colour choices; entry 0 is the default
  bool usesSkinMat = false;      // the mesh shows the body skin at skinMatIndex
  bool usesWearableMat = true;   // the mesh shows the chosen colour at wearableMatIndex
  std::int32_t skinMatIndex = 0;
  std::int32_t wearableMatIndex = 0;
  std::int32_t categoryIndex = 0;  // the slot the item takes
  WearableType wearableType = WearableType::None;
  WearableCategory wearableCategory = WearableCategory::None;
  bool requiresVariant = false;  // the item in slot requiredVariantIndex must show its variant
  WearableCategory requiredVariantType = WearableCategory::None;
  std::int32_t requiredVariantIndex = 0;
  bool hasVariant = false;  // the item has a second form, linkedVariant
  VariantStatus variantStatus = VariantStatus::Original;
  WearableCategory variantFor = WearableCategory::None;  // whose arrival decides the form worn
  std::int32_t variantForIndex = 0;
  WearableLink linkedVariant;  // an original's variant, or a variant's original
  AttachmentType attachmentType = AttachmentType::LeftHand;  // the hand that holds an attachment
  engine::Vector3 heldPosition = engine::Vector3::zero();
  engine::Vector3 heldEulers = engine::Vector3::zero();
  engine::Vector3 heldScale = engine::Vector3::zero();
  ClothingType clothingType = ClothingType::Back;
  bool usesFlatFoot = false;   // shoes that want the flat-foot body shape
  bool containsLegs = false;   // a chest item that covers the legs as well
  CosmeticType cosmeticType = CosmeticType::Face;
  bool hasCustomBones = false;  // brings bones grafted under the head
  engine::TemplateRef customRig;  // the rig holding those bones
  std::string topBoneName = "Head_Top";
  std::int32_t eyeMaterialIndex = 1;   // on a face mesh
  std::int32_t browMaterialIndex = 2;  // on a face mesh
  std::int32_t faceMaterialIndex = 0;  // on a face mesh
  engine::Vector3 topBonePosition = engine::Vector3::zero();
  engine::Vector3 topBoneEulers = engine::Vector3::zero();

  // The default colour, or none for an item authored without colours.
  MaterialRef DefaultMaterial() const { return availableMaterials.empty() ? nullptr : availableMaterials.front(); }
};

class Wearable_Attachment : public Wearable {
 public:
  using Wearable::Wearable;
  void OnLoad() override { wearableType = WearableType::Attachment; }
};

class Wearable_Clothing : public Wearable {
 public:
  using Wearable::Wearable;
  void OnLoad() override { wearableType = WearableType::Clothing; }
};

class Wearable_Cosmetic : public Wearable {
 public:
  using Wearable::Wearable;
  void OnLoad() override { wearableType = WearableType::Cosmetic; }
};

// The second form of an item: the same item under the same name, slot and colours, with its own
// mesh. It takes its data from its original every time it is enabled.
class Wearable_Variant : public Wearable {
 public:
  using Wearable::Wearable;
  void OnLoad() override { variantStatus = VariantStatus::Variant; }
  void OnEnable() override { PopulateData(); }
  void PopulateData();
};

class WearableDatabase : public engine::DataAsset {
 public:
  using DataAsset::DataAsset;

  std::string databaseName;
  std::vector<WearableRef> wearables;

  // The first wearable of that exact name; none when there is none.
  WearableRef GetWearableByName(std::string_view name) const;
};

class StyleObject : public engine::DataAsset {
 public:
  using DataAsset::DataAsset;
  StyleType styleType = StyleType::Skin;
  std::string styleName;
};

class SkinStyle : public StyleObject {
 public:
  using StyleObject::StyleObject;
  std::vector<MaterialRef> bodyMats;  // body skin choices
  std::vector<MaterialRef> faceMats;  // face skin choices
  engine::Color styleSwatch = engine::Color::white();
  void OnLoad() override { styleType = StyleType::Skin; }
};

struct StyleMaterial {
  MaterialRef styleMaterial;
  engine::Color materialSwatch = engine::Color::white();
};

class EyeStyle : public StyleObject {
 public:
  using StyleObject::StyleObject;
  std::vector<StyleMaterial> styleMaterials;
  void OnLoad() override { styleType = StyleType::Eye; }
};

class EyebrowStyle : public StyleObject {
 public:
  using StyleObject::StyleObject;
  std::vector<StyleMaterial> styleMaterials;
  void OnLoad() override { styleType = StyleType::Eyebrow; }
};

// A morph value of a mesh: a blend shape whose name holds "Morph" (or the flat-foot shape).
struct CharacterMorph {
  CharacterMorph() = default;
  CharacterMorph(std::string _morphName, float _morphValue) : morphName(std::move(_morphName)), morphValue(_morphValue) {}

  std::string morphName;
  float morphValue = 0;  // blend-shape weight, 0 to 100

  void SetMorphValue(float _newValue) { morphValue = _newValue; }

  static constexpr std::string_view flatFootShape = "FootPosition_Flat";
  static bool IsMorph(std::string_view shapeName) {
    return shapeName.find("Morph") != std::string_view::npos || shapeName == flatFootShape;
  }
};

// A whole look: the item and colour of each slot, the skin, eye and brow materials and the morphs.
// On the model's current set, meshArray holds the renderer made for each slot's item.
struct WearableSet {
  template <class T>
  using Slots = std::array<T, WearableIndices::slotCount>;

  std::string setName;
  std::string styleName;
  Slots<WearableRef> setArray{};
  Slots<MaterialRef> wearableMaterialReferences{};
  Slots<engine::Handle<engine::Renderer>> meshArray{};
  MaterialRef setFaceMaterial;
  MaterialRef setBodyMaterial;
  MaterialRef setEyeMaterial;
  MaterialRef setBrowMaterial;
  std::vector<CharacterMorph> faceMorphs;
  std::vector<CharacterMorph> bodyMorphs;

  // Slot reads and writes outside 0 to 16 give none and change nothing.
  WearableRef ItemAt(int slot) const { return WearableIndices::IsSlot(slot) ? setArray[Index(slot)] : nullptr; }
  MaterialRef MaterialAt(int slot) const {
    return WearableIndices::IsSlot(slot) ? wearableMaterialReferences[Index(slot)] : nullptr;
  }
  engine::Renderer* RendererAt(int slot) const {
    return WearableIndices::IsSlot(slot) ? meshArray[Index(slot)].get() : nullptr;
  }

  void UpdateArrayReferences(const WearableRef& _wearableRef, engine::Renderer* _rendRef);
  void ClearArrayIndex(int _index);
  void SetWearableMaterialReference(MaterialRef _matRef, int _matIndex);
  void SetFaceMaterialReference(MaterialRef _matRef) { setFaceMaterial = std::move(_matRef); }
  void SetBodyMaterialReference(MaterialRef _matRef) { setBodyMaterial = std::move(_matRef); }
  void SetEyeMaterialReference(MaterialRef _matRef) { setEyeMaterial = std::move(_matRef); }
  void SetEyebrowMaterialReference(MaterialRef _matRef) { setBrowMaterial = std::move(_matRef); }

  // Morph lists: built from the meshes' morph shapes, or refreshed in place.
  void CreateSetMorphList(const engine::Renderer* _bodyMesh, const engine::Renderer* _faceMesh);
  void UpdateBodyMorphList(const engine::Renderer* _skinMesh);
  void UpdateFaceMorphList(const engine::Renderer* _skinMesh);

  static std::size_t Index(int slot) { return static_cast<std::size_t>(slot); }

 private:
  static std::vector<CharacterMorph> CreateMorphList(const engine::Renderer* mesh);
  void CreateBodyMorphList(const engine::Renderer* mesh) { bodyMorphs = CreateMorphList(mesh); }
  void CreateFaceMorphList(const engine::Renderer* mesh) { faceMorphs = CreateMorphList(mesh); }
};

class WearableSetObject : public engine::DataAsset {
 public:
  using DataAsset::DataAsset;
  WearableSet wearableSet;
};

// Everything one base model can wear.
class CharacterStyle : public engine::DataAsset {
 public:
  using DataAsset::DataAsset;

  std::string styleName;
  engine::TemplateRef styleObject;  // the rigged model, with its ModularCharacter and animator
  std::vector<std::shared_ptr<const WearableDatabase>> wearableDatabases;
  std::shared_ptr<const WearableSetObject> defaultSetObject;  // the look whose items stay on
  std::vector<std::shared_ptr<const SkinStyle>> availableSkinStyles;
  std::vector<std::shared_ptr<const EyeStyle>> availableEyeStyles;
  std::vector<std::shared_ptr<const EyebrowStyle>> availableBrowStyles;

  // Every wearable of the category, database by database, each in list order.
  std::vector<WearableRef> GetAllWearablesOfCategory(WearableCategory _category) const;
  // The default set's item of a slot; none without a default set.
  WearableRef DefaultItem(int slot) const;
};

// The model's own description: its style, its bones, its hands and the look it shows.
class ModularCharacter : public engine::Component {
  KORVIN_COMPONENT(ModularCharacter, engine::Component)

  std::shared_ptr<const CharacterStyle> charStyle;
  engine::Handle<engine::Transform> charArmature;   // root of the bones; its parent holds the meshes
  engine::Handle<engine::Transform> charHeadBone;   // parent of a grafted top bone
  engine::Handle<engine::Transform> charRootBone;   // root bone of every new skinned mesh
  engine::Handle<engine::Transform> customTopBone;  // the top bone under the head now
  float flatFootYAxis = -0.075f;
  engine::Handle<engine::Transform> leftHand;   // parent of left-hand attachments
  engine::Handle<engine::Transform> rightHand;  // parent of right-hand attachments
  WearableSet currentSet;
};

// Where the editor tools keep their files. At run time only the set-data folder is read, as the
// fallback folder of the customiser's set files when the game runs inside the editor.
struct GlobalReferences {
  static constexpr std::string_view headingFont = "Fonts/DejaVuSans-Bold.ttf";
  static constexpr std::string_view bodyFont = "Fonts/DejaVuSans.ttf";
  static constexpr engine::Color panelColor{0.12f, 0.13f, 0.16f, 0.92f};
  static constexpr engine::Color buttonColor{0.22f, 0.24f, 0.3f, 1};
  static constexpr engine::Color selectedColor{0.95f, 0.7f, 0.2f, 1};
  static constexpr engine::Color lockedColor{0.45f, 0.45f, 0.45f, 1};
  static constexpr engine::Color textColor{0.95f, 0.95f, 0.95f, 1};
  static constexpr engine::Color warningColor{0.9f, 0.3f, 0.25f, 1};
  static constexpr std::string_view builderModelFolder = "Vantor/Builder Models";
  static constexpr std::string_view closetModelFolder = "Vantor/Closet Models";
  static constexpr std::string_view setFolder = "Vantor/Sets";
  static constexpr std::string_view setDataFolder = "Vantor/Set Data";
};

}  // namespace Vantor
