/*
 * Stores two callbacks in the minimap service; the hub's player is looked up at each call, not
 * fixed when the hooks are installed.
 */
#include "core/hud/MinimapHooks.h"

#include "core/hub/Hub.h"
#include "core/hud/ScaleAnimation.h"
#include "platform/minimap/Minimap.h"

void InstallMinimapHooks(engine::Engine& engine) {
  minimap::MinimapHooks& hooks = engine.Service<minimap::MinimapWorld>().hooks;
  hooks.defaultTarget = []() -> engine::Transform* { return hub::Player(); };
  hooks.markerStarted = [](minimap::MinimapMarker& marker, engine::GameObject& icon) {
    if (marker.addScaleAnimation) icon.AddComponent<ScaleAnimation>();
  };
}
