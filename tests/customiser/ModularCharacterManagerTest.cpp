/*
 * Drives a character manager through its equip, remove and recolour calls, then reads the outcome
 * back from the worn set, where a slot number leads to an item, a renderer and a material. The
 * shared cases run once for each of two strategies, and two fixtures tied to one strategy cover
 * what differs: Clean destroys a replaced mesh, Hidden switches it off and shows it again later.
 * Each SetUp has to stage the model before a test uses the manager. Tests that look for destroyed
 * objects run a frame first and watch them through handles or by counting meshes.
 */
#include "customiser/ModularCharacterManager.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "tests/customiser/CharacterFixture.h"

namespace {

using namespace Vantor;
using customisertest::Strategy;
using I = WearableIndices;

// The test parameter goes straight to Stage, so a test body never asks which strategy it runs
// under and may expect only what holds for both.
class ManagerTest : public customisertest::CharacterFixture, public ::testing::WithParamInterface<Strategy> {
 protected:
  void SetUp() override { Stage(GetParam()); }
};

// StrategyName supplies the name suffix, so a failing case shows which strategy broke.
INSTANTIATE_TEST_SUITE_P(BothStrategies, ManagerTest, ::testing::Values(Strategy::Clean, Strategy::Hidden),
                         customisertest::StrategyName);

// One row of the slot table. An empty afterRemoval means that the slot ends with neither item nor
// mesh.
struct SlotCase {
  int slot;
  const char* item;
  const char* afterRemoval;  // what the slot holds after the customiser's removal
};

TEST_P(ManagerTest, EverySlotTakesAnItemAndGivesItUpToItsDefaultOrToNothing) {
  // The first six rows are slots with a default, which comes back when another item is taken off:
  // Gloves give way to Hands, Boots to Sneakers. In the face row the item is itself the default,
  // so removal leaves it in place. The remaining rows have no default and end empty.
  const SlotCase cases[] = {
      {I::chestIndex, "Police Shirt", "Hoodie"}, {I::legIndex, "Shorts", "Jeans"},
      {I::handIndex, "Gloves", "Hands"},         {I::feetIndex, "Boots", "Sneakers"},
      {I::faceIndex, "Face", "Face"},            {I::hairIndex, "Ponytail", "Short Hair"},
      {I::backIndex, "Backpack", ""},            {I::earwearIndex, "Earrings", ""},
      {I::eyewearIndex, "Glasses", ""},          {I::headIndex, "Police Hat", ""},
      {I::neckIndex, "Scarf", ""},               {I::shoulderIndex, "Shoulder Pads", ""},
      {I::waistIndex, "Belt", ""},               {I::wristIndex, "Watch", ""},
      {I::leftHandIndex, "Phone", ""},           {I::rightHandIndex, "Baton", ""},
      {I::adornmentIndex, "Moustache", ""},
  };
  // The rows share one model without a reset, so each removal must leave it fit for the next row.
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.item);
    manager->EquipWearable(Item(c.item));
    engine->RunFrame();
    EXPECT_EQ(NameIn(c.slot), c.item);
    // A fatal check, because the next line dereferences the renderer.
    ASSERT_NE(worn().RendererAt(c.slot), nullptr);
    EXPECT_TRUE(worn().RendererAt(c.slot)->enabled());
    manager->RemoveWearable(c.slot);
    engine->RunFrame();
    EXPECT_EQ(NameIn(c.slot), c.afterRemoval);
    // The first character of an empty string is the terminator, so such a row demands a null
    // renderer. This catches an item record that was cleared while its mesh stayed behind, or the
    // reverse.
    EXPECT_EQ(worn().RendererAt(c.slot) != nullptr, *c.afterRemoval != '\0');  // both filled or both empty
  }
  // Held items hang from the hand their type names.
  manager->EquipWearable(Item("Baton"));
  // The baton is still held when the phone goes on, so the checks below also show that filling one
  // hand leaves the other alone.
  manager->EquipWearable(Item("Phone"));
  EXPECT_TRUE(worn().RendererAt(I::rightHandIndex)->transform().IsChildOf(*character().rightHand));
  EXPECT_TRUE(worn().RendererAt(I::leftHandIndex)->transform().IsChildOf(*character().leftHand));
}

TEST_P(ManagerTest, PuttingOnTheItemAlreadyWornChangesNothing) {
  engine::Renderer* before = worn().RendererAt(I::chestIndex);
  const WearableRef hoodie = Item("Hoodie");
  // The hoodie gets its second material first. Without that, an equip call that reset the colour
  // to the first one would go unnoticed.
  manager->SetWearableToNewMaterial(hoodie, hoodie->availableMaterials[1]);
  // Read after the recolouring, so that the comparison covers the equip call alone.
  const int rebinds = manager->wearableCharAnim->rebindCount();
  manager->EquipWearable(hoodie);
  EXPECT_EQ(worn().RendererAt(I::chestIndex), before);
  EXPECT_EQ(worn().MaterialAt(I::chestIndex), hoodie->availableMaterials[1]);
  EXPECT_EQ(manager->wearableCharAnim->rebindCount(), rebinds);
}

TEST_P(ManagerTest, AHatTurnsTheHairIntoItsVariantInItsColourAndBackWhenItComesOff) {
  const WearableRef hair = Item("Short Hair");
  const MaterialRef blond = hair->availableMaterials[2];
  manager->SetWearableToNewMaterial(hair, blond);
  manager->EquipWearable(Item("Cap"));
  // The variant is a separate item object that bears the same name as the plain hair. A check by
  // name cannot tell the two apart, hence the checks on its status and on the linkedVariant
  // pointer.
  const WearableRef underHat = worn().ItemAt(I::hairIndex);
  ASSERT_NE(underHat, nullptr);
  EXPECT_EQ(underHat->variantStatus, VariantStatus::Variant);
  EXPECT_EQ(underHat->wearableName, "Short Hair");
  EXPECT_EQ(underHat, hair->linkedVariant.get());
  // The recorded material and the one on the mesh are kept separately, so both must have followed
  // the change of form.
  EXPECT_EQ(worn().MaterialAt(I::hairIndex), blond);
  EXPECT_EQ(worn().RendererAt(I::hairIndex)->sharedMaterialAt(0), blond);

  // The short hair put on under the hat goes on in its variant form straight away.
  manager->EquipWearable(Item("Ponytail"));
  // The ponytail has taken the slot in between, so this is a real change and not a repeat of the
  // item already worn. The plain item is asked for, yet the slot must receive its variant because
  // the cap is still on.
  manager->EquipWearable(hair);
  EXPECT_EQ(worn().ItemAt(I::hairIndex), underHat);

  manager->RemoveWearable(I::headIndex);
  engine->RunFrame();
  EXPECT_EQ(worn().ItemAt(I::headIndex), nullptr);
  EXPECT_EQ(worn().ItemAt(I::hairIndex), hair);
  // Compares the recorded colour with the shown one and not with blond: the hair was taken off and
  // put on again under the hat, so this test leaves open which colour it has now.
  EXPECT_EQ(worn().RendererAt(I::hairIndex)->sharedMaterialAt(0), worn().MaterialAt(I::hairIndex));
}

// A full-body chest and a leg item exclude each other, and whichever is put on last wins. The slot
// that loses its item to a new leg item, or gets freed by a normal chest, is filled with its
// default.
TEST_P(ManagerTest, AFullBodyChestTakesTheLegsOffAndTheDefaultsComeBack) {
  manager->EquipWearable(Item("Overalls"));
  EXPECT_EQ(worn().ItemAt(I::legIndex), nullptr);
  EXPECT_EQ(worn().RendererAt(I::legIndex), nullptr);
  manager->EquipWearable(Item("Tank Top"));
  EXPECT_EQ(NameIn(I::legIndex), "Jeans");

  // Now from the other side: the shorts push the overalls out, and the chest falls back to the
  // default Hoodie, not to the Tank Top worn just before.
  manager->EquipWearable(Item("Overalls"));
  manager->EquipWearable(Item("Shorts"));
  EXPECT_EQ(NameIn(I::chestIndex), "Hoodie");
  EXPECT_EQ(NameIn(I::legIndex), "Shorts");
}

TEST_P(ManagerTest, ShoesSetTheFlatFootShapeOnEveryMeshThatHasIt) {
  // From the first frame the body matches the template's flat shoes.
  for (int slot : {I::chestIndex, I::legIndex, I::feetIndex}) EXPECT_EQ(Weight(slot, "FootPosition_Flat"), 100);
  // Only the feet change here, but the chest and leg meshes must follow, as the shape has to agree
  // across the body: 0 for boots, 100 for flat shoes.
  manager->EquipWearable(Item("Boots"));
  for (int slot : {I::chestIndex, I::legIndex, I::feetIndex}) EXPECT_EQ(Weight(slot, "FootPosition_Flat"), 0);
  manager->EquipWearable(Item("Sneakers"));
  for (int slot : {I::chestIndex, I::legIndex, I::handIndex, I::feetIndex}) {
    EXPECT_EQ(Weight(slot, "FootPosition_Flat"), 100);
  }
}

TEST_P(ManagerTest, APonytailGraftsItsBoneUnderTheHeadAndTakesItAwayWhenRemoved) {
  engine::Transform& head = *character().charHeadBone;
  manager->EquipWearable(Item("Ponytail"));
  engine->RunFrame();
  engine::Transform* top = head.Find("Head_Top");
  ASSERT_NE(top, nullptr);
  // The character keeps its own handle to the grafted bone. It must name the same object that the
  // search under the head finds, since removal is checked through both.
  EXPECT_EQ(character().customTopBone.get(), top);
  EXPECT_EQ(top->localPosition(), (engine::Vector3{0, 0.2f, 0}));
  engine::SkinnedMeshRenderer* tail = Skinned(I::hairIndex);
  ASSERT_NE(tail, nullptr);
  // One bone at or under the graft is enough, as the rest of the mesh may follow other bones.
  // Empty entries in the bone list are skipped.
  bool boundToGraft = false;
  for (const auto& bone : tail->bones) boundToGraft |= bone && bone->IsChildOf(*top);
  EXPECT_TRUE(boundToGraft);

  // With false as the second argument the slot is left empty. The plain call used in the slot
  // table would bring back the default Short Hair.
  manager->RemoveWearable(I::hairIndex, false);
  engine->RunFrame();
  EXPECT_EQ(head.Find("Head_Top"), nullptr);
  EXPECT_FALSE(character().customTopBone);
  EXPECT_EQ(worn().ItemAt(I::hairIndex), nullptr);

  // A graft destroyed behind the manager's back is simply gone: putting the item on twice more works.
  manager->EquipWearable(Item("Ponytail"));
  engine->RunFrame();
  // Destroys the bone directly while the ponytail is still worn. Changing to the short hair must
  // then cope with a bone that is already gone, and the next ponytail must graft a new one.
  engine->Destroy(character().customTopBone->gameObject());
  engine->RunFrame();
  manager->EquipWearable(Item("Short Hair"));
  manager->EquipWearable(Item("Ponytail"));
  engine->RunFrame();
  EXPECT_EQ(NameIn(I::hairIndex), "Ponytail");
  EXPECT_NE(head.Find("Head_Top"), nullptr);
}

TEST_P(ManagerTest, MorphValuesAndTheAnimationSurviveAMeshChange) {
  manager->SetBlendshapeOnAllMeshes("Body_Fat_Morph", 60);
  engine::Animator& animator = *manager->wearableCharAnim;
  // Starts the clip at 30 percent, a point that a restart from the beginning could not be mistaken
  // for.
  animator.Play("Walk", 0, 0.3f);
  const int rebinds = animator.rebindCount();
  manager->EquipWearable(Item("Police Shirt"));
  manager->EquipWearable(Item("Shorts"));
  manager->EquipWearable(Item("Boots"));
  EXPECT_EQ(Weight(I::chestIndex, "Body_Fat_Morph"), 60);
  EXPECT_EQ(Weight(I::legIndex, "Body_Fat_Morph"), 60);
  EXPECT_EQ(Weight(I::feetIndex, "Body_Fat_Morph"), 60);
  // Three new meshes mean three rebinds, one for each item. The checks below come after them, so
  // the state and its time must have been carried across each one. No frame runs in this test, so
  // the time should still be 0.3.
  EXPECT_EQ(animator.rebindCount(), rebinds + 3);
  EXPECT_EQ(animator.GetCurrentState(0), "Walk");
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4f);
  // The new meshes hang from the model's own bones.
  for (const auto& bone : Skinned(I::chestIndex)->bones) EXPECT_TRUE(bone->IsChildOf(*character().charArmature));
  EXPECT_EQ(Skinned(I::chestIndex)->rootBone.get(), character().charRootBone.get());
}

TEST_P(ManagerTest, TheSkinAndLookMaterialsReachEveryMeshThatShowsThem) {
  // Held before the change, because the set points to the new skin afterwards.
  const MaterialRef oldSkin = worn().setBodyMaterial;
  const MaterialRef tan = style()->availableSkinStyles[1]->bodyMats[0];
  manager->SetBodyMaterial(tan);
  // Material slot 0 shows the skin on the chest and hand meshes. On the face, slot 1 shows the
  // eyes.
  EXPECT_EQ(worn().RendererAt(I::chestIndex)->sharedMaterialAt(0), tan);
  EXPECT_EQ(worn().RendererAt(I::handIndex)->sharedMaterialAt(0), tan);
  manager->EquipWearable(Item("Tank Top"));  // a new mesh takes the skin of the set
  EXPECT_EQ(worn().RendererAt(I::chestIndex)->sharedMaterialAt(0), tan);
  const MaterialRef blue = style()->availableEyeStyles[0]->styleMaterials[1].styleMaterial;
  manager->SetEyeMaterial(blue);
  EXPECT_EQ(worn().RendererAt(I::faceIndex)->sharedMaterialAt(1), blue);
  // The face has to lose the old skin, but it is not required to show the very material given to
  // the body.
  EXPECT_NE(worn().RendererAt(I::faceIndex)->sharedMaterialAt(0), oldSkin);
}

TEST_P(ManagerTest, ItemsWithoutColoursMeshesOrASlotAreHandledWithoutHarm) {
  engine::LogCapture log;
  // Hands have no colour of their own: they show the skin and record none.
  manager->EquipWearable(Item("Gloves"));
  // The gloves went on first because Hands is the default: asking for an item already worn does
  // nothing and would prove nothing.
  manager->EquipWearable(Item("Hands"));
  EXPECT_EQ(worn().MaterialAt(I::handIndex), nullptr);
  EXPECT_EQ(worn().RendererAt(I::handIndex)->sharedMaterialAt(0), worn().setBodyMaterial);

  // Built in code with a name and a slot but no mesh, so OnLoad is called by hand. The equip must
  // leave the back slot empty.
  auto noMesh = std::make_shared<Wearable_Clothing>("Wearable_Ghost");
  noMesh->wearableName = "Ghost";
  noMesh->categoryIndex = I::backIndex;
  noMesh->OnLoad();
  manager->EquipWearable(noMesh);
  EXPECT_EQ(worn().ItemAt(I::backIndex), nullptr);
  // The copy keeps the name, so the log check below is met by a message about either of the two
  // items.
  auto stray = std::make_shared<Wearable_Clothing>(*noMesh);
  stray->categoryIndex = 23;
  manager->EquipWearable(stray);
  EXPECT_TRUE(log.Contains("Ghost"));

  // An empty chest slot gives no morphs to carry and no full-body rule to read.
  manager->RemoveWearableOverride(I::chestIndex);
  // The override call empties the chest although its item is a default, which the plain removal
  // refuses to do.
  manager->EquipWearable(Item("Shorts"));
  manager->EquipWearable(Item("Police Shirt"));
  engine->RunFrame();
  EXPECT_EQ(NameIn(I::chestIndex), "Police Shirt");
}

TEST_P(ManagerTest, TakingOffADefaultItemIsRefused) {
  engine::LogCapture log;
  // The same pointer afterwards proves that the mesh was left alone, not removed and rebuilt.
  engine::Renderer* chest = worn().RendererAt(I::chestIndex);
  manager->RemoveWearable(I::chestIndex);
  EXPECT_EQ(worn().RendererAt(I::chestIndex), chest);
  EXPECT_TRUE(log.Contains("is a default item and can not be removed"));
}

class CleanTest : public customisertest::CharacterFixture {
 protected:
  void SetUp() override { Stage(Strategy::Clean); }
};

TEST_F(CleanTest, ReplacedMeshesAreDestroyedSoTheCountStaysOverAHundredSwaps) {
  // The baseline for the loop: a swap builds one mesh and destroys one, so the count must match
  // after each pass, not just at the end.
  const int meshes = LiveMeshes();
  for (int i = 0; i < 100; ++i) {
    manager->EquipWearable(Item(i % 2 == 0 ? "Police Shirt" : "Hoodie"));
    // The chest changes on each pass, the shoes do not. Passes 0 and 3 put on Boots, 1 and 2 both
    // Sneakers, so repeats of a worn item are mixed in.
    manager->EquipWearable(Item(i % 3 == 0 ? "Boots" : "Sneakers"));
    engine->RunFrame();
    ASSERT_EQ(LiveMeshes(), meshes);
  }
  // An item put on again after coming off is built anew.
  manager->EquipWearable(Item("Scarf"));
  engine::Renderer* first = worn().RendererAt(I::neckIndex);
  // A raw pointer cannot be asked whether its object still exists. The handle turns false once the
  // renderer is destroyed.
  const engine::Handle<engine::Renderer> firstHandle(first);
  manager->RemoveWearable(I::neckIndex);
  manager->EquipWearable(Item("Scarf"));
  engine->RunFrame();
  EXPECT_FALSE(firstHandle);
  EXPECT_NE(worn().RendererAt(I::neckIndex), nullptr);
}

class HiddenTest : public customisertest::CharacterFixture {
 protected:
  void SetUp() override { Stage(Strategy::Hidden); }
};

TEST_F(HiddenTest, AnItemChosenAgainIsTheSameMeshShownAgainInItsLastColour) {
  const WearableRef shirt = Item("Police Shirt");
  manager->EquipWearable(shirt);
  engine::Renderer* shirtMesh = worn().RendererAt(I::chestIndex);
  manager->SetWearableToNewMaterial(shirt, shirt->availableMaterials[1]);
  manager->EquipWearable(Item("Tank Top"));
  engine::Renderer* tankMesh = worn().RendererAt(I::chestIndex);
  EXPECT_FALSE(shirtMesh->enabled());
  // Taken while the hidden shirt and the shown tank top both exist. Going back to the shirt must
  // neither build a mesh nor rebind the animator, so both numbers have to stay the same.
  const int meshes = LiveMeshes();
  const int rebinds = manager->wearableCharAnim->rebindCount();

  manager->EquipWearable(shirt);
  EXPECT_EQ(worn().RendererAt(I::chestIndex), shirtMesh);
  EXPECT_TRUE(shirtMesh->enabled());
  EXPECT_FALSE(tankMesh->enabled());
  EXPECT_EQ(worn().MaterialAt(I::chestIndex), shirt->availableMaterials[1]);
  EXPECT_EQ(LiveMeshes(), meshes);
  EXPECT_EQ(manager->wearableCharAnim->rebindCount(), rebinds);
  EXPECT_EQ(hidden->hiddenWearables.size(), 2u);

  // Custom-bone items stay out of the cache and are destroyed with their bone when taken off.
  manager->EquipWearable(Item("Ponytail"));
  EXPECT_EQ(hidden->FindRecord(Item("Ponytail")), nullptr);
  manager->RemoveWearable(I::hairIndex, false);
  engine->RunFrame();
  EXPECT_EQ(character().charHeadBone->Find("Head_Top"), nullptr);

  // Without the limit they are cached and their bone stays.
  hidden->limitCustomBones = false;
  // The same steps as above with the limit off give the opposite result: the item gets a record
  // and Head_Top outlives the removal.
  manager->EquipWearable(Item("Ponytail"));
  manager->RemoveWearable(I::hairIndex, false);
  engine->RunFrame();
  EXPECT_NE(hidden->FindRecord(Item("Ponytail")), nullptr);
  EXPECT_NE(character().charHeadBone->Find("Head_Top"), nullptr);
}

}  // namespace
