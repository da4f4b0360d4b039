#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// The spin wheel of "K3WheelGame", loaded on top of the running scene. While it is there the
// game stands still and is silent; a tap spins the wheel, which slows by itself in real time, and
// the segment under the pointer pays its value in coins. A rewarded ad buys another spin; the
// close button unloads the scene and gives the city back its camera range and HUD.
//
// The segments are 2D colliders whose object names are their coin values. The wheel's own object
// sits at the pointer, just inside the rim: the ray cast straight up from it starts in the
// segment under the pointer.
class SpinWheel : public engine::Component {
  KORVIN_COMPONENT(SpinWheel, engine::Component)
  static void Describe(engine::ClassBuilder<SpinWheel>& c);

  static constexpr const char* kSceneName = "K3WheelGame";
  // The city's camera range while the wheel is shown, and after.
  static constexpr float kHiddenFarClip = 1;
  static constexpr float kRestoredFarClip = 300;

  float maxSpeed = 1000;      // highest start speed, degrees a second; also the pitch reference
  float minSpeed = 200;       // lowest start speed
  float slowdownSpeed = 50;   // degrees a second, each second
  float currentSpeed = 0;
  bool spinning = false;
  engine::Handle<engine::Transform> wheel;          // what turns
  engine::Handle<engine::AudioSource> audioSource;  // the spinning sound
  float pitchMultiplier = 1.5f;                     // the sound's pitch at full speed
  std::int32_t reward = 0;                          // coins won by the last spin
  bool isMoved = false;                             // spun since the last reset
  engine::Handle<engine::GameObject> spinWheelTapText;  // the hint asking for a tap
  engine::Handle<engine::GameObject> rewardPanel;       // shows the win and pays it
  bool watchedRewardedAd = false;                       // an ad was completed during this visit
  bool isRewarded = false;                              // the current spin has been scored

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The tap on the wheel.
  void MoveWheel();
  void CloseButton();
  // Ready for another spin.
  void ResetSpinWheel();
  // The completion of the reward panel's ad.
  void OnRewardedAdWatched();

  // A segment's value: its name as a whole number, or nothing.
  static std::optional<std::int32_t> SegmentValue(std::string_view name);

 private:
  void ScoreSpin();
};

// The panel that shows a spin's win, pays it and offers an ad for another spin.
class SpinWheelRewardPanel : public engine::Component {
  KORVIN_COMPONENT(SpinWheelRewardPanel, engine::Component)
  static void Describe(engine::ClassBuilder<SpinWheelRewardPanel>& c);

  engine::Handle<engine::Text> rewardText;
  engine::Handle<engine::Text> TotalrewardText;
  engine::Handle<SpinWheel> spinWheel;

  void OnEnable() override;
  void WatchAd();
};

// What loads the wheel over the city: it hides the city's view and HUD as the wheel expects,
// then asks the ad manager for the wheel. Without an ad manager nothing happens, nor while the
// game stands still under another dialog or the player lies dead.
class SpinWheelOpener : public engine::Component {
  KORVIN_COMPONENT(SpinWheelOpener, engine::Component)
  static void Describe(engine::ClassBuilder<SpinWheelOpener>& c);

  void OpenSpinWheel();
};
