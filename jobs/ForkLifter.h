#pragma once

#include <string>

#include "platform/carphysics/CarController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "vehicles/VehicleHooks.h"

class ForklifterDriverDealer;

// The forklift's job hooks and its fork: getting in asks for the job, and while the engine runs
// two keys raise and lower the fork between its limits.
class ForkLifter : public engine::Component, public VehicleHook, public HomePoseHook {
  KORVIN_COMPONENT(ForkLifter, engine::Component)
  static void Describe(engine::ClassBuilder<ForkLifter>& c);

  static constexpr const char* kUpKey = "N";
  static constexpr const char* kDownKey = "M";

  engine::Handle<engine::Transform> fork;  // the carriage; its local y is the fork's height
  float min_value = 0.35f;
  float max_value = 1.85f;
  float forkUpDown = 0;  // the height set last
  engine::Handle<carphysics::CarController> rcc;  // its running engine lets the fork move
  engine::Handle<engine::AudioSource> audioSource;  // the fork's motor
  engine::Handle<ForklifterDriverDealer> _Dealer;
  std::string jobTitle;  // the job prompt's texts
  std::string jobInfo;
  engine::Handle<engine::Transform> fixedPosition;  // the forklift's home pose
  const engine::Transform* HomePose() const override { return fixedPosition.get(); }

  void Update() override;
  void OnPlayerEntered(engine::GameObject& character) override;
  void OnPlayerLeft(engine::GameObject& character) override;

  // Opens the hub's job prompt for the forklift, unless a job or mission runs.
  void AskForPermission();
  // Back to the home pose; a running job is left.
  void GoBackToJobPoint();
  void IDestroyed();
  void AskedLeaveJobDialog();
};
