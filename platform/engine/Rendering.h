#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// What the window will draw: cameras, lights, the sky and fog, renderers with their materials,
// lines and particle effects. All of it is state the game sets; nothing here draws.
namespace engine {

struct Ray {
  Vector3 origin = Vector3::zero();
  Vector3 direction = Vector3::forward();  // unit length

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The pixel size of the screen, per run.
struct ScreenState {
  int width = 1280;
  int height = 720;
};

class Screen {
 public:
  static int width();
  static int height();
  // Sizes below one pixel are raised to one.
  static void SetResolution(int width, int height);
};

// How finely the world is drawn, a quality setting: the window draws it at this share of the
// screen's width and height and stretches the picture over the screen; the UI stays sharp.
struct ResolutionScaling {
  float fixedDpiFactor = 1;
  // The share used: held between 0.1 and 1, and 1 when the factor is not a number.
  float factor() const { return std::isfinite(fixedDpiFactor) ? std::clamp(fixedDpiFactor, 0.1f, 1.f) : 1.f; }
};

// A picture a camera draws into instead of the screen; a raw image on a canvas shows it. Its
// sizes are pixels, at least one each.
struct RenderTexture {
  std::string name;
  int width = 256;
  int height = 256;
};

// What a camera's view starts from before the world is drawn on it.
enum class CameraClearFlags {
  Skybox,      // the render settings' sky
  SolidColor,  // the camera's own background colour
};

// Left-handed, Y up, looking along its transform's forward (Z). Screen points are in pixels with
// the origin at the bottom left.
class Camera : public Component {
  KORVIN_COMPONENT(Camera, Component)
  static void Describe(ClassBuilder<Camera>& c);

  static constexpr int kLayerCount = 32;

  Camera();

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  float depth = 0;             // cameras draw in increasing depth
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = {0.19f, 0.3f, 0.47f, 1};  // behind everything under SolidColor
  // Per layer; 0 means the far plane.
  std::array<float, kLayerCount> layerCullDistances{};
  // Layer distances count straight from the camera when set; along its view direction when not,
  // so that turning on the spot never changes what is drawn.
  bool layerCullSpherical = false;
  // The layers drawn: bit n for layer n, every layer by default.
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  // Where the camera draws; the screen when empty. A camera with a target is never the one the
  // world is seen from.
  std::shared_ptr<RenderTexture> targetTexture;

  // The first enabled camera on an active object tagged "MainCamera"; null when none.
  static Camera* main();
  // The run's cameras that are enabled on active objects, kept as they are enabled and disabled,
  // so that asking which of them shows the world searches no scene. In no set order; one
  // destroyed this frame reads missing until the frame ends.
  static std::span<const Handle<Camera>> enabledCameras(Engine& engine);
  // Counts up as cameras are made: of two cameras, the one made later has the higher number.
  std::uint64_t creationOrder() const { return creationOrder_; }

  int pixelWidth() const { return Screen::width(); }
  int pixelHeight() const { return Screen::height(); }
  float widthToHeight() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }
  // How far objects of a layer are drawn; out-of-range layers get the far plane.
  float CullDistance(int layer) const;
  // Whether the culling mask lets the layer be drawn; layers outside 0 to 31 are not.
  bool DrawsLayer(int layer) const;
  // Whether something of the layer at the point is left out: masked off, or beyond the layer's
  // distance (measured as layerCullSpherical says). The far plane itself is the frustum's.
  bool Culls(int layer, const Vector3& point) const;

  // x, y in pixels; z is the distance in front of the camera along its forward. Points behind the
  // camera get a negative z and the mirrored x, y the projection gives.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // From the near plane through the pixel; the screen point's z is ignored.
  Ray ScreenPointToRay(const Vector3& screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetFieldOfView(float degrees) { fieldOfView = degrees; }

  std::uint64_t creationOrder_;
};

enum class LightType { Directional, Point, Spot };

class Light : public Component {
  KORVIN_COMPONENT(Light, Component)
  static void Describe(ClassBuilder<Light>& c);

  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;  // degrees, spot lights only
  bool shadows = false;
  // The colour comes from a colour temperature the engine works out, not from `color`.
  bool useColorTemperature = false;

 private:
  void SetIntensity(float value) { intensity = value; }
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

class Material;

// The sky, fog and ambient light of the loaded scene. Every single scene load starts again from
// these defaults, so one scene's night does not darken the next.
struct RenderSettings {
  Color skyColor = {0.5f, 0.7f, 1.f, 1};  // behind everything when there is no sky material
  // Six faces in two sets, blended by "_Blend" (see the window's sky); none: the plain skyColor.
  std::shared_ptr<Material> skybox;
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor = {0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  Color ambientLight = {0.2f, 0.2f, 0.2f, 1};
  float ambientIntensity = 1;     // scales ambientLight
  float reflectionIntensity = 1;  // scales what shiny surfaces mirror of the sky

  // The running engine's settings.
  static RenderSettings& current();
};

// A picture a material shows. There are no image files: a texture is a vertical gradient from
// its bottom colour to its top colour (equal colours give a plain one).
struct Texture {
  std::string name;
  Color bottom = Color::white();
  Color top = Color::white();
};

// A surface description. Plain value; renderers share one through a shared pointer.
class Material {
 public:
  Material() = default;
  explicit Material(std::string name) : name(std::move(name)) {}

  std::string name;
  Color color = Color::white();
  std::string texture;

  // Named properties; reading a missing one gives the fallback.
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property, float fallback = 0) const;
  void SetInt(std::string_view property, int value);
  int GetInt(std::string_view property, int fallback = 0) const;
  void SetColor(std::string_view property, const Color& value);
  Color GetColor(std::string_view property, const Color& fallback = Color::white()) const;
  void SetTexture(std::string_view property, std::shared_ptr<const Texture> value);
  // Null when the property is missing or holds no texture.
  std::shared_ptr<const Texture> GetTexture(std::string_view property) const;
  // Where a texture property starts on the surface, as a fraction of the texture; (0, 0) when
  // never set.
  void SetTextureOffset(std::string_view property, const Vector2& offset);
  Vector2 GetTextureOffset(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
  std::map<std::string, Vector2, std::less<>> textureOffsets_;
};

enum class Shape { Box, Sphere, Capsule, Cylinder, Plane, Mesh };

// Draws a shape or a named mesh with a list of materials, one per part of the mesh; a shape has
// one part and draws with the first.
class Renderer : public Component {
  KORVIN_COMPONENT(Renderer, Component)
  static void Describe(ClassBuilder<Renderer>& c);

  Shape shape = Shape::Box;
  std::string mesh;  // for Shape::Mesh
  Vector3 boundsSize = Vector3::one();
  bool castShadows = true;
  bool receiveShadows = true;

  // The first material as assigned, possibly shared with other renderers. Editing it edits them
  // all. Setting it makes the list at least one long.
  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().material; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own first material: the first call copies the shared one (or makes a default
  // one) so that edits stay on this renderer. Afterwards sharedMaterial() is that copy too.
  std::shared_ptr<Material> material() { return material(0); }
  bool hasOwnMaterial() const { return hasOwnMaterial(0); }

  // The whole list. Entries may be empty.
  std::vector<std::shared_ptr<Material>> sharedMaterials() const;
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  int materialCount() const { return static_cast<int>(materials_.size()); }
  // One entry as assigned; null outside the list.
  std::shared_ptr<Material> sharedMaterialAt(int index) const;
  // This renderer's own copy of one entry, as material() for the first; null outside the list
  // (but for entry 0, which an empty list grows to hold).
  std::shared_ptr<Material> material(int index);
  bool hasOwnMaterial(int index) const;

 private:
  struct Slot {
    std::shared_ptr<Material> material;
    bool own = false;
  };
  std::vector<Slot> materials_;
};

// A polyline through points, in world space or in the object's space.
class LineRenderer : public Component {
  KORVIN_COMPONENT(LineRenderer, Component)
  static void Describe(ClassBuilder<LineRenderer>& c);

  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with zero points or cuts from the end; negative counts give none.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored with a warning; reads give zero.
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& positions() const { return positions_; }
  void SetWidth(float width) { startWidth = endWidth = width; }
  void SetColors(const Color& start, const Color& end) {
    startColor = start;
    endColor = end;
  }

 private:
  std::vector<Vector3> positions_;
};

// An effect that emits particles over time while playing. Its clock runs in scaled time unless
// told otherwise; a non-looping system stops emitting once its duration has passed.
class ParticleSystem : public Component {
  KORVIN_COMPONENT(ParticleSystem, Component)
  static void Describe(ClassBuilder<ParticleSystem>& c);

  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  float emissionRate = 10;  // particles per second while playing
  float startLifetime = 5;  // seconds each particle lives
  float startSize = 1;
  float startSpeed = 5;
  Color startColor = Color::white();
  int maxParticles = 1000;

  // Starts over from the beginning of the duration; particles already alive stay. Enabling the
  // system the first time plays it when playOnAwake is set; disabling it stops and clears it.
  void Play();
  // Stops emitting; particles already alive live out their lifetime.
  void Stop();
  // Removes the living particles.
  void Clear();
  // Emits at once, whether playing or not, as far as maxParticles allows.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(time_); }
  int particleCount() const { return aliveCount_; }
  // Every particle ever emitted.
  long long emittedCount() const { return emittedCount_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Batch {
    double born;
    int count;
  };
  void Expire();
  bool playing_ = false;
  bool everEnabled_ = false;
  double time_ = 0;
  double emissionCarry_ = 0;  // fractions of a particle owed to the next frame
  double clock_ = 0;         // the system's own age, for particle lifetimes
  std::deque<Batch> batches_;
  int aliveCount_ = 0;
  long long emittedCount_ = 0;
};

}  // namespace engine
