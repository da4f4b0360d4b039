#pragma once

#include <memory>

namespace engine {
class Camera;
class Engine;
struct RenderTexture;
}  // namespace engine

// The world of the loaded scenes drawn from the active camera: every enabled renderer as its
// primitive shape in its material's colour (a skinned mesh as its triangles bent by its bones and
// blend shapes, each part in its own material's colour), lit by the scene's lights (a scene with
// none is lit from the eye) and glowing by its material's "_EmissionIntensity", on the sky
// material (or the plain sky colour) and through the fog and ambient light of the render
// settings; line renderers and skid marks as thin strips, particle systems as round sprites. The
// opaque things are drawn first; then every see-through one, shape, mesh part, strip or sprite
// alike, far to near, each blended over what lies behind it.
namespace window {

// The camera the world is seen from: the screen's camera (view::ScreenCamera), the one with the
// highest depth among enabled cameras on active objects; of equal depths the one created last (it
// would be drawn over the others). A minimap's camera is left out: it only feeds its map. Null
// when there is none.
engine::Camera* ActiveCamera(engine::Engine& engine);

class SceneRenderer {
 public:
  // Needs a current OpenGL 3.3 context; the GL objects are made here once.
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // The whole drawable of width x height pixels, from the active camera; black without one. The
  // world is drawn at the engine's resolution scaling and stretched over the drawable.
  void Draw(engine::Engine& engine, int width, int height);
  // One camera's view into a rectangle of pixels (origin at the bottom left), such as an inset.
  void DrawView(engine::Engine& engine, const engine::Camera& camera, int x, int y, int width, int height);
  // Every enabled camera on an active object that has a target texture draws into it, before the
  // screen's view; the framebuffer bound before is bound again. Pictures of textures the game no
  // longer holds are freed.
  void DrawTargets(engine::Engine& engine);
  // The GL texture holding what was last drawn into a target texture; 0 before its first picture.
  unsigned TextureOf(const engine::RenderTexture& texture) const;

  // What the last view drew.
  struct Stats {
    int shapes = 0;   // renderers drawn (after culling)
    int skinnedMeshes = 0;
    int quads = 0;    // line, skid-mark and particle quads
    int lights = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  struct Gl;
  struct Frame;
  struct Targets;
  std::unique_ptr<Gl> gl_;
  std::unique_ptr<Targets> targets_;
  std::unique_ptr<Frame> frame_;
  Stats stats_;
};

}  // namespace window
