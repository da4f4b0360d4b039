#pragma once

#include "platform/engine/Object.h"

// Mission rules on scene objects: a vehicle whose loss fails the running mission, the intro's
// police car, a goal that wins it and a lift marked on the screen.

// On a mission's vehicle: switched off, pooled or removed while a mission runs, it fails it. A
// death give-up, the out-of-time dialog or a restart removes it without a failure.
class TrainingVehicle : public engine::Component {
  KORVIN_COMPONENT(TrainingVehicle, engine::Component)
  static void Describe(engine::ClassBuilder<TrainingVehicle>& c);

  void OnEnable() override;
  void OnDisable() override;
  void OnDisableMe();
};

// On the intro's police car: lost while the intro mission runs, it fails it.
class MissionPoliceCar : public engine::Component {
  KORVIN_COMPONENT(MissionPoliceCar, engine::Component)

  void OnDisable() override;
};

// A goal whose MissionDone wins the running mission; marked with a screen indicator.
class MMissionCompleteEvent : public engine::Component {
  KORVIN_COMPONENT(MMissionCompleteEvent, engine::Component)
  static void Describe(engine::ClassBuilder<MMissionCompleteEvent>& c);

  void OnEnable() override;
  void OnDisable() override;
  void MissionDone();
  void DestroyMe();
};

// Marks its object with a screen indicator.
class MLift : public engine::Component {
  KORVIN_COMPONENT(MLift, engine::Component)

  void OnEnable() override;
};
