/*
 * Builds small canvases in a scene, lays them out without drawing, and compares the resulting
 * nodes with pixel rectangles worked out by hand. Each test keeps pointers to the objects it
 * builds, changes them after loading, calls LayOutCanvases and looks each object up in the
 * returned list. Offsets and screen points count y upwards from the bottom, while node rectangles
 * count it downwards from the top, so expected values flip between the two. A missing node means
 * the object was left out of the layout.
 */
#include <gtest/gtest.h>

#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiWidgets.h"
#include "platform/window/UiLayout.h"
#include "tests/platform/window/UiRect.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// Every rectangle here is an image, so the layout has something to draw.
GameObject& Rect(engine::Scene& scene, const char* name, engine::Transform& parent, Vector2 anchor, Vector2 offset,
                 Vector2 size) {
  GameObject& object = windowtest::Rect(scene, name, parent, anchor, offset, size);
  object.AddComponent<engine::Image>();
  return object;
}

// Null means the object was not laid out. The result points into the vector, so it is good only
// until that vector is reassigned or destroyed.
const window::UiNode* NodeOf(const std::vector<window::UiNode>& nodes, const GameObject& object) {
  for (const window::UiNode& node : nodes) {
    if (node.object == &object) return &node;
  }
  return nullptr;
}

using UiLayoutTest = testsupport::EngineFixture;

// A HUD made for 1280x720 keeps its corners on the window's corners at any size, and an icon the
// game puts at a camera's screen point lands on that pixel.
TEST_F(UiLayoutTest, ReferenceHudFillsAnyWindowAndScreenPointsLandOnTheirPixel) {
  GameObject* corner = nullptr;
  GameObject* icon = nullptr;
  GameObject* full = nullptr;
  LoadScene([&](engine::Scene& scene) {
    GameObject& canvas = scene.CreateObject("HUD");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    corner = &Rect(scene, "Map", canvas.transform(), {1, 1}, {-24, -24}, {220, 64});
    GameObject& icons = Rect(scene, "Icons", canvas.transform(), {0, 0}, {0, 0}, {1280, 720});
    icon = &Rect(scene, "Icon", icons.transform(), {0, 0}, {0, 0}, {40, 40});
    full = &Rect(scene, "Back", canvas.transform(), {0, 0}, {0, 0}, {0, 0});
    // Moving only anchorMax spreads the anchors over the whole canvas. With a size of zero added
    // to that span, the rectangle is exactly as large as its parent.
    full->GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
  });
  struct Size {
    int width;
    int height;
  };
  for (const Size size : {Size{1280, 720}, Size{1920, 1080}, Size{800, 600}, Size{2400, 1080}}) {
    engine::Screen::SetResolution(size.width, size.height);
    // Given as a screen point in pixels, not in canvas units, so it is set again after each change
    // of resolution and must not be multiplied by the scale.
    icon->transform().SetPosition({300, 200, 0});
    const auto nodes = window::LayOutCanvases(*engine, size.width, size.height);
    const float scale = window::CanvasScale(size.width, size.height);
    const float width = static_cast<float>(size.width);
    const float height = static_cast<float>(size.height);
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));

    const window::UiNode* map = NodeOf(nodes, *corner);
    ASSERT_NE(map, nullptr);
    // Anchor and pivot are both the top right corner, so the offset of -24 moves the right and top
    // edges themselves. At 1280x720 the scale is 1: right is 1280 - 24 = 1256 and top is 24.
    EXPECT_NEAR(map->rect.right, width - 24 * scale, 0.01f);
    EXPECT_NEAR(map->rect.top, 24 * scale, 0.01f);
    EXPECT_NEAR(map->rect.width(), 220 * scale, 0.01f);
    EXPECT_NEAR(map->pixelsPerUnit, scale, 1e-5f);

    const window::UiNode* back = NodeOf(nodes, *full);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->rect.left, 0, 0.01f);
    EXPECT_NEAR(back->rect.right, width, 0.01f);
    EXPECT_NEAR(back->rect.bottom, height, 0.01f);
    EXPECT_NEAR(back->rect.top, 0, 0.01f);

    const window::UiNode* placed = NodeOf(nodes, *icon);
    ASSERT_NE(placed, nullptr);
    EXPECT_NEAR(placed->rect.left, 300, 0.01f);
    // The pivot is the bottom left corner, so the point fixes the left and bottom edges. In a
    // window 720 high, 200 up from the bottom is row 520.
    EXPECT_NEAR(placed->rect.bottom, height - 200, 0.01f);
  }
}

// Scale works about the pivot and carries to the children; groups multiply their alphas down
// the tree, and inactive objects are not laid out at all.
TEST_F(UiLayoutTest, ScaleAboutThePivotGroupAlphaAndInactiveObjects) {
  GameObject* button = nullptr;
  GameObject* caption = nullptr;
  GameObject* hidden = nullptr;
  LoadScene([&](engine::Scene& scene) {
    GameObject& canvas = scene.CreateObject("HUD");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    button = &Rect(scene, "Accept", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
    button->AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    caption = &Rect(scene, "Caption", button->transform(), {0, 0}, {0, 0}, {100, 50});
    hidden = &Rect(scene, "Hidden", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
  });
  hidden->SetActive(false);
  button->transform().SetLocalScale({2, 2, 1});
  const auto nodes = window::LayOutCanvases(*engine, 1280, 720);
  EXPECT_EQ(NodeOf(nodes, *hidden), nullptr);
  const window::UiNode* scaled = NodeOf(nodes, *button);
  ASSERT_NE(scaled, nullptr);
  // The 200x100 button is pivoted at the canvas centre, 640, 360. Doubled to 400x200 it reaches
  // 200 to the left and 100 up, giving left 440 and top 260.
  EXPECT_NEAR(scaled->rect.left, 640 - 200, 0.01f);
  EXPECT_NEAR(scaled->rect.top, 360 - 100, 0.01f);
  // The canvas's own group counts too: 0.5 * 0.5.
  EXPECT_NEAR(scaled->alpha, 0.25f, 1e-6f);
  const window::UiNode* inner = NodeOf(nodes, *caption);
  ASSERT_NE(inner, nullptr);
  // The caption sits on the button's bottom left corner, so it shares the scaled button's left and
  // bottom edges, and its width of 100 doubles through the parent's scale alone.
  EXPECT_NEAR(inner->rect.left, 640 - 200, 0.01f);
  EXPECT_NEAR(inner->rect.bottom, 360 + 100, 0.01f);
  EXPECT_NEAR(inner->rect.width(), 200, 0.01f);
  EXPECT_NEAR(inner->pixelsPerUnit, 2, 1e-6f);
}

}  // namespace

namespace {

// A row that pages by hiding its first items shows the ones its mask has room for.
TEST_F(UiLayoutTest, AMaskLeavesOutTheRectanglesThatReachPastItWithWhatTheyHold) {
  GameObject* cells[4] = {};
  GameObject* inner = nullptr;
  LoadScene([&](engine::Scene& scene) {
    GameObject& canvas = scene.CreateObject("HUD");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    GameObject& row = Rect(scene, "Row", canvas.transform(), {0, 1}, {0, 0}, {300, 100});
    row.AddComponent<engine::RectMask>();
    for (int i = 0; i < 4; ++i) {
      // Pivoted at the top left, so the offset is each cell's left edge: the cells start at 0,
      // 100, 200 and 300 in a mask 300 wide.
      cells[i] = &Rect(scene, "Cell", row.transform(), {0, 1}, {100.f * static_cast<float>(i), 0}, {100, 100});
    }
    inner = &Rect(scene, "Label", cells[3]->transform(), {0, 1}, {0, 0}, {10, 10});
  });
  engine::Screen::SetResolution(1280, 720);
  auto nodes = window::LayOutCanvases(*engine, 1280, 720);
  // This cell spans 200 to 300 and ends exactly on the mask's edge, which still counts as inside.
  // The next one spans 300 to 400 and is left out.
  EXPECT_NE(NodeOf(nodes, *cells[2]), nullptr);
  EXPECT_EQ(NodeOf(nodes, *cells[3]), nullptr);
  EXPECT_EQ(NodeOf(nodes, *inner), nullptr) << "held inside the hidden cell, though it would fit";

  // Pages the row by hand: the last cell takes the place of the one being hidden, now spans 200 to
  // 300, and so fits along with its label.
  cells[3]->GetComponent<engine::RectTransform>()->anchoredPosition = {200, 0};
  cells[2]->SetActive(false);
  // The list is a snapshot, so changes to the scene show only after another layout.
  nodes = window::LayOutCanvases(*engine, 1280, 720);
  EXPECT_NE(NodeOf(nodes, *cells[3]), nullptr);
  EXPECT_NE(NodeOf(nodes, *inner), nullptr);
}

}  // namespace
