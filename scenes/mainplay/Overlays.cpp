#include "core/hud/TimedOverlays.h"
#include "platform/engine/Ui.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"

namespace scenes::mainplay {

constexpr const char* kLookHint = "DRAG TO LOOK AROUND";

void BuildOverlays(CityBuild& city) {
  Scene& scene = city.scene;
  // How to look round, over the first seconds of the city; it goes by itself.
  engine::Text& hint = kit::Label(scene, "LookHint", city.hud, kLookHint, {0.5f, 0.5f}, {0, 140}, 30);
  hint.raycastTarget = false;
  hint.gameObject().AddComponent<handdisable>();

  // The get-in prompt pulses each time it comes back after its first showing.
  if (Transform* prompt = city.hud.Find("EnterPrompt")) {
    auto& pulse = prompt->gameObject().AddComponent<ActionHighlighter>();
    pulse.actionButton = prompt->gameObject();
    pulse.droneController = city.hub.droneControls;
  }
}

}  // namespace scenes::mainplay
