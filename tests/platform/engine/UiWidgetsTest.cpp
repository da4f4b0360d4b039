/*
 * Checks the dropdown, button, hover events and layout group against a running engine. Each test
 * fills an empty scene with its own objects, drives the widgets through direct calls such as
 * Press, SetValue or SendPointerEnter, and reads the outcome back from the same objects. Most
 * results are expected at once; the removal of a dropdown's list and the automatic placing of a
 * row are looked at only after a frame has run.
 */
#include "platform/engine/UiWidgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Button;
using engine::Color;
using engine::Dropdown;
using engine::GameObject;
using engine::LayoutGroup;
using engine::RectTransform;
using engine::Scene;
using engine::SelectionState;
using engine::Transition;

class UiWidgetsTest : public testsupport::EngineFixture {
 protected:
  Scene& Empty() {
    return LoadScene([](Scene&) {});
  }
};

// Counts the hover calls it gets, for the pointer's enter and exit.
class HoverProbe : public engine::Component, public engine::PointerHoverHandler {
  KORVIN_COMPONENT(HoverProbe, engine::Component)
  int entered = 0;
  int left = 0;
  void OnPointerEnter() override { ++entered; }
  void OnPointerExit() override { ++left; }
};

TEST_F(UiWidgetsTest, ADropdownListsItsOptionsAndAPickedRowSetsTheValueOnceAndCloses) {
  Scene& scene = Empty();
  GameObject& object = scene.CreateObject("Styles");
  object.AddComponent<RectTransform>().sizeDelta = {200, 40};
  auto& dropdown = object.AddComponent<Dropdown>();
  auto& caption = scene.CreateObject("Label", &object.transform()).AddComponent<engine::Text>();
  // Set before the options are added, because AddOptions is expected to write the first option's
  // text here.
  dropdown.captionText = caption;
  std::vector<int> changes;
  // Keeps each notified value in order, so the comparison further down catches a repeated event as
  // well as a wrong one.
  dropdown.onValueChanged.AddListener([&](int value) { changes.push_back(value); });

  dropdown.AddOptions({"StylizedMale", "StylizedFemale", "Robot"});
  EXPECT_EQ(caption.text, "StylizedMale");
  dropdown.Press();
  ASSERT_TRUE(dropdown.expanded());
  ASSERT_NE(object.transform().Find("Dropdown List"), nullptr);
  // Rows count from 0: three options give rows 0 to 2, and index 3 gives null.
  ASSERT_NE(dropdown.ItemButton(2), nullptr);
  EXPECT_EQ(dropdown.ItemButton(3), nullptr);
  dropdown.ItemButton(2)->Press();
  EXPECT_EQ(dropdown.value(), 2);
  EXPECT_EQ(caption.text, "Robot");
  EXPECT_FALSE(dropdown.expanded());
  // The dropdown counts as closed right after the pick, but its list object is expected to be gone
  // only once a frame has run.
  engine->RunFrame();
  EXPECT_EQ(object.transform().Find("Dropdown List"), nullptr);

  dropdown.SetValue(2);   // no change, no event
  dropdown.SetValue(99);  // clamped to the last
  dropdown.SetValue(-4);  // clamped to the first
  // The 2 comes from the picked row. SetValue(99) clamps to 2, which is already the value, so it
  // adds nothing; SetValue(-4) clamps to 0 and adds the second entry.
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));

  // New options keep a value that still names one; clearing leaves nothing to show.
  dropdown.SetValueWithoutNotify(1);
  // With a single option left, index 1 names nothing and the value falls back to 0.
  dropdown.SetOptions({{"A", {}}});
  EXPECT_EQ(dropdown.value(), 0);
  dropdown.ClearOptions();
  dropdown.Press();
  EXPECT_FALSE(dropdown.expanded());
  EXPECT_EQ(caption.text, "");
  dropdown.SetInteractable(false);
  // Gives the dropdown a row again, so that only the lost interactability can keep the next press
  // from opening it.
  dropdown.AddOptions({"B"});
  dropdown.Press();
  EXPECT_FALSE(dropdown.expanded());
}

TEST_F(UiWidgetsTest, AButtonShowsItsStateThroughItsColourBlockOrItsSprites) {
  Scene& scene = Empty();
  GameObject& object = scene.CreateObject("Swatch");
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = "Swatch";
  auto& button = object.AddComponent<Button>();
  button.colors.normalColor = {0.2f, 0.4f, 0.1f, 1};
  button.colors.highlightedColor = {0.3f, 0.3f, 0.3f, 1};
  button.colors.colorMultiplier = 2;
  // No target was assigned: the button finds the Image on its own object.
  EXPECT_EQ(button.target(), &image);
  EXPECT_EQ(button.currentState(), SelectionState::Normal);
  // The multiplier doubles 0.2, 0.4 and 0.1 to 0.4, 0.8 and 0.2, while alpha stays at 1.
  EXPECT_EQ(button.stateColor(), (Color{0.4f, 0.8f, 0.2f, 1}));

  engine::SendPointerEnter(object);
  EXPECT_EQ(button.currentState(), SelectionState::Highlighted);
  EXPECT_EQ(button.stateColor(), (Color{0.6f, 0.6f, 0.6f, 1}));
  button.OnPointerDown();
  EXPECT_EQ(button.currentState(), SelectionState::Pressed);
  // No pointer-up was sent, yet leaving the button is enough to end the pressed look.
  engine::SendPointerExit(object);
  EXPECT_EQ(button.currentState(), SelectionState::Normal);
  button.Select();
  EXPECT_EQ(button.currentState(), SelectionState::Selected);
  button.SetInteractable(false);
  EXPECT_EQ(button.currentState(), SelectionState::Disabled);
  button.SetInteractable(true);

  button.transition = Transition::SpriteSwap;
  button.spriteState.highlightedSprite = "Swatch_Over";
  // While sprites show the state, the colour block is left out and the tint is plain white.
  EXPECT_EQ(button.stateColor(), Color::white());
  EXPECT_EQ(button.stateSprite(image.sprite), "Swatch");  // selected has no sprite of its own
  engine::SendPointerEnter(object);
  // Highlighted wins over selected here, and the pointer-down from before no longer counts.
  EXPECT_EQ(button.stateSprite(image.sprite), "Swatch_Over");
}

TEST_F(UiWidgetsTest, PointerEnterAndExitReachEveryHoverHandlerOfTheObjectOnly) {
  Scene& scene = Empty();
  GameObject& object = scene.CreateObject("Swatch");
  auto& probe = object.AddComponent<HoverProbe>();
  auto& other = scene.CreateObject("Other").AddComponent<HoverProbe>();
  engine::SendPointerEnter(object);
  engine::SendPointerExit(object);
  // A second exit without an enter is passed on too: the send functions forward each call and
  // don't pair them up.
  engine::SendPointerExit(object);
  EXPECT_EQ(probe.entered, 1);
  EXPECT_EQ(probe.left, 2);
  EXPECT_EQ(other.entered + other.left, 0);
}

TEST_F(UiWidgetsTest, ALayoutGroupPlacesItsVisibleChildrenInARowAndClosesUpOverHiddenOnes) {
  Scene& scene = Empty();
  GameObject& row = scene.CreateObject("Row");
  row.AddComponent<RectTransform>().sizeDelta = {400, 60};
  auto& layout = row.AddComponent<LayoutGroup>();
  layout.spacing = 10;
  layout.paddingLeft = 5;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 4; ++i) {
    auto& cell = scene.CreateObject("Cell" + std::to_string(i), &row.transform()).AddComponent<RectTransform>();
    // The widths are 50, 60, 70 and 80.
    cell.sizeDelta = {50.f + 10.f * static_cast<float>(i), 40};
    cells.push_back(&cell);
  }
  engine->RunFrame();
  // Each cell starts after the one before it plus the spacing: 5, then 5 + 50 + 10 = 65, then 65 +
  // 60 + 10 = 135.
  EXPECT_EQ(cells[0]->anchoredPosition.x, 5);
  EXPECT_EQ(cells[1]->anchoredPosition.x, 65);
  EXPECT_EQ(cells[2]->anchoredPosition.x, 135);

  cells[0]->gameObject().SetActive(false);
  engine->RunFrame();
  // The hidden cell takes up neither width nor spacing: 5, then 5 + 60 + 10 = 75, then 75 + 70 +
  // 10 = 155.
  EXPECT_EQ(cells[1]->anchoredPosition.x, 5);
  EXPECT_EQ(cells[2]->anchoredPosition.x, 75);
  EXPECT_EQ(cells[3]->anchoredPosition.x, 155);

  layout.axis = LayoutGroup::Axis::Vertical;
  // Places the children at once, without waiting for a frame.
  layout.SetLayout();
  // Cell 0 is still hidden, so cell 2 is the second one down: a height of 40 plus the spacing of
  // 10, negative because y grows upwards.
  EXPECT_EQ(cells[2]->anchoredPosition.y, -50);
}

}  // namespace
