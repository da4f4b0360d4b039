#include "customiser/CharacterLookShowcase.h"

#include <gtest/gtest.h>

#include "tests/customiser/CharacterFixture.h"

namespace {

using namespace Vantor;
using customisertest::CharacterFixture;
using customisertest::Strategy;

class CharacterLookShowcaseTest : public CharacterFixture {};

// A look whose skin, eye, brow or colour choice the style does not have still dresses the model
// in the rest, and the choice it names is left as the defaults put it.
TEST_F(CharacterLookShowcaseTest, ALookNamingAChoiceTheStyleLacksKeepsTheDefaultsForIt) {
  struct Case {
    const char* name;
    CharacterLook look;
  };
  const Case cases[] = {
      {"skin past the list", {"Skin", {{"Shorts", 0}}, 7, 0, 0, {}}},
      {"skin below the list", {"Skin", {{"Shorts", 0}}, -1, 0, 0, {}}},
      {"eyes past the list", {"Eyes", {{"Shorts", 0}}, 0, 99, 0, {}}},
      {"brows below the list", {"Brows", {{"Shorts", 0}}, 0, 0, -2, {}}},
      {"colour below the list", {"Colour", {{"Shorts", -1}}, 0, 0, 0, {}}},
  };
  Stage(Strategy::Clean);
  auto& showcase = model->AddComponent<CharacterLookShowcase>();
  showcase.manager = *manager;
  for (const Case& c : cases) showcase.looks.push_back(c.look);
  const WearableRef shorts = Item("Shorts");
  ASSERT_NE(shorts, nullptr);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    manager->RevertSetToDefaults();
    const WearableSet defaults = worn();
    showcase.WearLook(static_cast<int>(i));
    engine->RunFrame();
    EXPECT_EQ(worn().ItemAt(shorts->categoryIndex), shorts);
    const CharacterLook& look = cases[i].look;
    if (look.skin != 0) {
      EXPECT_EQ(worn().setBodyMaterial, defaults.setBodyMaterial);
      EXPECT_EQ(worn().setFaceMaterial, defaults.setFaceMaterial);
    }
    if (look.eyes != 0) {
      EXPECT_EQ(worn().setEyeMaterial, defaults.setEyeMaterial);
    }
    if (look.brows != 0) {
      EXPECT_EQ(worn().setBrowMaterial, defaults.setBrowMaterial);
    }
    if (look.items.front().second != 0) {
      EXPECT_EQ(worn().MaterialAt(shorts->categoryIndex), shorts->DefaultMaterial());
    }
  }
}

}  // namespace

// Each look starts from the defaults, which shape nothing: a morph of the look worn before does
// not stay on the next one, whichever order the looks are worn in.
TEST_F(CharacterLookShowcaseTest, ALookKeepsNoMorphOfTheLookWornBeforeIt) {
  Stage(Strategy::Clean);
  auto& showcase = model->AddComponent<CharacterLookShowcase>();
  showcase.manager = *manager;
  showcase.looks = {{"Plain", {}, 0, 0, 0, {}},
                    {"Heavy", {{"Boots", 0}}, 0, 0, 0, {{"Body_Fat_Morph", 45}, {"Jaw_Morph", 60}}},
                    {"Nosy", {{"Shorts", 0}}, 0, 0, 0, {{"Nose_Morph", 70}, {"Body_Fat_Morph", 15}}}};
  struct Case {
    int before;
    int look;
    float bodyFat;
    float jaw;
    float nose;
  };
  const Case cases[] = {{1, 0, 0, 0, 0}, {1, 2, 15, 0, 70}, {2, 1, 45, 60, 0}, {2, 0, 0, 0, 0}};
  constexpr int kChest = WearableIndices::chestIndex;
  constexpr int kFace = WearableIndices::faceIndex;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.look));
    showcase.WearLook(c.before);
    engine->RunFrame();
    showcase.WearLook(c.look);
    engine->RunFrame();
    EXPECT_EQ(Weight(kChest, "Body_Fat_Morph"), c.bodyFat);
    EXPECT_EQ(Weight(kFace, "Jaw_Morph"), c.jaw);
    EXPECT_EQ(Weight(kFace, "Nose_Morph"), c.nose);
  }
}
