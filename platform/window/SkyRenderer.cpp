/*
 * Paints the sky as one viewport-filling triangle whose fragment shader turns each pixel into a
 * direction, picks a cube face for it and mixes that face's two colours. The constructor builds
 * the program and looks up its uniforms; Draw gathers the face colours and settings from the sky
 * material on the CPU, uploads them and draws. No image is sampled: a face is just a bottom and a
 * top colour. Draw changes GL state that it does not fully put back, so its place among other
 * drawing matters.
 */
#include "platform/window/SkyRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/engine/Rendering.h"
#include "platform/window/GlShaders.h"

namespace window {

namespace {

// One triangle over the whole viewport; each pixel works out its own direction.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vNdc = corner * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Faces in the order front (+z), back (-z), left (-x), right (+x), up (+y), down (-y); the
// first six colours of each array are the first set, the next six the second.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;  // scaled by the half width of the view
uniform vec3 uUp;     // scaled by the half height
uniform vec3 uBottom[12];
uniform vec3 uTop[12];
uniform float uBlend;
uniform float uRotation;  // radians about the vertical
uniform vec3 uScale;      // exposure times tint
out vec4 outColor;
vec3 Face(int set, vec3 d) {
  vec3 a = abs(d);
  int face;
  float v;
  if (a.y >= a.x && a.y >= a.z) {
    face = d.y > 0.0 ? 4 : 5;
    v = 1.0 - max(a.x, a.z) / max(a.y, 1e-5);
  } else if (a.x >= a.z) {
    face = d.x > 0.0 ? 3 : 2;
    v = 0.5 + 0.5 * d.y / a.x;
  } else {
    face = d.z > 0.0 ? 0 : 1;
    v = 0.5 + 0.5 * d.y / a.z;
  }
  int i = set * 6 + face;
  return mix(uBottom[i], uTop[i], clamp(v, 0.0, 1.0));
}
void main() {
  vec3 d = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
  float c = cos(uRotation), s = sin(uRotation);
  d = vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);
  vec3 color = mix(Face(0, d), Face(1, d), clamp(uBlend, 0.0, 1.0));
  outColor = vec4(color * uScale, 1.0);
}
)";

// The order must match the face numbers in the fragment shader's Face (0 front to 5 down), because
// the position here becomes the uniform index.
constexpr std::array<const char*, 6> kFirstSet = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};
constexpr std::array<const char*, 6> kSecondSet = {"_FrontTex2", "_BackTex2", "_LeftTex2",
                                                   "_RightTex2", "_UpTex2",   "_DownTex2"};

// One NaN in a uniform would spread through the shader's arithmetic to the whole sky, so such a
// material value is replaced.
float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

SkyRenderer::SkyRenderer() {
  program_ = LinkShaderProgram("SkyRenderer", kSkyVertex, kSkyFragment);
  forward_ = glGetUniformLocation(program_, "uForward");
  right_ = glGetUniformLocation(program_, "uRight");
  up_ = glGetUniformLocation(program_, "uUp");
  bottom_ = glGetUniformLocation(program_, "uBottom");
  top_ = glGetUniformLocation(program_, "uTop");
  blend_ = glGetUniformLocation(program_, "uBlend");
  rotation_ = glGetUniformLocation(program_, "uRotation");
  scale_ = glGetUniformLocation(program_, "uScale");
  glGenVertexArrays(1, &vao_);  // the core profile draws nothing without one
}

SkyRenderer::~SkyRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

bool SkyRenderer::Draw(const engine::RenderSettings& settings, const View& view) {
  const engine::Material* sky = settings.skybox.get();
  if (!sky) return false;
  // Two sets of six faces with three floats each, laid out as the shader's vec3[12] arrays expect.
  std::array<float, 36> bottoms{}, tops{};
  const engine::Color plain = settings.skyColor;
  for (std::size_t set = 0; set < 2; ++set) {
    const auto& names = set == 0 ? kFirstSet : kSecondSet;
    for (std::size_t face = 0; face < 6; ++face) {
      const std::shared_ptr<const engine::Texture> texture = sky->GetTexture(names[face]);
      const engine::Color bottom = texture ? texture->bottom : plain;
      const engine::Color top = texture ? texture->top : plain;
      // The second set's left face (set 1, face 2) starts at (6 + 2) * 3 = 24, which the shader
      // reads as element 8.
      const std::size_t at = (set * 6 + face) * 3;
      bottoms[at] = bottom.r, bottoms[at + 1] = bottom.g, bottoms[at + 2] = bottom.b;
      tops[at] = top.r, tops[at + 1] = top.g, tops[at + 2] = top.b;
    }
  }
  // A missing or non-finite exposure counts as 1, and a negative one as 0, which gives a black
  // sky.
  const float exposure = std::max(Finite(sky->GetFloat("_Exposure", 1), 1), 0.f);
  const engine::Color tint = sky->GetColor("_Tint", engine::Color::white());
  const float turn = Finite(sky->GetFloat("_Rotation"), 0) * engine::mathf::Deg2Rad;

  glUseProgram(program_);
  glUniform3f(forward_, view.forward.x, view.forward.y, view.forward.z);
  // The shader adds these scaled by -1 to 1 across the view, so a pixel on the right edge looks
  // along forward + right * halfWidth.
  const engine::Vector3 right = view.right * view.halfWidth;
  const engine::Vector3 up = view.up * view.halfHeight;
  glUniform3f(right_, right.x, right.y, right.z);
  glUniform3f(up_, up.x, up.y, up.z);
  glUniform3fv(bottom_, 12, bottoms.data());
  glUniform3fv(top_, 12, tops.data());
  glUniform1f(blend_, Finite(sky->GetFloat("_Blend"), 0));
  glUniform1f(rotation_, turn);
  glUniform3f(scale_, exposure * tint.r, exposure * tint.g, exposure * tint.b);
  // The sky must leave the depth buffer as it was, or it could hide what is drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);
  // The vertex shader makes the corners from gl_VertexID: (-1,-1), (3,-1) and (-1,3), which cover
  // the viewport without a vertex buffer.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Depth writes come back on, but depth testing, culling and blending stay off and the program
  // stays in use; later drawing has to set what it needs.
  glDepthMask(GL_TRUE);
  return true;
}

}  // namespace window
