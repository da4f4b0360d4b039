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
