#include "core/MinimapHooks.h"

#include "core/Hub.h"
#include "platform/minimap/Minimap.h"

// The pulse is the street props' scale animation; until it is part of the build a flagged icon
// stays still.
#if __has_include("city/ScaleAnimation.h")
#include "city/ScaleAnimation.h"
#define KORVIN_HAS_SCALE_ANIMATION 1
#endif

void InstallMinimapHooks(engine::Engine& engine) {
  minimap::MinimapHooks& hooks = engine.Service<minimap::MinimapWorld>().hooks;
  hooks.defaultTarget = []() -> engine::Transform* { return hub::Player(); };
  hooks.markerStarted = [](minimap::MinimapMarker& marker, engine::GameObject& icon) {
    if (!marker.addScaleAnimation) return;
#ifdef KORVIN_HAS_SCALE_ANIMATION
    icon.AddComponent<ScaleAnimation>();
#else
    (void)icon;
#endif
  };
}
