#include "core/hud/SpinWheel.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/MenuKit.h"

namespace scenes::mainplay {

// The HUD's wheel button, on the left edge under the coin label's height.
const Vector2 kSpinButtonAnchor{0, 0.5f};
const Vector2 kSpinButtonOffset{130, 60};

void BuildSpinWheelButton(CityBuild& city) {
  // The wheel hides the canvas tagged so while it is shown, and shows it again when it closes.
  city.hud.gameObject().SetTag("MainCanvas");
  GameObject& holder = city.scene.CreateObject("SpinWheelOpener", &city.hud);
  auto& opener = holder.AddComponent<SpinWheelOpener>();
  menukit::TextButton(city.scene, "SpinWheelButton", city.hud, "SPIN", kSpinButtonAnchor, kSpinButtonOffset, &opener,
                      "OpenSpinWheel");
}

}  // namespace scenes::mainplay
