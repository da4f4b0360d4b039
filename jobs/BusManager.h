#pragma once

#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/VehicleHooks.h"

class BusDealer;

// The bus job's hooks on the bus, and its door. Getting in asks for the job on the hub's job
// prompt and getting out ends the job it runs; the scene binds the other hooks.
class BusManager : public engine::Component, public VehicleHook, public HomePoseHook {
  KORVIN_COMPONENT(BusManager, engine::Component)
  static void Describe(engine::ClassBuilder<BusManager>& c);

  static constexpr const char* kJobTitle = "Bus Driver";
  static constexpr const char* kJobInfo = "Pick and Drop Passengers on Bus Stops";

  engine::Handle<engine::Animator> doorAnimator;  // triggers "Open" and "Close"
  engine::Handle<engine::AudioSource> busDoorAudio;
  std::string doorOpenClip;
  std::string doorCloseClip;
  engine::Handle<BusDealer> busDealer;
  engine::Handle<engine::Transform> fixedPosition;  // the bus's home pose
  const engine::Transform* HomePose() const override { return fixedPosition.get(); }
  // The job's own bus at the dealer: its marker comes back when it goes home, not when the job
  // fails.
  bool isFixedJobTaxi = false;

  void OnPlayerEntered(engine::GameObject& character) override;
  void OnPlayerLeft(engine::GameObject& character) override;

  // Opens the hub's job prompt for this bus, unless a job or mission runs.
  void AskForPermission();
  // The prompt's two buttons.
  void StartMission();
  void CloseDialog();
  // The player got out: the job asked for or running with this bus ends.
  void MissionFailed();
  // Back to the home pose; a job running with this bus ends.
  void GoBackToJobPoint();
  void IDestroyed();
  void AskedLeaveJobDialog();

  void PlayDoorOpenAudio();
  void PlayDoorCloseAudio();

  // The bus's body, which a stop holds.
  physics::Rigidbody* Body() const;
};
