#pragma once

#include <string>

#include "platform/engine/Object.h"

// The attribution start-up: pre-initialises and initialises the attribution service with the
// app key from the service settings and logs what it answers.
class SolarEnginManager : public engine::Component {
  KORVIN_COMPONENT(SolarEnginManager, engine::Component)

  void Start() override;

 private:
  static void OnInitCompleted(int code);
  static void OnAttribution(int code, const std::string& attribution);
};
