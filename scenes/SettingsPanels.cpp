/*
 * Assembles two dialogs out of menu kit pieces, attaches the component that runs each, and hands
 * back references to the parts a scene still has to connect. Buttons and sliders reach their
 * component through a method name given as a string, so renaming a method there means changing the
 * string here too; the compiler does not compare them. Both panels are built in full first and
 * hidden as the last step.
 */
#include "scenes/SettingsPanels.h"

#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "services/RewardedAdButton.h"

namespace scenes {

using menukit::LabelledSlider;
using menukit::Panel;
using menukit::Picture;
using menukit::TextButton;

namespace {

// A dialog's close button: a square in its top right corner, clear of the title beside it.
const engine::Vector2 kCloseSize{64, 64};

engine::Button& CloseButton(engine::Scene& scene, engine::Transform& dialog, engine::Component& target,
                            const char* method) {
  engine::Button& close = TextButton(scene, "CloseButton", dialog, "X", {1, 1}, {-20, -20}, &target, method);
  // Replaces the size the text button was made with by the square one; anchor and offset stay as
  // passed above.
  close.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = kCloseSize;
  return close;
}

}  // namespace

SettingsPanelParts BuildSettingsPanel(engine::Scene& scene, engine::Transform& parent) {
  engine::GameObject& holder = Panel(scene, "SettingsDialog", parent, {0.5f, 0.5f}, {0, 0}, {760, 560});
  auto& dialog = holder.AddComponent<SettingsDialog>();

  engine::GameObject& panel = menukit::DialogBox(scene, "SettingsPanel", holder.transform(), {760, 560});
  panel.AddComponent<engine::CanvasGroup>();
  kit::Label(scene, "Title", panel.transform(), "SETTINGS", {0.5f, 1}, {0, -36}, 44);
  engine::Transform& at = panel.transform();
  dialog.volumeSlider = LabelledSlider(scene, "Volume", at, "VOLUME", {60, 150}, 0, 1, dialog, "UpdateVolume");
  // The range starts at 0.5, not 0, so the lowest setting still turns the camera.
  dialog.sensSlider = LabelledSlider(scene, "Sensitivity", at, "CAMERA", {60, 80}, 0.5f, 10, dialog, "UpdateSensitivity");
  dialog.trafficSlider = LabelledSlider(scene, "Traffic", at, "TRAFFIC", {60, 10}, 0, 1, dialog, "UpdateTrafficDensity");
  dialog.resolutionSlider =
      LabelledSlider(scene, "Resolution", at, "QUALITY", {60, -60}, 0.5f, 1, dialog, "UpdateRenderResolution");
  // Pinned to the two bottom corners, so they stay apart.
  TextButton(scene, "SaveButton", at, "SAVE", {0, 0}, {120, 40}, &dialog, "SaveSettings");
  TextButton(scene, "ResetButton", at, "RESET", {1, 0}, {-120, 40}, &dialog, "ResetSettings");
  engine::Button& close = CloseButton(scene, at, dialog, "CloseDialog");
  panel.SetActive(false);
  return {dialog, panel, close};
}

RewardPanelParts BuildRewardPanel(engine::Scene& scene, engine::Transform& parent) {
  engine::GameObject& panel = menukit::DialogBox(scene, "RewardPanel", parent, {640, 380}, {0.1f, 0.12f, 0.2f, 0.95f});
  auto& reward = panel.AddComponent<RewardPanel>();
  kit::Label(scene, "Offer", panel.transform(), "WATCH AN AD FOR $1000", {0.5f, 1}, {0, -50}, 34);

  engine::Button& watch = TextButton(scene, "WatchAdButton", panel.transform(), "WATCH AD", {0.5f, 0}, {0, 40});
  auto& ad = watch.gameObject().AddComponent<RewardedAdButton>();
  ad.watchAdButton = watch;
  // The ad component knows nothing of the reward: finishing an ad calls OnRewardDone on the
  // panel's component through this listener.
  ad.onRewardedAdCompleted.AddPersistentListener(engine::Handle<engine::Component>(&reward), "OnRewardDone");

  engine::Button& close = CloseButton(scene, panel.transform(), reward, "DialogClose");
  // A click has two effects here: DialogClose on the reward component, and Hide on a switch made
  // for this panel. The settings dialog's button gets just the first kind.
  menukit::Wire(close, menukit::SwitchFor(close.gameObject(), panel), "Hide");
  // The reward component sits on the very object hidden here, unlike the settings component, whose
  // holder stays active.
  panel.SetActive(false);
  return {reward, panel, watch};
}

}  // namespace scenes
