/*
 * Carries four settings between their sliders, the stored preferences and the running game. Awake
 * restores each one and stores a default where there is none yet. The Update methods store the
 * slider's value, and those for volume and render resolution also apply it at once. Sensitivity
 * and traffic density are handed to the game by SaveSettings, which reads them back from storage,
 * so storing has to come first. The settingpanel class at the end works apart from the rest, with
 * a single volume slider.
 */
#include "core/hud/SettingsDialog.h"

#include <cmath>
#include <limits>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/SavedKeys.h"
#include "core/menu/MenuController.h"
#include "core/hub/TrafficSetting.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/traffic/TrafficSpawner.h"

namespace {

// The fallback is used only when the slider is missing, so a panel without one can still work from
// the stored value.
float SliderValue(const engine::Handle<engine::Slider>& slider, float fallback) {
  const engine::Slider* control = slider.get();
  return control ? control->value() : fallback;
}

void SetSlider(const engine::Handle<engine::Slider>& slider, float value) {
  if (engine::Slider* control = slider.get()) control->SetValue(value);
}

void SetTrafficAmount(KorvinController& hub, std::int32_t amount) {
  if (traffic::TrafficSpawner* spawner = hub.trafficSpawner.get()) spawner->amount = amount;
}

}  // namespace

void SettingsDialog::Describe(engine::ClassBuilder<SettingsDialog>& c) {
  c.Method("UpdateVolume", &SettingsDialog::UpdateVolume);
  c.Method("UpdateSensitivity", &SettingsDialog::UpdateSensitivity);
  c.Method("UpdateTrafficDensity", &SettingsDialog::UpdateTrafficDensity);
  c.Method("UpdateRenderResolution", &SettingsDialog::UpdateRenderResolution);
  c.Method("SaveSettings", &SettingsDialog::SaveSettings);
  c.Method("ResetSettings", &SettingsDialog::ResetSettings);
  c.Method("PlayDialogOpen", &SettingsDialog::PlayDialogOpen);
  c.Method("CloseDialog", &SettingsDialog::CloseDialog);
}

// Truncates towards zero, so going there and back can move the slider: 0.7 x 25 is 17.5, stored as
// 17, which SliderFromTraffic shows as 0.68.
std::int32_t SettingsDialog::TrafficFromSlider(float value) {
  const float scaled = std::trunc(value * kTrafficScale);
  // Written as a negation so that NaN, for which every such comparison is false, also gives 0.
  // Converting NaN or an out-of-range float to an integer is undefined in C++.
  if (!(scaled > static_cast<float>(std::numeric_limits<std::int32_t>::min()))) return 0;
  // The largest int32 has no exact float and rounds up to 2147483648, which no longer fits; hence
  // the test includes equality.
  if (scaled >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(scaled);
}

float SettingsDialog::SliderFromTraffic(std::int32_t density) { return static_cast<float>(density) / kTrafficScale; }

void SettingsDialog::Awake() {
  engine().app().SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  RestoreVolume();
  RestoreTrafficDensity();
  RestoreRenderResolution();
  RestoreSensitivity();
}

void SettingsDialog::RestoreVolume() {
  engine::PreferenceStore& prefs = engine().prefs();
  if (prefs.HasKey(kVolumeKey)) {
    SetSlider(volumeSlider, prefs.GetFloat(kVolumeKey, 1));
    // Read back from the slider, so the volume applied is the one the slider shows. Without a
    // slider the stored value is applied.
    const float volume = SliderValue(volumeSlider, prefs.GetFloat(kVolumeKey, 1));
    engine::AudioListener::SetVolume(volume);
    MGameManager::Instance().volume = volume;
  } else {
    prefs.SetFloat(kVolumeKey, 1);
    SetSlider(volumeSlider, 1);
    MGameManager::Instance().volume = 1;
  }
}

void SettingsDialog::RestoreTrafficDensity() {
  if (TrafficSetting::IsStored()) {
    SetSlider(trafficSlider, SliderFromTraffic(TrafficSetting::Read()));
  } else {
    TrafficSetting::Write(kDefaultTraffic);
    SetSlider(trafficSlider, kDefaultTrafficSlider);
  }
}

void SettingsDialog::RestoreRenderResolution() {
  engine::PreferenceStore& prefs = engine().prefs();
  if (prefs.HasKey(kResolutionKey)) {
    const float factor = prefs.GetFloat(kResolutionKey, 1);
    SetSlider(resolutionSlider, factor);
    // Applied from the stored value, so it takes effect even when the panel has no resolution
    // slider.
    engine().Service<ResolutionScaling>().fixedDpiFactor = factor;
  } else {
    prefs.SetFloat(kResolutionKey, 1);
    SetSlider(resolutionSlider, 1);
  }
}

void SettingsDialog::RestoreSensitivity() {
  engine::PreferenceStore& prefs = engine().prefs();
  if (prefs.HasKey(kSensitivityKey)) {
    SetSlider(sensSlider, prefs.GetFloat(kSensitivityKey, kDefaultSensitivity));
  } else {
    prefs.SetFloat(kSensitivityKey, kDefaultSensitivity);
    SetSlider(sensSlider, kDefaultSensitivity);
  }
}

void SettingsDialog::UpdateVolume() {
  const engine::Slider* slider = volumeSlider.get();
  if (!slider) return;
  const float volume = slider->value();
  engine().prefs().SetFloat(kVolumeKey, volume);
  engine::AudioListener::SetVolume(volume);
  MGameManager::Instance().volume = volume;
}

// Only stores the value; the player's touch control receives it in SaveSettings.
void SettingsDialog::UpdateSensitivity() {
  if (const engine::Slider* slider = sensSlider.get()) engine().prefs().SetFloat(kSensitivityKey, slider->value());
}

// Only stores the density; the spawner receives it in SaveSettings.
void SettingsDialog::UpdateTrafficDensity() {
  if (const engine::Slider* slider = trafficSlider.get()) {
    TrafficSetting::Write(TrafficFromSlider(slider->value()));
  }
}

void SettingsDialog::UpdateRenderResolution() {
  const engine::Slider* slider = resolutionSlider.get();
  if (!slider) return;
  engine().prefs().SetFloat(kResolutionKey, slider->value());
  engine().Service<ResolutionScaling>().fixedDpiFactor = slider->value();
}

// Stores the sliders first, because the rest reads the stored values back. A missing slider
// therefore leaves its stored setting in force. Volume is not handled here, as UpdateVolume stores
// and applies it by itself.
void SettingsDialog::SaveSettings() {
  UpdateSensitivity();
  UpdateRenderResolution();
  UpdateTrafficDensity();
  // In other scenes, storing the values is enough: the steps below act on the hub's player and
  // spawner.
  if (engine().activeSceneName() != "MainPlay") return;
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  engine::PreferenceStore& prefs = engine().prefs();
  if (engine::Transform* player = hub->player.get()) {
    if (auto* touch = player->gameObject().GetComponentInChildren<touchinput::TouchInput>(true)) {
      // One slider drives both axes: a stored 2 gives (2, 2).
      touch->lookSensitivity = engine::Vector2::one() * prefs.GetFloat(kSensitivityKey, kDefaultSensitivity);
    }
  }
  SetTrafficAmount(*hub, TrafficSetting::Read());
}

// Each default goes to storage and to its slider. Both are needed, because SaveSettings at the end
// copies three of the sliders back into storage, and one left at its old position would undo the
// reset. The traffic density is thus written twice, the second time from the slider.
void SettingsDialog::ResetSettings() {
  engine::PreferenceStore& prefs = engine().prefs();
  prefs.SetFloat(kSensitivityKey, kDefaultSensitivity);
  SetSlider(sensSlider, kDefaultSensitivity);
  prefs.SetFloat(kVolumeKey, 1);
  MGameManager::Instance().volume = 1;
  SetSlider(volumeSlider, 1);
  TrafficSetting::Write(kDefaultTraffic);
  SetSlider(trafficSlider, kDefaultTrafficSlider);
  prefs.SetFloat(kResolutionKey, 1);
  SetSlider(resolutionSlider, 1);
  SaveSettings();
}

void SettingsDialog::PlayDialogOpen() {
  if (MenuController* menu = MenuController::Instance.get()) menu->OpenDialogAudio();
  // In the city the dialog sits on the hub's dialog canvas, which a resumed pause hides.
  if (KorvinController* hub = KorvinController::manager.get()) SetActive(hub->dialogCanvas, true);
}

// Only plays the back sound; hiding the panel is not done here.
void SettingsDialog::CloseDialog() {
  if (MenuController* menu = MenuController::Instance.get()) menu->BackButtonAudio();
}

void settingpanel::Describe(engine::ClassBuilder<settingpanel>& c) {
  c.Method("volumesetting", &settingpanel::volumesetting);
}

// Takes the slider's present position and does not read the stored preference.
void settingpanel::OnEnable() {
  if (const engine::Slider* slider = voulmeslider.get()) engine::AudioListener::SetVolume(slider->value());
}

void settingpanel::volumesetting() {
  const engine::Slider* slider = voulmeslider.get();
  if (!slider) return;
  engine::AudioListener::SetVolume(slider->value());
  engine().prefs().SetFloat(saved_keys::kVolume, slider->value());
}
