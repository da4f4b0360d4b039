#pragma once

#include <cstdint>

#include "core/hub/SavedKeys.h"
#include "core/hub/TrafficSetting.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"

// The renderer's fixed-DPI resolution scaling factor for this run: the engine's.
using ResolutionScaling = engine::ResolutionScaling;

// The settings panel of the menu and of the city: volume, look sensitivity, traffic density and
// render resolution, each stored as it changes. The traffic slider shows the stored density
// over 25.
class SettingsDialog : public engine::Component {
  KORVIN_COMPONENT(SettingsDialog, engine::Component)
  static void Describe(engine::ClassBuilder<SettingsDialog>& c);

  static constexpr float kTrafficScale = TrafficSetting::kMost;
  static constexpr std::int32_t kDefaultTraffic = TrafficSetting::kDefault;
  static constexpr float kDefaultTrafficSlider = 0.7f;
  static constexpr float kDefaultSensitivity = saved_keys::kDefaultCameraSensitivity;
  // The keys this panel stores its sliders under (the traffic density is TrafficSetting's).
  static constexpr const char* kVolumeKey = "Volume";
  static constexpr const char* kSensitivityKey = saved_keys::kCameraSensitivity;
  static constexpr const char* kResolutionKey = "Resolution";

  engine::Handle<engine::Slider> sensSlider;
  engine::Handle<engine::Slider> volumeSlider;
  engine::Handle<engine::Slider> trafficSlider;
  engine::Handle<engine::Slider> resolutionSlider;

  void Awake() override;

  void UpdateVolume();
  void UpdateSensitivity();
  void UpdateTrafficDensity();
  void UpdateRenderResolution();
  // Stores the sliders; in the city also hands them to the player's controls and the traffic.
  void SaveSettings();
  void ResetSettings();
  void PlayDialogOpen();
  void CloseDialog();

  // The stored density for a traffic slider value: its whole part of value x 25, in floats.
  static std::int32_t TrafficFromSlider(float value);
  static float SliderFromTraffic(std::int32_t density);

 private:
  // Each puts its slider where the stored setting stands, or stores the default first.
  void RestoreVolume();
  void RestoreTrafficDensity();
  void RestoreRenderResolution();
  void RestoreSensitivity();
};

// The older volume panel; its key is read by nothing.
class settingpanel : public engine::Component {
  KORVIN_COMPONENT(settingpanel, engine::Component)
  static void Describe(engine::ClassBuilder<settingpanel>& c);

  engine::Handle<engine::Slider> voulmeslider;

  void OnEnable() override;
  void volumesetting();
};
