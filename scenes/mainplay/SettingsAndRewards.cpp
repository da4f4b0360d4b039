#include "platform/engine/UiWidgets.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/MenuKit.h"
#include "scenes/SettingsPanels.h"

namespace scenes::mainplay {

// The city's settings dialog, opened from the HUD, and the coin reward panel, which the city's
// offers open when the coins fall short.
void BuildSettingsAndRewards(CityBuild& city) {
  SettingsPanelParts settings = BuildSettingsPanel(city.scene, city.dialogs);
  settings.panel.AddComponent<engine::ModalPanel>();
  menukit::Wire(settings.closeButton, menukit::SwitchFor(settings.closeButton.gameObject(), settings.panel), "Hide");

  // Under the health bar, which ends 90 units down.
  engine::Button& open =
      menukit::TextButton(city.scene, "SettingsButton", city.hud, "SETTINGS", {0, 1}, {24, -98}, &settings.dialog,
                          "PlayDialogOpen");
  menukit::Wire(open, menukit::SwitchFor(open.gameObject(), settings.panel), "Show");

  BuildRewardPanel(city.scene, city.dialogs).panel.AddComponent<engine::ModalPanel>();
}

}  // namespace scenes::mainplay
