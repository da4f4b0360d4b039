#pragma once

#include "platform/ads/MediationSdk.h"
#include "platform/engine/Engine.h"
#include "services/MaxAdManager.h"

namespace testsupport {

// The game's ad manager in the persistent scene, on an ad network that loads at once and grants
// a rewarded ad after a second of simulated time, so a script can watch one to its end. A test
// that adds it clears MaxAdManager::OnRewardedAdCompletedEvent when it ends: the event is static
// and outlives the engine.
inline void AddRewardingAds(engine::Engine& game) {
  ads::MediationSettings settings;
  settings.loadSeconds = 0;
  settings.rewardSeconds = 1;
  game.Service<ads::MediationSdk>().Configure(settings);
  game.persistentScene().CreateObject("MaxAdManager").AddComponent<MaxAdManager>();
}

}  // namespace testsupport
