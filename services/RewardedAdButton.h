#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// Put on a panel's ad button: a click asks for a rewarded ad, and the completion event fires
// only when the ad granted its reward. Panels bind their reward to that event.
class RewardedAdButton : public engine::Component {
  KORVIN_COMPONENT(RewardedAdButton, engine::Component)
  static void Describe(engine::ClassBuilder<RewardedAdButton>& c);

  engine::Handle<engine::Button> watchAdButton;  // its own button when not set
  engine::UiEvent<> onRewardedAdCompleted;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnWatchAdClicked();
  void OnRewardedAdCompleted();

 private:
  engine::Handle<engine::Button> listenedButton_;
  engine::ListenerId listener_ = 0;
};
