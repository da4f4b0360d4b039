#pragma once

#include <cstdint>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"

// Panels that ask the ad manager for the MREC unit while they are shown (it shows nothing).
class ShowBigBanner : public engine::Component {
  KORVIN_COMPONENT(ShowBigBanner, engine::Component)

  void OnEnable() override;
  void OnDisable() override;
};

// Asks for the MREC five seconds after it is shown. Hiding it does not call that off.
class StartupBB : public engine::Component {
  KORVIN_COMPONENT(StartupBB, engine::Component)
  static void Describe(engine::ClassBuilder<StartupBB>& c);

  void OnEnable() override;
  void OnDisable() override;
  void ShowMRectBanner();
};

// The derby's big-banner panel: the banner after three seconds and a countdown before its close
// button, both in real time so they run while the game is paused.
class DerbyBigBanner : public engine::Component {
  KORVIN_COMPONENT(DerbyBigBanner, engine::Component)

  engine::Handle<engine::GameObject> closeButton;
  engine::Handle<engine::GameObject> bigBannerObj;
  // Set only when created: showing the panel again goes on from where the count stopped.
  std::int32_t count = 7;
  engine::Handle<engine::Text> countText;

  void OnEnable() override;

 private:
  engine::Routine<> ShowBannerLater();
  engine::Routine<> CountDown();
};
