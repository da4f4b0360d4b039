/*
 * Picks the screen's camera in one pass over the engine's enabled cameras, keeping the best so far
 * and asking the minimap service which ones to pass over.
 */
#include "platform/view/ScreenView.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/minimap/Minimap.h"

namespace view {

engine::Camera* ScreenCamera(engine::Engine& engine) {
  const minimap::MinimapWorld& maps = engine.Service<minimap::MinimapWorld>();
  engine::Camera* best = nullptr;
  for (const engine::Handle<engine::Camera>& held : engine::Camera::enabledCameras(engine)) {
    engine::Camera* camera = held.get();
    if (!camera || camera->targetTexture || maps.FeedsAMap(camera->transform())) continue;
    // Depths 0, 1, 1 with creation orders 5, 2, 3 pick order 3.
    if (!best || camera->depth > best->depth ||
        (camera->depth == best->depth && camera->creationOrder() > best->creationOrder())) {
      best = camera;
    }
  }
  return best;
}

}  // namespace view
