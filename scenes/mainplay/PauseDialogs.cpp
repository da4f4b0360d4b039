/*
 * Builds the death, out-of-time, pause, low-health and ad countdown panels, together with the
 * health bar and the pause button. Each builder makes a panel, adds the component that runs it,
 * ties any buttons to that component by method name, and leaves the panel inactive. What shows it
 * later holds a reference to it: the hub, an opener object or the health monitor. The city's
 * scene, hub, dialog canvas and HUD must therefore exist before BuildPauseDialogs runs.
 */
#include "core/hud/PauseDialogs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UiWidgets.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "services/RewardedAdButton.h"

namespace scenes::mainplay {

namespace {

using menukit::DialogBox;
using menukit::TextButton;

// A button that asks for a rewarded ad and, once it is granted, calls the panel's reward.
void AdButton(Scene& scene, engine::Transform& panel, const char* caption, const Vector2& anchor, const Vector2& offset,
              engine::Component& reward, const char* method) {
  // Made without a click target, unlike the other buttons: the ad component is handed the button
  // instead, and the reward runs only from its completion event.
  engine::Button& watch = TextButton(scene, "WatchAdButton", panel, caption, anchor, offset);
  auto& ad = watch.gameObject().AddComponent<RewardedAdButton>();
  ad.watchAdButton = watch;
  // The method is bound by its name as text, so the compiler can't catch a mismatch; rename a
  // reward method and the string at its AdButton call must change too.
  ad.onRewardedAdCompleted.AddPersistentListener(engine::Handle<engine::Component>(&reward), method);
}

void BuildDeadDialog(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& panel = DialogBox(scene, "DeadDialog", city.dialogs, {800, 380});
  panel.AddComponent<engine::ModalPanel>();
  auto& dialog = panel.AddComponent<MDeadDialog>();
  kit::Label(scene, "Title", panel.transform(), "WASTED", {0.5f, 1}, {0, -50}, 48);
  AdButton(scene, panel.transform(), "REVIVE (AD)", {0.5f, 0.5f}, {0, 0}, dialog, "OnRewardedAdCompleted");
  // Three across: pinned to the two bottom corners and the middle, so they keep apart.
  TextButton(scene, "GiveUpButton", panel.transform(), "GIVE UP", {0, 0}, {40, 40}, &dialog, "CloseDialog");
  TextButton(scene, "RestartButton", panel.transform(), "RESTART", {0.5f, 0}, {0, 40}, &dialog, "Restart");
  TextButton(scene, "HomeButton", panel.transform(), "HOME", {1, 0}, {-40, 40}, &dialog, "GoHome");
  panel.SetActive(false);
  city.hub.deadDialog = panel;

  // The opener is an object of its own, apart from the panel, so it stays active while the panel
  // is hidden. It gets both the panel and the canvas the panel was built on.
  GameObject& opener = scene.CreateObject("DeadDialogAlternate");
  auto& alternate = opener.AddComponent<DeadDialogAlternate>();
  alternate.deadDialog = panel;
  alternate.dialogCanvas = city.dialogs.gameObject();
}

void BuildOutOfTimeDialog(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& panel = DialogBox(scene, "OutOfTimeDialog", city.dialogs, {640, 380});
  panel.AddComponent<engine::ModalPanel>();
  auto& dialog = panel.AddComponent<MOutOfTimeDialog>();
  kit::Label(scene, "Title", panel.transform(), "OUT OF TIME", {0.5f, 1}, {0, -50}, 48);
  AdButton(scene, panel.transform(), "EXTRA TIME (AD)", {0.5f, 0.5f}, {0, 0}, dialog, "OnRewardedAdCompleted");
  // With only two buttons in this row, anchors at fractions of the width are enough: on a 640 wide
  // panel, 0.2 and 0.8 fall at 128 and 512, which is 384 apart.
  TextButton(scene, "RestartButton", panel.transform(), "RESTART", {0.2f, 0}, {0, 40}, &dialog, "Restart");
  TextButton(scene, "HomeButton", panel.transform(), "HOME", {0.8f, 0}, {0, 40}, &dialog, "GoHome");
  panel.SetActive(false);
  city.hub.outOfTimeDialog = panel;
}

void BuildPauseDialog(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& panel = DialogBox(scene, "PauseDialog", city.dialogs, {640, 380});
  panel.AddComponent<engine::ModalPanel>();
  auto& dialog = panel.AddComponent<MPauseDialog>();
  kit::Label(scene, "Title", panel.transform(), "PAUSED", {0.5f, 1}, {0, -50}, 48);
  TextButton(scene, "ResumeButton", panel.transform(), "RESUME", {0.5f, 0.5f}, {0, 0}, &dialog, "ResumeGam");
  TextButton(scene, "RestartButton", panel.transform(), "RESTART", {0.2f, 0}, {0, 40}, &dialog, "Restart");
  TextButton(scene, "HomeButton", panel.transform(), "HOME", {0.8f, 0}, {0, 40}, &dialog, "GoHome");
  panel.SetActive(false);

  // The hub gets no reference to the pause panel; this opener holds it. It hangs under the HUD
  // with its button, outside the panel it has to show.
  GameObject& holder = scene.CreateObject("PauseOpener", &city.hud);
  auto& opener = holder.AddComponent<PauseOpener>();
  opener.pauseDialog = panel;
  TextButton(scene, "PauseButton", city.hud, "II", {0.5f, 1}, {0, -50}, &opener, "OpenPause");
}

// The health bar on the HUD and the refill offer it opens; the offer sits on the HUD so that it
// shows whatever the dialog canvas is doing.
void BuildHealthBar(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& bar = menukit::Panel(scene, "HealthBar", city.hud, {0, 1}, {24, -70}, {260, 20});
  menukit::Picture(bar, "HealthBarBack", {0, 0, 0, 0.5f});
  GameObject& fillObject = menukit::FullScreen(scene, "Fill", bar.transform());
  engine::Image& fill = menukit::Picture(fillObject, "HealthBarFill", {0.85f, 0.1f, 0.1f, 0.9f});
  // The bar starts full, and from here on the monitor holds the fill image.
  fill.SetFillAmount(1);
  auto& monitor = bar.AddComponent<HealthBarMonitor>();
  monitor.fill = fill;

  GameObject& panel = DialogBox(scene, "RefillHealthDialog", city.hud, {640, 320});
  panel.AddComponent<engine::ModalPanel>();
  auto& dialog = panel.AddComponent<RefillHealthDialog>();
  // The monitor and the dialog refer to each other, so the monitor is made first and gets its own
  // link to the panel at the end, once the panel is complete.
  dialog.attributor = monitor;
  kit::Label(scene, "Title", panel.transform(), "LOW HEALTH", {0.5f, 1}, {0, -50}, 44);
  // The reward method has a different name here than in the death and out-of-time dialogs.
  AdButton(scene, panel.transform(), "REFILL (AD)", {0.2f, 0}, {0, 40}, dialog, "OnRewardedAdDone");
  TextButton(scene, "NoButton", panel.transform(), "NO", {0.8f, 0}, {0, 40}, &dialog, "NoButton");
  panel.SetActive(false);
  monitor.healthFillDialog = panel;
}

void BuildAdCountdown(CityBuild& city) {
  Scene& scene = city.scene;
  // This panel has no ModalPanel and no buttons, only a label that starts empty and is handed to
  // the countdown component as its text.
  GameObject& panel = DialogBox(scene, "AdDialog", city.hud, {520, 160});
  auto& countdown = panel.AddComponent<MAdDialog>();
  countdown.adText = kit::Label(scene, "AdText", panel.transform(), "", {0.5f, 0.5f}, {0, 0}, 36);
  panel.SetActive(false);
  city.hub.adDialog = panel;
}

}  // namespace

// No builder uses what another has made; they meet only in the city they are given.
void BuildPauseDialogs(CityBuild& city) {
  BuildDeadDialog(city);
  BuildOutOfTimeDialog(city);
  BuildPauseDialog(city);
  BuildHealthBar(city);
  BuildAdCountdown(city);
}

}  // namespace scenes::mainplay
