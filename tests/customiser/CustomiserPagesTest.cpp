/*
 * Works the customiser's pages as a player would and checks that the buttons, the model's current
 * set, the unsaved notice and the coins agree. A test opens the screen through the fixture,
 * presses buttons by path and reads the outcome from the model, the page component or the
 * preferences. Where a button is locked or a second call is wanted, the page's method is called
 * directly. The steps build on each other: each starts from the clothes, hooks and keys the one
 * before it left.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/hub/Wallet.h"
#include "customiser/GameGlue.h"
#include "tests/customiser/CustomiserFixture.h"

namespace {

using customisertest::CustomiserFixture;
using Vantor::WearableIndices;

constexpr const char* kScreen = "Canvas/CustomiserPanel/";
constexpr const char* kCosmetics = "Canvas/CustomiserPanel/CosmeticPage/PageBody/";
constexpr const char* kWearables = "Canvas/CustomiserPanel/WearablePage/PageBody/";

class CustomiserPagesTest : public CustomiserFixture {
 protected:
  // Puts both hooks away by hand, so that a later HooksShown can be true only if the change in
  // between brought them back.
  void HideHooks() {
    At(std::string(kScreen) + "PointingArrow").SetActive(false);
    At(std::string(kScreen) + "Slots/Slot0/OverwriteButton").SetActive(false);
  }
  // True only with both on screen. A false result therefore does not say which of the two is
  // hidden.
  bool HooksShown() {
    return Shown(std::string(kScreen) + "PointingArrow") && Shown(std::string(kScreen) + "Slots/Slot0/OverwriteButton");
  }
  // No material gives an empty name, so a comparison fails with a readable message instead of a
  // null access.
  std::string Material(const Vantor::MaterialRef& material) { return material ? material->name : ""; }
};

TEST_F(CustomiserPagesTest, TheArrowToTheSaveSlotsStaysWithTheUnsavedNoticeAsRowsOpenAndTheScreenOpensAgain) {
  const std::string arrow = std::string(kScreen) + "PointingArrow";
  const std::string unsaved = std::string(kScreen) + "SettingUnsaved";
  Open();
  EXPECT_FALSE(Shown(arrow)) << "nothing to save yet";
  Wear("CLOTHES", "CHEST", "Jacket");
  ASSERT_TRUE(Shown(arrow));
  ASSERT_TRUE(Shown(unsaved));

  // Another row of the same menu.
  Press(std::string(kWearables) + "CLOTHESMenu/BACKButton");
  EXPECT_TRUE(Shown(arrow));

  // Back to the main panel and into the customiser again: the wearables page opens anew.
  Press(std::string(kScreen) + "BackButton");
  engine->RunFor(1);
  // The panel must really have closed, or the checks below would see the first opening and not the
  // second.
  ASSERT_FALSE(Shown(kPanel));
  Press("Canvas/MainMenuPanel/CustomiseButton");
  engine->RunFor(1);
  EXPECT_TRUE(Shown(unsaved));
  EXPECT_TRUE(Shown(arrow));
  EXPECT_TRUE(Shown(std::string(kScreen) + "Slots/Slot0/OverwriteButton"));
  // While a change is unsaved the play button stays away, and the overwrite button of slot 0 is
  // offered instead.
  EXPECT_FALSE(Shown(std::string(kScreen) + "PlayButton"));

  // Choosing another menu of categories puts the arrow away until the next change.
  Press(std::string(kWearables) + "TopCategories/LOOKSButton");
  EXPECT_FALSE(Shown(arrow));
  EXPECT_TRUE(Shown(unsaved));
}

TEST_F(CustomiserPagesTest, TheCosmeticsPageShowsTheUnsavedHooksForEveryChangeButTheBodySkin) {
  Open();
  Press(std::string(kScreen) + "Tabs/COSMETICSTab");
  ASSERT_TRUE(Shown(std::string(kCosmetics) + "SkinRow/Content/Dark"));
  HideHooks();

  Press(std::string(kCosmetics) + "SkinRow/Content/Dark");
  // One swatch sets two materials, body and face, so both are compared.
  EXPECT_EQ(Material(Model().currentSet.setBodyMaterial), "Skin Dark");
  EXPECT_EQ(Material(Model().currentSet.setFaceMaterial), "Face Dark");
  EXPECT_TRUE(HooksShown());

  // Tapping the skin already chosen changes nothing and shows nothing.
  HideHooks();
  Press(std::string(kCosmetics) + "SkinRow/Content/Dark");
  EXPECT_FALSE(HooksShown());

  // Each skin has one face and one body material, so the shifters' arrows are locked; their
  // page handlers run as the arrows would call them.
  EXPECT_FALSE(At(std::string(kCosmetics) + "BodyShifter/NextButton").GetComponent<engine::Button>()->interactable);
  Cosmetics().UpdateBodyMaterial();
  // Checked one by one, because a false HooksShown would already be satisfied with only one of
  // them hidden.
  EXPECT_FALSE(Shown(std::string(kScreen) + "PointingArrow"));
  EXPECT_FALSE(Shown(std::string(kScreen) + "Slots/Slot0/OverwriteButton"));
  // The hooks are still hidden from the steps above, so the face handler alone has to bring them
  // up.
  Cosmetics().UpdateFaceMaterial();
  EXPECT_TRUE(HooksShown());

  HideHooks();
  Press(std::string(kCosmetics) + "EyeColours/Eyes/Eyes Green");
  EXPECT_EQ(Material(Model().currentSet.setEyeMaterial), "Eyes Green");
  // The indices count from 0: Eyes Green is 2 here, and Eyes Blue is 1 in the next test.
  EXPECT_EQ(Cosmetics().currentEyeColourIndex, 2);
  EXPECT_TRUE(HooksShown());
  HideHooks();
  Press(std::string(kCosmetics) + "BrowColours/Brows/Brows Blond");
  EXPECT_EQ(Material(Model().currentSet.setBrowMaterial), "Brows Blond");
  EXPECT_TRUE(HooksShown());
}

TEST_F(CustomiserPagesTest, TheSavedEyesAndBrowsStayWhenTheCosmeticsPageLoadsAfterThem) {
  Open();
  Press(std::string(kScreen) + "Tabs/COSMETICSTab");
  Press(std::string(kCosmetics) + "EyeColours/Eyes/Eyes Blue");
  Press(std::string(kCosmetics) + "BrowColours/Brows/Brows Blond");
  Press(std::string(kScreen) + "Slots/Slot0/SaveButton");

  // The next visit: the save manager puts slot 0 on, and whichever way round the page loads its
  // swatches, the saved eyes and brows are what the model shows.
  engine->LoadSceneNow("MainMenu");
  engine->RunFrames(2);
  MenueScreensController::instance->OpenNewScreen(MenueScreenType::ItemSelectionScreen);
  engine->RunFor(1);
  EXPECT_EQ(Material(Model().currentSet.setEyeMaterial), "Eyes Blue");
  // Loading the page's data once more, now that the save is on, gives the order in which the page
  // could put its own first swatch over the saved one. The two indices must follow the saved
  // materials as well, 1 for each.
  Cosmetics().LoadPageData();
  EXPECT_EQ(Material(Model().currentSet.setEyeMaterial), "Eyes Blue");
  EXPECT_EQ(Material(Model().currentSet.setBrowMaterial), "Brows Blond");
  EXPECT_EQ(Cosmetics().currentEyeColourIndex, 1);
  EXPECT_EQ(Cosmetics().currentBrowColourIndex, 1);
}

TEST_F(CustomiserPagesTest, TheWearablesPageListsTheStylesItemsButTheDefaultsAndDressesByCategory) {
  Open();
  // Page 0's data is loaded twice at the start; its rows are built once.
  const auto& chest = Wearables().wearableShifters.front();
  ASSERT_EQ(chest->itemsCategory, Vantor::WearableCategory::Chest);
  EXPECT_EQ(chest->wearableButtonList.size(), 4u) << "Jacket, Police Shirt, Tank Top, Overalls; not the hoodie";

  // The default hands are left out of their row: the gloves alone, paged by no arrow.
  Press(std::string(kWearables) + "TopCategories/CLOTHESButton");
  Press(std::string(kWearables) + "CLOTHESMenu/HANDSButton");
  // Shifter 3 is the one behind the HANDS row.
  EXPECT_EQ(Wearables().wearableShifters[3]->wearableButtonList.size(), 1u);
  EXPECT_FALSE(Shown(std::string(kWearables) + "Rows/HANDSRow/NextButton"));
  EXPECT_FALSE(Shown(std::string(kWearables) + "ItemPanel/EmptyLabel"));
  Press(std::string(kWearables) + "CLOTHESMenu/CHESTButton");
  EXPECT_FALSE(Shown(std::string(kWearables) + "ItemPanel/EmptyLabel"));
  // The hoodie has no button in the row, being the default, yet the panel still names it as the
  // piece worn.
  EXPECT_EQ(At(std::string(kWearables) + "ItemPanel/EquippedName").GetComponent<engine::Text>()->text, "Hoodie");

  Press(std::string(kWearables) + "Rows/CHESTRow/Content/Jacket");
  EXPECT_EQ(Worn(WearableIndices::chestIndex), "Jacket");
  // One step on from the jacket's first colour, index 0, leads to index 1, Jacket Black.
  Press(std::string(kWearables) + "ItemPanel/MaterialShifter/NextButton");
  EXPECT_EQ(Material(Model().currentSet.MaterialAt(WearableIndices::chestIndex)), "Jacket Black");
  EXPECT_EQ(Wearables().currentWearableMatIndex, 1);
  // The same item again changes nothing, its colour included.
  Press(std::string(kWearables) + "Rows/CHESTRow/Content/Jacket");
  EXPECT_EQ(Material(Model().currentSet.MaterialAt(WearableIndices::chestIndex)), "Jacket Black");

  Press(std::string(kWearables) + "ItemPanel/RemoveButton");
  EXPECT_EQ(Worn(WearableIndices::chestIndex), "Hoodie") << "the default comes back";
  // A default piece counts as nothing equipped: the model wears the hoodie again while the label
  // says None. This is also why the second removal below ends in the log message.
  EXPECT_EQ(At(std::string(kWearables) + "ItemPanel/EquippedName").GetComponent<engine::Text>()->text, "None");
  // The capture must exist before the call whose message it is meant to catch.
  engine::LogCapture log;
  Wearables().RemoveWearable();
  EXPECT_TRUE(log.Contains("There is nothing equipped in this slot to remove."));
}

TEST_F(CustomiserPagesTest, TheMorphSlidersShapeTheModelAndRandomiseWithinTheirRange) {
  Open();
  Press(std::string(kScreen) + "Tabs/MORPHSTab");
  auto& page = *At(std::string(kScreen) + "MorphPage").GetComponent<Vantor::Demos::MorphPage>();
  page.morphSliders[0]->displaySlider->SetValue(40);
  EXPECT_EQ(page.morphSliders[0]->currentValue, 40);
  const auto morphValue = [&](const std::string& name) {
    for (const auto& morph : Model().currentSet.bodyMorphs) {
      if (morph.morphName == name) return morph.morphValue;
    }
    // A name missing from the list gives -1, which lies below the sliders' range and so cannot
    // pass for a value.
    return -1.f;
  };
  // morphValue reads the set's list and not the mesh, so the list is first brought up to date from
  // the chest's renderer.
  Model().currentSet.UpdateBodyMorphList(Model().currentSet.RendererAt(WearableIndices::chestIndex));
  EXPECT_EQ(morphValue("Body_Fat_Morph"), 40);

  page.RandomizeAllSliders();
  // The values are random, so only their range, 0 to 65 with both ends allowed, and their match
  // with the visible slider can be checked.
  for (const auto& morph : page.morphSliders) {
    EXPECT_GE(morph->currentValue, 0);
    EXPECT_LE(morph->currentValue, 65);
    EXPECT_EQ(morph->displaySlider->value(), morph->currentValue);
  }
  // Comes after the random values, so that there is something to reset.
  page.ResetAllSliders();
  for (const auto& morph : page.morphSliders) EXPECT_EQ(morph->displaySlider->value(), 0);
}

TEST_F(CustomiserPagesTest, AnItemIsBoughtOnceForCoinsNeverBelowNothingOrUnlockedByAGrantedAd) {
  Open(/*withAds=*/true);
  engine::GameObject& item = At(std::string(kWearables) + "Rows/CHESTRow/Content/Jacket");
  auto& lock = item.AddComponent<Vantor::ItemLocked>();
  // The jacket costs 1000, and here the wallet must hold more than the price: 1000 coins are
  // refused, 1001 leave 1. The weapon screen differs, as exactly 1000 buys the shotgun there.
  engine->prefs().SetInt("coins", 1000);
  lock.Buy();
  EXPECT_EQ(Wallet::Balance(), 1000);
  EXPECT_FALSE(lock.IsUnlocked());
  // The popup is looked for a few frames after the refusal, not straight after the call.
  engine->RunFrames(3);
  EXPECT_TRUE(Shown("Canvas/NoCashPopup"));

  engine->prefs().SetInt("coins", 1001);
  lock.Buy();
  EXPECT_EQ(Wallet::Balance(), 1);
  EXPECT_TRUE(lock.IsUnlocked());
  EXPECT_EQ(engine->prefs().GetInt("JacketUnlocked"), 1);
  // A full wallet makes a second charge visible: had the unlocked jacket been paid for again, 4000
  // would be left.
  engine->prefs().SetInt("coins", 5000);
  lock.Buy();
  EXPECT_EQ(Wallet::Balance(), 5000) << "charged once";

  // A second item is needed, since the jacket is already unlocked.
  auto& other = At(std::string(kWearables) + "Rows/CHESTRow/Content/Overalls").AddComponent<Vantor::ItemLocked>();
  other.WatchAdToUnlock();
  EXPECT_FALSE(other.IsUnlocked());
  // The fixture's ads grant after five seconds, so six seconds lie past the reward. The check
  // above makes sure that asking for the ad alone does not unlock anything.
  engine->RunFor(6);
  EXPECT_TRUE(other.IsUnlocked());
}

TEST_F(CustomiserPagesTest, PlayGoesThroughTheIntroOnlyTheFirstTime) {
  Open();
  Press(std::string(kScreen) + "PlayButton");
  engine->RunFrames(2);
  EXPECT_EQ(engine->activeSceneName(), "VeskIntro");
  // The key is set while the intro is still on screen, not at its end, so an intro left halfway
  // counts as seen.
  EXPECT_EQ(engine->prefs().GetInt("VeskIntro"), 1);
  engine->RunFor(5);
  EXPECT_EQ(engine->activeSceneName(), "MainPlay");
  EXPECT_FALSE(CharacterCustmization::Instance) << "the screen is gone with the menu";

  engine->LoadSceneNow("MainMenu");
  engine->RunFrames(2);
  MenueScreensController::instance->OpenNewScreen(MenueScreenType::ItemSelectionScreen);
  engine->RunFor(1);
  Press(std::string(kScreen) + "PlayButton");
  engine->RunFrames(2);
  // The preferences were not cleared in between, so the stored key sends this press straight to
  // the city within the two frames that led to the intro before.
  EXPECT_EQ(engine->activeSceneName(), "MainPlay");
}

}  // namespace
