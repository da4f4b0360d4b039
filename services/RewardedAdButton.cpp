/*
 * Listens for clicks on a button while the component is enabled and answers each with a request
 * for a rewarded ad, handing over its own completion method, which in turn fires the event.
 */
#include "services/RewardedAdButton.h"

#include "platform/engine/Log.h"
#include "services/MaxAdManager.h"

void RewardedAdButton::Describe(engine::ClassBuilder<RewardedAdButton>& c) {
  c.Method("OnWatchAdClicked", &RewardedAdButton::OnWatchAdClicked);
  c.Method("OnRewardedAdCompleted", &RewardedAdButton::OnRewardedAdCompleted);
}

void RewardedAdButton::Awake() {
  if (!watchAdButton) watchAdButton = gameObject().GetComponent<engine::Button>();
}

void RewardedAdButton::OnEnable() {
  engine::Button* button = watchAdButton.get();
  if (!button) return;
  // The listener holds a handle, so a click after this component is gone does nothing.
  engine::Handle<RewardedAdButton> self(this);
  listener_ = button->onClick.AddListener([self] {
    if (RewardedAdButton* owner = self.get()) owner->OnWatchAdClicked();
  });
  listenedButton_ = button;
}

void RewardedAdButton::OnDisable() {
  // Uses the button remembered by OnEnable, since watchAdButton may have been changed meanwhile.
  if (engine::Button* button = listenedButton_.get()) button->onClick.RemoveListener(listener_);
  listenedButton_.Reset();
  listener_ = 0;
}

void RewardedAdButton::OnWatchAdClicked() {
  engine::Log::Info("Watch Ad Button clicked. Showing ad...");
  // A scene without the ad manager has no ads to offer.
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowRewardedAd(this, &RewardedAdButton::OnRewardedAdCompleted);
}

void RewardedAdButton::OnRewardedAdCompleted() {
  engine::Log::Info("Rewarded ad completed!");
  onRewardedAdCompleted.Invoke();
}
