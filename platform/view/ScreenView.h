#pragma once

namespace engine {
class Camera;
class Engine;
}  // namespace engine

// What the screen shows the world from, for the window that draws it and for the game that must
// know what the player sees (no car may appear before his eyes through a cut-scene's camera).
namespace view {

// Among enabled cameras on active objects that draw on the screen (no target texture) and feed no
// minimap, the one with the highest depth; of equal depths the one made last (it would be drawn
// over the others). Null when there is none. It searches no scene: cheap to ask often.
engine::Camera* ScreenCamera(engine::Engine& engine);

}  // namespace view
