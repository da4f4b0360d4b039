/*
 * Turns the canvases into a flat list of nodes in drawing order, each with its rectangle in window
 * pixels. LayOutCanvases picks the outermost enabled canvases, sorts them and lets Visit walk each
 * tree depth first, with ChildFrame deriving a child's frame from its parent's. HitTest reads the
 * same list backwards, so what is drawn last is hit first. ControlFor climbs from an object to the
 * control it belongs to.
 */
#include "platform/window/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiWidgets.h"

namespace window {

namespace {

using engine::Vector2;

// A node's rectangle in its own units and how those units map to window pixels (y up):
// pixel = origin + scale * unit, per axis.
struct Frame {
  Vector2 min;
  Vector2 max;
  Vector2 origin;
  Vector2 scale;
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;  // a rectangle mask above: what leaves its rectangle is not shown
  PixelRect clip;
};

// What stays the same during one layout: the output list, the window height for flipping y, and
// the screen-to-window factor.
struct Context {
  std::vector<UiNode>* nodes;
  int height;
  Vector2 screenToWindow;  // window pixels per screen pixel
};

// Frames have y up, while the result has y down from the top. In a window 720 high, a frame from y
// 100 to 150 becomes top 570, bottom 620. The min and max keep the edges in order under a negative
// scale.
PixelRect ToPixels(const Frame& frame, int height) {
  const Vector2 a = frame.origin + Vector2::Scale(frame.scale, frame.min);
  const Vector2 b = frame.origin + Vector2::Scale(frame.scale, frame.max);
  const float low = std::min(a.y, b.y);
  const float high = std::max(a.y, b.y);
  return PixelRect{std::min(a.x, b.x), static_cast<float>(height) - high, std::max(a.x, b.x),
                   static_cast<float>(height) - low};
}

// The canvas groups on the object fold into what its parent passed down.
void ApplyGroups(const engine::GameObject& object, Frame& frame) {
  const auto groups = object.GetComponents<engine::CanvasGroup>();
  // Looked for in a pass of its own, so that a reset drops just the inherited values, whatever the
  // order of the groups. With 0.5 from the parent and a group at 0.8, alpha is 0.4, or 0.8 when
  // the group ignores its parents.
  bool resets = false;
  for (const engine::CanvasGroup* group : groups) resets = resets || (group->enabled() && group->ignoreParentGroups);
  if (resets) {
    frame.alpha = 1;
    frame.blocks = true;
  }
  for (const engine::CanvasGroup* group : groups) {
    if (!group->enabled()) continue;
    frame.alpha *= group->alpha();
    frame.blocks = frame.blocks && group->blocksRaycasts;
  }
}

Frame ChildFrame(const engine::GameObject& object, const Frame& parent, const Context& context) {
  const engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
  // Without a rectangle an object covers its parent's.
  const Vector2 anchorMin = rect ? rect->anchorMin : Vector2::zero();
  const Vector2 anchorMax = rect ? rect->anchorMax : Vector2::one();
  const Vector2 pivot = rect ? rect->pivot : Vector2{0.5f, 0.5f};
  const Vector2 sizeDelta = rect ? rect->sizeDelta : Vector2::zero();
  const Vector2 anchored = rect ? rect->anchoredPosition : Vector2::zero();

  const Vector2 parentSize = parent.max - parent.min;
  // In a parent 800 wide, anchors 0 to 1 with a sizeDelta of -20 give a width of 780; equal
  // anchors make sizeDelta the whole size. With the pivot at 0.5 the anchor point is then 400, and
  // the left edge 400 - 390 = 10.
  const Vector2 size = sizeDelta + Vector2::Scale(anchorMax - anchorMin, parentSize);
  const Vector2 anchorPoint =
      parent.min + Vector2::Scale(anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot), parentSize);

  Vector2 shift = Vector2::zero();
  const engine::Transform& own = object.transform();
  if (const engine::Transform* above = own.parent()) {
    // An offset between the two transforms' positions is in screen pixels and moves the rectangle
    // too. It is converted to window pixels and then to the parent's units; a parent scale of 0
    // gives no shift instead of a division by zero.
    const engine::Vector3 moved = own.position() - above->position();
    const Vector2 pixels = Vector2::Scale({moved.x, moved.y}, context.screenToWindow);
    shift = {parent.scale.x != 0 ? pixels.x / parent.scale.x : 0, parent.scale.y != 0 ? pixels.y / parent.scale.y : 0};
  }
  const Vector2 pivotPoint = anchorPoint + anchored + shift;

  Frame child;
  child.min = pivotPoint - Vector2::Scale(pivot, size);
  child.max = child.min + size;
  const engine::Vector3 local = own.localScale();
  child.scale = Vector2::Scale(parent.scale, {local.x, local.y});
  // The object's scale works about its pivot.
  const Vector2 pivotPixel = parent.origin + Vector2::Scale(parent.scale, pivotPoint);
  // Chosen so that the pivot lands on the same pixel under both scales. With parent origin 0 and
  // scale 2, a pivot at 100 is pixel 200; a local scale of 0.5 makes the child's scale 1 and its
  // origin 100, and 100 + 100 is again 200.
  child.origin = pivotPixel - Vector2::Scale(child.scale, pivotPoint);
  child.alpha = parent.alpha;
  child.blocks = parent.blocks;
  return child;
}

bool Inside(const PixelRect& rect, const PixelRect& clip) {
  constexpr float kSlack = 0.5f;  // rounding of the layout's fractions
  return rect.left >= clip.left - kSlack && rect.right <= clip.right + kSlack && rect.top >= clip.top - kSlack &&
         rect.bottom <= clip.bottom + kSlack;
}

// The frame is taken by value, so groups and masks applied here reach this object's subtree but
// not its siblings.
void Visit(engine::GameObject& object, Frame frame, const Context& context) {
  ApplyGroups(object, frame);
  const PixelRect rect = ToPixels(frame, context.height);
  // Under a mask, a rectangle that does not fit inside it is left out with all it holds.
  if (frame.clipped && !Inside(rect, frame.clip)) return;
  // Set after the test above, so a mask is itself tested against the mask over it. Its rectangle
  // can then replace the outer one, having already fitted inside it.
  if (const auto* mask = object.GetComponent<engine::RectMask>(); mask && mask->enabled()) {
    frame.clipped = true;
    frame.clip = rect;
  }
  const auto* modal = object.GetComponent<engine::ModalPanel>();
  // Pushed before the children, so they are drawn over it and found before it by HitTest.
  context.nodes->push_back(
      UiNode{&object, rect, frame.alpha, frame.blocks, modal && modal->enabled(), std::fabs(frame.scale.y)});
  for (engine::Transform* childTransform : object.transform().children()) {
    engine::GameObject& child = childTransform->gameObject();
    // activeSelf is enough here, because the walk does not go below an inactive object.
    if (!child.IsAlive() || !child.activeSelf()) continue;
    // A switched-off canvas inside a canvas hides its part.
    if (const engine::Canvas* nested = child.GetComponent<engine::Canvas>(); nested && !nested->enabled()) continue;
    Frame next = ChildFrame(child, frame, context);
    // ChildFrame passes on alpha and blocking but not the clip.
    next.clipped = frame.clipped;
    next.clip = frame.clip;
    Visit(child, next, context);
  }
}

// Starts at the parent so that the object's own canvas does not count. A nested canvas is laid out
// in its outer canvas's walk, and listing it here as well would lay it out twice.
bool HasCanvasAbove(const engine::GameObject& object) {
  const engine::Transform* parent = object.transform().parent();
  return parent && parent->gameObject().GetComponentInParent<engine::Canvas>();
}

bool CatchesPointers(const engine::GameObject& object) {
  for (const engine::Graphic* graphic : object.GetComponents<engine::Graphic>()) {
    if (graphic->raycastTarget && graphic->enabled()) return true;
  }
  for (const engine::Selectable* control : object.GetComponents<engine::Selectable>()) {
    if (control->enabled()) return true;
  }
  return false;
}

}  // namespace

float CanvasScale(int width, int height) { return engine::Canvas::ScaleFor(width, height); }

std::vector<UiNode> LayOutCanvases(engine::Engine& engine, int width, int height) {
  std::vector<UiNode> nodes;
  if (width <= 0 || height <= 0) return nodes;
  std::vector<engine::Canvas*> canvases;
  for (engine::Canvas* canvas : engine.FindObjectsOfType<engine::Canvas>()) {
    if (canvas->isActiveAndEnabled() && !HasCanvasAbove(canvas->gameObject())) canvases.push_back(canvas);
  }
  // Stable, so canvases of equal sortOrder keep the order in which they were found.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortOrder < b->sortOrder; });

  const engine::ScreenState& screen = engine.Service<engine::ScreenState>();
  const float scale = CanvasScale(width, height);
  // The screen size is held to at least 1 to keep the division defined.
  const Context context{&nodes,
                        height,
                        {static_cast<float>(width) / static_cast<float>(std::max(1, screen.width)),
                         static_cast<float>(height) / static_cast<float>(std::max(1, screen.height))}};
  for (engine::Canvas* canvas : canvases) {
    Frame root;
    // The root spans the window in canvas units: 1920 pixels at a scale of 1.5 are 1280 units.
    root.max = {static_cast<float>(width) / scale, static_cast<float>(height) / scale};
    root.scale = {scale, scale};
    Visit(canvas->gameObject(), root, context);
  }
  return nodes;
}

// The result points into nodes and is valid only while that vector is left unchanged.
const UiNode* HitTest(const std::vector<UiNode>& nodes, float x, float y) {
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    if (!node->blocksRaycasts) continue;
    // A modal node takes the pointer even outside its rectangle, so nothing earlier in the list is
    // reached; its own children come later in the list and are tried first.
    if (node->modal || (node->rect.Contains(x, y) && CatchesPointers(*node->object))) return &*node;
  }
  return nullptr;
}

// A hit on a label inside a button thus finds the button. Controls that are disabled or inactive
// are passed over and the climb goes on; null means none was found up to the root.
engine::Selectable* ControlFor(engine::GameObject& object) {
  for (engine::Transform* at = &object.transform(); at; at = at->parent()) {
    for (engine::Selectable* control : at->gameObject().GetComponents<engine::Selectable>()) {
      if (control->isActiveAndEnabled()) return control;
    }
  }
  return nullptr;
}

}  // namespace window
