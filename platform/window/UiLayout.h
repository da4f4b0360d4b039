#pragma once

#include <vector>

#include "platform/engine/Ui.h"

namespace engine {
class Engine;
class GameObject;
class Selectable;
}  // namespace engine

// Where the canvases' objects land in the window. Canvases are laid out for the reference
// resolution and scaled as a whole to fit the window, the reference rectangle always whole inside
// it: the scale is the smaller of the two axis ratios, and the canvas grows along the other axis
// so that what is anchored to an edge stays on that edge. Anchored positions and sizes are in
// canvas units; a UI object's transform position (the game puts camera screen points there) is in
// screen pixels and shifts the object by that much.
namespace window {

inline constexpr float kReferenceWidth = engine::Canvas::kReferenceWidth;
inline constexpr float kReferenceHeight = engine::Canvas::kReferenceHeight;

// Window pixels, y down.
struct PixelRect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  float width() const { return right - left; }
  float height() const { return bottom - top; }
  bool Contains(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Overlaps(const PixelRect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

// One object of a canvas as drawn this frame. The pointer is only good until the scene changes:
// use it at once.
struct UiNode {
  engine::GameObject* object = nullptr;
  PixelRect rect;
  float alpha = 1;             // the product of the canvas groups' alphas
  bool blocksRaycasts = true;  // no canvas group above lets pointers through
  bool modal = false;          // a modal panel: it takes the presses on the whole screen
  float pixelsPerUnit = 1;     // for font sizes
};

// Pixels per canvas unit in a window of that size.
float CanvasScale(int width, int height);

// Every active object of every enabled canvas in the loaded scenes and the persistent set, in draw
// order: canvases by sort order (the loading order among equals), each depth first, parents
// before children.
std::vector<UiNode> LayOutCanvases(engine::Engine& engine, int width, int height);

// The top node under a pixel that catches pointers: a raycast-target graphic, or a control (a
// control catches its whole rectangle even without a graphic of its own). A modal panel catches
// every pixel that nothing drawn over it catches, so what lies beneath it is never hit. Null when
// none.
const UiNode* HitTest(const std::vector<UiNode>& nodes, float x, float y);

// The control that answers a press on an object: the first active one on it or above it.
engine::Selectable* ControlFor(engine::GameObject& object);

}  // namespace window
