/*
 * Draws the engine's scene with OpenGL. DrawView gathers what a camera sees into Frame, turns it
 * into shape instances, world-space skin vertices and flat quads, uploads these, then draws the
 * opaque things and after them the blended ones from far to near. Gl keeps the programs, vertex
 * arrays and buffers, Targets the offscreen framebuffers, and Frame the lists reused from view to
 * view. Draw sends the active camera to the screen, by way of a smaller picture when the
 * resolution is scaled down, and DrawTargets fills the textures of cameras that have one. A GL
 * context must be current throughout, destruction included.
 */
#include "platform/window/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/carphysics/Skidmarks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PortableMath.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/SkinnedMesh.h"
#include "platform/view/ScreenView.h"
#include "platform/window/GlShaders.h"
#include "platform/window/SceneMath.h"
#include "platform/window/SceneMeshes.h"
#include "platform/window/SkyRenderer.h"

namespace window {

using engine::Color;
using engine::Vector3;
using scene::Mat4;

namespace {

// The fragment shader below declares its own constant of the same value for its uniform arrays;
// change both together, or the upload and the arrays no longer agree.
constexpr int kMaxLights = 8;
// The position in this list is a shape's slot: the index into Gl::shapes and the first key when
// opaque items are sorted. Plane stands at the end so that the ground is drawn after the shapes
// likely to cover it.
constexpr std::array kShapes = {engine::Shape::Box,     engine::Shape::Mesh,     engine::Shape::Sphere,
                                engine::Shape::Capsule, engine::Shape::Cylinder, engine::Shape::Plane};
constexpr std::size_t kShapeCount = kShapes.size();
// Particles are hinted at, not simulated: a few sprites per system are enough to see it burn.
constexpr int kMaxSpritesPerSystem = 24;

// Must search the same list that the Gl constructor walks when it builds the meshes. A shape
// absent from the list falls back to slot 0, the box.
std::size_t ShapeSlot(engine::Shape shape) {
  for (std::size_t i = 0; i < kShapeCount; ++i) {
    if (kShapes[i] == shape) return i;
  }
  return 0;
}

// Locations 2 to 5 take the model matrix by columns, 6 the colour and 7 the glow; BindInstances
// and the skin vertex array use the same numbers. Normals go through the inverse transpose so that
// uneven scale keeps them square to the surface: under scale (2,1,1) the tangent (1,-1,0) becomes
// (2,-1,0) and the normal (1,1,0) becomes (0.5,1,0), whose dot product is still 0. The inverse
// needs a matrix that is not flat, which DrawView checks for shapes.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vColor = aColor;
  vEmission = aEmission.rgb;
  gl_Position = uViewProjection * world;
}
)";

// Shared by both programs: fog by the distance from the eye.
const char* const kFogFunction = R"(
uniform vec3 uEye;
uniform int uFogMode;   // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogParams;  // start, end, density
uniform vec3 uFogColor;
vec3 Fog(vec3 color, vec3 world) {
  if (uFogMode == 0) return color;
  float d = length(world - uEye);
  float f;
  if (uFogMode == 1) f = (uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4);
  else if (uFogMode == 2) f = exp(-uFogParams.z * d);
  else f = exp(-(uFogParams.z * d) * (uFogParams.z * d));
  return mix(uFogColor, color, clamp(f, 0.0, 1.0));
}
)";

// Has no version line, because Program Make puts that and the fog function in front. The ambient
// factor is 2 on a top, 1.5 on a side and 1 on a bottom. A lamp of range 10 seen from 5 away gives
// (1 - 0.25) squared = 0.5625, and nothing from 10 on. A spot brightens over the first quarter of
// the way from its edge cosine to 1: with 0.5 at the edge it is full at 0.625. A side-on face
// still gets 0.2 / 1.2, about 0.17, of the light.
const char* const kLitFragment = R"(
const int kMaxLights = 8;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;  // light of its own, whatever lights the scene
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];  // w 0: a direction towards the light; 1: a position
uniform vec4 uLightColor[kMaxLights];     // colour times intensity; w: range
uniform vec4 uLightSpot[kMaxLights];      // the spot's axis; w: cosine of its half angle, -2 if none
out vec4 outColor;
void main() {
  vec3 n = normalize(vNormal);
  // The ambient light as a sky above: tops brighter than sides, sides than bottoms, so that the
  // faces of a box turned from the sun still tell apart.
  vec3 light = uAmbient * (1.5 + 0.5 * n.y);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 toLight = uLightPosition[i].xyz;
    float fall = 1.0;
    if (uLightPosition[i].w > 0.5) {
      vec3 d = uLightPosition[i].xyz - vWorld;
      float dist = length(d);
      toLight = d / max(dist, 1e-4);
      float r = dist / max(uLightColor[i].w, 1e-4);
      fall = clamp(1.0 - r * r, 0.0, 1.0);
      fall *= fall;
      if (uLightSpot[i].w > -1.5) {
        float c = dot(-toLight, uLightSpot[i].xyz);
        fall *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.25), c);
      }
    }
    // Wrapped a little round the edges: a face side-on to the light is not yet black.
    light += uLightColor[i].rgb * max((dot(n, toLight) + 0.2) / 1.2, 0.0) * fall;
  }
  outColor = vec4(Fog(vColor.rgb * light + vEmission, vWorld), vColor.a);
}
)";

// Takes positions already in world space, so there is no model matrix; lines, marks and sprites
// are placed on the CPU.
const char* const kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
out vec2 vCorner;
void main() {
  vWorld = aPosition;
  vColor = aColor;
  vCorner = aCorner;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// No lights here: the vertex colour is used as it is, then fogged. A strip's corner value of 0
// makes the smoothstep 0 and leaves its alpha alone. The cut at 0.004 lies just above 1/255, so
// what is thrown away would hardly change an 8-bit target.
const char* const kFlatFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vCorner;
out vec4 outColor;
void main() {
  // Sprites are round: their corners run from -1 to 1; strips keep 0 and stay whole.
  float alpha = vColor.a * (1.0 - smoothstep(0.6, 1.0, length(vCorner)));
  if (alpha < 0.004) discard;
  outColor = vec4(Fog(vColor.rgb, vWorld), alpha);
}
)";

// Uploaded byte for byte: 24 floats, 96 bytes. BindInstances reads it by these offsets, so a
// change of fields needs a matching change there.
struct Instance {
  std::array<float, 16> model;
  std::array<float, 4> color;
  std::array<float, 4> emission;
};

// A material that glows: its "_EmissionColor" (its own colour when it has none) times its
// "_EmissionIntensity"; nothing without an intensity.
std::array<float, 4> EmissionOf(const engine::Material* material) {
  if (!material) return {};
  const float intensity = material->GetFloat("_EmissionIntensity");
  // Written as a negated comparison so that NaN, which compares false with everything, is turned
  // away too.
  if (!(intensity > 0) || !std::isfinite(intensity)) return {};
  const Color glow = material->GetColor("_EmissionColor", material->color);
  return {glow.r * intensity, glow.g * intensity, glow.b * intensity, 0};
}

// Six of these make a quad, with no index buffer. The corner shapes the round fade in the fragment
// shader.
struct FlatVertex {
  float position[3];
  float color[4];
  float corner[2];
};

// A skinned mesh's triangle corner, already in world space: skinning is done on the CPU.
struct SkinVertex {
  // Fed to the lit program at locations 0, 1, 6 and 7; the Gl constructor sets the offsets. Colour
  // and glow are repeated per vertex so that parts with different materials can share one draw.
  float position[3];
  float normal[3];
  float color[4];
  std::array<float, 4> emission;
};

// Needed ahead of the view tests: a NaN centre compares false against each plane, so
// Frame::Visible would report it as in view.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Where a skinned mesh is for its layer's distance and its place among see-through things: the
// top of its skeleton, or its own object without one.
Vector3 SkinnedAnchor(const engine::SkinnedMeshRenderer& renderer) {
  if (const engine::Transform* root = renderer.rootBone.get()) return root->position();
  return renderer.transform().position();
}

// The object's placement in the world, through its parents: what TransformPoint applies.
Mat4 WorldMatrix(const engine::Transform& transform) {
  // Climbs the parents by recursion and multiplies matrices, so the skew of a turned child under
  // an unevenly scaled parent is kept. The local matrix stands on the right because it applies
  // first: a child at x 3 under a parent at x 10 with scale 2 lands at 10 + 2 * 3 = 16.
  const Mat4 local = Mat4::Trs(transform.localPosition(), transform.localRotation(), transform.localScale());
  const engine::Transform* parent = transform.parent();
  return parent ? WorldMatrix(*parent) * local : local;
}

// Grows a buffer to hold bytes, keeping room to spare so that it is seldom made again.
void Upload(GLuint buffer, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
  // Leaves the buffer bound to GL_ARRAY_BUFFER. The buffer keeps its name when it grows, so vertex
  // arrays that point at it stay valid.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    // Half as much again, and at least 4096 bytes: 1000 bytes reserve 4096, 5000 reserve 7500.
    // Making the storage anew drops the old contents, which is fine as the data is written whole
    // from offset 0.
    capacity = std::max<GLsizeiptr>(bytes * 3 / 2, 4096);
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

}  // namespace

// ---- The active camera ----------------------------------------------------------------------

engine::Camera* ActiveCamera(engine::Engine& engine) { return view::ScreenCamera(engine); }

// ---- GL objects -----------------------------------------------------------------------------

struct SceneRenderer::Gl {
  // A program and the uniforms that both programs share. GL reports -1 for a uniform the linker
  // dropped, and setting location -1 is silently ignored, so no lookup needs a check.
  struct Program {
    GLuint id = 0;
    GLint viewProjection = -1, eye = -1, fogMode = -1, fogParams = -1, fogColor = -1;
  };
  Program lit;
  Program flat;
  // Uniforms found in the lit program alone; they may be set only while that program is in use.
  GLint ambient = -1, lightCount = -1, lightPosition = -1, lightColor = -1, lightSpot = -1;

  // The vertex array remembers the mesh attributes and the index buffer. Its per-instance
  // attributes are pointed afresh by BindInstances for each run.
  struct ShapeMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  std::array<ShapeMesh, kShapeCount> shapes{};
  SkyRenderer sky;
  GLuint instances = 0;
  // In bytes, like the other capacities here; Upload compares and updates it.
  GLsizeiptr instanceCapacity = 0;

  GLuint flatVao = 0, flatVertices = 0;
  GLsizeiptr flatCapacity = 0;

  // Skinned meshes go through the lit program with the per-instance attributes left off: their
  // placement (identity) and colour come per vertex or as constant attribute values.
  GLuint skinVao = 0, skinVertices = 0;
  GLsizeiptr skinCapacity = 0;

  // GLSL wants the version line ahead of any other code, and the fog function must come before the
  // main that calls it, hence the order of the pieces. The vertex sources carry their own version
  // line.
  static Program Make(const char* vertex, const char* fragment) {
    Program p;
    const std::string fullFragment = std::string("#version 330 core\n") + kFogFunction + fragment;
    p.id = LinkShaderProgram("SceneRenderer", vertex, fullFragment.c_str());
    p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
    p.eye = glGetUniformLocation(p.id, "uEye");
    p.fogMode = glGetUniformLocation(p.id, "uFogMode");
    p.fogParams = glGetUniformLocation(p.id, "uFogParams");
    p.fogColor = glGetUniformLocation(p.id, "uFogColor");
    return p;
  }

  // Makes the programs, one static mesh per slot, and the vertex arrays for flat and skinned
  // geometry. The streaming buffers get names but no storage yet; Upload gives them that on first
  // use.
  Gl() {
    lit = Make(kLitVertex, kLitFragment);
    flat = Make(kFlatVertex, kFlatFragment);
    ambient = glGetUniformLocation(lit.id, "uAmbient");
    lightCount = glGetUniformLocation(lit.id, "uLightCount");
    lightPosition = glGetUniformLocation(lit.id, "uLightPosition");
    lightColor = glGetUniformLocation(lit.id, "uLightColor");
    lightSpot = glGetUniformLocation(lit.id, "uLightSpot");

    glGenBuffers(1, &instances);
    for (std::size_t i = 0; i < kShapeCount; ++i) {
      const scene::MeshData mesh = scene::BuildMesh(kShapes[i]);
      ShapeMesh& shape = shapes[i];
      glGenVertexArrays(1, &shape.vao);
      glBindVertexArray(shape.vao);
      glGenBuffers(1, &shape.vertices);
      glBindBuffer(GL_ARRAY_BUFFER, shape.vertices);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(scene::MeshVertex)),
                   mesh.vertices.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(scene::MeshVertex),
                            reinterpret_cast<const void*>(offsetof(scene::MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(scene::MeshVertex),
                            reinterpret_cast<const void*>(offsetof(scene::MeshVertex, normal)));
      glGenBuffers(1, &shape.indices);
      // The element buffer's binding belongs to the vertex array, so it has to be made while
      // shape.vao is bound; drawShapes then needs no index binding of its own.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indices);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
      shape.indexCount = static_cast<GLsizei>(mesh.indices.size());
      // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
      // They are enabled without a pointer, so BindInstances must run before the shape is drawn.
      for (GLuint a = 2; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
    }

    glGenVertexArrays(1, &flatVao);
    glBindVertexArray(flatVao);
    glGenBuffers(1, &flatVertices);
    // glVertexAttribPointer records whichever array buffer is bound when it is called, so this
    // binding has to come before the pointers below. The same holds for the skin buffer.
    glBindBuffer(GL_ARRAY_BUFFER, flatVertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<const void*>(offsetof(FlatVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<const void*>(offsetof(FlatVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<const void*>(offsetof(FlatVertex, corner)));
    glGenVertexArrays(1, &skinVao);
    glBindVertexArray(skinVao);
    glGenBuffers(1, &skinVertices);
    glBindBuffer(GL_ARRAY_BUFFER, skinVertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                          reinterpret_cast<const void*>(offsetof(SkinVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                          reinterpret_cast<const void*>(offsetof(SkinVertex, normal)));
    // Locations 2 to 5 stay switched off in this vertex array, so the shader reads the constant
    // values that drawSkin sets: an identity model matrix, since the vertices are in the world
    // already.
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                          reinterpret_cast<const void*>(offsetof(SkinVertex, color)));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                          reinterpret_cast<const void*>(offsetof(SkinVertex, emission)));
    glBindVertexArray(0);
  }

  ~Gl() {
    for (ShapeMesh& shape : shapes) {
      glDeleteBuffers(1, &shape.vertices);
      glDeleteBuffers(1, &shape.indices);
      glDeleteVertexArrays(1, &shape.vao);
    }
    glDeleteBuffers(1, &instances);
    glDeleteBuffers(1, &flatVertices);
    glDeleteVertexArrays(1, &flatVao);
    glDeleteBuffers(1, &skinVertices);
    glDeleteVertexArrays(1, &skinVao);
    glDeleteProgram(lit.id);
    glDeleteProgram(flat.id);
  }

  // Points the shape's per-instance attributes at a run of the instance buffer.
  void BindInstances(const ShapeMesh& shape, std::size_t first) const {
    // The plain instanced draw has no starting instance, so the start goes into the attribute
    // offsets. For first = 3 the base is 3 * 96 = 288 bytes, and the model's column 2 begins at
    // 288 + 32 = 320.
    glBindVertexArray(shape.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const std::size_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(base + offsetof(Instance, model) + column * 4 * sizeof(float)));
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offsetof(Instance, emission)));
  }
};

// ---- One view's worth of state, kept between frames for its capacity -------------------------

struct SceneRenderer::Frame {
  // What a run draws: shape instances, skin vertices, or flat vertices (lines, marks, sprites).
  enum class Kind : std::uint8_t { Shapes, Skin, Flat };
  // A shape instance, or a see-through part of a skinned mesh: a run of the skin vertices.
  struct Item {
    // Filled for shapes alone; a skinned item leaves it zeroed, as its colour and placement are in
    // the skin vertices.
    Instance instance;
    // Distance along the camera's forward axis from the eye, not the straight-line distance;
    // larger is farther.
    float depth;
    std::uint8_t shape;
    // True for a negative determinant, where the scale turns the faces inside out and the
    // front-face rule has to be flipped.
    bool mirrored;
    bool skinned = false;
    // Counts within skinSeeThrough until JoinSkin has run, and within the joined skin list
    // afterwards.
    std::size_t skinFirst = 0;
    std::size_t skinCount = 0;
  };
  // One see-through thing in the far-to-near order: a transparent item, or a flat quad (its first
  // vertex in flatSeeThrough).
  struct SeeThrough {
    float depth;
    Kind kind;
    std::size_t index;
  };
  // One draw call. For Shapes, first and count are in instances; for Skin and Flat they are in
  // vertices. The shape slot and the mirrored flag matter to Shapes alone.
  struct Run {
    Kind kind;
    std::size_t shape;
    std::size_t first;
    std::size_t count;
    bool mirrored;
  };
  // The three arrays go to the shader's light uniforms as they are. The order is a sort key for
  // the CPU: lower comes first and so survives the cut to kMaxLights.
  struct LightEntry {
    std::array<float, 4> position, color, spot;
    float order;
  };

  std::vector<Item> opaque;
  std::vector<Item> transparent;
  std::vector<Instance> instances;
  std::vector<Run> runs;
  // Splits runs in two: those before it are opaque shapes, those from it on are the see-through
  // draws in order. Opaque skin and opaque quads have no runs; their own counts tell where they
  // end.
  std::size_t opaqueRunCount = 0;
  // The opaque quads first, then the see-through ones as sorted.
  std::vector<FlatVertex> flat;
  std::size_t flatOpaqueCount = 0;
  std::vector<FlatVertex> flatSeeThrough;
  std::vector<SeeThrough> seeThrough;
  std::vector<LightEntry> lights;
  std::vector<const engine::LineRenderer*> lines;
  std::vector<const engine::ParticleSystem*> particles;
  std::vector<const carphysics::Skidmarks*> skidmarks;
  std::vector<const engine::SkinnedMeshRenderer*> skinned;
  std::vector<SkinVertex> skin;
  std::vector<SkinVertex> skinSeeThrough;  // appended to skin once every mesh is in
  std::size_t skinOpaqueCount = 0;
  // Scratch space that BakeMesh fills anew for each renderer, so its contents hold just until the
  // next AddSkinned.
  engine::BakedMesh baked;
  // Each plane is a unit normal and an offset; a point inside gives a result of zero or more.
  std::array<std::array<float, 4>, 6> frustum{};

  // Set by DrawView after Clear, which leaves them alone. They must be in place before the Add
  // methods run, as depth and the facing of strips and sprites are taken from them.
  Vector3 eye, viewForward, viewRight, viewUp;
  bool orthographic = false;

  // Clearing a vector keeps its memory, so a steady scene soon stops allocating. A list added to
  // Frame has to be emptied here, or one view's contents would turn up in the next.
  void Clear() {
    opaque.clear();
    transparent.clear();
    instances.clear();
    runs.clear();
    opaqueRunCount = 0;
    flat.clear();
    flatOpaqueCount = 0;
    flatSeeThrough.clear();
    seeThrough.clear();
    lights.clear();
    lines.clear();
    particles.clear();
    skidmarks.clear();
    skinned.clear();
    skin.clear();
    skinSeeThrough.clear();
    skinOpaqueCount = 0;
  }

  // Each part of the mesh in its material's colour; parts beyond the list take the last one. A
  // see-through part joins the see-through shapes, at the depth of the point the mesh hangs from.
  void AddSkinned(const engine::SkinnedMeshRenderer& renderer) {
    const std::shared_ptr<const engine::Mesh> mesh = renderer.sharedMesh();
    if (!mesh) return;
    renderer.BakeMesh(baked);
    const std::size_t count = baked.positions.size();
    const float depth = Vector3::Dot(SkinnedAnchor(renderer) - eye, viewForward);
    for (int part = 0; part < mesh->subMeshCount(); ++part) {
      // With three parts and two materials, parts 0 and 1 take their own and part 2 takes material
      // 1.
      std::shared_ptr<engine::Material> material = renderer.sharedMaterialAt(std::min(part, renderer.materialCount() - 1));
      const Color color = material ? material->color : Color::white();
      const std::array<float, 4> glow = EmissionOf(material.get());
      // The same limit that sorts shapes and quads. Alpha of 0.999 or more counts as solid and is
      // written as 1 below, so rounding does not push a solid part into the blended pass.
      const bool seeThrough = color.a < 0.999f;
      std::vector<SkinVertex>& into = seeThrough ? skinSeeThrough : skin;
      // Taken before the loop adds anything, so that the item can cover exactly this part's
      // vertices.
      const std::size_t first = into.size();
      for (const std::uint32_t index : mesh->submeshes[static_cast<std::size_t>(part)]) {
        if (index >= count) continue;
        const Vector3& p = baked.positions[index];
        const Vector3& n = baked.normals[index];
        into.push_back(SkinVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {color.r, color.g, color.b, seeThrough ? color.a : 1}, glow});
      }
      if (seeThrough && into.size() > first) {
        Item item{};
        item.depth = depth;
        item.skinned = true;
        item.skinFirst = first;
        item.skinCount = into.size() - first;
        transparent.push_back(item);
      }
    }
  }

  // Puts the see-through skin vertices after the opaque ones and points their items there.
  void JoinSkin() {
    // With 300 opaque vertices, a part that began at 12 in its own list begins at 312 in the
    // joined one. Run this once per view, after the last AddSkinned and before the see-through
    // runs copy skinFirst; a second run would shift the items again.
    skinOpaqueCount = skin.size();
    skin.insert(skin.end(), skinSeeThrough.begin(), skinSeeThrough.end());
    for (Item& item : transparent) {
      if (item.skinned) item.skinFirst += skinOpaqueCount;
    }
  }

  // The six planes of the view volume, inward, from the combined matrix.
  void SetFrustum(const Mat4& vp) {
    // A point is in view when -w <= x <= w, and likewise for y and z, so each bound is the
    // matrix's fourth row plus or minus one of the others. The pairs come out as left and right,
    // bottom and top, near and far.
    for (int i = 0; i < 6; ++i) {
      const int row = i / 2;
      const float sign = (i % 2 == 0) ? 1.f : -1.f;
      std::array<float, 4> plane{};
      for (int c = 0; c < 4; ++c) plane[static_cast<std::size_t>(c)] = vp.at(3, c) + sign * vp.at(row, c);
      const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
      // Scaling to a unit normal makes the plane's result a distance in world units, which Visible
      // compares with a radius. A zero normal is left as it is to avoid dividing by zero.
      if (length > 0) {
        for (float& value : plane) value /= length;
      }
      frustum[static_cast<std::size_t>(i)] = plane;
    }
  }
  bool Visible(const Vector3& centre, float radius) const {
    for (const auto& plane : frustum) {
      // Wholly behind one plane is enough to reject. A sphere just outside a corner can pass all
      // six, which costs a needless draw but hides nothing that should be seen.
      if (plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3] < -radius) return false;
    }
    return true;
  }
  // A box along the world's axes, by its centre and half sizes.
  bool VisibleBox(const Vector3& centre, const Vector3& extents) const {
    for (const auto& plane : frustum) {
      // How far the box extends along the plane's normal. For the normal (0.6, 0, 0.8) and half
      // sizes (1, 2, 1) that is 0.6 + 0.8 = 1.4; this takes the place of the sphere's radius.
      const float reach =
          std::fabs(plane[0]) * extents.x + std::fabs(plane[1]) * extents.y + std::fabs(plane[2]) * extents.z;
      if (plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3] < -reach) return false;
    }
    return true;
  }

  // A quad in solid colours is drawn with the opaque shapes; one that blends (a round sprite's
  // edge fades) takes its place among the see-through things by the depth of its middle.
  void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& ca, const Color& cb,
            bool round) {
    const bool blends = round || ca.a < 0.999f || cb.a < 0.999f;
    std::vector<FlatVertex>& into = blends ? flatSeeThrough : flat;
    if (blends) {
      const Vector3 middle = (a + b + c + d) * 0.25f;
      // Recorded before the vertices go in, so into.size() is the index of the quad's first
      // vertex.
      seeThrough.push_back(SeeThrough{Vector3::Dot(middle - eye, viewForward), Kind::Flat, into.size()});
    }
    const float r = round ? 1.f : 0.f;
    auto vertex = [&](const Vector3& p, const Color& color, float u, float v) {
      into.push_back(FlatVertex{{p.x, p.y, p.z}, {color.r, color.g, color.b, color.a}, {u * r, v * r}});
    };
    // Two triangles, a b c and a c d. Corners a and b take the first colour and c and d the
    // second, so a fade runs from edge ab to edge cd. DrawView copies quads six vertices at a time
    // and relies on that count.
    vertex(a, ca, -1, -1);
    vertex(b, ca, 1, -1);
    vertex(c, cb, 1, 1);
    vertex(a, ca, -1, -1);
    vertex(c, cb, 1, 1);
    vertex(d, cb, -1, 1);
  }

  // A strip one segment long, turned to face the eye.
  void Segment(const Vector3& p0, const Vector3& p1, float w0, float w1, const Color& c0, const Color& c1) {
    const Vector3 along = p1 - p0;
    // In an orthographic view the lines of sight are parallel, so one direction serves everywhere;
    // in perspective it is measured from the segment's middle.
    const Vector3 toEye = orthographic ? -viewForward : eye - (p0 + p1) * 0.5f;
    Vector3 side = Vector3::Cross(along, toEye).normalized();
    // A segment without length, or one pointing straight at the eye, has no usable cross product.
    // The camera's right keeps the strip's width from collapsing.
    if (side.sqrMagnitude() < 0.5f) side = viewRight;
    Quad(p0 - side * (w0 / 2), p0 + side * (w0 / 2), p1 + side * (w1 / 2), p1 - side * (w1 / 2), c0, c1, false);
  }

  void AddLine(const engine::LineRenderer& line) {
    const std::vector<Vector3>& points = line.positions();
    const std::size_t count = points.size();
    if (count < 2) return;
    const Mat4 place = line.useWorldSpace ? Mat4{} : WorldMatrix(line.transform());
    // A loop of four points has four segments, the last running back to the first, which is what
    // the modulo below is for; an open line has three.
    const std::size_t segments = line.loop ? count : count - 1;
    // Widths and colours run along the length, as the line is drawn.
    float total = 0;
    for (std::size_t i = 0; i < segments; ++i) total += Vector3::Distance(points[i], points[(i + 1) % count]);
    // One point that is not finite spoils the sum, and the whole line is then left out.
    if (!std::isfinite(total)) return;
    float walked = 0;
    for (std::size_t i = 0; i < segments; ++i) {
      const Vector3& a = points[i];
      const Vector3& b = points[(i + 1) % count];
      // With segments of length 1 and 3, the first ends at 1/4 of the way, where a width going
      // from 1 to 0 is 0.75. If the points all coincide there is no length to divide by, and each
      // segment runs from 0 to 1.
      const float t0 = total > 0 ? walked / total : 0;
      walked += Vector3::Distance(a, b);
      const float t1 = total > 0 ? walked / total : 1;
      Segment(place.Point(a), place.Point(b), engine::mathf::Lerp(line.startWidth, line.endWidth, t0),
              engine::mathf::Lerp(line.startWidth, line.endWidth, t1), Color::Lerp(line.startColor, line.endColor, t0),
              Color::Lerp(line.startColor, line.endColor, t1));
    }
  }

  void AddSkidmarks(const carphysics::Skidmarks& skids) {
    for (const carphysics::Skidmarks::Mark& mark : skids.marks()) {
      const carphysics::Skidmarks::Mark* before = skids.MarkAt(mark.lastIndex);
      // A mark is drawn as the piece between it and the one its lastIndex names. The first mark of
      // a skid has none before it and just gives the next one its starting edge.
      if (!before || mark.intensity <= 0) continue;
      // Strength 0.5 gives an alpha of 0.425. Even full strength 1 gives 0.85, so such marks go
      // through the blended list.
      const Color dark{0.05f, 0.05f, 0.05f, 0.85f * mark.intensity};
      Quad(before->left, before->right, mark.right, mark.left, dark, dark, false);
    }
  }

  // Round puffs drifting out along the emitter's forward, fading as they go.
  void AddParticles(const engine::ParticleSystem& system, double clock) {
    // Nothing is stored between frames: each puff's place, size and fade follow from its number
    // and the clock, so the same clock gives the same picture.
    const int count = std::min(system.particleCount(), kMaxSpritesPerSystem);
    if (count <= 0) return;
    const engine::Transform& at = system.transform();
    const Vector3 origin = at.position();
    const Vector3 forward = at.forward();
    const Vector3 right = at.right();
    const Vector3 up = at.up();
    // The floor keeps the division by lifetime below from blowing up when a system has a lifetime
    // of zero.
    const float lifetime = std::max(system.startLifetime, 0.05f);
    const float reach = std::clamp(system.startSpeed * lifetime, 0.f, 6.f);
    const float size = std::clamp(system.startSize, 0.01f, 20.f);
    for (int i = 0; i < count; ++i) {
      const float seed = static_cast<float>(i) * 0.618034f;
      // Puffs start at different ages: numbers 0, 1 and 2 begin at 0, 0.618 and 0.236. At clock 3
      // with a lifetime of 2, number 1 is at the fraction of 0.618 + 1.5, or 0.118. The sum is
      // done in double so that a long-running clock still moves smoothly.
      const float age = static_cast<float>(std::fmod(seed + clock / lifetime, 1.0));
      const float turn = seed * 2 * engine::mathf::Pi * 7.f;
      const float spread = 0.35f * std::fmod(seed * 3.7f, 1.f);
      // The sideways part stays below 0.35 of the forward one, a cone of about 19 degrees to
      // either side. It depends on the puff's number alone, so a puff keeps its course as it ages.
      const Vector3 direction = (forward + (right * engine::mathf::Cos(turn) + up * engine::mathf::Sin(turn)) * spread).normalized();
      const Vector3 centre = origin + direction * (reach * age);
      // Grows from 0.4 of the full size to all of it; a puff of size 1 goes from a half width of
      // 0.2 to 0.5.
      const float half = size * (0.4f + 0.6f * age) * 0.5f;
      Color color = system.startColor;
      color.a *= 1 - age;
      // Built from the camera's own axes, so the sprite faces the view whichever way the emitter
      // points.
      const Vector3 dx = viewRight * half;
      const Vector3 dy = viewUp * half;
      Quad(centre - dx - dy, centre + dx - dy, centre + dx + dy, centre - dx + dy, color, color, true);
    }
  }
};

// ---- Drawing --------------------------------------------------------------------------------

// ---- Target textures ------------------------------------------------------------------------

// One framebuffer per target texture the game holds, remade when its size changes.
struct SceneRenderer::Targets {
  // The weak owner tells when the game has let go of its texture without keeping it alive. The raw
  // key is for finding the picture quickly and counts only while the owner lives, since a later
  // texture may be given the same address.
  struct Picture {
    std::weak_ptr<engine::RenderTexture> owner;
    const engine::RenderTexture* key = nullptr;
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  std::vector<Picture> pictures;

  ~Targets() {
    for (Picture& picture : pictures) Free(picture);
    Free(reduced);
  }

  // GL ignores the name 0 in these deletes, so a picture that was never made can be passed too.
  // Zeroing the names is what makes the next Make build it again, even at an unchanged size.
  static void Free(Picture& picture) {
    glDeleteFramebuffers(1, &picture.framebuffer);
    glDeleteTextures(1, &picture.color);
    glDeleteRenderbuffers(1, &picture.depth);
    picture.framebuffer = picture.color = picture.depth = 0;
  }

  // Pictures of textures that are gone are freed first, before the search by address, so that a
  // new texture at an old address does not inherit one. The reference returned holds until the
  // next call, which may erase entries or move the vector.
  Picture& For(const std::shared_ptr<engine::RenderTexture>& texture) {
    std::erase_if(pictures, [](Picture& picture) {
      if (!picture.owner.expired()) return false;
      Free(picture);
      return true;
    });
    // A size of zero or below becomes 1, and one past 4096 becomes 4096, so the picture can be
    // smaller than the texture asks for; DrawTargets draws at the picture's size.
    const int width = std::clamp(texture->width, 1, 4096);
    const int height = std::clamp(texture->height, 1, 4096);
    auto found = std::find_if(pictures.begin(), pictures.end(),
                              [&](const Picture& picture) { return picture.key == texture.get(); });
    if (found == pictures.end()) {
      pictures.push_back(Picture{texture, texture.get()});
      found = std::prev(pictures.end());
    }
    Picture& picture = *found;
    Make(picture, width, height);
    return picture;
  }

  // The world at a reduced size, before it is stretched over the screen.
  Picture& Reduced(int width, int height) {
    // A single picture serves here, apart from the list, since it has no owner that could expire.
    Make(reduced, width, height);
    return reduced;
  }

  // Gives the picture its GL objects at the size, unless it has them already.
  static void Make(Picture& picture, int width, int height) {
    // The usual path from frame to frame: same size, nothing to do. After a rebuild the new
    // framebuffer is left bound, so callers must save the old bindings before they come here.
    if (picture.framebuffer != 0 && picture.width == width && picture.height == height) return;
    Free(picture);
    picture.width = width;
    picture.height = height;
    glGenTextures(1, &picture.color);
    glBindTexture(GL_TEXTURE_2D, picture.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default filter expects mipmaps, and without them the texture would be incomplete and
    // sample as black. Clamping stops the far edge from bleeding in under linear filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Depth is tested while drawing but not read afterwards, so a renderbuffer does instead of a
    // texture.
    glGenRenderbuffers(1, &picture.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, picture.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &picture.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, picture.depth);
  }

  Picture reduced;
};

SceneRenderer::SceneRenderer()
    : gl_(std::make_unique<Gl>()), targets_(std::make_unique<Targets>()), frame_(std::make_unique<Frame>()) {}

// Defined here, where Gl, Targets and Frame are complete types; a unique_ptr cannot delete an
// incomplete one.
SceneRenderer::~SceneRenderer() = default;

// Textures have to be filled before whatever shows them is drawn. Each view resets stats_, so
// afterwards the figures are those of the last view drawn.
void SceneRenderer::DrawTargets(engine::Engine& engine) {
  // Draw and read bindings may differ, and binding GL_FRAMEBUFFER replaces both, so each is saved
  // and put back by itself. This comes before For, which can change them as well.
  GLint drawBound = 0;
  GLint readBound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBound);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBound);
  bool drew = false;
  for (const engine::Camera* camera : engine.FindObjectsOfType<engine::Camera>()) {
    if (!camera->enabled() || !camera->targetTexture) continue;
    const Targets::Picture& picture = targets_->For(camera->targetTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    DrawView(engine, *camera, 0, 0, picture.width, picture.height);
    drew = true;
  }
  if (!drew) return;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBound));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBound));
}

// Looks up and does not create: the result is 0 until DrawTargets has drawn into the texture. The
// name may change when the texture is resized, so ask again rather than keep it.
unsigned SceneRenderer::TextureOf(const engine::RenderTexture& texture) const {
  for (const Targets::Picture& picture : targets_->pictures) {
    if (picture.key == &texture && !picture.owner.expired()) return picture.color;
  }
  return 0;
}

void SceneRenderer::Draw(engine::Engine& engine, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (const engine::Camera* camera = ActiveCamera(engine)) {
    const float factor = engine.Service<engine::ResolutionScaling>().factor();
    // At 1920 by 1080 a factor of 0.75 gives 1440 by 810. The floor of 1 keeps a tiny window from
    // asking for an empty picture.
    const int drawnWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * factor)));
    const int drawnHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * factor)));
    // Compares the rounded sizes rather than the factor, so a factor that changes no pixel skips
    // the extra picture and the copy.
    if (drawnWidth == width && drawnHeight == height) {
      DrawView(engine, *camera, 0, 0, width, height);
      return;
    }
    // Drawn smaller, then stretched over the whole drawable.
    GLint drawBound = 0;
    GLint readBound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBound);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBound);
    const Targets::Picture& picture = targets_->Reduced(drawnWidth, drawnHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    DrawView(engine, *camera, 0, 0, drawnWidth, drawnHeight);
    // The copy reads from the reduced picture and writes to the framebuffer bound on entry, so the
    // two bindings must part here. Scissoring would clip the copy, but DrawView has turned it off
    // by the time it returns.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBound));
    glBlitFramebuffer(0, 0, drawnWidth, drawnHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBound));
    return;
  }
  // Without a camera the screen is cleared to black and the figures to zero, so the last view does
  // not linger.
  stats_ = Stats{};
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Runs in a fixed order: set up the view, collect components, build quads and skin, sort into
// runs, upload, draw, and reset the GL state. It draws into whatever framebuffer is bound, and the
// shared Frame means one view must finish before another begins.
void SceneRenderer::DrawView(engine::Engine& engine, const engine::Camera& camera, int x, int y, int width,
                             int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  Frame& f = *frame_;
  f.Clear();
  stats_ = Stats{};
  const engine::RenderSettings& settings = engine.Service<engine::RenderSettings>();

  // The view.
  const engine::Transform& view = camera.transform();
  f.eye = view.position();
  const engine::Quaternion turn = view.rotation().normalized();
  f.viewForward = turn * Vector3::forward();
  f.viewRight = turn * Vector3::right();
  f.viewUp = turn * Vector3::up();
  f.orthographic = camera.orthographic;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float nearPlane = std::isfinite(camera.nearClipPlane) ? std::max(camera.nearClipPlane, 0.01f) : 0.3f;
  const float farPlane =
      std::isfinite(camera.farClipPlane) ? std::max(camera.farClipPlane, nearPlane + 0.01f) : nearPlane + 1000;
  Mat4 projection;
  if (camera.orthographic) {
    const float half = std::isfinite(camera.orthographicSize) ? std::max(std::fabs(camera.orthographicSize), 1e-3f) : 5;
    projection = Mat4::Orthographic(half, aspect, nearPlane, farPlane);
  } else {
    // At 0 degrees the projection would divide by a zero tangent, and at 180 the tangent has no
    // finite value, so both ends are held off.
    const float fov = std::isfinite(camera.fieldOfView) ? std::clamp(camera.fieldOfView, 0.1f, 179.f) : 60;
    projection = Mat4::Perspective(fov, aspect, nearPlane, farPlane);
  }
  const Mat4 viewProjection = projection * Mat4::View(f.eye, turn);
  // Has to happen before the loop below, whose visibility tests read these planes.
  f.SetFrustum(viewProjection);
  const engine::Time& clocks = engine.time();

  // What there is to draw.
  for (engine::GameObject* object : engine.AllObjects()) {
    if (!object->IsAlive() || !object->activeInHierarchy()) continue;
    const bool layerShown = camera.DrawsLayer(object->layer());
    for (const auto& component : object->components()) {
      if (!component->IsAlive() || !component->enabled()) continue;
      engine::Component* c = component.get();
      // Lights light every layer; what the mask hides is not drawn.
      if (!layerShown && !dynamic_cast<engine::Light*>(c)) continue;
      if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(c)) {
        // The type tests form one chain and the first match wins, so a type derived from another
        // in the chain has to be tried ahead of it.
        if (camera.Culls(object->layer(), SkinnedAnchor(*skinned))) continue;
        // Out of view by its bounds, as a shape is, before it is bent at all.
        const std::optional<engine::WorldBounds> bounds = skinned->BakedBounds();
        if (!bounds) continue;
        const Vector3 centre = bounds->center();
        const Vector3 extents = bounds->extents() * 1.001f + Vector3::one() * 1e-3f;  // rounding kept inside
        // Bounds that are not finite cannot be judged, so such a mesh is kept and drawn rather
        // than dropped.
        if (Finite(centre) && Finite(extents) && !f.VisibleBox(centre, extents)) continue;
        f.skinned.push_back(skinned);
      } else if (auto* renderer = dynamic_cast<engine::Renderer*>(c)) {
        Mat4 model = WorldMatrix(renderer->transform());
        if (renderer->shape == engine::Shape::Mesh) {
          model = model * Mat4::Trs(Vector3::zero(), engine::Quaternion::identity(), renderer->boundsSize);
        }
        const float determinant = model.Determinant3();
        // A matrix this flat has no usable inverse for the normals in the vertex shader. The sign
        // matters too: a negative determinant marks the item as mirrored further down.
        if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-12f) continue;  // flat or broken: nothing to see
        const Vector3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        if (!Finite(centre)) continue;
        // The longest axis gives a sphere that still holds an unevenly scaled shape: a unit sphere
        // scaled by (1, 3, 1) gets the radius 0.5 * 3 = 1.5.
        if (!f.Visible(centre, scene::BoundingRadius(renderer->shape) * model.MaxAxisLength())) continue;
        if (camera.Culls(object->layer(), centre)) continue;
        const std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
        const Color color = material ? material->color : Color::white();
        // The renderer's colour, glow and matrix are copied, so nothing here refers back to the
        // object once the loop has moved on. Without a material the shape is white and does not
        // glow.
        Frame::Item item{Instance{model.m, {color.r, color.g, color.b, color.a}, EmissionOf(material.get())},
                         Vector3::Dot(centre - f.eye, f.viewForward),
                         static_cast<std::uint8_t>(ShapeSlot(renderer->shape)), determinant < 0};
        (color.a < 0.999f ? f.transparent : f.opaque).push_back(item);
      } else if (auto* line = dynamic_cast<engine::LineRenderer*>(c)) {
        // A line's layer distance counts from its object, as a camera's table hides a layer.
        if (camera.Culls(object->layer(), object->transform().position())) continue;
        f.lines.push_back(line);
      } else if (auto* particles = dynamic_cast<engine::ParticleSystem*>(c)) {
        if (camera.Culls(object->layer(), object->transform().position())) continue;
        f.particles.push_back(particles);
      } else if (auto* skids = dynamic_cast<carphysics::Skidmarks*>(c)) {
        f.skidmarks.push_back(skids);
      } else if (auto* light = dynamic_cast<engine::Light*>(c)) {
        if (!(light->intensity > 0) || !std::isfinite(light->intensity)) continue;
        const engine::Transform& at = light->transform();
        Frame::LightEntry entry{};
        const Color tint = light->color * light->intensity;
        entry.color = {tint.r, tint.g, tint.b, std::max(light->range, 1e-3f)};
        // A cosine cannot be -2, so the shader takes it as no cone.
        entry.spot = {0, 0, 0, -2};
        if (light->type == engine::LightType::Directional) {
          // A light shines along its forward, while the shader wants the way back towards it.
          const Vector3 toLight = -at.forward();
          entry.position = {toLight.x, toLight.y, toLight.z, 0};
          entry.order = -1;  // the sun before any lamp
        } else {
          const Vector3 p = at.position();
          if (!Finite(p)) continue;
          entry.position = {p.x, p.y, p.z, 1};
          entry.order = Vector3::Distance(p, f.eye) - light->range;
          if (light->type == engine::LightType::Spot) {
            const Vector3 axis = at.forward();
            // The setting is the full opening, the shader compares with the half: 60 degrees gives
            // the cosine of 30, about 0.866.
            const float half = std::clamp(light->spotAngle, 1.f, 179.f) * 0.5f * engine::mathf::Deg2Rad;
            entry.spot = {axis.x, axis.y, axis.z, engine::mathf::Cos(half)};
          }
        }
        f.lights.push_back(entry);
      }
    }
  }
  for (const engine::LineRenderer* line : f.lines) f.AddLine(*line);
  for (const carphysics::Skidmarks* skids : f.skidmarks) f.AddSkidmarks(*skids);
  // A system on unscaled time goes on puffing while the game's time is slowed or stopped.
  for (const engine::ParticleSystem* system : f.particles) {
    f.AddParticles(*system, system->useUnscaledTime ? clocks.realtimeSinceStartup : clocks.time);
  }
  // Baking waits until here, so just the meshes that passed the tests above are bent. JoinSkin
  // follows once the last one is in.
  for (const engine::SkinnedMeshRenderer* skinned : f.skinned) f.AddSkinned(*skinned);
  f.JoinSkin();

  // Opaque shapes by shape, the ground last and near ones first, so hidden pixels are skipped.
  std::sort(f.opaque.begin(), f.opaque.end(), [](const Frame::Item& a, const Frame::Item& b) {
    // Shape and mirroring come before depth because one instanced draw can hold just one mesh and
    // one front-face rule; depth then orders the instances within it.
    if (a.shape != b.shape) return a.shape < b.shape;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    return a.depth < b.depth;
  });
  for (const Frame::Item& item : f.opaque) {
    // A new run opens whenever the shape or the mirroring changes. Instances are appended in the
    // sorted order, so a run is one unbroken stretch: five boxes and two spheres give runs
    // starting at 0 and 5.
    if (f.runs.empty() || f.runs.back().shape != item.shape || f.runs.back().mirrored != item.mirrored) {
      f.runs.push_back(Frame::Run{Frame::Kind::Shapes, item.shape, f.instances.size(), 0, item.mirrored});
    }
    f.instances.push_back(item.instance);
    ++f.runs.back().count;
  }
  // These two marks have to be taken now, after the last opaque entry and before the first
  // see-through one, because both kinds share the same lists.
  f.opaqueRunCount = f.runs.size();
  f.flatOpaqueCount = f.flat.size();
  // See-through things after, far to near, each blended over what lies behind it: shapes, parts
  // of skinned meshes and the quads of lines, skid marks and particles in one order, so that a
  // pane before smoke tints the smoke and smoke before a pane veils it. Neighbouring quads share
  // a draw.
  for (std::size_t i = 0; i < f.transparent.size(); ++i) {
    const Frame::Item& item = f.transparent[i];
    // The list already holds the blended quads that Quad put there; the transparent items join
    // them so that one sort covers everything.
    f.seeThrough.push_back(Frame::SeeThrough{item.depth, item.skinned ? Frame::Kind::Skin : Frame::Kind::Shapes, i});
  }
  // Stable, so that entries at equal depth keep their places from frame to frame instead of
  // flickering.
  std::stable_sort(f.seeThrough.begin(), f.seeThrough.end(),
                   [](const Frame::SeeThrough& a, const Frame::SeeThrough& b) { return a.depth > b.depth; });
  for (const Frame::SeeThrough& entry : f.seeThrough) {
    if (entry.kind == Frame::Kind::Flat) {
      // A quad extends the last run if that one is see-through and flat, and otherwise opens a new
      // one. Two quads, a pane and another quad give three draws: 12 vertices, 1 instance, 6
      // vertices.
      if (f.runs.size() == f.opaqueRunCount || f.runs.back().kind != Frame::Kind::Flat) {
        f.runs.push_back(Frame::Run{Frame::Kind::Flat, 0, f.flat.size(), 0, false});
      }
      const auto quad = f.flatSeeThrough.begin() + static_cast<std::ptrdiff_t>(entry.index);
      // Copied into the sorted order behind the opaque quads, so that neighbours in depth are
      // neighbours in the buffer and one draw can cover them.
      f.flat.insert(f.flat.end(), quad, quad + 6);
      f.runs.back().count += 6;
      continue;
    }
    const Frame::Item& item = f.transparent[entry.index];
    if (item.skinned) {
      f.runs.push_back(Frame::Run{Frame::Kind::Skin, 0, item.skinFirst, item.skinCount, false});
      continue;
    }
    // One draw per see-through shape: merging alike ones would be possible just for neighbours in
    // the order, and the order must hold.
    f.runs.push_back(Frame::Run{Frame::Kind::Shapes, item.shape, f.instances.size(), 1, item.mirrored});
    f.instances.push_back(item.instance);
  }
  // A scene without any light (a menu's backdrop) is lit from the eye rather than left grey.
  if (f.lights.empty()) {
    // A direction pointing back along the view, in plain grey-white. It also steps in when every
    // light was skipped for having no usable intensity or position.
    f.lights.push_back(Frame::LightEntry{{-f.viewForward.x, -f.viewForward.y, -f.viewForward.z, 0},
                                         {0.8f, 0.8f, 0.8f, 1},
                                         {0, 0, 0, -2},
                                         0});
  }
  std::stable_sort(f.lights.begin(), f.lights.end(),
                   [](const Frame::LightEntry& a, const Frame::LightEntry& b) { return a.order < b.order; });
  // What falls beyond the eighth place after the sort does not light this view at all.
  const int lightCount = std::min<int>(static_cast<int>(f.lights.size()), kMaxLights);
  // Counts opaque and see-through shapes together; quads are six vertices apiece, and the skinned
  // figure counts meshes rather than their parts.
  stats_.shapes = static_cast<int>(f.instances.size());
  stats_.skinnedMeshes = static_cast<int>(f.skinned.size());
  stats_.quads = static_cast<int>(f.flat.size() / 6);
  stats_.lights = lightCount;

  // The sky, or the camera's plain background.
  glViewport(x, y, width, height);
  // glClear pays no heed to the viewport, so the scissor is what keeps the clear inside this
  // view's rectangle.
  glScissor(x, y, width, height);
  glEnable(GL_SCISSOR_TEST);
  const bool solid = camera.clearFlags == engine::CameraClearFlags::SolidColor;
  const Color back = solid ? camera.backgroundColor : settings.skyColor;
  glClearColor(back.r, back.g, back.b, 1);
  // Depth writes must be on here, as the depth clear obeys the mask.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!solid) {
    SkyRenderer::View sky{f.viewForward, f.viewRight, f.viewUp};
    // An orthographic camera has no field of view of its own, so its sky is drawn as if at 60
    // degrees. The half height is then tan(30), about 0.577, and at 16:9 the half width about
    // 1.026.
    const float fov = camera.orthographic || !std::isfinite(camera.fieldOfView) ? 60.f
                                                                                : std::clamp(camera.fieldOfView, 0.1f, 179.f);
    sky.halfHeight = engine::mathf::Tan(fov * 0.5f * engine::mathf::Deg2Rad);
    sky.halfWidth = sky.halfHeight * aspect;
    gl_->sky.Draw(settings, sky);
  }
  glEnable(GL_DEPTH_TEST);
  // Set after the sky pass, so the shapes do not depend on the state it leaves behind.
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  // The numbers are those the fog function in the shaders tests for; 0 leaves colours as they are.
  int fogMode = 0;
  if (settings.fog) {
    switch (settings.fogMode) {
      case engine::FogMode::Linear:
        fogMode = 1;
        break;
      case engine::FogMode::Exponential:
        fogMode = 2;
        break;
      case engine::FogMode::ExponentialSquared:
        fogMode = 3;
        break;
    }
  }
  // Leaves its program in use. The matrix goes up untransposed because Mat4 stores columns, as GL
  // does.
  auto setCommon = [&](const Gl::Program& program) {
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(program.eye, f.eye.x, f.eye.y, f.eye.z);
    glUniform1i(program.fogMode, fogMode);
    glUniform3f(program.fogParams, settings.fogStartDistance, settings.fogEndDistance, settings.fogDensity);
    glUniform3f(program.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
  };

  // Both programs' view, then the lit one's lights.
  setCommon(gl_->flat);
  // The lit program has to come second: the light uniforms below apply to the program in use.
  setCommon(gl_->lit);
  const float ambientScale = std::isfinite(settings.ambientIntensity) ? std::max(settings.ambientIntensity, 0.f) : 1.f;
  const Color ambient = settings.ambientLight * ambientScale;
  glUniform3f(gl_->ambient, ambient.r, ambient.g, ambient.b);
  glUniform1i(gl_->lightCount, lightCount);
  if (lightCount > 0) {
    // Packed as four floats per light, the layout of a vec4 array, so light 2 starts at float 8.
    std::array<float, kMaxLights * 4> positions{}, colors{}, spots{};
    for (std::size_t i = 0; i < static_cast<std::size_t>(lightCount); ++i) {
      std::copy(f.lights[i].position.begin(), f.lights[i].position.end(), positions.begin() + static_cast<long>(i * 4));
      std::copy(f.lights[i].color.begin(), f.lights[i].color.end(), colors.begin() + static_cast<long>(i * 4));
      std::copy(f.lights[i].spot.begin(), f.lights[i].spot.end(), spots.begin() + static_cast<long>(i * 4));
    }
    glUniform4fv(gl_->lightPosition, lightCount, positions.data());
    glUniform4fv(gl_->lightColor, lightCount, colors.data());
    glUniform4fv(gl_->lightSpot, lightCount, spots.data());
  }
  // Each list goes up whole before the first draw, and the runs then pick their stretches by
  // offset, so no buffer is rewritten between draws.
  Upload(gl_->instances, gl_->instanceCapacity, f.instances.data(),
         static_cast<GLsizeiptr>(f.instances.size() * sizeof(Instance)));
  if (!f.skin.empty()) {
    Upload(gl_->skinVertices, gl_->skinCapacity, f.skin.data(), static_cast<GLsizeiptr>(f.skin.size() * sizeof(SkinVertex)));
  }
  if (!f.flat.empty()) {
    Upload(gl_->flatVertices, gl_->flatCapacity, f.flat.data(), static_cast<GLsizeiptr>(f.flat.size() * sizeof(FlatVertex)));
  }

  // Tracks the program in use to skip needless switches; it starts as the lit one because that was
  // set up last.
  GLuint inUse = gl_->lit.id;
  auto use = [&](const Gl::Program& wanted) {
    if (inUse == wanted.id) return;
    inUse = wanted.id;
    glUseProgram(inUse);
  };
  auto drawShapes = [&](const Frame::Run& run) {
    use(gl_->lit);
    // Seen from outside, faces run clockwise; a mirrored object turns them round.
    glFrontFace(run.mirrored ? GL_CCW : GL_CW);
    const Gl::ShapeMesh& shape = gl_->shapes[run.shape];
    gl_->BindInstances(shape, run.first);
    // The null pointer is offset 0 in the index buffer held by the shape's vertex array. The type
    // must match the 16-bit indices of MeshData.
    glDrawElementsInstanced(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(run.count));
  };
  // Skinned meshes: both sides, as a bent mesh's faces may turn either way round.
  auto drawSkin = [&](std::size_t first, std::size_t count) {
    use(gl_->lit);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(gl_->skinVao);
    // The identity matrix by columns, column 1 being (0, 1, 0, 0). Such constants belong to the
    // context, not to the vertex array, so they are set with each draw.
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttrib4f(2 + column, column == 0 ? 1.f : 0.f, column == 1 ? 1.f : 0.f, column == 2 ? 1.f : 0.f,
                       column == 3 ? 1.f : 0.f);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    // Shapes count on culling being on, and in the blended pass one may follow directly.
    glEnable(GL_CULL_FACE);
  };
  // Lines, skid marks and particles: flat colour, both sides.
  auto drawFlat = [&](std::size_t first, std::size_t count) {
    use(gl_->flat);
    glDisable(GL_CULL_FACE);
    // Turned on for this draw and off again after it, so shapes and skin keep their true depth.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);  // marks lie on the road: keep them in front of it
    glBindVertexArray(gl_->flatVao);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
  };

  // The opaque things first, hiding what lies behind them.
  if (f.skinOpaqueCount > 0) drawSkin(0, f.skinOpaqueCount);
  // Opaque skin and quads are drawn whole around these runs; with depth writes on, the order among
  // them changes the cost but not which surface ends up in front.
  for (std::size_t i = 0; i < f.opaqueRunCount; ++i) drawShapes(f.runs[i]);
  if (f.flatOpaqueCount > 0) drawFlat(0, f.flatOpaqueCount);
  // Then the see-through ones in their order, over them.
  if (f.runs.size() > f.opaqueRunCount) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through things are still tested against the opaque depth but write none, so a near pane
    // does not hide one that meets it.
    glDepthMask(GL_FALSE);
  }
  for (std::size_t i = f.opaqueRunCount; i < f.runs.size(); ++i) {
    const Frame::Run& run = f.runs[i];
    switch (run.kind) {
      case Frame::Kind::Shapes:
        drawShapes(run);
        break;
      case Frame::Kind::Skin:
        drawSkin(run.first, run.count);
        break;
      case Frame::Kind::Flat:
        drawFlat(run.first, run.count);
        break;
    }
  }

  // Leave the state as the UI expects to find it.
  glBindVertexArray(0);
  // The depth mask goes back on so that later depth clears work, and the front-face rule returns
  // to GL's default of counter-clockwise. Draw's stretched copy needs the scissor off as well.
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CCW);
}

}  // namespace window
