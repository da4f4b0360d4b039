#pragma once

#include "platform/engine/Object.h"

// The fare's pay display; its animation hides it when it is over.
class TaxiRewardPanel : public engine::Component {
  KORVIN_COMPONENT(TaxiRewardPanel, engine::Component)
  static void Describe(engine::ClassBuilder<TaxiRewardPanel>& c);

  void DeActivate();
};

// Marks a taxi mission in the scene; nothing reads it.
class TaxiMissions : public engine::Component {
  KORVIN_COMPONENT(TaxiMissions, engine::Component)

  bool missionStarted = false;
  bool missionCompleted = false;
};
