#pragma once

#include <string>

#include "platform/engine/Object.h"

// The boot scene's hand-over: the first real scene one second after start.
class Starter : public engine::Component {
  KORVIN_COMPONENT(Starter, engine::Component)
  static void Describe(engine::ClassBuilder<Starter>& c);

  std::string sceneName = "SampleScene";

  void Start() override;
  void LoadScene();
  void ShowMainMenuBanner();
  void ShowAppOpenAd();
};
