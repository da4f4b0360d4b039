#include "core/hud/MinimapHooks.h"

#include "core/hub/Hub.h"
#include "platform/minimap/Minimap.h"

void InstallMinimapHooks(engine::Engine& engine) {
  minimap::MinimapHooks& hooks = engine.Service<minimap::MinimapWorld>().hooks;
  hooks.defaultTarget = []() -> engine::Transform* { return hub::Player(); };
  // A marker flagged to pulse stays still until the street props' scale animation is built; the
  // city installs markerStarted with it then, as core sees nothing of the city.
}
