#include <vector>

#include "core/hud/PauseDialogs.h"
#include "core/hud/TimedOverlays.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiWidgets.h"
#include "scenes/MenuKit.h"
#include "scenes/RunSettings.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"

namespace scenes::mainplay {

constexpr const char* kLookHint = "DRAG TO LOOK AROUND";
// Over the HUD and the dialogs alike.
constexpr int kLoadingCoverOrder = 20;

// The city's first seconds under a cover while everything settles at 5 % speed; it goes by itself.
// Returns the cover's canvas.
Transform& BuildLoadingCover(Scene& scene) {
  GameObject& canvas = kit::Canvas(scene, "LoadingCanvas", kLoadingCoverOrder);
  GameObject& cover = menukit::FullScreen(scene, "LoadingCover", canvas.transform());
  menukit::Picture(cover, "LoadingBack", {0.04f, 0.05f, 0.08f, 1});
  kit::Label(scene, "Caption", cover.transform(), "LOADING...", {0.5f, 0.5f}, {0, 0}, 44).raycastTarget = false;
  cover.AddComponent<loadingdisable>();
  return canvas.transform();
}

void BuildOverlays(CityBuild& city) {
  Scene& scene = city.scene;
  // How to look round, over the first seconds of the city; it goes by itself. It goes before the
  // loading cover does, so with the cover it is shown on the cover, where it can be read, rather
  // than on the HUD underneath.
  Transform* cover = scene.engine().Service<RunSettings>().loadingCover ? &BuildLoadingCover(scene) : nullptr;
  engine::Text& hint = kit::Label(scene, "LookHint", cover ? *cover : city.hud, kLookHint, {0.5f, 0.5f}, {0, 140}, 30);
  hint.raycastTarget = false;
  hint.gameObject().AddComponent<handdisable>();

  // The get-in prompt pulses each time it comes back after its first showing.
  if (Transform* prompt = city.hud.Find("EnterPrompt")) {
    auto& pulse = prompt->gameObject().AddComponent<ActionHighlighter>();
    pulse.actionButton = prompt->gameObject();
    pulse.droneController = city.hub.droneControls;
  }
}

// A canvas draws its pieces in their order: the parts built after a dialog's put their pieces
// (the crosshair, the vehicles' and the cheats' buttons) over it, where they covered its words
// and buttons.
void RaiseDialogs(CityBuild& city) {
  std::vector<Transform*> raised;
  for (Transform* piece : city.hud.children()) {
    if (piece->gameObject().GetComponent<engine::ModalPanel>()) raised.push_back(piece);
  }
  // The death dialog last: it is answered first, and the ways out of the others hide the
  // dialogs' canvas, which would hide it under them with the player still dead.
  auto stopping = [&](auto* dialog) {
    if (dialog) raised.push_back(&dialog->transform());
  };
  for (Transform* dialog : city.dialogs.children()) stopping(dialog->gameObject().GetComponent<MOutOfTimeDialog>());
  for (Transform* dialog : city.dialogs.children()) stopping(dialog->gameObject().GetComponent<MPauseDialog>());
  for (Transform* dialog : city.dialogs.children()) stopping(dialog->gameObject().GetComponent<MDeadDialog>());
  for (Transform* piece : raised) piece->SetAsLastSibling();
}

}  // namespace scenes::mainplay
