/*
 * Works the customiser's save slots through their buttons and checks both sides of the result: the
 * JSON files in the save folder and the marks on the panel. A test opens the customiser, puts on
 * an item, presses a button and, where an ad comes first, lets engine time pass before it reads
 * the file. Opening also reads the save folder, so files laid out beforehand act as the saves of
 * an earlier run. The last test follows a save out of the customiser and onto a character in
 * another scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "customiser/CleanManager.h"
#include "customiser/GameGlue.h"
#include "customiser/RuntimeSaveManager.h"
#include "platform/engine/Assets.h"
#include "tests/customiser/CustomiserFixture.h"

namespace {

using customisertest::CustomiserFixture;
using nlohmann::json;
using Vantor::WearableIndices;

constexpr const char* kSlots = "Canvas/CustomiserPanel/Slots/";

class SaveSlotsTest : public CustomiserFixture {
 protected:
  // Parsing runs with exceptions off, so text that is not JSON yields a discarded value that a
  // test can check for.
  json SaveJson(const std::string& name = "BoyPlayer.json") const { return json::parse(ReadFile(name), nullptr, false); }
  // A save file of the given slot and style holding the look the fixture's model shows now.
  std::string RecordOf(int slot, const std::string& style) {
    // Filling the record by hand allows slots and styles that the panel itself would not write,
    // such as slot 42. The look comes from the live manager, so the customiser must be open when
    // this is called.
    Vantor::SlotReference record;
    record.slotID = slot;
    record.saveName = "BoyPlayer";
    record.styleName = style;
    record.setData = Saves().loadedCharacterManager->SaveCurrentSetAsData("BoyPlayer");
    return record.ToJson();
  }
};

TEST_F(SaveSlotsTest, ASaveAfterTheAdAndAnOverwriteAfterTheNextRoundTripThroughTheFileAndLoadBack) {
  Open(/*withAds=*/true);
  EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "BoyPlayer.json"));

  Wear("CLOTHES", "CHEST", "Jacket");
  Press(std::string(kSlots) + "Slot0/SaveButton");
  // The reward falls between two and six seconds after the press: at two there must be no file
  // yet, and after four more it must be there.
  engine->RunFor(2);
  EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "BoyPlayer.json")) << "saved before the reward";
  engine->RunFor(4);
  json saved = SaveJson();
  ASSERT_FALSE(saved.is_discarded());
  EXPECT_EQ(saved["slotID"], 0);
  EXPECT_EQ(saved["styleName"], "StylizedMale");
  // The list of equipped items is indexed by slot number.
  EXPECT_EQ(saved["setData"]["equippedWearables"][WearableIndices::chestIndex], "Jacket");
  EXPECT_FALSE(Shown(std::string(kSlots) + "Slot0/SaveButton"));
  EXPECT_EQ(Slot(0).nameField->text, "BoyPlayer");

  // An older file of the same slot goes once the new look is written; another slot's stays.
  WriteFile("Older.json", RecordOf(0, "StylizedMale"));
  // Both files are put in the folder after the panel has opened, and the name Older.json says
  // nothing of its slot. Only the slot number inside each record tells which one the overwrite
  // replaces.
  WriteFile("Slot3.json", RecordOf(3, "StylizedMale"));
  Wear("CLOTHES", "CHEST", "Police Shirt");
  ASSERT_TRUE(Shown(std::string(kSlots) + "Slot0/OverwriteButton"));
  ASSERT_TRUE(Shown("Canvas/CustomiserPanel/SettingUnsaved"));
  Press(std::string(kSlots) + "Slot0/OverwriteButton");
  // The press changes the buttons at once, but the unsaved mark has to wait for the reward, since
  // nothing has been written up to then.
  EXPECT_FALSE(Shown(std::string(kSlots) + "Slot0/OverwriteButton"));
  EXPECT_TRUE(Shown("Canvas/CustomiserPanel/PlayButton"));
  EXPECT_TRUE(Shown("Canvas/CustomiserPanel/SettingUnsaved")) << "cleared before the reward";
  engine->RunFor(6);
  saved = SaveJson();
  EXPECT_EQ(saved["setData"]["equippedWearables"][WearableIndices::chestIndex], "Police Shirt");
  EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "Older.json"));
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() / "Slot3.json"));
  EXPECT_FALSE(Shown("Canvas/CustomiserPanel/SettingUnsaved"));

  // Loading puts the saved look back over whatever is worn.
  Wear("CLOTHES", "CHEST", "Tank Top");
  // Makes sure the worn look differs from the saved one. Otherwise a load that did nothing would
  // pass.
  ASSERT_EQ(Worn(WearableIndices::chestIndex), "Tank Top");
  Press(std::string(kSlots) + "Slot0/LoadButton");
  EXPECT_EQ(Worn(WearableIndices::chestIndex), "Police Shirt");
}

TEST_F(SaveSlotsTest, ASaveIntoAnySlotTakesDownTheUpdateButtonWithTheOtherUnsavedMarks) {
  const std::string panel = std::string(kPanel) + "/";
  // This is slot 0's button in each case, also when the save goes into slot 3. A look saved
  // anywhere is no longer unsaved, so the button must go then too.
  const std::string update = std::string(kSlots) + "Slot0/OverwriteButton";
  struct Case {
    int slot;
    bool withAds;
  };
  for (const Case& c : {Case{0, false}, Case{3, false}, Case{3, true}}) {
    SCOPED_TRACE("slot " + std::to_string(c.slot) + (c.withAds ? " after an ad" : " at once"));
    // Each case needs a fresh start. The old engine is torn down before a new one is built on the
    // same folder, and the previous case's saves are deleted before Open, which would load them.
    engine.reset();
    Reset();
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
    std::filesystem::remove_all(SaveFolder());
    Open(c.withAds);
    Wear("CLOTHES", "CHEST", "Jacket");
    ASSERT_TRUE(Shown(update));

    Press(std::string(kSlots) + "Slot" + std::to_string(c.slot) + "/SaveButton");
    if (c.withAds) {
      engine->RunFor(2);
      EXPECT_TRUE(Shown(update)) << "the look is not saved before the reward";
      engine->RunFor(4);
    }
    // The file is called BoyPlayer.json whichever slot was used, so the slot has to be read from
    // its contents.
    EXPECT_EQ(SaveJson()["slotID"], c.slot);
    EXPECT_FALSE(Shown(update)) << "nothing is left to update";
    EXPECT_FALSE(Shown(panel + "SettingUnsaved"));
    EXPECT_FALSE(Shown(panel + "PointingArrow"));
    EXPECT_TRUE(Shown(panel + "PlayButton"));

    // The next change can be saved again.
    Wear("CLOTHES", "CHEST", "Police Shirt");
    EXPECT_TRUE(Shown(update));
    EXPECT_TRUE(Shown(panel + "SettingUnsaved"));
  }
}

TEST_F(SaveSlotsTest, BadForeignAndStrayFilesAreSkippedAndTheOtherSlotsStillLoad) {
  // A first run writes the look the others are made of.
  Open();
  // The ponytail is the mark by which the saved look is recognised on the model after the restart.
  Wear("LOOKS", "HAIR", "Ponytail");
  // The records are made now because they need the running manager, which the restart below takes
  // away.
  const std::string good = RecordOf(0, "StylizedMale");
  const std::string otherStyle = RecordOf(4, "RobotStyle");
  const std::string farSlot = RecordOf(42, "StylizedMale");
  const std::string negative = RecordOf(-1, "StylizedMale");
  const std::string leftover = RecordOf(2, "StylizedMale");

  engine.reset();
  Reset();
  engine = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
  std::filesystem::remove_all(SaveFolder());
  // Only this file is both readable and meant for an existing slot and style. The slots run from 0
  // to 8, so 42 and -1 fall outside on either side, and half of a record is no longer valid JSON.
  WriteFile("BoyPlayer.json", good);
  WriteFile("Foreign.json", "not a save at all");
  WriteFile("Half.json", good.substr(0, good.size() / 2));
  WriteFile("Robot.json", otherStyle);
  WriteFile("Far.json", farSlot);
  WriteFile("Negative.json", negative);
  WriteFile("BoyPlayer.json.tmp", leftover);  // a save that a kill cut short before its rename
  // A folder whose name looks like a save must be passed over, not opened as a file.
  std::filesystem::create_directories(SaveFolder() / "AFolder.json");
  // Capturing starts before Open, because the files are skipped, and the warnings logged, while it
  // runs.
  engine::LogCapture log;
  Open();

  EXPECT_EQ(Worn(WearableIndices::hairIndex), "Ponytail") << "slot 0 goes on the model";
  EXPECT_EQ(Slot(0).nameField->text, "BoyPlayer");
  EXPECT_FALSE(Slot(0).styleMissing());
  EXPECT_FALSE(Slot(2).wearableSetData) << "the cut-short save";
  EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "BoyPlayer.json.tmp"));
  // A look of a style that no longer exists shows as such: labelled, but not to be loaded.
  EXPECT_TRUE(Slot(4).styleMissing());
  EXPECT_EQ(Slot(4).nameField->text, "BoyPlayer");
  EXPECT_FALSE(Slot(4).loadButton->interactable);
  // Together with slots 0, 2 and 4 checked above, this covers all nine, so no skipped file has
  // ended up in some other slot.
  for (int i : {1, 3, 5, 6, 7, 8}) EXPECT_FALSE(Slot(i).wearableSetData) << i;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Skipped Foreign.json"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Skipped Half.json"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Skipped Far.json: no slot 42"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Skipped Negative.json: no slot -1"));
}

TEST_F(SaveSlotsTest, WithoutAReadyAdTheOverwriteOnlyTellsSoAndAFailedWriteKeepsTheOldSave) {
  Open();  // no ad manager: the save button writes at once
  Press(std::string(kSlots) + "Slot0/SaveButton");
  const std::string first = ReadFile("BoyPlayer.json");
  ASSERT_FALSE(first.empty());

  Wear("CLOTHES", "CHEST", "Jacket");
  // Without an ad manager the first save is written at once, but an overwrite is not: it shows the
  // notice, hides its own button and leaves both the file and the unsaved mark as they were.
  Press(std::string(kSlots) + "Slot0/OverwriteButton");
  EXPECT_TRUE(Shown("Canvas/CustomiserPanel/NotadsAvailble"));
  EXPECT_FALSE(Shown("Canvas/CustomiserPanel/PointingArrow"));
  EXPECT_TRUE(Shown("Canvas/CustomiserPanel/PlayButton"));
  EXPECT_FALSE(Shown(std::string(kSlots) + "Slot0/OverwriteButton"));
  EXPECT_TRUE(Shown("Canvas/CustomiserPanel/SettingUnsaved"));
  EXPECT_EQ(ReadFile("BoyPlayer.json"), first);

  // The write cannot land: the old save stays whole and the look stays marked unsaved.
  std::filesystem::create_directories(SaveFolder() / "BoyPlayer.json.tmp" / "in-the-way");
  engine::LogCapture log;
  // A save goes to the .tmp name first and is then renamed, so a folder of that name stops it
  // before the old file is touched. The folder has a child so that it cannot be cleared away as an
  // empty one. The slot is called directly because the button stops at the missing ad.
  EXPECT_FALSE(Slot(0).GenerateSaveSlotFile(&Saves()));
  EXPECT_EQ(ReadFile("BoyPlayer.json"), first);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "could not be written"));
  EXPECT_TRUE(Shown("Canvas/CustomiserPanel/SettingUnsaved"));
}

TEST_F(SaveSlotsTest, TwoQuickNoAdsPopupsHideThreeSecondsAfterTheFirst) {
  Open();
  CharacterCustmization& frame = *CharacterCustmization::Instance;
  frame.NotadsAvailblePopup();
  engine->RunFor(1);
  frame.NotadsAvailblePopup();
  // The popups come at 0 and 1 seconds, so this check is at 2.9 and the next at 3.1. The notice
  // must go at 3, counted from the first call. Counted from the second it would stay until 4.
  engine->RunFor(1.9);
  EXPECT_TRUE(Shown("Canvas/CustomiserPanel/NotadsAvailble"));
  engine->RunFor(0.2);
  EXPECT_FALSE(Shown("Canvas/CustomiserPanel/NotadsAvailble"));
}

TEST_F(SaveSlotsTest, TheCityLoaderPutsSlotZeroOnThePlayerAndFallsBackToItsOwnManagerWithoutAHub) {
  Open();
  // The overalls mark the look in both scenes that follow.
  Wear("CLOTHES", "CHEST", "Overalls");
  Press(std::string(kSlots) + "Slot0/SaveButton");
  engine->LoadSceneNow("MainPlay");
  engine->RunFrames(2);
  engine::GameObject* model = engine->activeScene()->FindByPath("BoyPlayer(Clone)/PlayerModel");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetComponent<Vantor::ModularCharacter>()->currentSet.ItemAt(WearableIndices::chestIndex)->wearableName,
            "Overalls");

  // No hub: a loader with a save manager of its own.
  engine->RegisterScene("Hubless", [](engine::Scene& scene) {
    // The builder runs when the scene is loaded. It sets up by hand what the loader needs: a save
    // manager with the style and one slot, a model, and a manager to dress it.
    auto& saves = scene.CreateObject("Saves").AddComponent<Vantor::RuntimeSaveManager>();
    saves.isMainPlay = true;
    saves.stylesToLoadFrom = {scene.engine().Service<engine::Assets>().Load<Vantor::CharacterStyle>("StylizedMale")};
    // A single slot is enough, since the save made above went into slot 0.
    saves.saveSlots = {scene.CreateObject("Slot0").AddComponent<Vantor::SaveSlot>()};
    engine::GameObject* figure = scene.engine().Instantiate("StylizedMaleModel");
    auto& dresser = figure->AddComponent<Vantor::CleanManager>();
    auto& loader = figure->AddComponent<Vantor::CustomModularLoader>();
    loader.loadedCharacterManager = dresser;
    loader.runtimeSaveManager = saves;
  });
  engine->LoadSceneNow("Hubless");
  engine->RunFrames(2);
  auto* character = engine->FindObjectOfType<Vantor::ModularCharacter>();
  ASSERT_NE(character, nullptr);
  // Nothing in the scene's builder names this item, so it can only have come from the save.
  EXPECT_EQ(character->currentSet.ItemAt(WearableIndices::chestIndex)->wearableName, "Overalls");
}

}  // namespace
