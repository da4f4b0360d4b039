#pragma once

#include <cstdint>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// The ad test screen: buttons for an interstitial and a rewarded ad, and the total granted.
class TestingScene : public engine::Component {
  KORVIN_COMPONENT(TestingScene, engine::Component)
  static void Describe(engine::ClassBuilder<TestingScene>& c);

  engine::Handle<engine::Text> rewartText;
  std::int32_t a = 0;

  void ShowInter();
  void ShowRewarded();
  void RewardDone();
};
