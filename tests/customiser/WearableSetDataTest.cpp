/*
 * Checks that a character's look survives capture, JSON, reading back and being worn by a second
 * model, and that unusable records or names are refused. The tests start from the stage built in
 * SetUp; several call DressUp first, so that a field lost on the way shows as a difference from
 * the defaults. WearableSetData holds names only, so a look is captured with SaveCurrentSetAsData,
 * turned back into items with ConvertWearableSetData, and then put on. The file tests run the same
 * steps through WearableSetFiles, and compare captures to see whether a model changed.
 */
#include "customiser/WearableSetData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "customiser/WearableSetFiles.h"
#include "platform/engine/Log.h"
#include "tests/customiser/CharacterFixture.h"

namespace {

using namespace Vantor;
using customisertest::Strategy;
using I = WearableIndices;

class SetDataTest : public customisertest::CharacterFixture {
 protected:
  void SetUp() override { Stage(Strategy::Clean); }

  // A second model on the same stage, dressed in its defaults.
  ModularCharacterManager& FreshModel() {
    engine::GameObject* second = engine->Instantiate(std::string(scenes::kStylizedMaleModel));
    auto& fresh = second->AddComponent<CleanManager>();
    // One frame runs before the reference is handed out, so callers never read a manager that has
    // not started up.
    engine->RunFrame();
    return fresh;
  }

  // A look far from the defaults: other items and colours, a tan skin, blue eyes, morphs.
  void DressUp() {
    manager->EquipWearable(Item("Police Shirt"));
    // The second material, read back later as "Police Shirt White", so a capture has to carry the
    // material as well as the item.
    manager->SetWearableToNewMaterial(Item("Police Shirt"), Item("Police Shirt")->availableMaterials[1]);
    manager->EquipWearable(Item("Shorts"));
    manager->EquipWearable(Item("Boots"));
    // With the hat on, the hair slot holds the hair's variant, which gives the capture test a slot
    // where the name alone does not identify the item.
    manager->EquipWearable(Item("Police Hat"));
    manager->EquipWearable(Item("Glasses"));
    manager->EquipWearable(Item("Baton"));
    manager->SetBodyMaterial(style()->availableSkinStyles[1]->bodyMats[0]);
    manager->SetFaceMaterial(style()->availableSkinStyles[1]->faceMats[0]);
    manager->SetEyeMaterial(style()->availableEyeStyles[0]->styleMaterials[1].styleMaterial);
    manager->SetBrowMaterial(style()->availableBrowStyles[0]->styleMaterials[1].styleMaterial);
    manager->SetBlendshapeOnAllMeshes("Body_Fat_Morph", 40);
    manager->SetBlendshapeOnAllMeshes("Nose_Morph", 75);
    engine->RunFrame();
  }

  // The root handed to WearableSetFiles; sets are stored below it in a folder for each style.
  std::filesystem::path data() const { return folder.path(); }
};

TEST_F(SetDataTest, ALookWrittenAsJsonAndReadIntoAFreshModelIsTheSameLook) {
  DressUp();
  const WearableSetData captured = manager->SaveCurrentSetAsData("ignored");
  EXPECT_EQ(captured, manager->SaveCurrentSetAsData("another name"));  // the name is not used
  EXPECT_EQ(captured.characterStyleName, "StylizedMale");
  EXPECT_EQ(captured.equippedWearables[I::chestIndex], "Police Shirt");
  EXPECT_EQ(captured.wearableMaterials[I::chestIndex], "Police Shirt White");
  EXPECT_EQ(captured.equippedWearables[I::hairIndex], "Short Hair");  // the variant, under its original's name
  // An empty slot is written as an empty name, not left out, so that an entry's position stays its
  // slot number.
  EXPECT_EQ(captured.equippedWearables[I::backIndex], "");
  EXPECT_EQ(captured.eyeMaterialName, "Eyes Blue");

  std::string error;
  const std::optional<WearableSetData> read = WearableSetData::FromJson(captured.ToJson(), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, captured);

  ModularCharacterManager& fresh = FreshModel();
  // Guards the comparison below: if the fresh model already matched, equality after equipping
  // would prove nothing.
  ASSERT_NE(fresh.SaveCurrentSetAsData(""), captured);
  fresh.EquipWearableSet(fresh.ConvertWearableSetData(*read), true);
  engine->RunFrame();
  EXPECT_EQ(fresh.SaveCurrentSetAsData(""), captured);
  const WearableSet& look = fresh.model()->currentSet;
  // Compares the items themselves. A hair variant and its original share one name, so equal
  // captures could still hide the wrong one of the two.
  for (int slot = 0; slot < I::slotCount; ++slot) EXPECT_EQ(look.ItemAt(slot), worn().ItemAt(slot)) << slot;
  // Looks at the mesh on stage, since matching records would not show that the morph had reached
  // the newly equipped shirt.
  auto* chest = dynamic_cast<engine::SkinnedMeshRenderer*>(look.RendererAt(I::chestIndex));
  EXPECT_EQ(chest->GetBlendShapeWeight(chest->sharedMesh()->GetBlendShapeIndex("Body_Fat_Morph")), 40);
  EXPECT_EQ(look.RendererAt(I::chestIndex)->sharedMaterialAt(1)->name, "Police Shirt White");
}

TEST_F(SetDataTest, TheJsonKeepsTheFieldOrderAndSeventeenEntriesPerArray) {
  const std::string text = manager->SaveCurrentSetAsData("").ToJson();
  // Position 0 means the text starts exactly like this, without whitespace, and with the items in
  // slot order: Hoodie in slot 0, Jeans in slot 1.
  EXPECT_EQ(text.find("{\"characterStyleName\":\"StylizedMale\",\"equippedWearables\":[\"Hoodie\",\"Jeans\""), 0u);
  // ordered_json keeps the keys as written; plain nlohmann::json would sort them and hide a
  // changed order.
  const auto json = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"characterStyleName", "equippedWearables", "wearableMaterials",
                                            "characterBodyMorphs", "characterFaceMorphs", "bodyMaterialName",
                                            "faceMaterialName", "eyeMaterialName", "browMaterialName"}));
  EXPECT_EQ(json["equippedWearables"].size(), 17u);
  EXPECT_EQ(json["wearableMaterials"][I::backIndex], "");
  EXPECT_EQ(json["characterBodyMorphs"][0]["morphName"], "Body_Fat_Morph");
}

TEST_F(SetDataTest, RecordsThatAreNotASetAreRefused) {
  WearableSetData good;
  // One morph gives the last bad record something to spoil, and 12.5 is exact in binary, so the
  // final equality is not upset by rounding.
  good.characterBodyMorphs = {CharacterMorph("Body_Fat_Morph", 12.5f)};
  auto json = nlohmann::ordered_json::parse(good.ToJson());
  // Each change is made to its own copy of the good record, so a refusal can be traced to a single
  // fault.
  auto variant = [&](auto change) {
    auto copy = json;
    change(copy);
    return copy.dump();
  };
  // After the two texts that are no record at all come 16 entries, 18 entries, a number for a
  // name, a missing field and text for a number.
  const std::string bad[] = {
      "{not json",
      "[1, 2]",
      variant([](auto& j) { j["equippedWearables"].erase(0); }),
      variant([](auto& j) { j["wearableMaterials"].push_back(""); }),
      variant([](auto& j) { j["equippedWearables"][3] = 7; }),
      variant([](auto& j) { j.erase("browMaterialName"); }),
      variant([](auto& j) { j["characterBodyMorphs"][0]["morphValue"] = "high"; }),
  };
  for (const std::string& text : bad) {
    std::string error;
    EXPECT_FALSE(WearableSetData::FromJson(text, error)) << text;
    EXPECT_FALSE(error.empty());
  }
  // The counterpart: the unchanged record is accepted, so the refusals above come from the
  // changes.
  std::string error;
  EXPECT_EQ(WearableSetData::FromJson(good.ToJson(), error), good);
}

TEST_F(SetDataTest, ConvertingLooksUpNamesDatabaseByDatabaseAndLeavesUnknownOnesEmpty) {
  WearableSetData data = manager->SaveCurrentSetAsData("");
  data.equippedWearables[I::backIndex] = "Jetpack";
  data.wearableMaterials[I::chestIndex] = "Hoodie Gold";
  data.eyeMaterialName = "Eyes Violet";
  const WearableSet set = manager->ConvertWearableSetData(data);
  EXPECT_EQ(set.ItemAt(I::backIndex), nullptr);
  EXPECT_EQ(set.ItemAt(I::chestIndex), Item("Hoodie"));
  // Item and material are looked up separately: an unknown material name leaves the Hoodie in its
  // slot and only the material null.
  EXPECT_EQ(set.MaterialAt(I::chestIndex), nullptr);
  EXPECT_EQ(set.setEyeMaterial, nullptr);
  EXPECT_EQ(set.setBodyMaterial, worn().setBodyMaterial);

  // A set with no items at all, put on whole: only the defaults stay.
  manager->EquipWearable(Item("Scarf"));
  manager->EquipWearable(Item("Boots"));
  manager->EquipWearableSet(WearableSet{}, true);
  engine->RunFrame();
  EXPECT_EQ(worn().ItemAt(I::neckIndex), nullptr);
  EXPECT_EQ(NameIn(I::feetIndex), "Sneakers");
}

TEST_F(SetDataTest, ACapturedSetStaysAsItWasAndRestoresTheLook) {
  DressUp();
  // Unlike SaveCurrentSetAsData, this capture keeps the name it is given, and it holds items
  // instead of their names.
  const WearableSet saved = manager->SaveCurrentSet("Patrol");
  EXPECT_EQ(saved.setName, "Patrol");
  EXPECT_EQ(saved.styleName, "StylizedMale");
  manager->RevertSetToDefaults();
  engine->RunFrame();
  EXPECT_EQ(NameIn(I::chestIndex), "Hoodie");
  EXPECT_EQ(worn().ItemAt(I::eyewearIndex), nullptr);
  EXPECT_EQ(saved.ItemAt(I::chestIndex), Item("Police Shirt"));  // a snapshot, not the model's arrays
  manager->EquipWearableSet(saved, true);
  // Read with no frame in between: the slots are already filled when EquipWearableSet returns.
  EXPECT_EQ(NameIn(I::chestIndex), "Police Shirt");
  EXPECT_EQ(NameIn(I::eyewearIndex), "Glasses");
}

TEST_F(SetDataTest, NamedSetFilesRoundTripAndNamesNeverLeaveTheirFolder) {
  DressUp();
  ASSERT_TRUE(WearableSetFiles::SaveDataAsJSON(*manager, data(), "Patrol Look"));
  EXPECT_TRUE(std::filesystem::is_regular_file(data() / "StylizedMale Saves" / "Patrol Look.json"));
  const WearableSetData look = manager->SaveCurrentSetAsData("");

  engine::LogCapture log;
  // Covers the empty name, the two dot entries, both kinds of slash, a real tab character and a
  // colon.
  for (const char* name : {"", ".", "..", "../escape", "a/b", "a\\b", "tab\there", "C:x"}) {
    EXPECT_FALSE(WearableSetFiles::SaveDataAsJSON(*manager, data(), name)) << name;
    EXPECT_FALSE(WearableSetFiles::IsValidSetName(name)) << name;
  }
  std::size_t files = 0;
  // The count starts at the root, so "../escape", which would land beside the style's folder,
  // would be found too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);

  ModularCharacterManager& fresh = FreshModel();
  EXPECT_TRUE(WearableSetFiles::LoadCharacterFromJSON(fresh, data(), "Patrol Look"));
  EXPECT_EQ(fresh.SaveCurrentSetAsData(""), look);
  // Drops earlier lines so that the messages checked below come from the failed loads.
  log.Clear();
  EXPECT_FALSE(WearableSetFiles::LoadCharacterFromJSON(fresh, data(), "Missing"));
  EXPECT_TRUE(log.Contains("The specified file does not exist."));
  EXPECT_FALSE(WearableSetFiles::LoadCharacterFromJSON(fresh, data() / "nowhere", "Patrol Look"));
  EXPECT_TRUE(log.Contains("The specified folder does not exist."));
}

TEST_F(SetDataTest, ABrokenOrUnknownSetFileChangesNothingAndSaysSoOnce) {
  // This local hides the fixture's member of the same name; data() still returns the fixture's
  // root.
  const std::filesystem::path folder = WearableSetFiles::SetFolder(data(), "StylizedMale");
  std::filesystem::create_directories(folder);
  WearableSetData unknown = manager->SaveCurrentSetAsData("");
  // The record is well formed, and ConvertWearableSetData alone would just leave the slot empty;
  // loading from a file is stricter and refuses the whole set.
  unknown.equippedWearables[I::chestIndex] = "Space Suit";
  WearableSetData shortArrays = manager->SaveCurrentSetAsData("");
  auto json = nlohmann::ordered_json::parse(shortArrays.ToJson());
  // Removes the last of the seventeen entries, index 16, leaving 16.
  json["equippedWearables"].erase(16);
  const std::pair<const char*, std::string> files[] = {
      {"Torn", "{\"characterStyleName\": \"StylizedMale\", \"equippedWe"},
      {"Short", json.dump()},
      {"Unknown", unknown.ToJson()},
      {"Huge", manager->SaveCurrentSetAsData("").ToJson() + std::string(WearableSetFiles::kMaxSetFileBytes, ' ')},
  };
  // The files were captured without the scarf, so even a partly applied load would differ from the
  // look recorded next.
  manager->EquipWearable(Item("Scarf"));
  const WearableSetData before = manager->SaveCurrentSetAsData("");
  for (const auto& [name, text] : files) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load reads it.
    std::ofstream(folder / (std::string(name) + ".json")) << text;
    engine::LogCapture log;
    EXPECT_FALSE(WearableSetFiles::LoadCharacterFromJSON(*manager, data(), name)) << name;
    EXPECT_EQ(log.lines().size(), 1u) << name;
    EXPECT_EQ(manager->SaveCurrentSetAsData(""), before) << name;
  }
}

}  // namespace
