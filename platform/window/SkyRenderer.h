#pragma once

#include <epoxy/gl.h>

#include "platform/engine/Math.h"

namespace engine {
struct RenderSettings;
}

// The render settings' sky material drawn behind a view: six faces round the eye in two sets,
// "_FrontTex" ... "_DownTex" and the same names followed by "2", faded from the first set to the
// second as "_Blend" goes from 0 to 1, turned by "_Rotation" degrees about the vertical, and
// scaled by "_Exposure" and "_Tint" when the material has them. A face is its texture's gradient
// from bottom to top (the up and down faces from their rim to their middle); a face without a
// texture shows the settings' sky colour.
namespace window {

class SkyRenderer {
 public:
  // Needs a current OpenGL 3.3 context.
  SkyRenderer();
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  // The camera's axes, and how far its view spreads at unit distance (half height, half width).
  struct View {
    engine::Vector3 forward, right, up;
    float halfHeight = 0.58f;
    float halfWidth = 1.03f;
  };

  // Fills the bound viewport with the sky, writing no depth; false, drawing nothing, when the
  // settings carry no sky material.
  bool Draw(const engine::RenderSettings& settings, const View& view);

 private:
  GLuint program_ = 0;
  GLuint vao_ = 0;
  GLint forward_ = -1, right_ = -1, up_ = -1, bottom_ = -1, top_ = -1, blend_ = -1, rotation_ = -1, scale_ = -1;
};

}  // namespace window
