/*
 * Checks the rules that wearables, databases and sets keep without a model or an engine stage:
 * which slot a category maps to, which item a name finds, what a variant takes from its original,
 * and what happens to slot numbers out of range. The items are built by hand, so the tests call
 * OnLoad and OnEnable themselves.
 */
#include "customiser/Wearables.h"

#include <gtest/gtest.h>

#include "customiser/WearableShifter.h"

namespace {

using namespace Vantor;

TEST(WearablesTest, CategoriesMapToTheirSlotsAndNoneToNoSlot) {
  EXPECT_EQ(WearableShifter::ReturnCategoryIndex(WearableCategory::None), -1);
  // A value outside the enum gets the same answer as None instead of some slot.
  EXPECT_EQ(WearableShifter::ReturnCategoryIndex(static_cast<WearableCategory>(99)), -1);
  EXPECT_EQ(WearableShifter::ReturnCategoryIndex(WearableCategory::Chest), WearableIndices::chestIndex);
  EXPECT_EQ(WearableShifter::ReturnCategoryIndex(WearableCategory::Hairstyle), 5);
  EXPECT_EQ(WearableShifter::ReturnCategoryIndex(WearableCategory::Adornment), 16);
  EXPECT_EQ(WearableShifter::ReturnCategoryIndex(WearableCategory::Back), 6);
  // Every category but None has a slot of its own.
  std::array<int, WearableIndices::slotCount> taken{};
  // Starts at 1 to pass over None and relies on Hairstyle being the last category; one added after
  // it would go unchecked.
  for (int c = 1; c <= static_cast<int>(WearableCategory::Hairstyle); ++c) {
    const int slot = WearableShifter::ReturnCategoryIndex(static_cast<WearableCategory>(c));
    ASSERT_TRUE(WearableIndices::IsSlot(slot));
    ++taken[static_cast<std::size_t>(slot)];
  }
  // Exactly one each: no slot is shared, and none is left without a category.
  for (int count : taken) EXPECT_EQ(count, 1);
}

std::shared_ptr<Wearable> Named(const char* asset, const char* name, WearableCategory category) {
  auto wearable = std::make_shared<Wearable_Clothing>(asset);
  wearable->wearableName = name;
  wearable->wearableCategory = category;
  wearable->OnLoad();
  return wearable;
}

TEST(WearablesTest, LookupsReturnTheFirstNamesakeAndCategoriesInDatabaseOrder) {
  auto first = Named("A", "Cap", WearableCategory::Head);
  auto second = Named("B", "Cap", WearableCategory::Head);
  auto loose = Named("C", "Thing", WearableCategory::None);
  auto one = std::make_shared<WearableDatabase>("One");
  one->wearables = {first, second, loose};
  auto two = std::make_shared<WearableDatabase>("Two");
  two->wearables = {second};
  EXPECT_EQ(one->GetWearableByName("Cap"), first);
  EXPECT_EQ(one->GetWearableByName("cap"), nullptr);  // exact names only
  EXPECT_EQ(first->wearableType, WearableType::Clothing);

  CharacterStyle style;
  style.wearableDatabases = {one, two};
  // The second cap is listed twice because both databases hold it; results are joined in order and
  // duplicates stay.
  EXPECT_EQ(style.GetAllWearablesOfCategory(WearableCategory::Head), (std::vector<WearableRef>{first, second, second}));
  EXPECT_EQ(style.GetAllWearablesOfCategory(WearableCategory::None), (std::vector<WearableRef>{loose}));
  EXPECT_EQ(style.DefaultItem(0), nullptr);  // no default set
}

TEST(WearablesTest, AVariantCopiesItsOriginalOnEveryEnableAndKeepsItsOwnMesh) {
  auto original = Named("Hair", "Short Hair", WearableCategory::Hairstyle);
  original->categoryIndex = WearableIndices::hairIndex;
  original->hasVariant = true;
  original->availableMaterials = {std::make_shared<engine::Material>("Brown")};
  auto variant = std::make_shared<Wearable_Variant>("HairUnderHat");
  variant->wearableMesh = engine::TemplateRef{"HairUnderHat_Mesh"};
  variant->heldScale = engine::Vector3::one();
  // Starts as true so that both outcomes show: it stays true while unlinked and turns false once
  // the link is there.
  variant->hasVariant = true;

  // Without a link nothing is copied, not even the variant flag.
  variant->OnLoad();
  variant->OnEnable();
  EXPECT_EQ(variant->variantStatus, VariantStatus::Variant);
  EXPECT_TRUE(variant->wearableName.empty());
  EXPECT_TRUE(variant->hasVariant);

  // The original's link owns the variant and the variant's only points back; two owning shared
  // pointers would keep each other alive.
  variant->linkedVariant = WearableLink::Back(original);
  original->linkedVariant = WearableLink::Owning(variant);
  variant->OnEnable();
  EXPECT_EQ(variant->wearableName, "Short Hair");
  EXPECT_EQ(variant->categoryIndex, WearableIndices::hairIndex);
  EXPECT_EQ(variant->availableMaterials, original->availableMaterials);
  EXPECT_FALSE(variant->hasVariant);
  // The mesh and the held scale stay the variant's own, while name, slot and materials now come
  // from the original.
  EXPECT_EQ(variant->wearableMesh.name, "HairUnderHat_Mesh");
  EXPECT_EQ(variant->heldScale, engine::Vector3::one());
  EXPECT_EQ(variant->linkedVariant.get(), original);

  original->wearableName = "Buzz Cut";
  // The new name arrives through this call: the fields are copied, so a change to the original
  // needs another OnEnable to reach the variant.
  variant->OnEnable();
  EXPECT_EQ(variant->wearableName, "Buzz Cut");
}

TEST(WearablesTest, SetSlotsOutsideTheSeventeenAreNeverIndexed) {
  WearableSet set;
  auto stray = Named("Stray", "Stray", WearableCategory::None);
  // Slots run from 0 to 16, so 17 is the first number past the end.
  stray->categoryIndex = 17;
  set.UpdateArrayReferences(stray, nullptr);
  // -1 is what ReturnCategoryIndex gives for no slot, so it can plausibly arrive here.
  set.ClearArrayIndex(-1);
  set.SetWearableMaterialReference(std::make_shared<engine::Material>("X"), 40);
  EXPECT_EQ(set.ItemAt(17), nullptr);
  EXPECT_EQ(set.MaterialAt(-3), nullptr);
  // The stray item was dropped, not stored in a neighbouring slot.
  for (const WearableRef& item : set.setArray) EXPECT_EQ(item, nullptr);
}

}  // namespace
