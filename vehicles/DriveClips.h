#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "vehicles/DriveAbilities.h"

// Stands in for the enter and exit clips of the drive abilities: each lasts clipLength, carries
// the character from where it stood to the seat (or from the seat to the first start location)
// and raises its animation event at the end, as a clip's event would.
class DriveClips final : public engine::Component {
  KORVIN_COMPONENT(DriveClips, engine::Component)

  float clipLength = 1;

  void Start() override;
  void Update() override;

 private:
  struct Clip {
    engine::Handle<DriveAbility> ability;
    DriveAbility::DriveState state = DriveAbility::DriveState::ExitComplete;
    float elapsed = 0;
    engine::Vector3 fromPosition;  // in the vehicle's frame
    engine::Quaternion fromRotation = engine::Quaternion::identity();
  };

  void Play(DriveAbility& ability, Clip& clip);

  std::vector<Clip> clips_;
};
